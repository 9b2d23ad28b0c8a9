#pragma once
// The needs step: one cat's needs, bond, weight, health and sickness, need
// alerts and care mistakes, life stage and adult type, trait drift and death,
// advanced over an elapsed time. The host calls tick_needs for every living
// cat with the wall-clock time since the last call; the offline catch-up calls
// it in 60-second steps. Needs are f32, times f64 seconds.

#include <array>
#include <cstdint>
#include <vector>

#include "core/json/codec.h"
#include "core/record/cat.h"
#include "core/record/settings.h"

namespace tavlin {

// The tuning values of balance.json, in file order. Per-hour rates are
// multiplied by offline_factor for time simulated while the program was closed.
struct Rates {
  float satiety_decay = 6.0f;        // satiety lost per hour, before stage and glutton factors
  float thirst = 7.0f;               // hydration lost per hour
  float energy_decay_awake = 5.0f;   // energy lost per awake hour, before stage and laziness
  float energy_gain_asleep = 18.0f;  // energy regained per hour asleep
  float happiness_decay = 3.0f;      // happiness lost per hour, before the personality factor
  float hygiene_decay = 2.0f;        // hygiene lost per hour
  float bladder_gain = 9.0f;         // bladder gained per hour
  float litter_per_use = 22.0f;      // box dirtiness added by one use, 0..100 scale
  float bond_fade = 0.04f;           // bond lost per hour with no care or a low need
  float bond_care = 0.08f;           // bond gained per hour while every need is well met
  float bond_neglect = 0.3f;         // bond lost per hour while a need is critical
  float offline_factor = 0.35f;      // factor on every rate while the program was closed
  float mistake_after_hours = 3.0f;  // hours an alert may go unanswered before it is a care mistake
  float neglect_death_hours = 24.0f; // hours at zero health before death by neglect
};

// Reads balance.json's value: an object by member name or an array in member
// order, missing members taking their defaults. A member that is negative or
// does not fit a finite f32 also takes its default, so one bad value cannot
// stop every cat's clock or kill them all; a value that is not a number fails.
Status read(const json::Value& v, Rates& out);

// What the body is doing during a step; only Resting, Asleep and Exercise
// change the formulas.
enum class Activity : uint8_t { Resting, Asleep, Eating, Exercise, Moving, Other, Count };

enum class SimEventKind : uint8_t {
  StageReached,  // data: the new Stage
  Evolved,       // data: the chosen AdultType
  AlertRaised,   // data: the Need
  CareMistake,   // data: the Need
  BecameSick,    // data: 0
  Recovered,     // data: 0
  Died,          // data: 0
  Count
};

// Something that happened in a step, for icons, messages and the memorial.
struct SimEvent {
  SimEventKind kind = SimEventKind::StageReached;
  uint8_t data = 0;

  friend bool operator==(const SimEvent&, const SimEvent&) = default;
};

inline constexpr size_t kPaceCount = size_t(Pace::Count);
inline constexpr size_t kStageCount = size_t(Stage::Count);

// How long each stage lasts, in days, by pace; the life is their sum.
inline constexpr std::array<std::array<int, kStageCount>, kPaceCount> kStageDays = {{
    {1, 3, 14, 7},        // short: 25 days
    {3, 10, 150, 60},     // normal: 223 days
    {7, 30, 730, 365},    // long: 1132 days
}};

// Growing kittens and juniors get hungry and tired faster, seniors slower.
inline constexpr std::array<float, kStageCount> kStageFactor = {1.3f, 1.15f, 1.0f, 0.9f};

// The age in days at which a stage begins (kitten 0).
int stage_start_days(Pace pace, Stage stage);
// The whole life at a pace in days; a senior older than this dies of old age.
int lifespan_days(Pace pace);

// Whether the condition of a need's alert holds for the cat now.
bool alert_holds(const Cat& cat, Need need);

// Advances the cat by dt seconds. Returns what happened, in order; nothing
// changes and the list is empty when dt is not a finite value above 0 or the
// cat is dead.
std::vector<SimEvent> tick_needs(Cat& cat, double dt, Activity activity, bool offline,
                                 int64_t now_unix, const LifeConfig& life, const Rates& rates);

// Moves the stage forward from the age (never back) and, when the cat first
// becomes an adult, chooses its adult type; appends to events.
void update_stage(Cat& cat, bool stay_adult, Pace pace, int64_t now_unix,
                  std::vector<SimEvent>& events);

// Needs into 0..100 and weight into 0.75..1.6; NaN becomes the lower bound,
// since a NaN need would be saved as null and make the save file unreadable.
void clamp_stats(Stats& stats);
// The six drifting traits into 0..1 (fierce, curious and timid are kept as they are).
void clamp_traits(Traits& traits);

}  // namespace tavlin

namespace tavlin::json {

template <>
struct Record<Rates> {
  static constexpr std::string_view name = "Rates";
  static constexpr auto fields = std::array{
      opt("satiety_decay", &Rates::satiety_decay),
      opt("thirst", &Rates::thirst),
      opt("energy_decay_awake", &Rates::energy_decay_awake),
      opt("energy_gain_asleep", &Rates::energy_gain_asleep),
      opt("happiness_decay", &Rates::happiness_decay),
      opt("hygiene_decay", &Rates::hygiene_decay),
      opt("bladder_gain", &Rates::bladder_gain),
      opt("litter_per_use", &Rates::litter_per_use),
      opt("bond_fade", &Rates::bond_fade),
      opt("bond_care", &Rates::bond_care),
      opt("bond_neglect", &Rates::bond_neglect),
      opt("offline_factor", &Rates::offline_factor),
      opt("mistake_after_hours", &Rates::mistake_after_hours),
      opt("neglect_death_hours", &Rates::neglect_death_hours),
  };
  static_assert(fields.size() == 14);
};

}  // namespace tavlin::json
