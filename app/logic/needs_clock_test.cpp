/*
 * Runs advance_needs on a household of two cats: each test sets what the cats do and where they
 * stand, lets some seconds pass, then reads the stats, the bowls and the outcome lists. Cats,
 * bodies and bowls are matched by index, and the outcome lists name cats by that index too.
 * Household, bodies and scene live in the fixture, so a second run in a test starts from what the
 * first one left.
 */
#include "app/logic/needs_clock.h"

#include <gtest/gtest.h>

#include "core/sim/care.h"

namespace tavlin {
namespace {

class NeedsClock : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<Breed> breeds = builtin_breeds();
    Rng rng{5};
    // The cats stand at x = 100 and 200, and the stats start at 50 so that a test can see them
    // rise as well as fall.
    for (int i = 0; i < 2; ++i) {
      household_.cats.push_back(new_cat(breeds[0], 1'700'000'000, rng));
      // Taken anew after each push, since a growing vector may move the cats already in it.
      Cat& cat = household_.cats.back();
      cat.stats.satiety = 50.0f;
      cat.stats.hygiene = 50.0f;
      cat.stats.happiness = 50.0f;
      cat.stats.hydration = 50.0f;
      cat.memory.bowl_food = 60.0f;
      bodies_.push_back(CatBodyNow{Action::of(ActionKind::Sit), Support::floor(), 100.0f * float(i + 1)});
    }
    scene_.scale = 1.0f;
    scene_.bowl_x = {100.0f, 110.0f};
    scene_.water_x = 500.0f;
  }

  // The clock is the start time plus this gap alone; gaps do not add up over the runs of one test.
  NeedsOutcome run(double gap) {
    return advance_needs(household_, bodies_, scene_, gap, 1'700'000'000.0 + gap, Rates{});
  }

  SaveFile household_;
  std::vector<CatBodyNow> bodies_;
  NeedsScene scene_;
};

TEST_F(NeedsClock, OnlineUpTo300sOfflineBeyond) {
  bodies_[0].action = Action::of(ActionKind::Groom);
  float hygiene = household_.cats[0].stats.hygiene;
  run(1.0);
  EXPECT_GT(household_.cats[0].stats.hygiene, hygiene + 1.5f);  // grooming cleans, 2 per second
  // Read again so that only the second run is measured: 301 s of grooming at 2 per second would go
  // far past the bound of 1.
  float before = household_.cats[0].stats.hygiene;
  NeedsOutcome offline = run(301.0);
  // Caught up offline: no grooming effect in that run.
  EXPECT_LT(household_.cats[0].stats.hygiene, before + 1.0f);
  EXPECT_EQ(offline.events.size(), 2u);
  EXPECT_TRUE(run(0.0).events.empty());
  EXPECT_TRUE(run(-5.0).events.empty());
}

TEST_F(NeedsClock, EatsFromItsOwnBowlFirst) {
  // Both bowls are within reach of cat 0's mouth at x = 105.
  bodies_[0] = {Action::of(ActionKind::Eat), Support::floor(), 105.0f, true, 0.0f, false};
  // Both bowls are 5 px away, so distance cannot decide which one is used.
  run(1.0);
  EXPECT_LT(household_.cats[0].memory.bowl_food, 60.0f);
  EXPECT_EQ(household_.cats[1].memory.bowl_food, 60.0f);
}

TEST_F(NeedsClock, FullCatAtAnotherBowlHasNothingToEat) {
  household_.cats[0].memory.bowl_food = 0.0f;
  household_.cats[0].stats.satiety = 100.0f;  // still at least 99 after a second of hunger
  // At x = 110 the cat stands right at cat 1's bowl, while its own is empty.
  bodies_[0] = {Action::of(ActionKind::Eat), Support::floor(), 110.0f, true, 0.0f, false};
  NeedsOutcome out = run(1.0);
  EXPECT_EQ(out.nothing_to_eat, std::vector<size_t>{0});
  EXPECT_EQ(household_.cats[1].memory.bowl_food, 60.0f);

  household_.cats[0].stats.satiety = 50.0f;  // a hungry cat eats from the other bowl
  out = run(1.0);
  EXPECT_TRUE(out.nothing_to_eat.empty());
  // One second of eating takes 4 from the bowl: 60 - 4 = 56.
  EXPECT_EQ(household_.cats[1].memory.bowl_food, 56.0f);
}

TEST_F(NeedsClock, DrinkingOutOfReachStops) {
  bodies_[0].action = Action::of(ActionKind::Drink);
  // The cat is still at x = 100, 400 px from the water at 500; the next run has it 5 px away.
  EXPECT_EQ(run(1.0).stop_action, std::vector<size_t>{0});
  bodies_[0].x = 495.0f;
  float water = household_.water;
  EXPECT_TRUE(run(1.0).stop_action.empty());
  EXPECT_LT(household_.water, water);
}

TEST_F(NeedsClock, MessesAndLitterWeighOnEveryCat) {
  household_.messes.resize(3);
  household_.litter_uses = 10;
  float happiness = household_.cats[1].stats.happiness;
  float hygiene = household_.cats[1].stats.hygiene;
  Rates still;  // keep the needs step itself out of the sums
  still.happiness_decay = 0.0f;
  still.hygiene_decay = 0.0f;
  // Called directly because run() passes the default rates. 300 s is a twelfth of an hour, hence
  // the 12 in the sums below.
  advance_needs(household_, bodies_, scene_, 300.0, 1'700'000'300.0, still);
  // 3 messes over 300 s: 1.5 x 3 / 12 happiness and 0.8 x 3 / 12 hygiene.
  EXPECT_NEAR(household_.cats[1].stats.happiness, happiness - 0.375f, 0.01f);
  EXPECT_NEAR(household_.cats[1].stats.hygiene, hygiene - 0.2f, 0.01f);
  EXPECT_EQ(household_.cats[0].stats.litter, 100.0f);
}

TEST_F(NeedsClock, SleepingTogetherGrowsFriendship) {
  for (CatBodyNow& b : bodies_) b.action = Action::of(ActionKind::Sleep);
  bodies_[1].x = 150.0f;  // 50 px apart on the same floor
  run(60.0);
  // Asserted, not just expected, because the next line reads the first entry.
  ASSERT_FALSE(household_.cats[0].memory.friends.empty());
  EXPECT_EQ(household_.cats[0].memory.friends[0].first, household_.cats[1].id);
  bodies_[1].support = Support::on(PlatformId{42});  // not the same surface
  // A copy, so the second run cannot change what it is compared with.
  auto friends = household_.cats[0].memory.friends;
  run(60.0);
  EXPECT_EQ(household_.cats[0].memory.friends, friends);
}

}  // namespace
}  // namespace tavlin
