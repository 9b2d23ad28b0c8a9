/*
 * Drives step_body through a hand-built world with a scripted mind and a clock that each test sets
 * itself, then checks the action, motion, plan slots and drawn frame that come out. The fixture
 * owns the world, slots, script and generator-bearing pets' surroundings, so a test arranges a
 * body, calls step, decide or run_until, and reads the same objects back. Plans enter through the
 * slots or through the script, which the mind hands out front first. Tests that loop over cases
 * reset the shared slots, script or counters themselves where a leftover would change the next
 * case. Many set last_step to the step's own time, so that no time passes and one decision or pose
 * can be looked at alone.
 */
#include "core/pet/step.h"

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavlin {
namespace {

// A wall carries the id of the platform at its top, which is how a climb over the top is tied to
// the surface it should end on.
constexpr PlatformId kShelf{5};
constexpr PlatformId kCurtainTop{8};

// Two monitors side by side (one floor at 800, a seam at 1500), a window
// whose top is a shelf with climbable sides, and a large curtain window.
class StepTest : public ::testing::Test {
 protected:
  // Scale 2 and half-width 16 turn the expectations into plain pixels: a fall of 300 * kScale is
  // 600 px/s, and the place 1.4 half-widths beside the seam is 22.4 px from it.
  static constexpr float kScale = 2.0f;
  static constexpr float kHalfWidth = 16.0f;

  StepTest() : world(build_world(std::vector<WorkArea>{{0, 0, 1500, 800}, {1500, 0, 3000, 800}})) {
    // The order matters: the tests that make a platform vanish erase it by position, the shelf at
    // index 0 and the curtain's top at index 1.
    world.platforms = {
        {kShelf, 200, 600, 500}, {kCurtainTop, 1800, 2200, 300}, {PlatformId{7}, 2400, 2700, 600}};
    world.walls = {left_side, right_side, curtain};
  }

  // A side is a vertical line, so its two x values are equal, and the flag is the direction the
  // body faces while on it: right on the left side, left on the right side. The curtain below
  // spans 1800 to 2200 instead and is climbed on its face.
  const Wall left_side{kShelf, 5, 200, 200, 500, 800, true, WallKind::Side};
  const Wall right_side{kShelf, 5, 600, 600, 500, 800, false, WallKind::Side};
  const Wall curtain{kCurtainTop, 8, 1800, 2200, 300, 800, false, WallKind::Curtain};

  // Built anew for each step, so a test may change the world or the point of interest between two
  // steps and the next one sees it.
  StepContext context() const { return StepContext{world, interest, kScale, kHalfWidth}; }

  // A body standing still at x, idle for a long time.
  Pet standing(float x, Support support = Support::floor(), float y = 800) {
    Pet p = make_pet(x, y, 99);
    p.motion.support = support;
    // An end a million seconds away keeps the body from asking for a plan until a test calls
    // decide or sets another action.
    set_action(p, Action::of(ActionKind::Idle), 0.0, 1e6);
    // Far out of reach, so no blink shuts the eyes or shortens a delay unless the test brings it
    // nearer.
    p.next_blink = 1e9;
    return p;
  }

  // Curtains stay allowed for these falls, so grab is the one switch a test turns to let a fall
  // catch a wall or not.
  Pet falling(float x, float y, float vy, bool grab) {
    Pet p = make_pet(x, y, 99);
    p.motion.vy = vy;
    p.grab = grab;
    p.grab_curtains = true;
    return p;
  }

  // Slots and mind are the fixture's own, so what one step leaves in the slots is what the next
  // step finds, even when a test moves on to another pet.
  PoseFrame step(Pet& p, double now) { return step_body(p, now, context(), slots, mind); }

  // Steps every dt until done(p) holds or the time runs out; returns whether it held.
  template <class Done>
  bool run_until(Pet& p, double& now, double limit, Done done, double dt = 1.0 / 120.0) {
    // The clock moves before the step, so at least one step is made before done is asked, and the
    // last step may pass the limit by up to dt. Since now is a reference, it stays at the step
    // where done held and a second call carries on from there.
    while (now < limit) {
      now += dt;
      step(p, now);
      if (done(p)) return true;
    }
    return false;
  }

  // Takes the next decision at `now` on a body that has finished its action.
  void decide(Pet& p, double now) {
    // Ending the action at this very moment makes the step take a plan. The time since the last
    // step still counts, so a body that is moving also moves here, by a tenth of a second at most.
    p.action_end = now;
    step(p, now);
  }

  World world;
  // Empty unless a test sets it, so a chase has nothing to follow by default.
  std::optional<Point> interest;
  PlanSlots slots;
  std::deque<Plan> script;
  std::vector<std::string> labels;  // of the plans the body started
  // Counts over the whole test, not per case; a loop that wants a count per case has to zero it.
  int mind_calls = 0;
  // Once the script is empty the mind answers with a nearly endless idle, so a body that has run
  // through its script comes to rest instead of failing the test.
  PlanChooser mind = [this](const BodyView&, const StepContext&, Rng&) {
    ++mind_calls;
    if (script.empty()) return Plan::timed(PlanKind::Idle, 1e6, "idle");
    Plan p = script.front();
    script.pop_front();
    return p;
  };
};

// Gravity here is 1800 px/s². Five seconds count as 0.1 s: the speed becomes 180 first and the
// position then moves by 0.1 * 180, from 100 to 118. Moving with the old speed would leave it at
// 100, so the expected values also pin that order.
TEST_F(StepTest, APauseAdvancesPhysicsByATenthAtMost) {
  struct Case {
    const char* name;
    double now;
    float y, vy;
  } cases[] = {
      {"after 5 s", 5.0, 100 + 0.1f * 180, 180},
      {"after 0.05 s", 0.05, 100 + 0.05f * 90, 90},
      {"the clock going back", -1.0, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pet p = falling(1000, 100, 0, false);
    step(p, c.now);
    EXPECT_NEAR(p.motion.y, c.y, 1e-3f);
    EXPECT_NEAR(p.motion.vy, c.vy, 1e-3f);
    // The step remembers the given time even when it moved nothing, so after a clock that went
    // back the next step measures from the new time and does not stall until the old one is
    // reached again.
    EXPECT_EQ(p.last_step, c.now);
    EXPECT_EQ(p.scale, kScale);
  }
}

// With the wall at 600 the rows close in on the limits from both sides: x 610 is caught and 620 is
// not, 596 is caught and 595 is not, a fall of 600 px/s tries and one of 560 does not. The two
// last rows are at y 530 and 792 on a wall from 500 to 800.
TEST_F(StepTest, FallsGrabSideWallsNearTheirLine) {
  // The right side of the shelf window is climbed facing left, from its right.
  struct Case {
    const char* name;
    float x, y, vy;
    bool grab;
    bool grabs;
  } cases[] = {
      {"5 s before the wall line", 600 + 5 * kScale, 600, 300 * kScale, true, true},
      {"just past the line", 600 - 2 * kScale, 600, 300 * kScale, true, true},
      {"too far past the line", 600 - 2 * kScale - 1, 600, 300 * kScale, true, false},
      {"10 s before the line is too far", 600 + 10 * kScale, 600, 300 * kScale, true, false},
      {"too slow to try", 610, 600, 280 * kScale, true, false},
      {"this fall does not grab", 610, 600, 300 * kScale, false, false},
      {"too near the wall's top", 610, 500 + 15 * kScale, 300 * kScale, true, false},
      {"too near the wall's foot", 610, 800 - 4 * kScale, 300 * kScale, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pet p = falling(c.x, c.y, c.vy, c.grab);
    // A millisecond moves the body well under a pixel, so the check is made practically at the
    // case's own place.
    step(p, 0.001);
    ASSERT_EQ(p.action.kind == ActionKind::Climb, c.grabs) << to_string(p.action);
    if (!c.grabs) continue;
    EXPECT_EQ(p.held_wall->x0, 600);
    EXPECT_EQ(p.motion.x, 600);
    EXPECT_FALSE(p.facing_right);
    // The grab uses up the flag, so this fall cannot catch a second wall with it.
    EXPECT_FALSE(p.grab);
    // Within 60 s of the top it aims over it onto the shelf, 1.3 hw in.
    EXPECT_EQ(p.climb_target.mode, ClimbMode::Over);
    // The body is 100 px below the top, inside the 120 px that 60 s makes, so it goes over. 1.3 *
    // 16 is 20.8, which puts the goal at 579.2, on the shelf's side of the wall.
    EXPECT_FLOAT_EQ(p.climb_target.x, 600 - 1.3f * kHalfWidth);
    EXPECT_EQ(p.climb_target.platform, kShelf);
    // A wall caught in flight has no surface to go back to, so the landing keeps the floor's
    // height with air as its support; climbing down decides later what is there.
    EXPECT_EQ(p.climb_landing.y, 800);
    EXPECT_FALSE(p.climb_landing.support.supported());
    // There is no gathering before this climb: the body is already in the air and on the wall.
    EXPECT_FALSE(p.leap_start);
  }
}

TEST_F(StepTest, AWallIsNotGrabbedAgainWithinThreeSeconds) {
  Pet p = falling(610, 700, 300 * kScale, true);
  // At 700 the body is about 200 px below the top, more than the 120 px from which it would go
  // over.
  step(p, 1.0);
  ASSERT_EQ(p.action.kind, ActionKind::Climb);
  EXPECT_EQ(p.climb_target.mode, ClimbMode::PerchAt) << "deep below the top: a perch";
  // Letting go half a second later must not restart the wait. The limit tested below is 4.0, three
  // seconds from the grab at 1.0; counted from the drop it would be 4.5.
  drop_from_wall(p, 1.5);
  struct Case {
    const char* name;
    double at;
    bool grabs;
  } cases[] = {{"2.9 s after the grab", 3.9, false}, {"3 s after the grab", 4.0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases start from copies of the same dropped body, because the memory of the grabbed
    // wall travels with the pet.
    Pet q = p;
    q.motion = {Support::air(), 610, 700, 0, 300 * kScale};
    q.grab = true;
    // No time passes in the step, so place and speed are the ones just set and the wait is the one
    // thing that differs.
    q.last_step = c.at;
    step(q, c.at);
    EXPECT_EQ(q.action.kind == ActionKind::Climb, c.grabs);
  }
}

// The threshold lies between 1000 and 1400 px/s of impact. A body that was trying to grab gets the
// short landing even from the hard impact, and the pose goes with the length: 5 for the long one,
// 3 for the short one.
TEST_F(StepTest, LandingsByImpact) {
  struct Case {
    const char* name;
    float vy;
    bool grab;
    double lasts;
    uint8_t pose;
  } cases[] = {
      {"a hard landing", 700 * kScale, false, 0.9, 5},
      {"the same after a failed grab", 700 * kScale, true, 0.35, 3},
      {"a soft landing", 500 * kScale, false, 0.35, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // At x 1000 no wall is in reach, so a set grab flag cannot turn into a climb. From 795, 5 px
    // above the floor, both speeds cross it within the 0.01 s step.
    Pet p = falling(1000, 795, c.vy, c.grab);
    const PoseFrame f = step(p, 0.01);
    ASSERT_EQ(p.action.kind, ActionKind::Land);
    EXPECT_TRUE(p.motion.support == Support::floor());
    EXPECT_NEAR(p.action_end - p.action_start, c.lasts, 1e-9);
    EXPECT_EQ(f.pose, c.pose);
    // One still pose covers the landing, so the next step is due when the landing ends.
    EXPECT_NEAR(f.delay, c.lasts, 1e-9);
    if (c.vy > 600 * kScale) {
      EXPECT_FALSE(p.grab);
    }
  }
}

// The body stands 10 px right of the seam at 1500, so the mind's sleep is put in the queue and a
// walk to 1522.4 goes first. After the walk the body may put a yawn of its own before the sleep,
// depending on its generator, which is why many seeds are run.
TEST_F(StepTest, RestingOnASeamWalksOffItFirst) {
  int yawned = 0;
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    slots = {};
    script = {Plan::timed(PlanKind::Sleep, 60, "sleep")};
    Pet p = standing(1510);
    // The seed replaces the generator's state before the first decision, so each round draws
    // differently yet repeats exactly from run to run.
    p.rng.state = seed;
    decide(p, 1.0);
    EXPECT_EQ(slots.label, "clear_seam");
    ASSERT_EQ(p.action.kind, ActionKind::Walk);
    EXPECT_FLOAT_EQ(p.action.target_x, 1500 + 1.4f * kHalfWidth);
    double now = 1.0;
    ASSERT_TRUE(run_until(p, now, 20.0, [](const Pet& q) { return q.action.kind != ActionKind::Walk; }));
    EXPECT_NEAR(p.motion.x, 1522.4f, 2.0f);
    if (slots.label == "yawn") {
      ++yawned;
      EXPECT_EQ(p.action.kind, ActionKind::Yawn);
      ASSERT_TRUE(run_until(p, now, 30.0, [](const Pet& q) { return q.action.kind != ActionKind::Yawn; }));
    }
    EXPECT_EQ(slots.label, "sleep");
    EXPECT_EQ(p.action.kind, ActionKind::Sleep);
    // One call per seed, counted since the start of the test: neither the walk, the yawn nor the
    // queued sleep asks the mind again.
    EXPECT_EQ(mind_calls, int(seed));
  }
  // The bounds are loose, 3 to 13 yawns out of 16. They show that both ways occur without pinning
  // the exact chance.
  EXPECT_GT(yawned, 2);
  EXPECT_LT(yawned, 14);
}

// At 1519, 19 px from the seam, a resting plan is moved; at 1480, 20 px away, it stays. Eating and
// forced plans stay even on the seam itself, since they must happen where they were asked for or
// at once.
TEST_F(StepTest, OnlyRestingFloorPlansFromTheMindAvoidSeams) {
  struct Case {
    const char* name;
    Plan plan;
    bool forced;
    Support support;
    float x;
    bool to_seam;
  } cases[] = {
      {"sit on the seam", Plan::timed(PlanKind::Sit, 5, "sit"), false, Support::floor(), 1490, true},
      {"beg on the seam", Plan::timed(PlanKind::Beg, 5, "beg"), false, Support::floor(), 1519, true},
      {"far enough from the seam", Plan::timed(PlanKind::Sit, 5, "sit"), false, Support::floor(),
       1480, false},
      {"eating is not resting", Plan::timed(PlanKind::Eat, 5, "eat"), false, Support::floor(), 1500,
       false},
      {"a forced plan", Plan::timed(PlanKind::Sit, 5, "sit"), true, Support::floor(), 1500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slots = {};
    // The forced case puts nothing in the script, so it must not inherit a plan from an earlier
    // case.
    script.clear();
    if (c.forced) {
      slots.forced = c.plan;
    } else {
      script.push_back(c.plan);
    }
    Pet p = standing(c.x, c.support);
    decide(p, 1.0);
    EXPECT_EQ(slots.label == "clear_seam", c.to_seam) << slots.label;
    if (c.to_seam) {
      // The walk goes to the side the body is already on, 22.4 px from 1500: right from 1519, left
      // from 1490.
      EXPECT_FLOAT_EQ(p.action.target_x, c.x >= 1500 ? 1522.4f : 1477.6f);
      ASSERT_TRUE(slots.queued);
      // The mind's plan is kept in the queue under its own label, so it is delayed, not lost.
      EXPECT_EQ(slots.queued->label, c.plan.label);
    }
  }
}

// All the sources are filled at once and one is used per decision, so the order shows in the
// labels. The arrival at 1005 is 5 px from the body and counts as reached.
TEST_F(StepTest, PlansAreTakenForcedQueuedArrivalMind) {
  Pet p = standing(1000);
  slots.forced = Plan::timed(PlanKind::Groom, 5, "pet_me");
  slots.queued = Plan::timed(PlanKind::Loaf, 5, "loaf");
  slots.arrival = ArrivalPlan{Plan::timed(PlanKind::Eat, 5, "eat"), 1005, 4};
  script = {Plan::timed(PlanKind::Sit, 5, "sit")};
  // A forced plan is recorded as "forced", whatever label the host gave it; the others keep
  // theirs.
  const char* want[] = {"forced", "loaf", "eat", "sit"};
  const ActionKind kinds[] = {ActionKind::Groom, ActionKind::Loaf, ActionKind::Eat, ActionKind::Sit};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(want[i]);
    decide(p, 1.0 + i);
    EXPECT_EQ(slots.label, want[i]);
    EXPECT_EQ(p.action.kind, kinds[i]);
    EXPECT_EQ(slots.decisions, uint64_t(i + 1));
  }
  // The mind is asked once, after the three slots have been emptied.
  EXPECT_EQ(mind_calls, 1);
}

// At scale 2 the reach of 14 s is 28 px: 26 px counts as there, 30 px does not. A body straight
// above the bowl is at distance 0 in x but not on the floor, so it does not eat.
TEST_F(StepTest, ArrivalPlans) {
  struct Case {
    const char* name;
    Support support;
    float x, y;
    bool eats;
  } cases[] = {
      {"on the floor within 14 s", Support::floor(), 2000 + 13 * kScale, 800, true},
      {"on the floor too far", Support::floor(), 2000 + 15 * kScale, 800, false},
      {"above the bowl on a platform", Support::on(kCurtainTop), 2000, 300, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slots = {};
    mind_calls = 0;
    slots.arrival = ArrivalPlan{Plan::timed(PlanKind::Eat, 7, "eat"), 2000, 4};
    script = {Plan::timed(PlanKind::Sit, 5, "sit")};
    Pet p = standing(c.x, c.support, c.y);
    decide(p, 1.0);
    EXPECT_EQ(slots.label, c.eats ? "eat" : "sit");
    EXPECT_EQ(mind_calls, c.eats ? 0 : 1);
    if (!c.eats) {
      ASSERT_TRUE(slots.arrival);
      // A decision taken away from the place goes to the mind and costs the waiting plan one
      // retry, from 4 to 3.
      EXPECT_EQ(slots.arrival->retries, 3);
    }
  }
}

// The walk's label "go_eat" is what creates the arrival, aimed at the bowl and not at the walk's
// own target of 1200. The body stays far from 2600 throughout, so each later decision uses up a
// retry.
TEST_F(StepTest, AnArrivalThatIsNeverReachedRunsOutOfRetries) {
  Pet p = standing(1000);
  slots.bowl_x = 2600;
  script = {Plan::walk_to(1200, false, false, "go_eat")};
  for (int i = 0; i < 6; ++i) script.push_back(Plan::timed(PlanKind::Sit, 5, "sit"));
  decide(p, 1.0);
  ASSERT_TRUE(slots.arrival);
  EXPECT_EQ(slots.arrival->plan.label, "eat");
  EXPECT_EQ(slots.arrival->plan.kind, PlanKind::Eat);
  // The length is drawn from the generator, so the test checks its range, from 6 up to but not
  // including 12 seconds.
  EXPECT_GE(slots.arrival->plan.seconds, 6.0);
  EXPECT_LT(slots.arrival->plan.seconds, 12.0);
  EXPECT_EQ(slots.arrival->target_x, 2600);
  for (int retries = 3; retries >= 0; --retries) {
    // These times run 5, 4, 3, 2. decide ends the action at the time it is given, so the falling
    // clock does not hold up a decision; the elapsed time then counts as zero.
    decide(p, 2.0 + retries);
    ASSERT_TRUE(slots.arrival);
    EXPECT_EQ(slots.arrival->retries, retries);
  }
  // Zero retries still leaves the plan waiting. It takes this further decision, the fifth after
  // the walk, to throw it away and leave the choice to the mind.
  decide(p, 10.0);
  EXPECT_FALSE(slots.arrival);
  EXPECT_EQ(slots.label, "sit");
}

// The walk is the same in each row, so the label alone selects the arrival and its place. In the
// nearest-bowl row 1100 is the walk's target, while 1100 and 900 are equally far from the body at
// 1000.
TEST_F(StepTest, ArrivalsForTheOtherBowls) {
  struct Case {
    const char* name;
    const char* label;
    std::vector<float> other_food;
    const char* arrival;  // nullptr: none
    float at;
    double lo, hi;
  } cases[] = {
      {"water", "go_drink", {}, "drink", 300, 3, 6},
      {"litter", "go_litter", {}, "litter", 400, 4, 6},
      {"the nearest other bowl", "go_eat_other", {2000, 1100, 900}, "eat_other", 1100, 4, 8},
      {"no other bowl with food", "go_eat_other", {}, nullptr, 0, 0, 0},
      {"another label", "wander", {}, nullptr, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slots = {};
    slots.water_x = 300;
    slots.litter_x = 400;
    slots.other_food = c.other_food;
    script = {Plan::walk_to(1100, false, false, c.label)};
    Pet p = standing(1000);
    decide(p, 1.0);
    // With no other bowl holding food there is nowhere to eat, so the walk runs without a plan for
    // its end.
    ASSERT_EQ(slots.arrival.has_value(), c.arrival != nullptr);
    if (!c.arrival) continue;
    EXPECT_EQ(slots.arrival->plan.label, c.arrival);
    EXPECT_EQ(slots.arrival->target_x, c.at);
    EXPECT_EQ(slots.arrival->retries, 4);
    EXPECT_GE(slots.arrival->plan.seconds, c.lo);
    EXPECT_LT(slots.arrival->plan.seconds, c.hi);
  }
}

TEST_F(StepTest, Delays) {
  {
    SCOPED_TRACE("idle with no blink due waits for the blink");
    Pet p = standing(1000);
    p.next_blink = 3.25;
    const PoseFrame f = step(p, 1.0);
    EXPECT_NEAR(f.delay, 2.25, 1e-9);
    EXPECT_EQ(f.eyes, Eyes::Open);
    // A blink is due once the time reaches next_blink. The eyes are shut for 0.15 s, so the body
    // comes back then to open them, and the next blink is at least 2.5 s after this one.
    const PoseFrame blink = step(p, 3.25);
    EXPECT_EQ(blink.eyes, Eyes::Shut);
    EXPECT_NEAR(blink.delay, 0.15, 1e-9);
    EXPECT_GE(p.next_blink, 3.25 + 2.5);
  }
  {
    SCOPED_TRACE("a walking body comes back within a frame");
    Pet p = standing(1000);
    walk_to(p, 2000, false, false, 1.0, context());
    EXPECT_LE(step(p, 1.01).delay, 1.0 / 30.0);
  }
  {
    SCOPED_TRACE("an open-ended perch waits the longest delay");
    Pet p = standing(600);
    // The perch needs a held wall to hang on, so the climb is started first and its action is then
    // replaced.
    start_climb(p, right_side, ClimbTarget::perch_at(600, 600, 0), 0.0,
                ClimbLanding{800, Support::floor()});
    set_action(p, Action::of(ActionKind::Perch), 0.0, kOpenEnded);
    // With no end and no blink to wait for, the delay falls back to its upper limit of 60 s.
    EXPECT_EQ(step(p, 1.0).delay, 60.0);
  }
  {
    SCOPED_TRACE("a supported body comes back when its action ends");
    Pet p = standing(1000);
    // It began at 1.0 and lasts 1.6 s, so it ends at 2.6, which is 0.6 s after the step.
    set_action(p, Action::of(ActionKind::Yawn), 1.0, 1.6);
    EXPECT_NEAR(step(p, 2.0).delay, 0.6, 1e-9);
  }
}

// Pose and frame come from the action, its age, the support, the variant, the flip and the speed.
// The walk is 0.66 s old at 0.13 s a frame, which is the sixth frame and wraps round four to frame
// 1. A jump picks its pose by the sign of vy, where negative is upwards.
TEST_F(StepTest, PosesAndFrames) {
  struct Case {
    const char* name;
    Action action;
    Support support;
    double elapsed;  // since the action began
    uint8_t pose;
    uint32_t frame;
    Eyes eyes = Eyes::Open;
    bool flip = false;
    uint8_t variant = 0;
    float vx = 0.0f;
    float vy = 0.0f;
  } cases[] = {
      {"idle", Action::of(ActionKind::Idle), Support::floor(), 5, 0, 0},
      {"sit", Action::of(ActionKind::Sit), Support::floor(), 1.2, 3, 1},
      {"sit mirrored", Action::of(ActionKind::Sit), Support::floor(), 0, 11, 0, Eyes::Open, true},
      {"loaf has half-open eyes", Action::of(ActionKind::Loaf), Support::floor(), 0, 5, 0, Eyes::Half},
      {"sleep on the floor", Action::of(ActionKind::Sleep), Support::floor(), 0, 6, 0},
      {"sleep on a platform, even variant", Action::of(ActionKind::Sleep), Support::on(kShelf), 0, 32,
       0, Eyes::Open, false, 2},
      {"sleep on a platform, odd variant", Action::of(ActionKind::Sleep), Support::on(kShelf), 0, 6,
       0, Eyes::Open, false, 1},
      {"groom by variant", Action::of(ActionKind::Groom), Support::floor(), 0.4, 20, 1, Eyes::Open,
       false, 2},
      {"walk cycles four frames", Action::walk(3000, false), Support::floor(), 0.13 * 5 + 0.01, 1, 1,
       Eyes::Open, false, 0, 36},
      {"a fast run", Action::walk(3000, true), Support::floor(), 0, 29, 0, Eyes::Open, false, 0,
       200},
      {"a slow run", Action::walk(3000, true), Support::floor(), 0.07, 2, 1, Eyes::Open, false, 0,
       124},
      {"rising in a jump", Action::of(ActionKind::Jump), Support::air(), 0.5, 2, 0, Eyes::Open,
       false, 0, 0, -100},
      {"coming down from a jump", Action::of(ActionKind::Jump), Support::air(), 0.2, 8, 1,
       Eyes::Open, false, 0, 0, 100},
      {"a long landing", Action::of(ActionKind::Land), Support::floor(), 0.1, 5, 0},
      {"eating", Action::of(ActionKind::Eat), Support::floor(), 0.5, 10, 1},
      {"begging, variant 0", Action::of(ActionKind::Beg), Support::floor(), 0, 23, 0},
      {"begging, variant 1", Action::of(ActionKind::Beg), Support::floor(), 0, 11, 0, Eyes::Open,
       false, 1},
      {"yawn is static", Action::of(ActionKind::Yawn), Support::floor(), 1.0, 18, 0},
      {"play: swat", Action::playing(PlayKind::Swat), Support::floor(), 0.25, 25, 1},
      {"play: bite", Action::playing(PlayKind::Bite), Support::floor(), 0, 10, 0},
      {"play: search", Action::playing(PlayKind::Search), Support::floor(), 0.9, 0, 0},
      {"hiss", Action::of(ActionKind::Hiss), Support::floor(), 0.16, 27, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool on_shelf = c.support == Support::on(kShelf);
    // The place has to agree with the support, 500 on the shelf, 800 on the floor and 700 in the
    // air, or the step would find a body resting on nothing.
    Pet p = standing(on_shelf ? 400.0f : 1000.0f, c.support,
                     on_shelf ? 500.0f : c.support.supported() ? 800.0f : 700.0f);
    // Starting the action elapsed seconds before 10 makes it that old at the step. A landing gets
    // its long length here because its pose depends on how long it lasts.
    set_action(p, c.action, 10.0 - c.elapsed, c.action.kind == ActionKind::Land ? 0.9 : 100.0);
    p.flip = c.flip;
    p.variant = c.variant;
    p.motion.vx = c.vx;
    p.motion.vy = c.vy;
    p.last_step = 10.0;  // no time passes: only the pose is looked at
    const PoseFrame f = step(p, 10.0);
    EXPECT_EQ(f.pose, c.pose);
    EXPECT_EQ(f.frame, c.frame);
    EXPECT_EQ(f.eyes, c.eyes);
    // Holds for each row: a delay of zero would make the host spin, and one above 60 s would break
    // the longest wait.
    EXPECT_GE(f.delay, 0.001);
    EXPECT_LE(f.delay, 60.0);
  }
}

// The distance to the chased point chooses the gait: 200 px ahead is a run, with its own pose when
// fast is set, 20 px is a walk, and at the point itself the body crouches down in pose 5.
TEST_F(StepTest, ChasePosesFollowTheSpeed) {
  struct Case {
    const char* name;
    float ahead;
    bool fast;
    uint8_t pose;
  } cases[] = {
      {"far and fast", 200, true, 29},
      {"far", 200, false, 2},
      {"near", 20, false, 1},
      {"there", 0, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pet p = standing(1000);
    set_action(p, Action::of(ActionKind::Chase), 0.0, 100.0);
    p.speed = 1.0f;
    p.fast = c.fast;
    p.chase_x = 1000 + c.ahead;
    // Moves the next change of aim out of reach, so chase_x stays where the case put it.
    p.next_jitter = 1e9;
    interest = Point{1000 + c.ahead, 700};
    p.last_step = 1.0;
    const PoseFrame f = step(p, 1.0);
    EXPECT_EQ(f.pose, c.pose);
    // With the point ahead the frame must face right; at distance 0 there is no direction to take,
    // so it need only agree with the body's own.
    EXPECT_EQ(f.facing_right, c.ahead > 2 ? true : p.facing_right);
  }
  interest.reset();
  Pet p = standing(1000);
  set_action(p, Action::of(ActionKind::Chase), 0.0, 100.0);
  // A body still moving when the point disappears must stop at once, not coast on.
  p.motion.vx = 50;
  step(p, 0.01);
  EXPECT_EQ(p.motion.vx, 0.0f) << "nothing to chase";
}

// The climb starts at 1.0 and passes through three stages: still until after 1.34, then a leap up
// the wall, then the usual pace. The walls here have no platform, so nothing at the top
// interferes.
TEST_F(StepTest, AClimbFromStandingGathersThenLeaps) {
  struct Case {
    const char* name;
    Wall wall;
    float x;
    uint8_t gather_pose;
  } cases[] = {
      {"a side wall", {std::nullopt, 9, 1000, 1000, 100, 800, true, WallKind::Side}, 990, 14},
      {"a curtain", {std::nullopt, 9, 900, 1300, 100, 800, false, WallKind::Curtain}, 1000, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script = {Plan::climb(c.wall, ClimbTarget::up_to(100), "climb")};
    Pet p = standing(c.x);
    decide(p, 1.0);
    ASSERT_EQ(p.action.kind, ActionKind::Climb);
    double now = 1.0;
    float y = p.motion.y;
    // Gathering: still, in the gathering pose.
    for (; now < 1.34; now += 0.01) {
      const PoseFrame f = step(p, now);
      EXPECT_EQ(f.pose, c.gather_pose);
      EXPECT_EQ(p.motion.y, y);
    }
    // This step crosses from gathering into the leap, so y is read after it and the measured
    // stretch is pure leap.
    now = 1.36;
    step(p, now);
    y = p.motion.y;
    for (int i = 0; i < 20; ++i) step(p, now += 0.01);
    // Twenty steps of 0.01 s at 360 px/s rise 72 px; later ten steps at 120 px/s rise 12 px.
    EXPECT_NEAR((y - p.motion.y) / 0.2f, 180 * kScale, 1.0f) << "triple speed";
    now = 1.7;
    step(p, now);
    y = p.motion.y;
    for (int i = 0; i < 10; ++i) step(p, now += 0.01);
    EXPECT_NEAR((y - p.motion.y) / 0.1f, 60 * kScale, 1.0f);
    EXPECT_FALSE(p.leap_start);
  }
}

// From the right side at 600 the goal 560 lies on the shelf. The mantle begins with the body
// exactly at the top, 500, and ends in a landing at the goal with the wall released, so later
// steps treat it as standing on the platform.
TEST_F(StepTest, AClimbOverTheTopMantlesOntoThePlatform) {
  script = {Plan::climb(right_side, ClimbTarget::over(560, kShelf), "climb")};
  Pet p = standing(620);
  p.top_side = 10;
  decide(p, 1.0);
  double now = 1.0;
  ASSERT_TRUE(run_until(p, now, 10.0, [](const Pet& q) { return q.action.kind == ActionKind::Mantle; }));
  EXPECT_EQ(p.motion.y, 500);
  ASSERT_TRUE(run_until(p, now, 10.0, [](const Pet& q) { return q.action.kind == ActionKind::Land; }));
  EXPECT_TRUE(p.motion.support == Support::on(kShelf));
  EXPECT_EQ(p.motion.x, 560);
  EXPECT_FALSE(p.held_wall);
}

TEST_F(StepTest, ACurtainClimbSlidesAcrossAndMantlesOntoTheTop) {
  script = {Plan::climb(curtain, ClimbTarget::over(2100, kCurtainTop), "climb")};
  Pet p = standing(1900);
  p.top_curtain = 12;
  decide(p, 1.0);
  // The first flag is for climbing down and the second for the view from behind, so this is an
  // upward climb on a curtain's face.
  ASSERT_TRUE(p.action == Action::climb(false, true));
  double now = 1.0;
  float last_x = p.motion.x;
  ASSERT_TRUE(run_until(p, now, 20.0, [&](const Pet& q) {
    EXPECT_GE(q.motion.x, last_x);  // slides steadily towards the target's x
    last_x = q.motion.x;
    return q.action.kind == ActionKind::Mantle;
  }));
  // The sideways slide is finished by the time the top is reached, so the mantle goes straight up
  // at the goal's x.
  EXPECT_EQ(p.motion.x, 2100);
  EXPECT_EQ(p.motion.y, 300);
  EXPECT_TRUE(p.facing_right);
  // Stepping again at the same time moves nothing and just gives the pose.
  EXPECT_EQ(step(p, now).pose, 31);
  ASSERT_TRUE(run_until(p, now, 20.0, [](const Pet& q) { return q.action.kind == ActionKind::Land; }));
  EXPECT_TRUE(p.motion.support == Support::on(kCurtainTop));
}

// The target is below the top the body stands on, so it first lowers itself over the edge. The
// dismount shares pose 31 with the mantle and shows its frames in reverse, 1 and then 0.
TEST_F(StepTest, FromACurtainsTopTheBodyDismountsOntoItsFace) {
  Pet p = standing(2000, Support::on(kCurtainTop), 300);
  p.top_curtain = 12;
  start_climb(p, curtain, ClimbTarget::follow(2000, 500), 1.0,
              ClimbLanding{300, Support::on(kCurtainTop)});
  PoseFrame f = step(p, 1.01);
  ASSERT_EQ(p.action.kind, ActionKind::Dismount);
  f = step(p, 1.2);
  EXPECT_EQ(f.pose, 31);
  EXPECT_EQ(f.frame, 1u);
  f = step(p, 1.4);
  EXPECT_EQ(f.frame, 0u);
  step(p, 1.62);
  EXPECT_EQ(p.action.kind, ActionKind::Perch);
  // The body hangs 12 px below the top, the value given to top_curtain: 300 + 12.
  EXPECT_EQ(p.motion.y, 312);
}

// At 700, some 400 px under the curtain's top, the grab makes a perch at the spot where it
// happened. No height is left to climb, and a slide worked out per pixel of height would divide by
// zero and turn x into NaN.
TEST_F(StepTest, AGrabAtTheTargetsOwnHeightClimbsWithoutDividingByZero) {
  Pet p = falling(2000, 700, 300 * kScale, true);
  step(p, 0.01);
  ASSERT_EQ(p.action.kind, ActionKind::Climb);
  EXPECT_TRUE(p.action.back);
  ASSERT_EQ(p.climb_target.mode, ClimbMode::PerchAt);
  step(p, 0.02);
  EXPECT_TRUE(std::isfinite(p.motion.x));
  EXPECT_TRUE(std::isfinite(p.motion.y));
  EXPECT_EQ(p.action.kind, ActionKind::Perch);
  EXPECT_EQ(p.motion.x, 2000);
}

TEST_F(StepTest, ACurtainClimbOverAVanishedPlatformStopsAtTheTop) {
  script = {Plan::climb(curtain, ClimbTarget::over(2100, kCurtainTop), "climb")};
  Pet p = standing(2000);
  p.top_curtain = 12;
  decide(p, 1.0);
  // Index 1 is the curtain's top. The climb under way still names it as its goal, so the missing
  // platform has to be noticed on arrival.
  world.platforms.erase(world.platforms.begin() + 1);
  double now = 1.0;
  // With nothing to stand on the body does not mantle; it halts 12 px below the edge and starts
  // down.
  ASSERT_TRUE(run_until(p, now, 20.0, [](const Pet& q) { return q.action.down; }));
  EXPECT_EQ(p.motion.y, 300 + 12);
  EXPECT_TRUE(std::isfinite(p.motion.x));
}

// The landing given at the start of a climb decides its end. At the floor's height air becomes
// floor and the body sits; in mid-air at 700, or where the platform has gone, it falls.
TEST_F(StepTest, ClimbsDownEndWhereTheyStarted) {
  struct Case {
    const char* name;
    ClimbLanding landing;
    bool remove_shelf;
    ActionKind ends;
    Support support;
  } cases[] = {
      // A grab in flight climbed down to the floor must stand on it.
      {"after a grab in flight, on the floor", {800, Support::air()}, false, ActionKind::Sit,
       Support::floor()},
      {"back to the floor", {800, Support::floor()}, false, ActionKind::Sit, Support::floor()},
      {"back to a platform", {500, Support::on(kShelf)}, false, ActionKind::Sit,
       Support::on(kShelf)},
      {"a platform that has gone", {500, Support::on(kShelf)}, true, ActionKind::Fall,
       Support::air()},
      {"mid-air after a grab in a jump", {700, Support::air()}, false, ActionKind::Fall,
       Support::air()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One case removes the shelf, so the world is put back at the end of each round for the cases
    // that still need it.
    World saved = world;
    if (c.remove_shelf) world.platforms.erase(world.platforms.begin());
    Pet p = standing(400);
    const Wall wall{std::nullopt, 9, 400, 400, 100, 800, true, WallKind::Side};
    start_climb(p, wall, ClimbTarget::up_to(300), 0.0, c.landing);
    // Replaces the upward climb that was just started by one going down, keeping its wall and
    // landing; beginning 20 px above the landing keeps the run short.
    set_action(p, Action::climb(true, false), 0.0, kOpenEnded);
    p.motion.y = c.landing.y - 20;
    p.last_step = 0.0;
    double now = 0.0;
    ASSERT_TRUE(run_until(p, now, 5.0, [](const Pet& q) { return q.action.kind != ActionKind::Climb; }));
    EXPECT_EQ(p.action.kind, c.ends);
    if (c.ends == ActionKind::Sit) {
      EXPECT_TRUE(p.motion.support == c.support) << to_string(p.motion.support);
      EXPECT_EQ(p.motion.y, c.landing.y);
      EXPECT_FALSE(p.held_wall);
    }
    world = saved;
  }
}

// The target at 5000, 0 lies outside the curtain, so the perch ends in its corner: x at 2184, half
// a body inside the right edge of 2200, and y at the top, 300.
TEST_F(StepTest, AFollowingPerchMovesTowardsItsPointInsideTheWall) {
  Pet p = standing(2000);
  start_climb(p, curtain, ClimbTarget::follow(2000, 600), 0.0, ClimbLanding{800, Support::air()});
  // Without the gathering the first step already acts on the target, and the climb turns into a
  // perch.
  p.leap_start = false;
  double now = 0.0;
  step(p, now += 0.01);
  ASSERT_EQ(p.action.kind, ActionKind::Perch);
  p.climb_target = ClimbTarget::follow(5000, 0);  // outside the curtain: clamped
  // Twenty seconds, enough to reach the corner and then rest there for a while.
  for (int i = 0; i < 2000; ++i) {
    const PoseFrame f = step(p, now += 0.01);
    EXPECT_TRUE(std::isfinite(p.motion.x) && std::isfinite(p.motion.y));
    if (i == 0) {
      EXPECT_EQ(f.pose, 13);
      // While it moves the perch is redrawn at frame rate, unlike a still perch, which waits for
      // its end.
      EXPECT_LE(f.delay, 1.0 / 30.0);
    }
  }
  EXPECT_FLOAT_EQ(p.motion.x, 2200 - kHalfWidth);
  EXPECT_FLOAT_EQ(p.motion.y, 300);
  EXPECT_FALSE(p.moving);
  EXPECT_TRUE(p.facing_right);
  // At the point itself: no distance to divide by.
  step(p, now += 0.01);
  EXPECT_FLOAT_EQ(p.motion.x, 2200 - kHalfWidth);
}

// The body at 500 is already above each target at 1500. A plain climb goes on, a perch begins
// where the body is, and a leap jumps off from there.
TEST_F(StepTest, AClimbUpNeverTakesTheBodyDown) {
  // Once sank the body through the wall's foot and the floor to a target below it.
  struct Case {
    const char* name;
    ClimbTarget target;
    ActionKind then;
  } cases[] = {
      {"up to a height below the body", ClimbTarget::up_to(1500), ActionKind::Climb},
      {"a perch below the body", ClimbTarget::perch_at(400, 1500, 5), ActionKind::Perch},
      {"a leap from below the body", ClimbTarget::leap_to(900, 1500), ActionKind::Jump},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Wall wall{std::nullopt, 9, 400, 400, 100, 800, true, WallKind::Side};
    Pet p = standing(400, Support::on(kShelf), 500);
    start_climb(p, wall, c.target, 0.0, ClimbLanding{500, Support::on(kShelf)});
    p.leap_start = false;
    step(p, 0.01);
    EXPECT_EQ(p.action.kind, c.then) << to_string(p.action);
    EXPECT_LE(p.motion.y, 500);  // the leap rises at once
  }
}

// The wall's foot is at 1000 but the floor is at 800, so keeping the perch inside the wall is not
// enough; the floor is the lower limit.
TEST_F(StepTest, AFollowingPerchStopsAtTheFloorUnderTheWall) {
  // Once followed the pointer down a window side that reaches over the taskbar.
  const Wall long_side{std::nullopt, 9, 1000, 1000, 300, 1000, true, WallKind::Side};
  Pet p = standing(1000);
  start_climb(p, long_side, ClimbTarget::follow(1000, 2000), 0.0,
              ClimbLanding{800, Support::floor()});
  p.leap_start = false;
  double now = 0.0;
  for (int i = 0; i < 1000; ++i) step(p, now += 0.01);
  EXPECT_EQ(p.action.kind, ActionKind::Perch);
  EXPECT_EQ(p.motion.y, 800);
}

TEST_F(StepTest, AnEndedPerchMostlyClimbsDownElseLetsGo) {
  int down = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    Pet p = standing(400);
    start_climb(p, right_side, ClimbTarget::perch_at(600, 600, 1.0), 0.0,
                ClimbLanding{800, Support::floor()});
    set_action(p, Action::of(ActionKind::Perch), 0.0, 1.0);
    p.motion.y = 600;
    p.last_step = 1.0;
    p.rng.state = seed;
    // A copy of the generator predicts the step's choice. This relies on the choice being the
    // step's first draw, so a draw added before it would change the results here.
    Rng draw = p.rng;
    const bool climbs = draw.next_f32() < 0.6f;
    // The perch lasts from 0 to 1.0 and is over at exactly 1.0.
    step(p, 1.0);
    if (climbs) {
      ++down;
      EXPECT_TRUE(p.action == Action::climb(true, false)) << to_string(p.action);
      // Climbing down still needs the wall, while letting go must drop it, or the falling body
      // would count as holding on.
      EXPECT_TRUE(p.held_wall);
    } else {
      EXPECT_EQ(p.action.kind, ActionKind::Fall);
      EXPECT_FALSE(p.held_wall);
    }
  }
  // A chance of 0.6 gives about 24 of 40; the wide bounds ask just that climbing down is common
  // and not certain.
  EXPECT_GT(down, 12);
  EXPECT_LT(down, 40);
}

TEST_F(StepTest, ATimedPerchComesBackWhenItEnds) {
  // Once waited the longest delay, a minute, on a perch that ended in a second.
  Pet p = standing(400);
  start_climb(p, right_side, ClimbTarget::perch_at(600, 600, 1.0), 0.0,
              ClimbLanding{800, Support::floor()});
  set_action(p, Action::of(ActionKind::Perch), 0.0, 1.0);
  // The perch ends at 1.0 and the step is at 0.25.
  EXPECT_NEAR(step(p, 0.25).delay, 0.75, 1e-9);
}

// The wall's foot at 700 is 100 px above the floor, out of reach from standing. The climb is kept
// in pending_climb during the jump and taken from there when the body meets the wall.
TEST_F(StepTest, AClimbOnAWallAboveTheBodyJumpsToItsFootFirst) {
  const Wall high{std::nullopt, 9, 1000, 1000, 100, 700, true, WallKind::Side};
  script = {Plan::climb(high, ClimbTarget::up_to(200), "climb")};
  Pet p = standing(980);
  decide(p, 1.0);
  EXPECT_EQ(p.action.kind, ActionKind::Jump);
  ASSERT_TRUE(p.pending_climb);
  double now = 1.0;
  ASSERT_TRUE(run_until(p, now, 5.0, [](const Pet& q) { return q.action.kind == ActionKind::Climb; }));
  EXPECT_EQ(p.motion.x, 1000);
  EXPECT_LE(p.motion.y, 700);
  EXPECT_FALSE(p.pending_climb);
}

// The platform is 240 px above the floor, at 560, which takes a second push in the air.
TEST_F(StepTest, AHighJumpReachesItsPlatformInTwoHops) {
  world.platforms.push_back({PlatformId{6}, 1050, 1250, 800 - 120 * kScale});
  script = {Plan::jump_to(1150, 800 - 120 * kScale, "jump")};
  Pet p = standing(1000);
  decide(p, 1.0);
  EXPECT_TRUE(p.two_hop);
  double now = 1.0;
  // The run stops at the first support the body gets, so that must already be the platform: there
  // is no landing between the hops.
  ASSERT_TRUE(run_until(p, now, 5.0, [](const Pet& q) { return q.motion.support.supported(); }));
  EXPECT_TRUE(p.motion.support == Support::on(PlatformId{6})) << to_string(p.motion.support);
  EXPECT_NEAR(p.motion.x, 1150, 2.0f);
}

// A plan that cannot be carried out becomes a sit: 3 s for a jump with nothing in reach, 2 s for a
// drop from the floor. From 2800 the platform ending at 2700 is 200 px up and can be jumped to.
// Lengths below zero mark actions whose end depends on the way.
TEST_F(StepTest, PlansStartTheirActions) {
  struct Case {
    const char* name;
    Plan plan;
    Support support;
    float x;
    ActionKind kind;
    double lasts;  // < 0: not checked
  } cases[] = {
      {"seconds are at least 0.2", Plan::timed(PlanKind::Groom, 0.05, "groom"), Support::floor(), 1000,
       ActionKind::Groom, 0.2},
      {"NaN seconds become 0.2", Plan::timed(PlanKind::Sit, std::nan(""), "sit"), Support::floor(),
       1000, ActionKind::Sit, 0.2},
      {"stretch", Plan::of(PlanKind::Stretch, "stretch"), Support::floor(), 1000, ActionKind::Stretch,
       1.4},
      {"yawn", Plan::of(PlanKind::Yawn, "yawn"), Support::floor(), 1000, ActionKind::Yawn, 1.6},
      {"jump up with nothing in reach", Plan::of(PlanKind::JumpUp, "up"), Support::floor(), 1000,
       ActionKind::Sit, 3.0},
      {"jump up onto a low platform", Plan::of(PlanKind::JumpUp, "up"), Support::floor(), 2800,
       ActionKind::Jump, -1},
      {"drop down from the floor", Plan::of(PlanKind::DropDown, "down"), Support::floor(), 1000,
       ActionKind::Sit, 2.0},
      {"drop down from a platform", Plan::of(PlanKind::DropDown, "down"), Support::on(kShelf), 400,
       ActionKind::Fall, -1},
      {"wander", Plan::wander(true, false, "wander"), Support::floor(), 1000, ActionKind::Walk, -1},
      {"scratch", Plan::facing(PlanKind::Scratch, 3, true, "scratch"), Support::floor(), 1000,
       ActionKind::Scratch, 3.0},
      {"play", Plan::playing(PlayKind::Belly, 4, "play"), Support::floor(), 1000, ActionKind::Play,
       4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slots = {};
    script = {c.plan};
    Pet p = standing(c.x, c.support, c.support == Support::floor() ? 800.0f : 500.0f);
    decide(p, 1.0);
    EXPECT_EQ(p.action.kind, c.kind) << to_string(p.action);
    if (c.lasts >= 0) {
      EXPECT_NEAR(p.action_end - p.action_start, c.lasts, 1e-9);
    }
    // The label stays the plan's even when the body sits instead, so the trace shows what was
    // decided.
    EXPECT_EQ(slots.label, c.plan.label);
  }
}

// The target at -100 cannot be reached, as the body stops half a width from the left bound, at 16.
// The walk has to end there with its speed cleared; its own end at 60 s lies beyond the run's
// limit of 10 s, so a timeout cannot pass for it.
TEST_F(StepTest, AWalkThatHitsTheBoundEnds) {
  Pet p = standing(100);
  set_action(p, Action::walk(-100, false), 0.0, 60.0);
  p.motion.vx = -36;
  script = {Plan::timed(PlanKind::Sit, 5, "sit")};
  double now = 0.0;
  ASSERT_TRUE(run_until(p, now, 10.0, [](const Pet& q) { return q.action.kind == ActionKind::Sit; }));
  EXPECT_NEAR(p.motion.x, kHalfWidth, 1.0f);
  EXPECT_EQ(p.motion.vx, 0.0f);
}

TEST(StackedStepTest, ABodyOnTheLowerFloorStaysOnIt) {
  // A laptop below an external screen.
  World w = build_world(std::vector<WorkArea>{{0, 0, 1920, 1040}, {200, 1080, 1566, 1848}});
  StepContext ctx{w, std::nullopt, 1.0f, 16.0f};
  PlanSlots slots;
  // The target 1900 lies over the upper screen's floor but past the lower one's right edge at
  // 1566, and the plan may not leave its surface. It is therefore cut to 0.3 half-widths inside
  // that edge, 1561.2.
  slots.forced = Plan::walk_to(1900, false, false, "walk");
  PlanChooser mind = [](const BodyView&, const StepContext&, Rng&) {
    return Plan::timed(PlanKind::Sit, 1e6, "sit");
  };
  Pet p = make_pet(500, 1848, 3);
  p.motion.support = Support::floor();
  // An idle of zero length is over at once, so the first step takes the forced plan.
  set_action(p, Action::of(ActionKind::Idle), 0.0, 0.0);
  double now = 0.0;
  step_body(p, now, ctx, slots, mind);
  ASSERT_EQ(p.action.kind, ActionKind::Walk);
  EXPECT_FLOAT_EQ(p.action.target_x, 1566 - 0.3f * 16);
  // The count bounds the loop, so a walk that does not end fails the check below instead of
  // hanging the test.
  for (int i = 0; i < 10000 && p.action.kind == ActionKind::Walk; ++i) {
    step_body(p, now += 0.05, ctx, slots, mind);
  }
  EXPECT_EQ(p.action.kind, ActionKind::Sit);
  // The y of the lower floor shows that the body was not lifted to the upper screen's floor at
  // 1040, though both floors lie over the same x for much of the way.
  EXPECT_EQ(p.motion.y, 1848);
  EXPECT_NEAR(p.motion.x, 1566 - 0.3f * 16, 2.0f);
}

}  // namespace
}  // namespace tavlin
