/*
 * Checks the dispatcher's tables and state changes with small records built by hand, without a
 * window or a running program. The number tests go from a command number through fixed_command
 * and, for settings, on through apply_setting to the stored value. The care tests compare the
 * records and the called cats on both sides of each threshold. The body tests start from pets with
 * leftover motion or holds, and the hammock test also runs the physics until the cats reach the
 * floor. Each test builds its own data, so their order does not matter.
 */
#include "app/logic/dispatch.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

// Pairs each sampled number with its kind and what follows it. For most groups of numbers the
// first and last are sampled; the values they carry are left to the tests below.
TEST(Dispatch, EveryFixedNumberHasItsKindAndWhatFollows) {
  struct Case {
    int number;
    CommandKind kind;
    Then then;
  };
  constexpr Then S = Then::SaveAndTick;
  const Case cases[] = {
      {10, CommandKind::Feed, S},         {12, CommandKind::Play, S},
      {13, CommandKind::CleanLitter, S},  {17, CommandKind::Adopt, S},
      {20, CommandKind::Setting, S},      {23, CommandKind::Setting, S},
      {30, CommandKind::Setting, S},      {34, CommandKind::Setting, S},
      {40, CommandKind::Setting, S},      {45, CommandKind::Setting, S},
      {52, CommandKind::Setting, S},      {55, CommandKind::Setting, S},
      {61, CommandKind::Play, S},         {63, CommandKind::Play, S},
      {64, CommandKind::StopPlay, S},     {66, CommandKind::HouseWindow, Then::Nothing},
      {72, CommandKind::Options, S},      {73, CommandKind::Options, S},
      {75, CommandKind::Place, S},        {76, CommandKind::Place, S},
      {77, CommandKind::Water, S},        {78, CommandKind::Place, S},
      {79, CommandKind::NewReminder, S},  {80, CommandKind::CheckUpdate, S},
      {81, CommandKind::Place, S},        {82, CommandKind::TakeDownHammocks, S},
      {90, CommandKind::Encounter, S},    {91, CommandKind::Encounter, S},
      {92, CommandKind::TestHiss, S},     {99, CommandKind::Quit, Then::Nothing},
      {100, CommandKind::Adopt, S},       {999, CommandKind::Adopt, S},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    FixedCommand command = fixed_command(c.number);
    EXPECT_EQ(command.kind, c.kind);
    EXPECT_EQ(command.then, c.then);
  }
  // Numbers in the gaps, many of them right next to a used one, such as 24 after the last size and
  // 29 before the first language. A new command that takes one of these has to leave this list.
  for (int number : {-5, 0, 11, 14, 19, 24, 29, 35, 43, 46, 53, 60, 65, 67, 74, 83, 89, 93, 98}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(fixed_command(number).kind, CommandKind::Ignored);
  }
}

// Compares the value beside the kind. Feather, NewHammock and tab 0 are also the defaults of
// FixedCommand, so for 12, 81 and 72 a case that forgot its value would still pass here.
TEST(Dispatch, CommandValues) {
  struct Toy {
    int number;
    ToyKind toy;
  };
  for (const Toy& c : {Toy{12, ToyKind::Feather}, Toy{61, ToyKind::Laser}, Toy{62, ToyKind::Ball},
                       Toy{63, ToyKind::Fish}}) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(fixed_command(c.number).toy, c.toy);
  }
  struct Drag {
    int number;
    DragKind drag;
  };
  for (const Drag& c : {Drag{75, DragKind::Post}, Drag{76, DragKind::LitterBox},
                        Drag{78, DragKind::WaterBowl}, Drag{81, DragKind::NewHammock}}) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(fixed_command(c.number).drag, c.drag);
  }
  EXPECT_EQ(fixed_command(72).tab, 0);
  EXPECT_EQ(fixed_command(73).tab, 4);
  EXPECT_TRUE(fixed_command(90).fight);
  EXPECT_FALSE(fixed_command(91).fight);
  // A random adoption has no breed at all, which must stay distinct from breed 0 on the next line.
  EXPECT_EQ(fixed_command(17).breed, std::nullopt);
  EXPECT_EQ(fixed_command(100).breed, 0u);
  // The breed is the distance from 100, so 115 gives 15.
  EXPECT_EQ(fixed_command(115).breed, 15u);
}

// The menus list sizes, languages, paces and death rules in an order of their
// own; each number must set its own value, whatever the enumerations' order.
TEST(Dispatch, EachSettingNumberSetsItsValue) {
  struct SizeCase {
    int number;
    CatSize size;
  };
  for (const SizeCase& c : {SizeCase{20, CatSize::Small}, SizeCase{21, CatSize::Normal},
                            SizeCase{22, CatSize::Large}, SizeCase{23, CatSize::Tiny}}) {
    SCOPED_TRACE(c.number);
    Settings s;
    // Starts from a size other than the expected one, so the check passes only if apply_setting
    // really wrote the value.
    s.size = c.size == CatSize::Tiny ? CatSize::Large : CatSize::Tiny;
    apply_setting(s, fixed_command(c.number));
    EXPECT_EQ(s.size, c.size);
    EXPECT_EQ(fixed_command(c.number).setting, SettingKind::Size);
  }
  struct LangCase {
    int number;
    std::optional<Lang> lang;
  };
  for (const LangCase& c : {LangCase{30, std::nullopt}, LangCase{31, Lang::Es}, LangCase{32, Lang::En},
                            LangCase{33, Lang::De}, LangCase{34, Lang::Ca}}) {
    SCOPED_TRACE(c.number);
    Settings s;
    // Starts from a language that is set, so the automatic case proves that the old choice is
    // cleared to nullopt. The German case needs another start, or it would pass without any write.
    s.lang = Lang::De;
    if (c.lang == Lang::De) s.lang = Lang::Es;
    apply_setting(s, fixed_command(c.number));
    EXPECT_EQ(s.lang, c.lang);
    EXPECT_EQ(fixed_command(c.number).setting, SettingKind::Language);
  }
  struct PaceCase {
    int number;
    Pace pace;
  };
  for (const PaceCase& c :
       {PaceCase{40, Pace::Short}, PaceCase{41, Pace::Normal}, PaceCase{42, Pace::Long}}) {
    SCOPED_TRACE(c.number);
    Settings s;
    // Again a start that differs from the expected pace: Long for the Short and Normal cases,
    // Short for the Long one.
    s.life.pace = c.pace == Pace::Long ? Pace::Short : Pace::Long;
    apply_setting(s, fixed_command(c.number));
    EXPECT_EQ(s.life.pace, c.pace);
  }
  struct DeathCase {
    int number;
    DeathRule rule;
  };
  for (const DeathCase& c : {DeathCase{50, DeathRule::Never}, DeathCase{51, DeathRule::OldAge},
                             DeathCase{52, DeathRule::OldAgeOrNeglect}}) {
    SCOPED_TRACE(c.number);
    Settings s;
    // Never is the start for both old age rules, and OldAge the start for Never, so no case begins
    // at its answer.
    s.life.death = c.rule == DeathRule::Never ? DeathRule::OldAge : DeathRule::Never;
    apply_setting(s, fixed_command(c.number));
    EXPECT_EQ(s.life.death, c.rule);
  }
  // The switches flip, and flip back.
  Settings s;
  // The starting values are read rather than assumed, so the test holds whatever the defaults in
  // Settings are.
  bool stay = s.life.stay_adult;
  bool autostart = s.autostart;
  apply_setting(s, fixed_command(45));
  apply_setting(s, fixed_command(55));
  EXPECT_NE(s.life.stay_adult, stay);
  EXPECT_NE(s.autostart, autostart);
  // The same two numbers again: a command that set the switch to a fixed value instead of flipping
  // it would fail in one of the two rounds.
  apply_setting(s, fixed_command(45));
  apply_setting(s, fixed_command(55));
  EXPECT_EQ(s.life.stay_adult, stay);
  EXPECT_EQ(s.autostart, autostart);
}

// Tries the limit from both sides: 1023 means index 2, refused with two cats and accepted with
// three. 1000 finds nobody in an empty household, and 999 lies below the per-cat range however
// many cats there are.
TEST(Dispatch, PerCatNumbersReachOnlyCatsThatExist) {
  struct Case {
    int number;
    size_t cats;
    std::optional<size_t> index;
  };
  const Case cases[] = {
      {1023, 2, std::nullopt},  // cat index 2 does not exist
      {1023, 3, 2},
      {1004, 1, 0},
      {1000, 0, std::nullopt},
      {999, 6, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    auto target = addressed_cat(c.number, c.cats);
    // An assertion rather than an expectation: if only one side had a value, the code below could
    // read an empty optional.
    ASSERT_EQ(target.has_value(), c.index.has_value());
    if (target) {
      EXPECT_EQ(target->index, *c.index);
    }
  }
  struct ThenCase {
    int action;
    Then then;
  };
  // Action 3 is the one that ticks without a save. 7 and 9 check that actions with nothing to
  // follow, or with no case of their own, give Nothing.
  const ThenCase thens[] = {
      {0, Then::SaveAndTick}, {1, Then::SaveAndTick}, {2, Then::Nothing}, {3, Then::Tick},
      {4, Then::SaveAndTick}, {5, Then::SaveAndTick}, {6, Then::SaveAndTick}, {7, Then::Nothing},
      {9, Then::Nothing},
  };
  for (const ThenCase& c : thens) {
    SCOPED_TRACE(c.action);
    EXPECT_EQ(per_cat_then(c.action), c.then);
  }
}

// One cat's situation and whether it should be called; shared by the food and the water tests,
// which read need as a different stat.
struct CalledCase {
  const char* name;
  ActionKind action;
  float need;  // satiety for the food, hydration for the water
  Support support;
  bool held;
  bool called;
};

// Sets the three fields the bowl functions look at; the rest of the place keeps its defaults.
CatPlace place_doing(const CalledCase& c) {
  CatPlace place;
  place.action = Action::of(c.action);
  place.support = c.support;
  place.dragged = c.held;
  return place;
}

// 91.9 and 92.0 stand on either side of the limit, which is strict. A drinking cat does come for
// food, while an eating one stays. The climbing cat is refused for its air support, since Climb is
// not among the busy actions; the cat on a window shows that a platform serves as well as the
// floor.
TEST(Dispatch, FoodCallsHungryCatsThatAreFreeToGo) {
  const Support floor = Support::floor();
  const CalledCase cases[] = {
      {"hungry walker", ActionKind::Walk, 50.0f, floor, false, true},
      {"just below full", ActionKind::Sit, 91.9f, floor, false, true},
      {"full enough", ActionKind::Sit, 92.0f, floor, false, false},
      {"eating keeps at it", ActionKind::Eat, 10.0f, floor, false, false},
      {"drinking comes", ActionKind::Drink, 10.0f, floor, false, true},
      {"jumping", ActionKind::Jump, 10.0f, Support::air(), false, false},
      {"falling", ActionKind::Fall, 10.0f, Support::air(), false, false},
      {"held", ActionKind::Dragged, 10.0f, Support::air(), true, false},
      {"climbing, in the air", ActionKind::Climb, 10.0f, Support::air(), false, false},
      {"on a window", ActionKind::Loaf, 10.0f, Support::on(PlatformId{7}), false, true},
  };
  for (const CalledCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Cat> cats(1);
    cats[0].stats.satiety = c.need;
    // A nearly empty bowl, so the 100 expected below shows it was filled even in the cases where
    // the cat is not called.
    cats[0].memory.bowl_food = 5.0f;
    std::vector<CatPlace> places{place_doing(c)};
    std::vector<size_t> called = fill_food_bowls(cats, places);
    EXPECT_EQ(cats[0].memory.bowl_food, 100.0f);
    // With a single cat the size of the result is enough: one entry can only be index 0.
    EXPECT_EQ(called.size(), c.called ? 1u : 0u);
  }
}

// Here both eating and drinking keep a cat where it is, unlike the food, which calls a drinking
// cat. The limit of 60 is strict too: 59.9 comes and 60.0 stays. The held cat has the floor as its
// support, so being supported alone does not get it called.
TEST(Dispatch, WaterCallsThirstyCatsThatAreFreeToGo) {
  const Support floor = Support::floor();
  const CalledCase cases[] = {
      {"thirsty sitter", ActionKind::Sit, 59.9f, floor, false, true},
      {"not thirsty", ActionKind::Sit, 60.0f, floor, false, false},
      {"drinking", ActionKind::Drink, 10.0f, floor, false, false},
      {"eating", ActionKind::Eat, 10.0f, floor, false, false},
      {"falling", ActionKind::Fall, 10.0f, Support::air(), false, false},
      {"held", ActionKind::Dragged, 10.0f, floor, true, false},
  };
  for (const CalledCase& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFile household;
    household.water = 0.0f;
    household.cats.resize(1);
    household.cats[0].stats.hydration = c.need;
    std::vector<CatPlace> places{place_doing(c)};
    std::vector<size_t> called = fill_water_bowl(household, places);
    EXPECT_EQ(household.water, 100.0f);
    EXPECT_EQ(called.size(), c.called ? 1u : 0u);
  }
}

// The first cat goes over the top, 98.5 + 3 = 101.5, and must be clamped to 100; the second, 40 +
// 3 = 43, shows the plain rise.
TEST(Dispatch, CareOfTheHousehold) {
  SaveFile household;
  household.litter_uses = 12;
  household.cats.resize(2);
  household.cats[0].stats.litter = 80.0f;
  household.cats[0].stats.happiness = 98.5f;
  household.cats[1].stats.happiness = 40.0f;
  clean_litter_box(household);
  EXPECT_EQ(household.litter_uses, 0u);
  EXPECT_EQ(household.cats[0].stats.litter, 0.0f);
  EXPECT_EQ(household.cats[0].stats.happiness, 100.0f);
  EXPECT_EQ(household.cats[1].stats.happiness, 43.0f);

  struct Case {
    float grumpy;
    IconKind icon;
    SoundKind sound;
  };
  // Just above 0.5 the cat scribbles and hisses; exactly 0.5 still gives the milder answer,
  // because the comparison is strict.
  for (const Case& c : {Case{0.51f, IconKind::Scribble, SoundKind::Hiss},
                        Case{0.5f, IconKind::WaterDrop, SoundKind::Meow}}) {
    SCOPED_TRACE(c.grumpy);
    Cat cat;
    cat.traits.grumpy = c.grumpy;
    // Both stats are chosen to overshoot: 80 + 30 passes 100 and 3 - 5 falls below 0, so the exact
    // ends of the range are expected.
    cat.stats.health = 80.0f;
    cat.stats.happiness = 3.0f;
    CareShown shown = give_medicine(cat);
    EXPECT_EQ(shown.icon, c.icon);
    EXPECT_EQ(shown.sound, c.sound);
    EXPECT_EQ(shown.secs, 2.0);
    EXPECT_EQ(cat.stats.health, 100.0f);
    EXPECT_EQ(cat.stats.happiness, 0.0f);
  }
  Cat cat;
  CareShown treat = treat_cat(cat);
  EXPECT_EQ(treat.icon, IconKind::Heart);
  EXPECT_EQ(treat.sound, SoundKind::Trill);
  // A treat has to leave a trace in the cat's memory as well as something to show.
  EXPECT_EQ(cat.memory.treats.size(), 1u);
}

// The pet is given a wall, a pending climb, a second hop, a platform and sideways speed at once,
// so anything lift_for_call left behind would show in the checks.
TEST(Dispatch, CalledCatLetsGoOfEverythingAndFalls) {
  Pet pet = make_pet(100.0f, 500.0f, 3);
  pet.held_wall = Wall{};
  pet.pending_climb = PendingClimb{};
  pet.two_hop = true;
  pet.motion.support = Support::on(PlatformId{9});
  pet.motion.vx = 40.0f;
  set_action(pet, Action::climb(false, false), 1.0, 5.0);
  lift_for_call(pet, 640.0f, 77.0f, 2.0);
  EXPECT_FALSE(pet.held_wall.has_value());
  EXPECT_FALSE(pet.pending_climb.has_value());
  EXPECT_FALSE(pet.two_hop);
  EXPECT_EQ(pet.motion.support, Support::air());
  EXPECT_EQ(pet.motion.vx, 0.0f);
  EXPECT_EQ(pet.motion.vy, 0.0f);
  EXPECT_EQ(pet.motion.x, 640.0f);
  EXPECT_EQ(pet.motion.y, 77.0f);
  EXPECT_EQ(pet.action.kind, ActionKind::Fall);
  // The climb before it had a set end of its own; the fall must replace that with an open one,
  // since a fall has no length known beforehand.
  EXPECT_EQ(pet.action_end, kOpenEnded);
}

// The work area ends at y 800, which is where the floor is. The window platform is there to prove
// that only hammocks are taken away.
TEST(Dispatch, TakingDownTheHammocksLeavesEveryHammockCatFalling) {
  const WorkArea area{0.0f, 0.0f, 1000.0f, 800.0f};
  World world = build_world(std::span<const WorkArea>(&area, 1));
  const Platform window{PlatformId{77}, 100.0f, 400.0f, 200.0f};
  world.platforms.push_back(window);
  SaveFile household;
  household.hammocks = {Hammock{500.0f, 300.0f}, Hammock{700.0f, 300.0f}};
  rebuild_hammock_platforms(world, household.hammocks, 1.0f);

  struct Body {
    Support support;
    float x, y;
    bool falls;
  };
  // Two cats share the first hammock at different x, so both must be let go; the cats on the
  // window and on the floor must keep their support and height.
  const Body bodies[] = {
      {Support::on(hammock_id(0)), 500.0f, 300.0f, true},
      {Support::on(hammock_id(0)), 510.0f, 300.0f, true},
      {Support::on(hammock_id(1)), 700.0f, 300.0f, true},
      {Support::on(window.id), 200.0f, 200.0f, false},
      {Support::floor(), 300.0f, 800.0f, false},
  };
  std::vector<Pet> pets;
  for (const Body& b : bodies) {
    Pet pet = make_pet(b.x, b.y, 1);
    pet.motion.support = b.support;
    set_action(pet, Action::of(ActionKind::Sleep), 0.0, 100.0);
    pets.push_back(pet);
  }
  // Goes over all the pets: the function itself leaves alone those that are not on a hammock.
  for (Pet& pet : pets) drop_off_hammock(pet);
  take_down_hammocks(household, world, 1.0f);
  EXPECT_TRUE(household.hammocks.empty());
  // The one platform left is the window. Were it gone too, the cat standing on it would have lost
  // its support.
  ASSERT_EQ(world.platforms.size(), 1u);

  for (size_t i = 0; i < pets.size(); ++i) {
    SCOPED_TRACE(i);
    Motion& m = pets[i].motion;
    if (!bodies[i].falls) {
      EXPECT_EQ(m.support, bodies[i].support);
      EXPECT_EQ(m.y, bodies[i].y);
      continue;
    }
    // Screen y grows downwards: the cat starts one pixel below its hammock.
    EXPECT_EQ(m.y, bodies[i].y + 1.0f);
    EXPECT_EQ(m.support, Support::air());
    float before = m.y;
    // The first step runs after the hammocks are gone and must move the cat down without landing
    // it.
    MotionOutcome step = integrate_motion(m, 0.05f, world, 10.0f, kGravityPerScale);
    EXPECT_FALSE(step.landed());
    EXPECT_GT(m.y, before);
    // At most 200 steps of 0.02, or 4 simulated seconds, so a cat that never lands fails the
    // checks below instead of looping for ever.
    for (int n = 0; n < 200 && !m.support.supported(); ++n) {
      integrate_motion(m, 0.02f, world, 10.0f, kGravityPerScale);
    }
    EXPECT_EQ(m.support, Support::floor());
    EXPECT_EQ(m.y, 800.0f);
  }
}

// The second cat starts in the air, climbing and moving down, so its support, hold and speed all
// have to change. With a half width of 12 it belongs at 300 + 2.5 x 12 = 330.
TEST(Dispatch, HissTestPutsTheSecondCatBesideTheFirst) {
  Pet first = make_pet(300.0f, 200.0f, 1);
  first.motion.support = Support::on(PlatformId{5});
  Pet second = make_pet(900.0f, 800.0f, 2);
  second.motion.support = Support::air();
  second.held_wall = Wall{};
  second.motion.vy = 120.0f;
  set_action(second, Action::climb(false, false), 0.0, 5.0);
  put_beside(first, second, 12.0f, 4.0);
  EXPECT_EQ(second.motion.support, first.motion.support);
  EXPECT_EQ(second.motion.x, 330.0f);
  EXPECT_EQ(second.motion.y, 200.0f);
  EXPECT_EQ(second.motion.vy, 0.0f);
  EXPECT_FALSE(second.held_wall.has_value());
  // The action ends at the time passed in, 4.0, which leaves the cat free to choose at once.
  EXPECT_EQ(second.action_end, 4.0);
}

}  // namespace
}  // namespace tavlin
