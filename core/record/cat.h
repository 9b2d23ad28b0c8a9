#pragma once
// A cat: everything remembered about one cat between runs, with the records
// nested in it and their JSON forms inside save.json.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/rng.h"
#include "core/json/codec.h"
#include "core/record/coat.h"

namespace tavlin {

enum class Stage : uint8_t { Kitten, Junior, Adult, Senior, Count };
enum class AdultType : uint8_t { Balanced, Cuddly, Chubby, Independent, Grumpy, Count };
enum class Need : uint8_t { Hunger, Thirst, Sleep, Litter, Dirty, Lonely, Sick, Count };

// The ten needs. Needs are 0..100; every change ends with clamp_stats.
struct Stats {
  float satiety = 0.0f;    // fullness, 100 full
  float energy = 0.0f;     // rest, 0 exhausted
  float happiness = 0.0f;  // mood
  float hygiene = 0.0f;    // cleanliness
  float bladder = 0.0f;    // urge to use the litter box, 0 right after
  float litter = 0.0f;     // how dirty the box is to this cat, 0 clean..100 full
  float health = 0.0f;     // ill below 35, recovered above 60
  float bond = 0.0f;       // attachment to the user
  float weight = 1.0f;     // body weight factor, 0.75..1.6, 1 normal
  float hydration = 100.0f;  // water, 100 fully watered
};

// Personality weights, each 0..1. Only the first six are clamped.
struct Traits {
  float glutton = 0.0f;
  float affectionate = 0.0f;
  float grumpy = 0.0f;
  float adventurous = 0.0f;
  float lazy = 0.0f;
  float playful = 0.0f;
  float fierce = 0.0f;
  float curious = 0.0f;
  float timid = 0.0f;
};

// The look of a cat as it was made; drawing takes the build from the current
// weight and the stage from the current stage.
struct Appearance {
  Coat coat;
  float size = 1.0f;           // body size factor, drawn 0.7..1.3
  float build = 1.0f;          // body build at creation; the first weight
  Stage age = Stage::Kitten;   // the stage the look was made for
  uint32_t pattern_seed = 0;   // seed of the coat's procedural variation
  float detail = 1.0f;         // drawing resolution factor, 1..4
};

// One need alert, pending or already counted as a care mistake.
struct Alert {
  Need need = Need::Hunger;
  double since = 0.0;    // the cat's age in seconds when raised
  bool counted = false;  // counted as a care mistake (at most once)
};

using FriendList = std::vector<std::pair<uint64_t, float>>;  // other cat id, 0..1

struct Memory {
  float favorite_x = 0.5f;       // fraction 0..1 of a work-area width
  float bowl_x = 0.15f;          // fraction of the primary work area, while bowl_spot is null
  float litter_x = 0.8f;         // fraction of the primary work area
  float bowl_food = 60.0f;       // food in the cat's own bowl, 0..100
  float rough_handling = 0.0f;   // 0..1, fades 0.05 per hour
  std::vector<double> treats;    // the cat's age at each treat of the last day, oldest first
  std::array<float, 10> nap_spots{};  // nap weights of ten tenths of a work area
  FriendList friends;            // friendship towards other cats
  std::optional<float> bed_x;    // screen x of the placed bed, px
  std::optional<float> bowl_spot;  // screen x of the placed food bowl, px
  int64_t day = 0;               // day of age on which the daily counters were reset
  float bond_today = 0.0f;       // bond added that day, at most 3
  FriendList friends_today;      // friendship added that day, at most 0.04 each
};

enum class HistoryTag : uint8_t { Born, Stage, Evolved, CareMistake, Sick, Recovered, Died, Count };

// A history kind: a tag and, for stage, evolved and care_mistake, the stage,
// adult type or need reached as one byte.
struct HistoryKind {
  HistoryTag tag = HistoryTag::Born;
  uint8_t data = 0;

  friend bool operator==(const HistoryKind&, const HistoryKind&) = default;
};

bool history_tag_has_data(HistoryTag tag);

struct HistoryEntry {
  int64_t unix = 0;       // Unix seconds of the event
  float age_days = 0.0f;  // the cat's age in days at the event
  HistoryKind kind;
};

inline constexpr size_t kMaxHistory = 200;

// Senior-stage overrides copied from the breed; null means none.
struct Elder {
  std::optional<float> size;    // body size a senior is drawn with
  std::optional<float> litter;  // factor on a senior's bladder gain
};

struct Cat {
  uint64_t id = 0;             // odd and non-zero while the program runs
  std::string name;
  std::string breed;           // breed id; an unknown breed is kept as it is
  int64_t born_unix = 0;       // Unix seconds
  double age = 0.0;            // seconds of simulated life
  Stage stage = Stage::Kitten; // only moves forward
  Stats stats;
  Traits traits;
  Appearance appearance;
  uint32_t care_mistakes = 0;
  std::vector<Alert> alerts;   // pending, in the order raised
  std::optional<AdultType> adult_type;  // chosen once on becoming adult
  bool sick = false;
  bool alive = true;
  double zero_health_secs = 0.0;  // seconds at zero health without a break
  Memory memory;
  std::vector<HistoryEntry> history;  // oldest first, the birth first, at most 200
  Rng rng;
  Elder elder;
};

Result<Cat> read_cat(const json::Value& v);
// Appends the cat as one object at the writer's current depth.
void write_cat(json::Writer& w, const Cat& cat);

// Codec hooks for the history kind's adjacently tagged form.
Status read(const json::Value& v, HistoryKind& out);
void write(json::Writer& w, const HistoryKind& kind);

}  // namespace tavlin

namespace tavlin::json {

template <>
struct EnumNames<Stage> {
  static constexpr std::array<std::string_view, 4> names = {"kitten", "junior", "adult", "senior"};
  static_assert(names.size() == size_t(Stage::Count));
};

template <>
struct EnumNames<AdultType> {
  static constexpr std::array<std::string_view, 5> names = {"balanced", "cuddly", "chubby",
                                                            "independent", "grumpy"};
  static_assert(names.size() == size_t(AdultType::Count));
};

template <>
struct EnumNames<Need> {
  static constexpr std::array<std::string_view, 7> names = {"hunger", "thirst", "sleep", "litter",
                                                            "dirty",  "lonely", "sick"};
  static_assert(names.size() == size_t(Need::Count));
};

template <>
struct EnumNames<HistoryTag> {
  static constexpr std::array<std::string_view, 7> names = {
      "born", "stage", "evolved", "care_mistake", "sick", "recovered", "died"};
  static_assert(names.size() == size_t(HistoryTag::Count));
};

template <>
struct Record<Stats> {
  static constexpr std::string_view name = "Stats";
  static constexpr auto fields = std::tuple{
      req("satiety", &Stats::satiety), req("energy", &Stats::energy),
      req("happiness", &Stats::happiness), req("hygiene", &Stats::hygiene),
      req("bladder", &Stats::bladder), req("litter", &Stats::litter),
      req("health", &Stats::health), req("bond", &Stats::bond),
      req("weight", &Stats::weight), opt("hydration", &Stats::hydration),
  };
};

template <>
struct Record<Traits> {
  static constexpr std::string_view name = "Traits";
  static constexpr auto fields = std::tuple{
      req("glutton", &Traits::glutton), req("affectionate", &Traits::affectionate),
      req("grumpy", &Traits::grumpy), req("adventurous", &Traits::adventurous),
      req("lazy", &Traits::lazy), req("playful", &Traits::playful),
      opt("fierce", &Traits::fierce), opt("curious", &Traits::curious),
      opt("timid", &Traits::timid),
  };
};

template <>
struct Record<Appearance> {
  static constexpr std::string_view name = "Appearance";
  static constexpr auto fields = std::tuple{
      req("coat", &Appearance::coat), req("size", &Appearance::size),
      req("build", &Appearance::build), req("age", &Appearance::age),
      req("pattern_seed", &Appearance::pattern_seed), opt("detail", &Appearance::detail),
  };
};

template <>
struct Record<Alert> {
  static constexpr std::string_view name = "Alert";
  static constexpr auto fields = std::tuple{
      req("need", &Alert::need), req("since", &Alert::since), req("counted", &Alert::counted)};
};

template <>
struct Record<Memory> {
  static constexpr std::string_view name = "Memory";
  static constexpr auto fields = std::tuple{
      req("favorite_x", &Memory::favorite_x), req("bowl_x", &Memory::bowl_x),
      req("litter_x", &Memory::litter_x), req("bowl_food", &Memory::bowl_food),
      req("rough_handling", &Memory::rough_handling), req("treats", &Memory::treats),
      req("nap_spots", &Memory::nap_spots), opt("friends", &Memory::friends),
      opt("bed_x", &Memory::bed_x), opt("bowl_spot", &Memory::bowl_spot),
      opt("day", &Memory::day), opt("bond_today", &Memory::bond_today),
      opt("friends_today", &Memory::friends_today),
  };
};

template <>
struct Record<HistoryEntry> {
  static constexpr std::string_view name = "HistoryEntry";
  static constexpr auto fields = std::tuple{req("unix", &HistoryEntry::unix),
                                            req("age_days", &HistoryEntry::age_days),
                                            req("kind", &HistoryEntry::kind)};
};

template <>
struct Record<Rng> {
  static constexpr std::string_view name = "Rng";
  static constexpr auto fields = std::tuple{req("state", &Rng::state)};
};

template <>
struct Record<Elder> {
  static constexpr std::string_view name = "Elder";
  static constexpr auto fields = std::tuple{opt("size", &Elder::size), opt("litter", &Elder::litter)};
};

template <>
struct Record<Cat> {
  static constexpr std::string_view name = "Cat";
  static constexpr auto fields = std::tuple{
      opt("id", &Cat::id),
      req("name", &Cat::name),
      req("breed", &Cat::breed),
      req("born_unix", &Cat::born_unix),
      req("age", &Cat::age),
      req("stage", &Cat::stage),
      req("stats", &Cat::stats),
      req("traits", &Cat::traits),
      req("appearance", &Cat::appearance),
      req("care_mistakes", &Cat::care_mistakes),
      req("alerts", &Cat::alerts),
      opt("adult_type", &Cat::adult_type),
      req("sick", &Cat::sick),
      req("alive", &Cat::alive),
      req("zero_health_secs", &Cat::zero_health_secs),
      req("memory", &Cat::memory),
      req("history", &Cat::history),
      req("rng", &Cat::rng),
      opt("elder", &Cat::elder),
  };
};

}  // namespace tavlin::json
