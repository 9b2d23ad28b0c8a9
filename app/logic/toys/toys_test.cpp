#include "app/logic/toys/toys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tavlin {
namespace {

// One 1000 px monitor whose floor is at y = 800, with a window top at y = 500
// from x = 300 to 600.
World desk() {
  std::vector<WorkArea> areas{{0.0f, 0.0f, 1000.0f, 800.0f}};
  World world = build_world(areas);
  world.platforms.push_back(Platform{PlatformId{7}, 300.0f, 600.0f, 500.0f});
  return world;
}

// Steps the ball for `secs` at 60 frames a second; counts the bounces.
int run_ball(Motion& ball, const World& world, double secs, float scale) {
  // A bounce is a frame that begins with the ball moving down and ends with it moving up. The
  // checks in the loop are EXPECT because gtest's ASSERT macros need a function that returns void.
  int bounces = 0;
  for (int frame = 0; frame < int(secs * 60.0); ++frame) {
    bool was_up = ball.vy < 0.0f;
    float vy = ball.vy;
    step_ball(ball, 1.0f / 60.0f, world, scale);
    if (!was_up && vy > 0.0f && ball.vy < 0.0f) ++bounces;
    EXPECT_GE(ball.x, world.min_x);
    EXPECT_LE(ball.x, world.max_x);
    EXPECT_LE(ball.y, 800.0f + 0.01f);
  }
  return bounces;
}

TEST(Ball, FallsBouncesAndComesToRest) {
  struct Case {
    const char* name;
    float x;
    float y;
    float vx;
    Support rest;
    float rest_y;
  };
  const Case cases[] = {
      {"dropped on the floor", 100.0f, 200.0f, 0.0f, Support::floor(), 800.0f},
      {"dropped on the window top", 450.0f, 200.0f, 0.0f, Support::on(PlatformId{7}), 500.0f},
      {"thrown along the floor", 100.0f, 780.0f, 300.0f, Support::floor(), 800.0f},
  };
  // 12 s is 720 steps. Rolling friction brings 300 px/s down to the 5 px/s stop in about 3.4 s, so
  // the thrown ball has ample time to come to rest.
  World world = desk();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Motion ball;
    ball.x = c.x;
    ball.y = c.y;
    ball.vx = c.vx;
    int bounces = run_ball(ball, world, 12.0, 1.0f);
    EXPECT_TRUE(ball.support == c.rest) << to_string(ball.support);
    EXPECT_NEAR(ball.y, c.rest_y, 0.01f);
    // An exact zero is right here, because step_ball sets a slow roll to 0 and does not let it
    // fade.
    EXPECT_EQ(ball.vx, 0.0f);
    EXPECT_EQ(ball.vy, 0.0f);
    // The thrown ball starts only 20 px above the floor, so a bounce is required just of the
    // dropped ones.
    if (c.vx == 0.0f) {
      EXPECT_GE(bounces, 1);
    }
  }
}

TEST(Ball, BounceKeepsPartOfAHardImpactOnly) {
  World world = desk();
  // Just above the floor and falling fast: it bounces back at 0.55 of it.
  Motion ball;
  // At 400 px/s one step covers about 6.7 px, more than the 1 px gap, so the floor is hit within
  // this step.
  ball.x = 100.0f;
  ball.y = 799.0f;
  ball.vy = 400.0f;
  step_ball(ball, 1.0f / 60.0f, world, 1.0f);
  EXPECT_FALSE(ball.support.supported());
  // 0.55 of 400 is 220. The bounds of 200 and 252 leave room for the speed gravity adds before the
  // impact.
  EXPECT_LT(ball.vy, -0.5f * 400.0f);
  EXPECT_GT(ball.vy, -0.6f * 420.0f);
  // A soft landing stays down.
  Motion soft;
  // 60 px/s covers 1 px in the step, enough to close the 0.5 px gap, with an impact under the 120
  // px/s a bounce needs.
  soft.x = 100.0f;
  soft.y = 799.5f;
  soft.vy = 60.0f;
  step_ball(soft, 1.0f / 60.0f, world, 1.0f);
  EXPECT_TRUE(soft.support == Support::floor());
}

TEST(Ball, SlowRollStopsAtOnce) {
  World world = desk();
  Motion ball;
  ball.support = Support::floor();
  ball.x = 100.0f;
  ball.y = 800.0f;
  ball.vx = 4.9f;
  step_ball(ball, 0.016f, world, 1.0f);
  EXPECT_EQ(ball.vx, 0.0f);
  // The ball is still on the floor, so only friction acts on its speed: 100 * (1 - 1.2 * 0.1) =
  // 88.
  ball.vx = 100.0f;
  step_ball(ball, 0.1f, world, 1.0f);
  EXPECT_NEAR(ball.vx, 88.0f, 0.5f);
}

TEST(Ball, BatFliesAwayFromTheCatAndUp) {
  // The cat is to the right, so the ball goes left: (220 + 0) * 2 = 440 sideways and (150 + 230) *
  // 2 = 760 up, where up is negative. Passing 1.0 gives the open end of the random range.
  Velocity from_right = bat_velocity(120.0f, 100.0f, 0.0f, 1.0f, 2.0f);
  EXPECT_FLOAT_EQ(from_right.vx, -440.0f);
  EXPECT_FLOAT_EQ(from_right.vy, -760.0f);
  Velocity from_left = bat_velocity(80.0f, 100.0f, 1.0f, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(from_left.vx, 480.0f);
  EXPECT_FLOAT_EQ(from_left.vy, -150.0f);
}

TEST(Toys, FishGoesOnTheHighestWideWindow) {
  std::vector<Platform> tops{
      {PlatformId{1}, 0.0f, 400.0f, 600.0f},
      {PlatformId{2}, 500.0f, 560.0f, 100.0f},  // highest but narrow
      {PlatformId{3}, 600.0f, 900.0f, 300.0f},
      {PlatformId{4}, 100.0f, 400.0f, 300.0f},  // as high as 3, later
      {hammock_id(0), 0.0f, 1000.0f, 50.0f},    // hammocks never count
  };
  // Window 2 is 60 px wide and drops out. Windows 3 and 4 tie at y = 300, and the earlier one
  // stays because only a strictly higher top replaces the best.
  std::optional<Platform> top = fish_window(tops, 100.0f);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->id, PlatformId{3});
  // The widest window is 400 px, and the 1000 px hammock is skipped whatever its width.
  EXPECT_EQ(fish_window(tops, 500.0f), std::nullopt);

  // The offset of 250 is more than the shrunk window's 150 px, so the fish lies at 700 + 150 =
  // 850.
  ToyPlatform fish{PlatformId{3}, 250.0f};
  std::vector<Platform> moved{{PlatformId{3}, 700.0f, 850.0f, 320.0f}};
  std::optional<Point> at = fish_point(fish, moved);
  ASSERT_TRUE(at);
  EXPECT_FLOAT_EQ(at->x, 850.0f);  // the shrunk window keeps it on its top
  EXPECT_FLOAT_EQ(at->y, 320.0f);
  EXPECT_EQ(fish_point(fish, std::vector<Platform>{}), std::nullopt);
}

TEST(Toys, FeatherHangsBelowThePointerOrInTheMouth) {
  Point cursor{300.0f, 200.0f};
  Point free = feather_point(cursor, std::nullopt, 2.0f);
  EXPECT_FLOAT_EQ(free.y, 222.0f);
  // A holder without support does not count, so the feather goes back to the pointer's x.
  FeatherHold jumping{100.0f, 500.0f, false, true, 20.0f};
  EXPECT_FLOAT_EQ(feather_point(cursor, jumping, 1.0f).x, 300.0f);
  // Facing left, the mouth is 0.85 * 20 = 17 px left of the cat's centre and 2 px above its y.
  FeatherHold left{100.0f, 500.0f, true, false, 20.0f};
  Point mouth = feather_point(cursor, left, 1.0f);
  EXPECT_FLOAT_EQ(mouth.x, 83.0f);
  EXPECT_FLOAT_EQ(mouth.y, 498.0f);
}

TEST(Toys, WhoLooksForTheLaserDot) {
  EXPECT_TRUE(looks_for_lost_laser(ActionKind::Chase, false));
  EXPECT_TRUE(looks_for_lost_laser(ActionKind::Idle, false));
  EXPECT_FALSE(looks_for_lost_laser(ActionKind::Chase, true));
  EXPECT_FALSE(looks_for_lost_laser(ActionKind::Sleep, false));
}

// ---- follow mode ------------------------------------------------------------

Follower on_floor(float x) {
  Follower cat;
  cat.motion.support = Support::floor();
  cat.motion.x = x;
  cat.motion.y = 800.0f;
  cat.action = Action::of(ActionKind::Idle);
  cat.half_width = 16.0f;
  return cat;
}

TEST(Follow, RestingPointerAndTransitions) {
  struct Case {
    const char* name;
    FollowMode mode;
    ActionKind action;
    float cursor_x;
    double rest;
    FollowDo what;
    PlanKind plan;
    std::optional<FollowMode> becomes;
  };
  // The rest times fall on either side of the 9, 18 and 25 s limits. The grooming cat at 26 s
  // shows that sleep is decided before the rule that leaves a grooming cat alone.
  const Case cases[] = {
      {"far pointer: run to it", FollowMode::Following, ActionKind::Idle, 500.0f, 0.0,
       FollowDo::Plan, PlanKind::WalkTo, std::nullopt},
      {"near pointer: sit", FollowMode::Following, ActionKind::Idle, 110.0f, 1.0, FollowDo::Plan,
       PlanKind::Sit, std::nullopt},
      {"sitting stays", FollowMode::Following, ActionKind::Sit, 110.0f, 5.0, FollowDo::Nothing,
       PlanKind::Idle, std::nullopt},
      {"rest 10 s: groom", FollowMode::Following, ActionKind::Sit, 110.0f, 10.0, FollowDo::Plan,
       PlanKind::Groom, std::nullopt},
      {"rest 20 s: yawn", FollowMode::Following, ActionKind::Sit, 110.0f, 20.0, FollowDo::Plan,
       PlanKind::Yawn, std::nullopt},
      {"rest 26 s: bored, asleep", FollowMode::Following, ActionKind::Groom, 110.0f, 26.0,
       FollowDo::Plan, PlanKind::Sleep, FollowMode::Bored},
      {"bored, pointer still", FollowMode::Bored, ActionKind::Sleep, 110.0f, 30.0, FollowDo::Nothing,
       PlanKind::Idle, std::nullopt},
      {"bored, pointer moved", FollowMode::Bored, ActionKind::Sleep, 110.0f, 0.1, FollowDo::Plan,
       PlanKind::WalkTo, FollowMode::Following},
      {"off does nothing", FollowMode::Off, ActionKind::Idle, 500.0f, 0.0, FollowDo::Nothing,
       PlanKind::Idle, std::nullopt},
      {"jumping cat is left alone", FollowMode::Following, ActionKind::Jump, 500.0f, 0.0,
       FollowDo::Nothing, PlanKind::Idle, std::nullopt},
  };
  World world = desk();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Follower cat = on_floor(100.0f);
    cat.action = Action::of(c.action);
    // The pointer is 10 px above the floor, far below the window top at 500, so the floor is the
    // target even at x = 500.
    FollowOrder order = follow_step(c.mode, cat, Point{c.cursor_x, 790.0f}, c.rest, world, 1.0f);
    EXPECT_EQ(order.what, c.what);
    if (c.what == FollowDo::Plan) {
      EXPECT_EQ(order.plan.kind, c.plan);
    }
    // An empty mode means that follow mode stays as it is.
    EXPECT_EQ(order.mode, c.becomes);
  }
}

TEST(Follow, RunsToTwentyPixelsShortOfThePointer) {
  World world = desk();
  FollowOrder right = follow_step(FollowMode::Following, on_floor(100.0f), Point{250.0f, 790.0f},
                                  0.0, world, 2.0f);
  ASSERT_EQ(right.what, FollowDo::Plan);
  // The stop distance is scaled: 250 - 20 * 2 = 210.
  EXPECT_FLOAT_EQ(right.plan.x, 210.0f);
  EXPECT_TRUE(right.plan.run);
  // Already on the way there: no new plan.
  Follower walking = on_floor(100.0f);
  // This walk ends 35 px from the pointer, within the scaled 60 px that lets it go on.
  walking.action = Action::walk(215.0f, true);
  EXPECT_EQ(follow_step(FollowMode::Following, walking, Point{250.0f, 790.0f}, 0.0, world, 2.0f).what,
            FollowDo::Nothing);
}

TEST(Follow, PointerOverAWindowSendsTheCatUp) {
  World world = desk();
  // A low window top within a jump; the pointer just above it, the cat on
  // the floor below.
  world.platforms.push_back(Platform{PlatformId{8}, 700.0f, 900.0f, 700.0f});
  FollowOrder order =
      follow_step(FollowMode::Following, on_floor(800.0f), Point{800.0f, 695.0f}, 0.0, world, 1.0f);
  ASSERT_EQ(order.what, FollowDo::Plan);
  // The path may start with the jump itself or with a walk to the take-off place, so either plan
  // is accepted.
  EXPECT_TRUE(order.plan.kind == PlanKind::JumpTo || order.plan.kind == PlanKind::WalkTo)
      << int(order.plan.kind);
  // On that window top already: no hop, it sits by the pointer.
  Follower up = on_floor(800.0f);
  up.motion.support = Support::on(PlatformId{8});
  up.motion.y = 700.0f;
  EXPECT_EQ(follow_step(FollowMode::Following, up, Point{800.0f, 695.0f}, 0.0, world, 1.0f).plan.kind,
            PlanKind::Sit);
}

Wall side_wall(float x, float top, float bottom) {
  Wall w;
  // The id matches the window in desk(), which is how a climb over the top finds its platform.
  w.id = 7;
  w.x0 = x;
  w.x1 = x;
  w.y0 = top;
  w.y1 = bottom;
  w.kind = WallKind::Side;
  return w;
}

TEST(Follow, PerchedCatFollowsClimbsOverOrLetsGo) {
  World world = desk();
  Wall wall = side_wall(300.0f, 500.0f, 800.0f);
  // The support is left at its default, because a perched, following cat is handled before support
  // is checked.
  Follower perched;
  perched.motion.x = 300.0f;
  perched.motion.y = 650.0f;
  perched.action = Action::of(ActionKind::Perch);
  perched.held_wall = wall;
  perched.climb_mode = ClimbMode::Follow;
  struct Case {
    const char* name;
    Point cursor;
    FollowDo what;
    float x;
    float y;
  };
  // The limits at scale 1 are 160 px sideways to stay on the wall, and 60 px sideways with the
  // pointer no lower than 10 px under the top to climb over. So 50 px away holds on, 40 px away
  // above the top climbs over, and 600 px away drops.
  const Case cases[] = {
      {"beside the wall: follows 25 px below", {350.0f, 600.0f}, FollowDo::Perch, 300.0f, 625.0f},
      {"above the top: over onto the window", {340.0f, 490.0f}, FollowDo::ClimbOver, 340.0f, 0.0f},
      {"far away: lets go", {900.0f, 600.0f}, FollowDo::Drop, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FollowOrder order = follow_step(FollowMode::Following, perched, c.cursor, 0.0, world, 1.0f);
    EXPECT_EQ(order.what, c.what);
    if (c.what != FollowDo::Drop) {
      EXPECT_FLOAT_EQ(order.x, c.x);
    }
    if (c.what == FollowDo::Perch) {
      EXPECT_FLOAT_EQ(order.y, c.y);
    }
    if (c.what == FollowDo::ClimbOver) {
      EXPECT_EQ(order.platform, PlatformId{7});
    }
  }
  // A window narrower than the cat: the clamp still lands on the window.
  world.platforms[0] = Platform{PlatformId{7}, 300.0f, 305.0f, 500.0f};
  // The side margin is 0.6 * 16 = 9.6, so on a 5 px window the clamp's lower bound, 309.6, lies
  // past its upper one, 295.4.
  FollowOrder narrow = follow_step(FollowMode::Following, perched, Point{340.0f, 490.0f}, 0.0,
                                   world, 1.0f);
  EXPECT_EQ(narrow.what, FollowDo::ClimbOver);
  EXPECT_GE(narrow.x, 300.0f);
  EXPECT_LE(narrow.x, 310.0f);
}

// With the pointer over the floor of the monitor beside, higher than a walk
// steps up, the followed cat ran into the seam and stood there for good.
TEST(Follow, CrossesASeamToThePointer) {
  struct Case {
    const char* name;
    float right_bottom;  // the right monitor's floor; the left one's is 800
    float from_x;
    float cursor_x;
  };
  const Case cases[] = {
      {"up onto the higher floor", 768.0f, 900.0f, 1700.0f},
      {"down onto the lower floor", 768.0f, 1700.0f, 900.0f},
      {"up a step of 3 px", 797.0f, 900.0f, 1700.0f},
      {"down a step of 3 px", 797.0f, 1700.0f, 900.0f},
      {"floors at equal heights, to the right", 800.0f, 900.0f, 1700.0f},
      {"floors at equal heights, to the left", 800.0f, 1700.0f, 900.0f},
  };
  for (const Case& c : cases) {
    for (float hw : {14.0f, 20.0f}) {
      SCOPED_TRACE(std::string(c.name) + ", hw " + std::to_string(int(hw)));
      const std::vector<WorkArea> areas{{0.0f, 0.0f, 1280.0f, 800.0f},
                                        {1280.0f, 0.0f, 2304.0f, c.right_bottom}};
      const World world = build_world(areas);
      const float pointer_floor = first_floor_at(world.floors, c.cursor_x)->y;
      const Point cursor{c.cursor_x, pointer_floor - 10.0f};
      Pet pet = make_pet(c.from_x, first_floor_at(world.floors, c.from_x)->y, 5);
      pet.motion.support = Support::floor();
      pet.action = Action::of(ActionKind::Idle);
      pet.action_end = 0.0;
      PlanSlots slots;
      const StepContext ctx{world, cursor, 1.0f, hw};
      bool there = false;
      // The host's tick: follow mode first, then the body step, every 0.1 s.
      for (double now = 0.0; now < 90.0 && !there; now += 0.1) {
        const Follower cat{pet.motion, pet.action, pet.held_wall, pet.climb_target.mode, hw};
        const FollowOrder order = follow_step(FollowMode::Following, cat, cursor, 0.0, world, 1.0f);
        if (order.what == FollowDo::Plan) {
          slots.forced = order.plan;
          if (pet.motion.support.supported()) pet.action_end = now;
        }
        step_body(pet, now, ctx, slots, {});
        there = pet.motion.support.kind == SupportKind::Floor &&
                std::fabs(pet.motion.y - pointer_floor) < 1.0f &&
                std::fabs(pet.motion.x - c.cursor_x) <= 40.0f;
      }
      EXPECT_TRUE(there) << "x=" << pet.motion.x << " y=" << pet.motion.y << " "
                         << to_string(pet.action);
    }
  }
}

TEST(Follow, CursorRest) {
  FollowTrack follow{900.0, Point{100.0f, 100.0f}, 0.0};
  // The move adds up to 2 + 1 = 3, which is not more than 3, so the old point and time stay and
  // the rest is 5 s.
  EXPECT_DOUBLE_EQ(note_cursor(follow, Point{102.0f, 101.0f}, 5.0, 1.0f), 5.0);
  // The distance is measured from the stored 100, not from the ignored 102, so small moves add up:
  // 4 is more than 3 and the rest starts again.
  EXPECT_DOUBLE_EQ(note_cursor(follow, Point{104.0f, 100.0f}, 6.0, 1.0f), 0.0);
  EXPECT_FLOAT_EQ(follow.last_cursor.x, 104.0f);
}

}  // namespace
}  // namespace tavlin
