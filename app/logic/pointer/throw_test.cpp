/*
 * Checks how the trail is trimmed, what speed it gives and how throws are limited. The samples
 * carry made-up times, so no case waits on a real clock. Trimming and speed are tested alone
 * first, then together through cat_throw and ball_throw.
 */
#include "app/logic/pointer/throw.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

// In the steady drag the newest sample is at 0.15: the one at 0.03 is 0.12 s old and goes, the one
// at 0.06 is 0.09 s old and stays.
TEST(Trail, KeepsATenthOfASecondButNeverFewerThanTwo) {
  struct Case {
    const char* name;
    std::vector<double> times;
    std::vector<double> kept;
  } cases[] = {
      {"a steady drag keeps the last 0.1 s", {0.0, 0.03, 0.06, 0.09, 0.12, 0.15}, {0.06, 0.09, 0.12, 0.15}},
      {"after a pause two stay", {0.0, 0.5, 2.0}, {0.5, 2.0}},
      {"a single sample stays", {1.0}, {1.0}},
      {"exactly 0.1 s old stays", {0.0, 0.05, 0.1}, {0.0, 0.05, 0.1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PointerSample> trail;
    // Samples go in one at a time because trimming happens at each push.
    for (double t : c.times) push_sample(trail, {t, 0.0f, 0.0f});
    std::vector<double> kept;
    for (const PointerSample& s : trail) kept.push_back(s.t);
    EXPECT_EQ(kept, c.kept);
  }
}

TEST(Trail, VelocityFromTheOldestToTheNewest) {
  const std::vector<PointerSample> none;
  EXPECT_FLOAT_EQ(throw_velocity(none).vx, 0.0f);
  const std::vector<PointerSample> one{{1.0, 5.0f, 5.0f}};
  EXPECT_FLOAT_EQ(throw_velocity(one).vx, 0.0f);
  // The middle sample's jump to 90 must not matter: only the ends count, 10 px and 20 px over 0.1
  // s.
  const std::vector<PointerSample> three{{1.0, 0.0f, 0.0f}, {1.05, 90.0f, 0.0f}, {1.1, 10.0f, 20.0f}};
  EXPECT_FLOAT_EQ(throw_velocity(three).vx, 100.0f);
  EXPECT_FLOAT_EQ(throw_velocity(three).vy, 200.0f);
}

TEST(Trail, ThrowsWithTheTrailsSpeedWithinTheLimits) {
  // The samples while held, then the release point.
  struct Case {
    const char* name;
    std::vector<PointerSample> trail;
    PointerSample release;
    float scale;
    float vx, vy;
    bool rough;
  } cases[] = {
      {"a click", {}, {1.0, 5.0f, 5.0f}, 1.0f, 0.0f, 0.0f, false},
      // A release within a hundredth of a second has no speed: the cat drops.
      {"0.01 s is no throw", {{0.0, 0.0f, 0.0f}}, {0.01, 50.0f, 0.0f}, 1.0f, 0.0f, 0.0f, false},
      {"slow", {{1.0, 0.0f, 0.0f}}, {1.1, 30.0f, -10.0f}, 1.0f, 300.0f, -100.0f, false},
      {"just over the rough speed", {{1.0, 0.0f, 0.0f}}, {1.1, 41.0f, 0.0f}, 1.0f, 410.0f, 0.0f, true},
      {"rough speed scales", {{1.0, 0.0f, 0.0f}}, {1.1, 41.0f, 0.0f}, 2.0f, 410.0f, 0.0f, false},
      {"2000 px/s leaves at 1500", {{1.0, 0.0f, 0.0f}}, {1.1, 200.0f, -200.0f}, 1.0f, 1500.0f, -1500.0f, true},
      {"the limit scales", {{1.0, 0.0f, 0.0f}}, {1.1, -400.0f, 100.0f}, 1.5f, -2250.0f, 1000.0f, true},
      {"only the last tenth counts", {{0.0, 0.0f, 0.0f}, {0.96, 92.0f, 0.0f}, {1.0, 100.0f, 0.0f}},
       {1.05, 110.0f, 0.0f}, 1.0f, 200.0f, 0.0f, false},
      // Fault: a pointer held still after a fast move still threw the cat.
      {"held still before the release", {{1.0, 0.0f, 0.0f}, {1.05, 200.0f, 0.0f}},
       {3.0, 200.0f, 0.0f}, 1.0f, 0.0f, 0.0f, false},
  };
  // In the last-tenth case the release at 1.05 drops the sample at 0.0, leaving 110 - 92 = 18 px
  // over 0.09 s, or 200 px/s. In the held-still case only the samples at 1.05 and 3.0 remain, both
  // at x = 200, so the speed is zero.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Throw t = cat_throw(c.trail, c.release, c.scale);
    EXPECT_FLOAT_EQ(t.velocity.vx, c.vx);
    EXPECT_FLOAT_EQ(t.velocity.vy, c.vy);
    EXPECT_EQ(t.rough, c.rough);
  }
  // The raw speed is 3000 by 1000 px/s. Each axis is limited by itself, so only x is cut and the
  // direction changes.
  Velocity ball = ball_throw({{0.0, 0.0f, 0.0f}}, {0.1, 300.0f, 100.0f}, 1.0f);
  EXPECT_FLOAT_EQ(ball.vx, 1600.0f);
  EXPECT_FLOAT_EQ(ball.vy, 1000.0f);
}

// 100 + 40 - 6 = 134; with factor 2 and scale 1.5 it is 100 + 80 - 9 = 171.
TEST(Trail, HeldCatHangsBelowThePointer) {
  EXPECT_FLOAT_EQ(held_cat_y(100.0f, 40, 1, 1.0f), 134.0f);
  EXPECT_FLOAT_EQ(held_cat_y(100.0f, 40, 2, 1.5f), 171.0f);
}

}  // namespace
}  // namespace tavlin
