/*
 * Turns command numbers into plain data and makes the small state changes that go with them. A
 * fixed number becomes a record through fixed_command, and apply_setting copies the value of a
 * setting record into the settings; a per-cat number goes through addressed_cat and per_cat_then
 * instead. The bowl functions change the records and hand back the indexes of the cats to call,
 * leaving the cats' actions to the caller. No state is kept here between calls: what changes
 * arrives by reference.
 */
#include "app/logic/dispatch.h"

#include "core/mind/mind.h"
#include "core/sim/care.h"
#include "core/sim/needs.h"

namespace tavlin {

namespace {

// Climb is not listed: a climbing cat with only air under it is turned away by can_end_action.
bool busy_body(ActionKind kind) {
  return kind == ActionKind::Jump || kind == ActionKind::Fall || kind == ActionKind::Dragged;
}

}  // namespace

// A field that a case does not name keeps its default from FixedCommand, so a value means
// something only together with kind and, for a setting, with setting.
FixedCommand fixed_command(int number) {
  using namespace command;
  using K = CommandKind;
  using Set = SettingKind;
  constexpr Then S = Then::SaveAndTick;
  // Each value is written out: the menus' order of sizes, languages, paces
  // and death rules is not the order of the enumerations.
  switch (number) {
    case kFeed: return {.kind = K::Feed, .then = S};
    case kPlayFeather: return {.kind = K::Play, .then = S, .toy = ToyKind::Feather};
    case kCleanLitter: return {.kind = K::CleanLitter, .then = S};
    case kAdoptRandom: return {.kind = K::Adopt, .then = S};
    case kSizeSmall: return {.kind = K::Setting, .then = S, .setting = Set::Size, .size = CatSize::Small};
    case kSizeNormal: return {.kind = K::Setting, .then = S, .setting = Set::Size, .size = CatSize::Normal};
    case kSizeLarge: return {.kind = K::Setting, .then = S, .setting = Set::Size, .size = CatSize::Large};
    case kSizeTiny: return {.kind = K::Setting, .then = S, .setting = Set::Size, .size = CatSize::Tiny};
    // No lang is named, so it stays nullopt and apply_setting clears any language chosen before.
    case kLangAuto: return {.kind = K::Setting, .then = S, .setting = Set::Language};
    case kLangEs: return {.kind = K::Setting, .then = S, .setting = Set::Language, .lang = Lang::Es};
    case kLangEn: return {.kind = K::Setting, .then = S, .setting = Set::Language, .lang = Lang::En};
    case kLangDe: return {.kind = K::Setting, .then = S, .setting = Set::Language, .lang = Lang::De};
    case kLangCa: return {.kind = K::Setting, .then = S, .setting = Set::Language, .lang = Lang::Ca};
    case kPaceShort: return {.kind = K::Setting, .then = S, .setting = Set::Pace, .pace = Pace::Short};
    case kPaceNormal: return {.kind = K::Setting, .then = S, .setting = Set::Pace, .pace = Pace::Normal};
    case kPaceLong: return {.kind = K::Setting, .then = S, .setting = Set::Pace, .pace = Pace::Long};
    case kStayAdult: return {.kind = K::Setting, .then = S, .setting = Set::StayAdult};
    case kDeathNever:
      return {.kind = K::Setting, .then = S, .setting = Set::Death, .death = DeathRule::Never};
    case kDeathOldAge:
      return {.kind = K::Setting, .then = S, .setting = Set::Death, .death = DeathRule::OldAge};
    case kDeathOldAgeOrNeglect:
      return {.kind = K::Setting, .then = S, .setting = Set::Death, .death = DeathRule::OldAgeOrNeglect};
    case kAutostart: return {.kind = K::Setting, .then = S, .setting = Set::Autostart};
    case kPlayLaser: return {.kind = K::Play, .then = S, .toy = ToyKind::Laser};
    case kPlayBall: return {.kind = K::Play, .then = S, .toy = ToyKind::Ball};
    case kPlayFish: return {.kind = K::Play, .then = S, .toy = ToyKind::Fish};
    case kStopPlay: return {.kind = K::StopPlay, .then = S};
    case kHouseWindow: return {.kind = K::HouseWindow, .then = Then::Nothing};
    case kOptions: return {.kind = K::Options, .then = S, .tab = 0};
    case kOptionsAbout: return {.kind = K::Options, .then = S, .tab = 4};
    case kPlacePost: return {.kind = K::Place, .then = S, .drag = DragKind::Post};
    case kPlaceLitter: return {.kind = K::Place, .then = S, .drag = DragKind::LitterBox};
    case kWater: return {.kind = K::Water, .then = S};
    case kPlaceWater: return {.kind = K::Place, .then = S, .drag = DragKind::WaterBowl};
    case kNewReminder: return {.kind = K::NewReminder, .then = S};
    case kCheckUpdate: return {.kind = K::CheckUpdate, .then = S};
    case kPlaceHammock: return {.kind = K::Place, .then = S, .drag = DragKind::NewHammock};
    case kTakeDownHammocks: return {.kind = K::TakeDownHammocks, .then = S};
    case kTestFight: return {.kind = K::Encounter, .then = S, .fight = true};
    case kTestGreet: return {.kind = K::Encounter, .then = S, .fight = false};
    case kTestHiss: return {.kind = K::TestHiss, .then = S};
    // Saves itself before the host window goes.
    case kQuit: return {.kind = K::Quit, .then = Then::Nothing};
    default:
      // Breeds have a range of numbers rather than cases: 100 gives breed 0 and 115 gives breed
      // 15. Breed 0 passes the test, which asks whether there is a value, not whether it is zero.
      if (auto breed = adopted_breed(number)) return {.kind = K::Adopt, .then = S, .breed = breed};
      return FixedCommand{};
  }
}

// The kind is not looked at here. A default FixedCommand carries SettingKind::Size and
// CatSize::Tiny, so an Ignored command passed in would set the size to Tiny; call this for a
// Setting command only.
void apply_setting(Settings& settings, const FixedCommand& command) {
  switch (command.setting) {
    case SettingKind::Size: settings.size = command.size; break;
    case SettingKind::Language: settings.lang = command.lang; break;
    case SettingKind::Pace: settings.life.pace = command.pace; break;
    case SettingKind::StayAdult: settings.life.stay_adult = !settings.life.stay_adult; break;
    case SettingKind::Death: settings.life.death = command.death; break;
    case SettingKind::Autostart: settings.autostart = !settings.autostart; break;
  }
}

// The index is checked against the present number of cats: 1023 decodes to index 2, which passes
// with three cats and is refused with two.
std::optional<command::CatCommand> addressed_cat(int number, size_t cat_count) {
  auto target = command::decode_cat_command(number);
  if (!target || target->index >= cat_count) return std::nullopt;
  return target;
}

Then per_cat_then(int action) {
  using command::CatAction;
  switch (CatAction(action)) {
    case CatAction::Treat:
    case CatAction::Medicine:
    case CatAction::Rehome:
    case CatAction::PlaceBed:
    case CatAction::Follow:
      return Then::SaveAndTick;
    // A call shows at once; the drop needs no save.
    case CatAction::Call: return Then::Tick;
    case CatAction::Status: return Then::Nothing;
  }
  // Reached by an action that matches no case, such as 9.
  return Then::Nothing;
}

bool can_end_action(const CatPlace& place) { return place.support.supported() && !place.dragged; }

// places runs parallel to cats and must be at least as long, since both are read with the same
// index. The result holds indexes in ascending order.
std::vector<size_t> fill_food_bowls(std::vector<Cat>& cats, std::span<const CatPlace> places) {
  std::vector<size_t> called;
  for (size_t i = 0; i < cats.size(); ++i) {
    // Filled ahead of the tests, so a cat that is not called has a full bowl too.
    cats[i].memory.bowl_food = 100.0f;
    ActionKind kind = places[i].action.kind;
    // A cat already eating keeps at it; a nearly full one stays where it is.
    if (busy_body(kind) || kind == ActionKind::Eat || !(cats[i].stats.satiety < kFreshBowlSatiety)) {
      continue;
    }
    if (can_end_action(places[i])) called.push_back(i);
  }
  return called;
}

std::vector<size_t> fill_water_bowl(SaveFile& household, std::span<const CatPlace> places) {
  household.water = 100.0f;
  std::vector<size_t> called;
  for (size_t i = 0; i < household.cats.size(); ++i) {
    ActionKind kind = places[i].action.kind;
    bool at_a_bowl = kind == ActionKind::Eat || kind == ActionKind::Drink;
    // The negated comparison also skips a hydration that is not a number. At 59.9 a cat is called,
    // at 60 it is not.
    if (busy_body(kind) || at_a_bowl || !(household.cats[i].stats.hydration < 60.0f)) continue;
    if (can_end_action(places[i])) called.push_back(i);
  }
  return called;
}

void clean_litter_box(SaveFile& household) {
  household.litter_uses = 0;
  for (Cat& cat : household.cats) {
    cat.stats.litter = 0.0f;
    cat.stats.happiness += 3.0f;
    // Clamped after the rise: a happiness of 98.5 becomes 101.5 and then 100, while 40 becomes 43.
    clamp_stats(cat.stats);
  }
}

CareShown treat_cat(Cat& cat) {
  give_treat(cat);
  return CareShown{IconKind::Heart, 2.5, SoundKind::Trill};
}

CareShown give_medicine(Cat& cat) {
  cat.stats.health += 30.0f;
  cat.stats.happiness -= 5.0f;
  // One clamp serves both changes: health 80 goes to 110 and back to 100, happiness 3 to -2 and up
  // to 0.
  clamp_stats(cat.stats);
  if (cat.traits.grumpy > 0.5f) return CareShown{IconKind::Scribble, 2.0, SoundKind::Hiss};
  return CareShown{IconKind::WaterDrop, 2.0, SoundKind::Meow};
}

void lift_for_call(Pet& pet, float x, float y, double now) {
  // This comes first because it sets the body's motion and action itself; the position and the
  // Fall set afterwards then stand.
  pick_up_body(pet, now);
  pet.motion.x = x;
  pet.motion.y = y;
  set_action(pet, Action::of(ActionKind::Fall), now, kOpenEnded);
}

// Only the motion changes; the action stays as it was. The hammock is recognised by its platform
// id, without a look at the world.
void drop_off_hammock(Pet& pet) {
  Motion& m = pet.motion;
  if (m.support.kind != SupportKind::Platform || !is_hammock(m.support.platform)) return;
  m.support = Support::air();
  // Screen y grows downwards: one pixel below the hammock's line, so the next
  // physics step does not stand the cat on it again.
  m.y += 1.0f;
}

// The rebuild makes the platforms from the list, so the list is emptied first. Cats on a hammock
// are not touched here; drop_off_hammock sees to them.
void take_down_hammocks(SaveFile& household, World& world, float scale) {
  household.hammocks.clear();
  rebuild_hammock_platforms(world, household.hammocks, scale);
}

void put_beside(const Pet& first, Pet& second, float half_width, double now) {
  second.held_wall.reset();
  second.pending_climb.reset();
  second.two_hop = false;
  second.motion.support = first.motion.support;
  // With a half width of 12 the distance is 30, so a first cat at x 300 puts the second at 330.
  second.motion.x = first.motion.x + 2.5f * half_width;
  second.motion.y = first.motion.y;
  second.motion.vx = 0.0f;
  second.motion.vy = 0.0f;
  // It chooses anew where it now stands.
  set_action(second, Action::of(ActionKind::Idle), now, 0.0);
}

}  // namespace tavlin
