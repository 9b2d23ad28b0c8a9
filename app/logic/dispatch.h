#pragma once
// What a command number does, as data the dispatcher follows: the kind of
// each fixed command with its value (the toy, the size, the language, ...)
// and whether a save and a tick follow it, the setting it sets, which cats
// the food and the water call away from what they do, and the small changes
// the commands make to the records and the bodies.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "app/logic/commands.h"
#include "app/logic/kinds.h"
#include "app/logic/places.h"
#include "core/nav/world.h"
#include "core/pet/pet.h"
#include "core/pet/step.h"
#include "core/record/save.h"
#include "core/record/settings.h"

namespace tavlin {

// What follows a command.
enum class Then : uint8_t { Nothing, Tick, SaveAndTick };

enum class CommandKind : uint8_t {
  Ignored,
  Feed,
  Play,
  CleanLitter,
  Adopt,
  Setting,
  StopPlay,
  HouseWindow,
  Options,
  Place,
  Water,
  NewReminder,
  CheckUpdate,
  TakeDownHammocks,
  Encounter,
  TestHiss,
  Quit,
};

enum class SettingKind : uint8_t { Size, Language, Pace, StayAdult, Death, Autostart };

struct FixedCommand {
  CommandKind kind = CommandKind::Ignored;
  Then then = Then::Nothing;
  ToyKind toy = ToyKind::Feather;        // Play
  DragKind drag = DragKind::NewHammock;  // Place
  int tab = 0;                           // Options
  bool fight = false;                    // Encounter: a fight, else a greeting
  std::optional<size_t> breed = std::nullopt;  // Adopt: none for a random breed
  SettingKind setting = SettingKind::Size;  // Setting, with one of:
  CatSize size = CatSize::Tiny;
  std::optional<Lang> lang = std::nullopt;  // none: the automatic language
  Pace pace = Pace::Normal;
  DeathRule death = DeathRule::Never;
};

// A number below 1000; every number without a meaning is Ignored.
FixedCommand fixed_command(int number);

// Sets what a Setting command names; the switches (stay adult, autostart) flip.
void apply_setting(Settings& settings, const FixedCommand& command);

// The cat and action a number addresses among this many cats; none below
// 1000 and for a cat that does not exist.
std::optional<command::CatCommand> addressed_cat(int number, size_t cat_count);

// What follows a per-cat action (0..9).
Then per_cat_then(int action);

// ---- care of the household --------------------------------------------------

// A cat standing on a surface and not held can be given a new action at once.
bool can_end_action(const CatPlace& place);

// Every food bowl full. Returns the cats that come for it: below 92 satiety,
// free to go, and not jumping, falling or eating.
std::vector<size_t> fill_food_bowls(std::vector<Cat>& cats, std::span<const CatPlace> places);

// The water bowl full. Returns the cats that come for it: below 60
// hydration, free to go, and not jumping, falling, eating or drinking.
std::vector<size_t> fill_water_bowl(SaveFile& household, std::span<const CatPlace> places);

// A clean box: no uses, no litter need, and every cat a little happier.
void clean_litter_box(SaveFile& household);

// What a cat shows after a treat or medicine.
struct CareShown {
  IconKind icon = IconKind::Heart;
  double secs = 0.0;
  SoundKind sound = SoundKind::Meow;
};

CareShown treat_cat(Cat& cat);
// Health up, mood down; a grumpy cat scribbles and hisses.
CareShown give_medicine(Cat& cat);

// ---- bodies -----------------------------------------------------------------

// Called to the pointer: lifted out of any climb or jump, put at (x, y) and
// falling from there (held, then falling, both open-ended).
void lift_for_call(Pet& pet, float x, float y, double now);

// A cat standing on a hammock loses it: in the air and 1 px lower, so it falls.
void drop_off_hammock(Pet& pet);

// No hammocks left, in the household and in the world.
void take_down_hammocks(SaveFile& household, World& world, float scale);

// The second cat put on the first one's surface, half_width x 2.5 to its
// right, out of any climb or jump, to choose anew there.
void put_beside(const Pet& first, Pet& second, float half_width, double now);

}  // namespace tavlin
