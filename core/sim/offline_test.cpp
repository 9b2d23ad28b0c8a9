/*
 * Checks the replay of closed time in two ways. One test runs it beside a second, plainly written
 * loop over a copy of the same cat and expects equal events, equal written records and equal
 * water. The others each set one level or limit close to the point where behaviour changes and
 * look at what the cat, its bowl and the water are left with. The replay changes both the cat and
 * the water passed to it, so each run gets its own.
 */
#include "core/sim/offline.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/sim/care.h"

namespace tavlin {
namespace {

constexpr int64_t kNow = 1'700'000'000;
constexpr double kDay = 86400.0;
const LifeConfig kLife{Pace::Normal, false, DeathRule::OldAgeOrNeglect};

// The generator is seeded anew with 31 on each call, so the tests start from the same cat and
// differ only in what they set afterwards.
Cat kitten() {
  static const std::vector<Breed> breeds = builtin_breeds();
  Rng rng{31};
  return new_cat(breeds[0], kNow - 1000, rng);
}

// The closed time stepped by hand, a whole minute at a time in integer
// seconds: the cat eats, drinks and uses the box first, and sleeps from below
// 25 energy until above 95.
std::vector<SimEvent> step_by_hand(Cat& cat, int64_t gap, float& water) {
  std::vector<SimEvent> events;
  bool asleep = cat.stats.energy < 30.0f;
  // Counting in whole seconds keeps rounding out of the expected values, which is why this loop
  // takes no fractional gap.
  for (int64_t t = 0; t < gap && cat.alive; t += 60) {
    if (asleep && cat.stats.energy > 95.0f) asleep = false;
    else if (!asleep && cat.stats.energy < 25.0f) asleep = true;
    const int64_t step = std::min<int64_t>(60, gap - t);
    if (cat.stats.satiety < 50.0f && cat.memory.bowl_food > 0.0f) eat_from_bowl(cat, 25.0f);
    if (cat.stats.hydration < 50.0f) drink_from_bowl(cat, water, 40.0f);
    if (cat.stats.bladder > 85.0f) use_litter(cat, Rates{}.litter_per_use);
    // The stamp is the end of the step, not its start: with a gap of 61 the two steps are stamped
    // kNow - 1 and kNow.
    auto more = tick_needs(cat, double(step), asleep ? Activity::Asleep : Activity::Other, true,
                           kNow - gap + t + step, kLife, Rates{});
    events.insert(events.end(), more.begin(), more.end());
  }
  return events;
}

TEST(CatchUp, LongClosedTimeMatchesSteppingItByTheMinute) {
  struct Case { const char* name; int64_t gap; };
  const Case cases[] = {
      {"a minute and a second", 61},
      {"an odd afternoon", 5 * 3600 + 17},
      {"twenty days", 20 * 86400 + 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat replayed = kitten();
    // 27 lies between the two sleep limits, so both loops have to begin asleep by the rule for the
    // start, which uses 30 and not 25.
    replayed.stats.energy = 27.0f;
    // The copy is taken before either run, since the replay alters its cat in place.
    Cat stepped = replayed;
    float water_replayed = 30.0f, water_stepped = 30.0f;
    auto events = catch_up_offline(replayed, double(c.gap), kNow, kLife, Rates{}, water_replayed);
    auto want = step_by_hand(stepped, c.gap, water_stepped);
    EXPECT_EQ(events, want);
    // Comparing the written text covers the members that the record writes without naming them
    // here.
    EXPECT_EQ(json::write_text(replayed), json::write_text(stepped));
    EXPECT_EQ(water_replayed, water_stepped);
    EXPECT_EQ(replayed.age, stepped.age);
  }
}

TEST(CatchUp, TwentyDaysLeaveAFedAdultWithItsHistoryInsideTheGap) {
  Cat cat = kitten();
  float water = 1000.0f;
  cat.memory.bowl_food = 100000.0f;  // a bowl that lasts
  const double gap = 20.0 * kDay;
  // Nobody cleans the box while the program is closed: without the death
  // rule for neglect the cat outlives the dirt.
  const LifeConfig life{Pace::Normal, false, DeathRule::OldAge};
  auto events = catch_up_offline(cat, gap, kNow, life, Rates{}, water);
  EXPECT_TRUE(cat.alive);
  EXPECT_EQ(cat.stage, Stage::Adult);
  EXPECT_TRUE(cat.adult_type);
  EXPECT_LT(cat.memory.bowl_food, 100000.0f);
  EXPECT_LT(water, 1000.0f);
  // The cat eats before a step once satiety is under 50, so the final value can lie a little below
  // 50; 40 leaves room for that. Hydration works the same way.
  EXPECT_GE(cat.stats.satiety, 40.0f);
  EXPECT_GE(cat.stats.hydration, 40.0f);
  EXPECT_NE(std::find(events.begin(), events.end(),
                      SimEvent{SimEventKind::StageReached, uint8_t(Stage::Junior)}),
            events.end());
  ASSERT_GE(cat.history.size(), 4u);
  for (size_t i = 1; i < cat.history.size(); ++i) {
    // Strictly greater, because the first step is stamped with its end, 60 s after the gap opens.
    // The last step ends at kNow itself, so the upper bound is inclusive.
    EXPECT_GT(cat.history[i].unix, kNow - int64_t(gap));
    EXPECT_LE(cat.history[i].unix, kNow);
  }
}

TEST(CatchUp, GapLimits) {
  struct Case { const char* name; double gap; double want_age_added; };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"no time", 0.0, 0.0},
      {"clock set back", -3600.0, 0.0},
      {"not a number", nan, 0.0},
      {"a fraction of a second", 0.25, 0.25},
      {"ninety days", 90 * kDay, 90 * kDay},
      {"a hundred days count as ninety", 100 * kDay, 90 * kDay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = kitten();
    // Plenty of food and water, with a rule under which the cat does not die: a death would end
    // the loop early and leave the age short of the gap.
    cat.memory.bowl_food = 1e9f;
    const LifeConfig forever{Pace::Long, false, DeathRule::Never};
    float water = 1e9f;
    const double before = cat.age;
    (void)catch_up_offline(cat, c.gap, kNow, forever, Rates{}, water);
    // Exact comparison works because the gaps are whole seconds or 0.25, which a double holds
    // without rounding.
    EXPECT_EQ(cat.age - before, c.want_age_added);
  }
}

TEST(CatchUp, StepsOfAMinuteWithCareBeforeEach) {
  // Satiety falls below 50 during the first minute: only a second step eats.
  struct Case { const char* name; double gap; float want_bowl; };
  const Case cases[] = {
      {"one step", 60.0, 60.0f},
      {"a second step of one second", 61.0, 35.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = kitten();
    // Just above the limit, so the check before the first step does not feed the cat. That step
    // takes satiety under 50, and the second one moves 25 out of the bowl: 60 becomes 35.
    // Hydration stays high enough that the water is left at 10.
    cat.stats.satiety = 50.001f;
    float water = 10.0f;
    (void)catch_up_offline(cat, c.gap, kNow, kLife, Rates{}, water);
    EXPECT_EQ(cat.memory.bowl_food, c.want_bowl);
    EXPECT_EQ(water, 10.0f);
  }
}

TEST(CatchUp, TiredCatSleepsUntilRested) {
  struct Case { const char* name; float energy; float hours; float at_least, at_most; };
  // An awake cat at 28 would stay awake and lose energy, so reaching 85 shows that it began
  // asleep. In the other row the upper bound equals the starting 32, which a sleeping cat would
  // exceed.
  const Case cases[] = {
      // Asleep from below 30 at the start, and on past 30 until above 95.
      {"tired", 28.0f, 10.0f, 85.0f, 100.0f},
      // Awake above 30; falls asleep only below 25.
      {"awake", 32.0f, 1.0f, 0.0f, 32.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = kitten();
    cat.stats.energy = c.energy;
    float water = 100.0f;
    (void)catch_up_offline(cat, double(c.hours) * 3600.0, kNow, kLife, Rates{}, water);
    EXPECT_GE(cat.stats.energy, c.at_least);
    EXPECT_LE(cat.stats.energy, c.at_most);
  }
}

TEST(CatchUp, DeadCatStaysAsItWas) {
  Cat cat = kitten();
  cat.alive = false;
  // Hungry enough to eat, so even a single step run by mistake would show in the record.
  cat.stats.satiety = 10.0f;
  const std::string before = json::write_text(cat);
  float water = 50.0f;
  EXPECT_TRUE(catch_up_offline(cat, 3600.0, kNow, kLife, Rates{}, water).empty());
  EXPECT_EQ(json::write_text(cat), before);
  EXPECT_EQ(water, 50.0f);
}

TEST(CatchUp, StopsWhenTheCatDies) {
  Cat cat = kitten();
  cat.stage = Stage::Senior;
  // The cat is 90 s short of its lifespan: after one step of 60 s it still has 30 s left, and the
  // second step carries it past the end.
  cat.age = double(lifespan_days(Pace::Short)) * kDay - 90.0;
  const LifeConfig short_life{Pace::Short, false, DeathRule::OldAge};
  float water = 50.0f;
  auto events = catch_up_offline(cat, 3600.0, kNow, short_life, Rates{}, water);
  EXPECT_FALSE(cat.alive);
  ASSERT_FALSE(events.empty());
  // The loop stops as soon as the cat is dead, so no later step can add an event after this one.
  EXPECT_EQ(events.back().kind, SimEventKind::Died);
  EXPECT_EQ(cat.history.back().unix, kNow - 3600 + 120);  // died in the second step
}

}  // namespace
}  // namespace tavlin
