/*
 * Pins the body's physics and action starts to exact numbers. One table feeds single steps to
 * integrate_motion, over worlds whose floors differ by a few pixels or leave a gap. The BodyTest
 * cases instead stand a cat on the floor or a platform at scale 2, start a walk, jump or climb,
 * and read the record back. The jump cases join the two halves: start_jump sets a launch velocity,
 * and repeated integrate_motion steps must carry the body to the target.
 */
#include "core/pet/pet.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace tavlin {
namespace {

constexpr PlatformId kShelf{5};

// Three monitors in a row: the middle one's floor 7 pixels higher than the
// left one's, the right one's 4 pixels lower than the middle; a shelf over the
// left one.
World row_world() {
  World w = build_world(std::vector<WorkArea>{
      {0, 0, 1000, 800}, {1000, 0, 2000, 793}, {2000, 0, 3000, 797}});
  // Spans x 200 to 400 at y 500, so it hangs 300 pixels over the left floor. y grows downwards: a
  // smaller y is higher up.
  w.platforms = {{kShelf, 200, 400, 500}};
  return w;
}

// Two monitors with a gap between their floors.
World gap_world() {
  return build_world(std::vector<WorkArea>{{0, 0, 1000, 800}, {1100, 0, 2000, 800}});
}

// Gravity joins the speed before the speed moves the body: from rest vy = 900 * 0.1 = 90, then y =
// 100 + 90 * 0.1 = 109. An impact therefore includes the step's own gravity, as in 200 + 90 = 290.
// The cap of 1.2 * 900 = 1080 moves a body 324 pixels in 0.3 seconds, enough to cross both the
// shelf at 500 and the floor at 800 when starting from 490.
TEST(IntegrateMotionTest, Table) {
  const World row = row_world();
  const World gap = gap_world();
  // A walk follows a floor 4 pixels lower but falls off one 7 pixels lower, so the limit lies
  // between. A refused step gives back the old x (999.5) and zeroes vx. A walk over an edge keeps
  // its new x and its vx, and y stays put because gravity first acts in the next step.
  struct Case {
    const char* name;
    const World* world;
    Motion in;
    float dt;
    MotionResult result;
    // In the air a bound clamps x and turns vx round: 20 - 200 * 0.1 = 0 becomes 16, and vx = -200
    // * -0.35 = 70. Over the gap, 1040 + 10 = 1050 is 50 pixels from both floors, and the tie goes
    // to the first, at x = 1000.
    Motion out;
    float impact = 0.0f;
  } cases[] = {
      {"gravity accelerates a body in the air", &row, {Support::air(), 100, 100, 0, 0}, 0.1f,
       MotionResult::Moving, {Support::air(), 100, 109, 0, 90}},
      {"falling speed is capped at 1.2 g", &row, {Support::air(), 100, 100, 0, 1080}, 0.1f,
       MotionResult::Moving, {Support::air(), 100, 208, 0, 1080}},
      {"lands on the floor with its impact speed", &row, {Support::air(), 100, 790, 0, 200}, 0.1f,
       MotionResult::LandedFloor, {Support::floor(), 100, 800, 0, 0}, 290},
      {"lands on a platform with its impact speed", &row, {Support::air(), 300, 495, 30, 100},
       0.1f, MotionResult::LandedPlatform, {Support::on(kShelf), 303, 500, 0, 0}, 190},
      {"crossing a platform and the floor in one step lands on the platform", &row,
       {Support::air(), 300, 490, 0, 1080}, 0.3f, MotionResult::LandedPlatform,
       {Support::on(kShelf), 300, 500, 0, 0}, 1080},
      {"a body already below a platform passes it", &row, {Support::air(), 300, 510, 0, 100},
       0.1f, MotionResult::Moving, {Support::air(), 300, 529, 0, 190}},
      {"rising through a platform does not land", &row, {Support::air(), 300, 520, 0, -400},
       0.1f, MotionResult::Moving, {Support::air(), 300, 489, 0, -310}},
      {"held at the top of the world", &row, {Support::air(), 100, 5, 0, -200}, 0.1f,
       MotionResult::Moving, {Support::air(), 100, 0, 0, 0}},
      {"bounces at the left bound with 0.35 of its speed", &row,
       {Support::air(), 20, 100, -200, 0}, 0.1f, MotionResult::HitBound,
       {Support::air(), 16, 109, 70, 90}},
      {"pushed back over the nearest floor", &gap, {Support::air(), 1040, 100, 100, 0}, 0.1f,
       MotionResult::HitBound, {Support::air(), 1000, 109, -35, 90}},
      {"equally near two floors: the first", &gap, {Support::air(), 1050, 100, 0, 0}, 0.1f,
       MotionResult::HitBound, {Support::air(), 1000, 109, 0, 90}},
      // Once landed on the world's lowest floor, 7 pixels inside this one.
      {"a body below every floor lands on the lowest at its x", &row, {Support::air(), 1500, 900, 0, 10},
       0.1f, MotionResult::LandedFloor, {Support::floor(), 1500, 793, 0, 0}, 100},
      {"walking follows a small step down", &row, {Support::floor(), 1999.5f, 793, 10, 0}, 0.1f,
       MotionResult::Moving, {Support::floor(), 2000.5f, 797, 10, 0}},
      {"walking into a floor 7 pixels higher is refused", &row,
       {Support::floor(), 999.5f, 800, 10, 0}, 0.1f, MotionResult::HitBound,
       {Support::floor(), 999.5f, 800, 0, 0}},
      {"walking onto a floor 7 pixels lower falls", &row, {Support::floor(), 1000.5f, 793, -10, 0},
       0.1f, MotionResult::LostSupport, {Support::air(), 999.5f, 793, -10, 0}},
      {"walking into a gap is refused", &gap, {Support::floor(), 999.5f, 800, 10, 0}, 0.1f,
       MotionResult::HitBound, {Support::floor(), 999.5f, 800, 0, 0}},
      {"a floor bound stops the body", &row, {Support::floor(), 17, 800, -20, 0}, 0.1f,
       MotionResult::HitBound, {Support::floor(), 16, 800, 0, 0}},
      {"riding a platform follows its height", &row, {Support::on(kShelf), 300, 480, 10, 0}, 0.1f,
       MotionResult::Moving, {Support::on(kShelf), 301, 500, 10, 0}},
      {"stepping off a platform edge by 0.1 pixel", &row, {Support::on(kShelf), 399.9f, 500, 2, 0},
       0.1f, MotionResult::LostSupport, {Support::air(), 400.1f, 500, 2, 0}},
      {"a vanished platform drops the body", &row, {Support::on(PlatformId{9}), 300, 500, 5, 3},
       0.1f, MotionResult::LostSupport, {Support::air(), 300, 500, 5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Motion m = c.in;
    // The margin of 16 is what makes x = 16 the leftmost position in the cases.
    const MotionOutcome out = integrate_motion(m, c.dt, *c.world, 16.0f, 900.0f);
    EXPECT_EQ(out.result, c.result);
    EXPECT_TRUE(m.support == c.out.support) << to_string(m.support);
    EXPECT_NEAR(m.x, c.out.x, 1e-3f);
    EXPECT_NEAR(m.y, c.out.y, 1e-3f);
    EXPECT_NEAR(m.vx, c.out.vx, 1e-3f);
    EXPECT_NEAR(m.vy, c.out.vy, 1e-3f);
    if (out.landed()) {
      EXPECT_NEAR(out.impact, c.impact, 1e-3f);
    }
    if (c.result == MotionResult::LandedPlatform) {
      EXPECT_EQ(out.platform, kShelf);
    }
  }
}

class BodyTest : public ::testing::Test {
 protected:
  static constexpr float kScale = 2.0f;
  static constexpr float kHalfWidth = 16.0f;

  // The test framework builds a new fixture for each test, so a test may replace world.platforms
  // without disturbing the others.
  BodyTest() : world(build_world(std::vector<WorkArea>{{0, 0, 3000, 800}})) {
    world.platforms = {{kShelf, 200, 600, 500}};
  }

  // make_pet leaves the body falling in the air, so the support is set by hand and Idle replaces
  // the fall. Idle then becomes previous_action at the next change. The fixed seed makes the draws
  // repeatable.
  Pet pet_at(Support support, float x, float y) {
    Pet p = make_pet(x, y, 1234);
    p.motion.support = support;
    set_action(p, Action::of(ActionKind::Idle), 0.0, 1.0);
    return p;
  }

  StepContext context() const { return StepContext{world, std::nullopt, kScale, kHalfWidth}; }

  World world;
};

// Speeds scale with s = 2, as in 18 * 2 = 36 for a walk and 11 * 2 = 22 when sneaking. A run of
// 800 pixels goes at 200 and one of 600 at 124. The platform's end is kept at 600 - 0.3 * 16 =
// 595.2, and the world's side at one half width, even with leave set.
TEST_F(BodyTest, WalkTo) {
  struct Case {
    const char* name;
    Support support;
    float x;
    float target;
    bool run, leave, sneak;
    ActionKind kind;
    float target_x;
    float vx;
  } cases[] = {
      {"a point 2 pixels away sits instead, and stops", Support::floor(), 1000, 1002, false, false,
       false, ActionKind::Sit, 0, 0},
      {"beyond the platform's end stops 0.3 hw inside", Support::on(kShelf), 300, 900, false,
       false, false, ActionKind::Walk, 595.2f, 36},
      {"leave lets the walk go past the end", Support::on(kShelf), 300, 900, false, true, false,
       ActionKind::Walk, 900, 36},
      {"kept off the world's side", Support::floor(), 1000, -50, false, true, false,
       ActionKind::Walk, 16, -36},
      {"sneaking walks slower", Support::floor(), 1000, 1200, false, false, true, ActionKind::Walk,
       1200, 22},
      {"a run over 350 s pixels is fast", Support::floor(), 1000, 1800, true, false, false,
       ActionKind::Walk, 1800, 200},
      {"a run over 300 s pixels is not", Support::floor(), 1000, 400, true, false, false,
       ActionKind::Walk, 400, -124},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pet p = pet_at(c.support, c.x, c.support == Support::floor() ? 800.0f : 500.0f);
    // Makes the sitting case meaningful: its expected speed of 0 needs walk_to to clear the old
    // one.
    p.motion.vx = 50.0f;  // left over from an earlier walk
    p.sneak = c.sneak;
    walk_to(p, c.target, c.run, c.leave, 5.0, context());
    EXPECT_EQ(p.action.kind, c.kind);
    EXPECT_FLOAT_EQ(p.motion.vx, c.vx);
    if (c.kind == ActionKind::Walk) {
      EXPECT_FLOAT_EQ(p.action.target_x, c.target_x);
      EXPECT_EQ(p.action.run, c.run);
      EXPECT_EQ(p.facing_right, c.vx > 0);
      // A walk is given 60 seconds from now (5 + 60); the sit below gets 2 (5 + 2).
      EXPECT_EQ(p.action_end, 65.0);
    } else {
      EXPECT_EQ(p.action_end, 7.0);
    }
  }
}

TEST_F(BodyTest, SettingTheSameWalkAgainKeepsItsStartAndDraws) {
  Pet p = pet_at(Support::floor(), 1000, 800);
  walk_to(p, 1500, false, false, 1.0, context());
  // Taken after the first call, since that one is a real action change and draws.
  const uint64_t state = p.rng.state;
  walk_to(p, 1500, false, false, 3.0, context());
  EXPECT_EQ(p.action_start, 1.0);
  EXPECT_EQ(p.action_end, 63.0);
  EXPECT_EQ(p.rng.state, state);
  // Had the second call counted as a change, this would be Walk.
  EXPECT_EQ(p.previous_action.kind, ActionKind::Idle);
}

TEST_F(BodyTest, ActionChangesDrawFromTheBodysGenerator) {
  struct Case {
    const char* name;
    Action action;
    int draws;
  } cases[] = {
      {"a new action draws flip and variant", Action::of(ActionKind::Sit), 2},
      {"a fall also draws its grab chances", Action::of(ActionKind::Fall), 4},
      {"the same action draws nothing", Action::of(ActionKind::Idle), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pet p = pet_at(Support::floor(), 1000, 800);
    // A copy of the generator is advanced by the expected number of draws and the states are
    // compared, so the test counts draws without depending on the values drawn. pet_at already
    // left the body Idle, which is why the Idle case expects none.
    Rng expected = p.rng;
    for (int i = 0; i < c.draws; ++i) expected.next_u64();
    set_action(p, c.action, 2.0, 4.0);
    EXPECT_EQ(p.rng.state, expected.state);
    EXPECT_EQ(p.action_end, 6.0);
    EXPECT_LE(p.variant, 2);
  }
}

TEST(MakePetTest, StartsFallingWithItsOwnGenerator) {
  constexpr uint64_t kGamma = 0x9E3779B97F4A7C15ull;
  Pet p = make_pet(100, 50, 77);
  // Two draws in all, each moving the state on by kGamma with unsigned wraparound. The first Fall
  // is thus set without the four draws that set_action makes for a fall.
  EXPECT_EQ(p.rng.state, 77 + 2 * kGamma);
  EXPECT_GE(p.speed, 0.82f);
  EXPECT_LT(p.speed, 1.18f);
  EXPECT_GE(p.chase_lag, 0.06f);
  EXPECT_LT(p.chase_lag, 0.40f);
  EXPECT_EQ(p.action.kind, ActionKind::Fall);
  EXPECT_TRUE(std::isinf(p.action_end));
  EXPECT_EQ(p.previous_action.kind, ActionKind::Idle);
  EXPECT_EQ(p.next_blink, 3.0);
  EXPECT_TRUE(p.facing_right);
  EXPECT_FALSE(p.motion.support.supported());
  EXPECT_NE(make_pet(0, 0, 78).speed, p.speed);
}

// Flies a jump with small steps until it lands; returns where.
Motion fly(Pet& p, const World& w, float scale) {
  // The limit of 100000 steps is 100 simulated seconds. A body that never lands ends the loop
  // still in the air, and the caller's support check then fails instead of the test hanging.
  for (int i = 0; i < 100000 && !p.motion.support.supported(); ++i) {
    // The scale must be the one given to start_jump, because an arc launched for one gravity
    // misses its target under another.
    integrate_motion(p.motion, 0.001f, w, 16.0f, kGravityPerScale * scale);
  }
  return p.motion;
}

TEST_F(BodyTest, JumpArcsReachTheirTarget) {
  World w = world;
  w.platforms = {{kShelf, 200, 600, 500}, {PlatformId{6}, 900, 1300, 700}};
  // The jumps off the shelf must pass its edge at x = 600 before sinking back to y = 500, or they
  // would land on the shelf again.
  struct Case {
    const char* name;
    Support from;
    float x, y;
    float tx, ty;
    Support lands;
  } cases[] = {
      {"up onto a platform", Support::floor(), 1000, 800, 1100, 700, Support::on(PlatformId{6})},
      {"across the floor", Support::floor(), 1000, 800, 1400, 800, Support::floor()},
      {"backwards", Support::floor(), 1500, 800, 1400, 800, Support::floor()},
      {"a drop off a platform", Support::on(kShelf), 550, 500, 750, 800, Support::floor()},
      {"from a platform down onto another", Support::on(kShelf), 580, 500, 950, 700,
       Support::on(PlatformId{6})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pet p = pet_at(c.from, c.x, c.y);
    start_jump(p, c.tx, c.ty, 1.0, kScale);
    EXPECT_EQ(p.action.kind, ActionKind::Jump);
    EXPECT_FALSE(p.two_hop);
    EXPECT_EQ(p.facing_right, c.tx >= c.x);
    const Motion end = fly(p, w, kScale);
    EXPECT_TRUE(end.support == c.lands) << to_string(end.support);
    // Landing is noticed at the end of a step, so x may overshoot a little, while y is snapped to
    // the surface and can be compared exactly.
    EXPECT_NEAR(end.x, c.tx, 1.5f);
    EXPECT_EQ(end.y, c.ty);
  }
}

TEST_F(BodyTest, HighJumpsAreMadeInTwoHops) {
  struct Case {
    const char* name;
    float rise;
    bool two_hop;
  } cases[] = {{"71 s above", 71.0f * kScale, true}, {"69 s above", 69.0f * kScale, false}};
  // At scale 2 the limit of 70 s is 140 pixels: a rise of 142 takes two hops and one of 138 a
  // single hop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pet p = pet_at(Support::floor(), 1000, 800);
    start_jump(p, 1100, 800 - c.rise, 1.0, kScale);
    EXPECT_EQ(p.two_hop, c.two_hop);
    if (c.two_hop) {
      EXPECT_EQ(p.final_x, 1100);
      EXPECT_EQ(p.final_y, 800 - c.rise);
    }
    EXPECT_LT(p.motion.vy, 0.0f);
    EXPECT_FALSE(p.motion.support.supported());
  }
}

TEST_F(BodyTest, ListJumpTargets) {
  world.platforms = {
      {PlatformId{1}, 900, 1100, 790},  // less than 6 s above
      {PlatformId{2}, 900, 1100, 600},  // more than 140 s above is too high: 800 - 600 < 280
      {PlatformId{3}, 1000, 1040, 700}, // narrower than 3 hw
      {PlatformId{4}, 1400, 1600, 700}, // farther than the gap
      {PlatformId{5}, 1100, 1300, 700}, // reachable: clamped to 1124
      {PlatformId{6}, 900, 1100, 500},  // too high
  };
  Pet p = pet_at(Support::floor(), 1000, 800);
  // The height limit is 280 and the gap limit 240. The body's x is clamped to 1.5 half widths
  // inside the platform: 1100 + 24 = 1124 for platform 5, while 1000 already lies within 924 to
  // 1076 on platform 2.
  const auto targets = list_jump_targets(p, world, kScale, kHalfWidth, 280, 240);
  // Asserted, since the lines below index the list. Results come in platform order.
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].x, 1000);
  EXPECT_EQ(targets[0].y, 600);
  EXPECT_EQ(targets[1].x, 1124);
  EXPECT_EQ(targets[1].y, 700);
}

TEST_F(BodyTest, WallHoldAndRelease) {
  Wall side{kShelf, 42, 700, 700, 400, 800, false, WallKind::Side};
  Pet p = pet_at(Support::floor(), 690, 800);
  start_climb(p, side, ClimbTarget::follow(700, 500), 1.0, ClimbLanding{800, Support::floor()});
  // Taking hold moves the body from 690 onto the wall's own line.
  EXPECT_EQ(p.motion.x, 700);
  EXPECT_FALSE(p.facing_right);
  EXPECT_TRUE(p.leap_start);
  EXPECT_TRUE(p.action == Action::climb(false, false));
  climb_over_to(p, kShelf, 580, 2.0);
  EXPECT_EQ(p.climb_target.mode, ClimbMode::Over);
  EXPECT_EQ(p.climb_target.x, 580);
  drop_from_wall(p, 3.0);
  EXPECT_FALSE(p.held_wall);
  EXPECT_EQ(p.action.kind, ActionKind::Fall);
  // The step clock is moved to the moment of letting go.
  EXPECT_EQ(p.last_step, 3.0);
  // Not on a wall: nothing happens.
  climb_over_to(p, kShelf, 580, 4.0);
  drop_from_wall(p, 4.0);
  EXPECT_EQ(p.action.kind, ActionKind::Fall);
  // Still 3.0: this is what tells an ignored second drop from a repeated one, as the action would
  // be Fall either way.
  EXPECT_EQ(p.last_step, 3.0);
}

TEST_F(BodyTest, PickedUpFromAClimb) {
  Wall side{kShelf, 42, 700, 700, 400, 800, false, WallKind::Side};
  Pet p = pet_at(Support::floor(), 690, 800);
  start_climb(p, side, ClimbTarget::up_to(500), 1.0, ClimbLanding{800, Support::floor()});
  // The pending climb, the hop and the speed are planted by hand so that the checks after
  // pick_up_body show it clearing them.
  p.pending_climb = PendingClimb{side, ClimbTarget::up_to(450)};
  p.two_hop = true;
  p.motion.vy = -80.0f;
  pick_up_body(p, 2.0);
  EXPECT_FALSE(p.held_wall);
  EXPECT_FALSE(p.pending_climb);
  EXPECT_FALSE(p.two_hop);
  EXPECT_EQ(p.motion.support, Support::air());
  EXPECT_EQ(p.motion.vx, 0.0f);
  EXPECT_EQ(p.motion.vy, 0.0f);
  EXPECT_EQ(p.action.kind, ActionKind::Dragged);
  EXPECT_EQ(p.action_end, kOpenEnded);
}

}  // namespace
}  // namespace tavlin
