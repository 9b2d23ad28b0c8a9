#include "core/mind/mind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace tavlin {
namespace {

constexpr PlatformId kWindow{42};

// One monitor with its floor at 1000, a cat of scale 1 standing on it.
struct MindFixture : ::testing::Test {
  World world = [] {
    const WorkArea area{0.0f, 0.0f, 1920.0f, 1000.0f};
    return build_world(std::span(&area, 1));
  }();
  // The bowl, water, litter box and bed all lie more than 14 from the body's start at x 500, so
  // nothing counts as "near" until a test moves the body. The owner has been idle for 60 s, so
  // tests of pointer or toy play must lower owner_idle first.
  MindState mind = [] {
    MindState m;
    m.needs = Stats{80.0f, 80.0f, 80.0f, 80.0f, 20.0f, 10.0f, 90.0f, 50.0f, 1.0f, 90.0f};
    m.traits = Traits{0.5f, 0.5f, 0.2f, 0.5f, 0.5f, 0.5f, 0.2f, 0.5f, 0.3f};
    m.bowl_food = 50.0f;
    m.water = 50.0f;
    m.slots.bowl_x = 300.0f;
    m.slots.water_x = 340.0f;
    m.slots.litter_x = 1600.0f;
    m.bed_x = 900.0f;
    m.owner_idle = 60.0;
    return m;
  }();
  // The y of 1000 is the floor's height. A test that puts the body on a platform sets support and
  // y together, since the two describe one position.
  BodyView body{Support::floor(),
                Action::of(ActionKind::Sit),
                Action::of(ActionKind::Idle),
                500.0f,
                1000.0f,
                true};
  std::optional<Point> interest;
  PathCache cache;
  // The fixed seed makes each run repeatable. An added or moved draw shifts all later ones, so a
  // test that waits for a certain label may then need a different number of rounds.
  Rng rng{7};

  StepContext context() const { return StepContext{world, interest, 1.0f, 16.0f}; }

  Plan decide() { return choose_plan(mind, body, context(), rng, cache); }

  std::vector<Candidate> candidates() {
    // The router keeps a reference to the context, so the context needs a name that outlives it; a
    // temporary passed to the constructor would dangle by the time the list is built. In decide()
    // the temporary is enough, because it lives until choose_plan returns.
    const StepContext ctx = context();
    Router router(body, ctx, cache);
    return list_candidates(mind, router, rng);
  }

  // The share of each label over many decisions from fresh copies of the mind.
  std::map<std::string, double> shares(int runs) {
    std::map<std::string, double> out;
    // A decision may change the heading, the target, the queue and the goal memory, so each run
    // starts from this copy and the mind is put back at the end. The generator is deliberately not
    // rewound: otherwise all runs would draw the same numbers and give one label. With 20000 runs
    // the standard error of a share is at most about 0.0035, so the tolerance of 0.015 used below
    // is more than four of them.
    const MindState start = mind;
    for (int i = 0; i < runs; ++i) {
      mind = start;
      // A label that never came up has no entry, so callers test count() before at() where absence
      // is a valid result.
      out[std::string(decide().label)] += 1.0 / runs;
    }
    mind = start;
    return out;
  }
};

// The pointer leads into the list passed in, so that list must be a named variable that outlives
// its use. The first match wins if a label occurs twice.
const Candidate* find(const std::vector<Candidate>& list, std::string_view label) {
  for (const Candidate& c : list) {
    if (c.label == label) return &c;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Choice

TEST(PushCandidate, KeepsOnlyFinitePositiveWeights) {
  struct Case {
    const char* name;
    float weight;
    bool kept;
  };
  // The tiny weight must survive although its square, 1e-60, is below what a float can hold: the
  // filter looks at the weight itself. NaN fails every ordered comparison, so a plain "reject if
  // <= 0" would let it through.
  const Case cases[] = {
      {"positive", 0.5f, true},
      {"tiny", 1e-30f, true},
      {"zero", 0.0f, false},
      {"negative", -1.0f, false},
      {"NaN", std::nanf(""), false},
      {"infinite", INFINITY, false},
      {"negative infinite", -INFINITY, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Candidate> list;
    // The plan arrives with a label of its own, which must be replaced by the candidate's;
    // otherwise the chosen plan would report "wrong".
    push_candidate(list, "x", c.weight, Plan::timed(PlanKind::Sit, 1.0, "wrong"));
    ASSERT_EQ(list.size(), c.kept ? 1u : 0u);
    if (c.kept) {
      EXPECT_EQ(list[0].plan.label, "x");
    }
  }
}

TEST(PickCandidate, DrawsBySquaredWeight) {
  auto list_of = [](std::initializer_list<float> weights) {
    std::vector<Candidate> list;
    for (float w : weights) list.push_back(Candidate{"c", w, {}, {}, {}, {}});
    return list;
  };
  Rng rng{11};
  // With no weight at all the first is taken, without a draw.
  const uint64_t before = rng.state;
  EXPECT_EQ(pick_candidate(list_of({0.0f, 0.0f, 0.0f}), rng), 0u);
  EXPECT_EQ(rng.state, before);

  const std::vector<Candidate> two = list_of({1.0f, 2.0f});
  int second = 0;
  constexpr int kRuns = 20000;
  for (int i = 0; i < kRuns; ++i) second += pick_candidate(two, rng) == 1 ? 1 : 0;
  EXPECT_NEAR(double(second) / kRuns, 0.8, 0.015);  // 4 : 1
}

TEST(FindNearest, FirstOnEqualDistance) {
  EXPECT_EQ(find_nearest({}, 5.0f), std::nullopt);
  // The distances from 5 are 5, 5 and 1, so 4 wins. In the next line both are 5 away and the
  // earlier entry, 10, must be kept, which a "<=" in the comparison would break.
  EXPECT_EQ(find_nearest({10.0f, 0.0f, 4.0f}, 5.0f), 4.0f);
  EXPECT_EQ(find_nearest({10.0f, 0.0f}, 5.0f), 10.0f);
}

// ---------------------------------------------------------------------------
// Fixed rules

TEST_F(MindFixture, WakingStretchesOrYawns) {
  body.previous_action = Action::of(ActionKind::Sleep);
  const auto got = shares(20000);
  // The yawn gets its chance only when the stretch was not taken: 0.35 * 0.5 = 0.175. The
  // remaining 17.5 % of wakings fall through to the later rules.
  EXPECT_NEAR(got.at("stretch"), 0.65, 0.015);
  EXPECT_NEAR(got.at("yawn"), 0.35 * 0.5, 0.015);
  // After the yawn itself there is no second one.
  body.action = Action::of(ActionKind::Yawn);
  const auto after_yawn = shares(2000);
  EXPECT_LT(after_yawn.count("stretch") ? after_yawn.at("stretch") : 0.0, 0.1);
}

TEST_F(MindFixture, HammockHeading) {
  const PlatformId hammock = hammock_id(0);
  // The hammock hangs 80 above the floor, within the jump height of 140, and its centre is (450 +
  // 600) / 2 = 525, where the body is put below. The first step is therefore a jump, not a walk or
  // a climb.
  world.platforms.push_back({hammock, 450.0f, 600.0f, 920.0f});
  struct Case {
    const char* name;
    bool on_it;
    float energy;
    bool blocked;
    int tries;
    const char* want;  // a label, or "" for none of the hammock's
    bool kept;
    int tries_left;
  };
  // Energies 50 and 80 fall on either side of the choice between nap and loaf, while 8 is too low
  // to go on at all. A decision spent on the way costs one try, 5 to 4, and arriving ends the
  // heading.
  const Case cases[] = {
      {"arrived tired naps", true, 50.0f, false, 5, "hammock_nap", false, 0},
      {"arrived rested loafs", true, 80.0f, false, 5, "hammock_loaf", false, 0},
      {"on the way jumps on", false, 80.0f, false, 5, "hammock_jump", true, 4},
      {"blocked drops the heading", false, 80.0f, true, 5, "", false, 0},
      {"out of tries", false, 80.0f, false, 0, "", false, 0},
      {"too tired to climb about", false, 8.0f, false, 5, "", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mind.heading = Heading{hammock, c.tries};
    mind.needs.energy = c.energy;
    mind.blocked_hammocks.clear();
    if (c.blocked) mind.blocked_hammocks.push_back(hammock);
    body.support = c.on_it ? Support::on(hammock) : Support::floor();
    body.x = 525.0f;  // at the take-off under its centre
    body.y = c.on_it ? 920.0f : 1000.0f;
    const Plan plan = decide();
    if (*c.want) {
      EXPECT_EQ(plan.label, c.want);
    } else {
      EXPECT_EQ(std::string(plan.label).find("hammock"), std::string::npos) << plan.label;
    }
    if (c.kept && mind.heading) {
      EXPECT_EQ(mind.heading->tries, c.tries_left);
    } else if (mind.heading) {
      // Only a new choice of the hammock may set a heading again.
      EXPECT_EQ(plan.label, "go_hammock");
      EXPECT_EQ(mind.heading->tries, 12);
    }
    EXPECT_EQ(c.kept, plan.label == "hammock_jump");
  }
}

// A window 200 above the floor: too high to jump, reached by climbing its
// left side. The fish lies on it.
struct GoalFixture : MindFixture {
  GoalFixture() {
    // The top is at 800 and the floor at 1000, a rise of 200 against a jump height of 140. The
    // side wall reaches down past the floor, and the body starts at its x of 700, so the first
    // step is the climb itself and not a walk to the wall.
    world.platforms.push_back({kWindow, 700.0f, 1100.0f, 800.0f});
    world.walls.push_back({kWindow, 42, 700.0f, 700.0f, 800.0f, 1100.0f, true, WallKind::Side});
    mind.goal = Spot{900.0f, Support::on(kWindow)};
    body.x = 700.0f;
  }
};

TEST_F(GoalFixture, LazyCatShrugsOffANewGoalThatNeedsAClimb) {
  struct Case {
    const char* name;
    float lazy;
    double quit;  // the share of goal_quit among the decisions the goal rule made
  };
  // The three expected shares lie on one line, 1.5 * (lazy - 0.4): 0.9 for 1, 0.45 for 0.7 and 0
  // for 0.4.
  const Case cases[] = {
      {"lazy 1 gives up 90 %", 1.0f, 0.9},
      {"lazy 0.7 gives up 45 %", 0.7f, 0.45},
      {"lazy 0.4 never", 0.4f, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mind.traits.lazy = c.lazy;
    // The copy that shares() restores has never seen the goal, so the fish is new in each run.
    // Without that, the cat would set off once and could no longer shrug it off.
    const auto got = shares(20000);
    const double quit = got.count("goal_quit") ? got.at("goal_quit") : 0.0;
    const double climb = got.count("goal_climb") ? got.at("goal_climb") : 0.0;
    // Decisions that the goal rule sat out carry other labels, so the share is taken among quit
    // and climb alone; the next check measures how often the rule ran.
    EXPECT_NEAR(quit / (quit + climb), c.quit, 0.015);
    // The rule itself runs nine decisions in ten.
    EXPECT_NEAR(quit + climb, 0.9, 0.015);
  }
}

TEST_F(GoalFixture, GoalMemory) {
  mind.traits.lazy = 0.0f;
  // The goal rule sits out about one decision in ten, so decisions are repeated until one carries
  // a goal label. With lazy at 0 the cat cannot shrug the climb off.
  Plan plan = decide();
  while (!std::string(plan.label).starts_with("goal_")) plan = decide();
  EXPECT_EQ(plan.label, "goal_climb");
  EXPECT_FALSE(mind.goal_memory.fresh);
  // On the window next to the fish: eat it.
  body.support = Support::on(kWindow);
  body.y = 800.0f;
  body.x = 905.0f;
  do plan = decide();
  while (!std::string(plan.label).starts_with("goal_"));
  EXPECT_EQ(plan.label, "goal_eat");

  // A fish no way leads to: two begs, then the cat gives up for good.
  body = BodyView{Support::floor(),
                  Action::of(ActionKind::Sit),
                  Action::of(ActionKind::Idle),
                  300.0f,
                  1000.0f,
                  true};
  // No platform has the id 99, so every path query for this fish fails.
  mind.goal = Spot{900.0f, Support::on(PlatformId{99})};
  std::vector<std::string> seen;
  // The loop would accept a fourth goal label but only three are expected, so the decisions left
  // after goal_quit also prove that the rule stays silent once the cat has given up.
  for (int i = 0; i < 40 && seen.size() < 4; ++i) {
    const std::string label(decide().label);
    if (label.starts_with("goal_")) seen.push_back(label);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"goal_stuck", "goal_stuck", "goal_quit"}));
  EXPECT_TRUE(mind.goal_memory.given_up);
  // A new fish is a new goal.
  mind.goal = Spot{910.0f, Support::on(kWindow)};
  // Several decisions, not one, because the goal rule may sit any single one out.
  for (int i = 0; i < 20; ++i) decide();
  EXPECT_FALSE(mind.goal_memory.given_up);
}

TEST_F(MindFixture, FreshBowl) {
  struct Case {
    const char* name;
    float satiety;
    float body_x;
    const char* want;  // "" for no bowl rule
  };
  // The bowl is at 300. From 305 it is 5 away, inside the reach of 14; from 1500 it is 1200 away,
  // beyond the running distance of 900.
  const Case cases[] = {
      {"near the bowl eats", 60.0f, 305.0f, "eat"},
      {"far runs there", 60.0f, 1500.0f, "go_eat"},
      {"full ignores it", 92.0f, 305.0f, ""},
  };
  mind.traits.glutton = 1.0f;  // always goes
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mind.needs.satiety = c.satiety;
    mind.bowl_just_filled = true;
    body.x = c.body_x;
    const Plan plan = decide();
    if (*c.want) {
      EXPECT_EQ(plan.label, c.want);
      if (plan.kind == PlanKind::WalkTo) {
        EXPECT_TRUE(plan.run);
        EXPECT_FLOAT_EQ(plan.x, 300.0f);
      }
    } else {
      EXPECT_NE(plan.label, "eat");
      EXPECT_NE(plan.label, "go_eat");
    }
  }
}

TEST_F(MindFixture, RememberedTargetLastsOneDecision) {
  world.platforms.push_back({kWindow, 700.0f, 1100.0f, 800.0f});
  const Wall side{kWindow, 42, 700.0f, 700.0f, 800.0f, 1100.0f, true, WallKind::Side};
  world.walls.push_back(side);
  // The post is not among the world's walls, and post_x is unset here, yet its target must be
  // accepted: it is known by its id alone. An ordinary wall has to be found in the world, which is
  // why the target with id 43 comes to nothing.
  Wall post;
  post.id = kPostWallId;
  post.x0 = post.x1 = 400.0f;
  post.facing_right = false;
  struct Case {
    const char* name;
    WallTarget target;
    float body_x;
    const char* want;
  };
  // Standing 2 or 3 away from the target is close enough to use it, while 20 away is not, and the
  // remembered wall is then dropped without a climb or a scratch.
  const Case cases[] = {
      {"post at hand", {post, true}, 403.0f, "scratch_post"},
      {"wall at hand, scratch", {side, true}, 702.0f, "scratch"},
      {"wall at hand, climb", {side, false}, 702.0f, "climb"},
      {"wall too far", {side, false}, 720.0f, ""},
      {"wall gone",
       {{std::nullopt, 43, 700.0f, 700.0f, 0.0f, 0.0f, true, WallKind::Side}, false},
       702.0f,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mind.target = c.target;
    body.x = c.body_x;
    const Plan plan = decide();
    if (*c.want) {
      ASSERT_EQ(plan.label, c.want);
    } else {
      EXPECT_NE(plan.label, "climb");
      EXPECT_NE(plan.label, "scratch");
    }
    if (plan.label == "scratch_post") {
      EXPECT_EQ(plan.kind, PlanKind::Scratch);
      EXPECT_FALSE(plan.facing_right);
    }
    if (plan.label == "climb") {
      EXPECT_EQ(plan.target.mode, ClimbMode::Over);
      EXPECT_EQ(plan.target.platform, kWindow);
      // The climb ends on the window, 1.3 half widths in from its left edge: 700 + 20.8 = 720.8.
      EXPECT_FLOAT_EQ(plan.target.x, 700.0f + 1.3f * 16.0f);
    }
    if (!mind.target) continue;
    // Only a new go_climb, go_scratch or go_post sets a target again.
    EXPECT_TRUE(plan.label == "go_climb" || plan.label == "go_scratch" || plan.label == "go_post")
        << plan.label;
  }
}

TEST_F(MindFixture, GreetsTheReturningOwner) {
  mind.traits.affectionate = 1.0f;
  mind.traits.grumpy = 0.0f;
  mind.owner_returned = true;
  EXPECT_NEAR(shares(20000).at("greet"), 0.9, 0.015);
  // shares() put the flag back after its runs, so this single decision is the one that clears it.
  // The 200 runs after it start from the cleared flag and must not greet again.
  decide();
  EXPECT_FALSE(mind.owner_returned);
  EXPECT_EQ(shares(200).count("greet"), 0u);
}

TEST_F(MindFixture, ChoicesLeaveTheirMark) {
  // Heavily weighted single options, so each is chosen at once.
  world.platforms.push_back({hammock_id(1), 450.0f, 600.0f, 920.0f});
  mind.needs.energy = 20.0f;
  mind.traits.adventurous = 1.0f;
  mind.owner_idle = 400.0;  // sleepy: a big W
  bool hammock = false;
  for (int i = 0; i < 200 && !hammock; ++i) {
    // A heading left from an earlier round would be followed by its own rule; clearing it makes
    // each round a new choice.
    mind.heading.reset();
    const Plan plan = decide();
    if (plan.label == "go_hammock") {
      hammock = true;
      ASSERT_TRUE(mind.heading);
      EXPECT_EQ(mind.heading->hammock, hammock_id(1));
      EXPECT_EQ(mind.heading->tries, 12);
    }
  }
  EXPECT_TRUE(hammock);

  MindState fresh = mind;
  fresh.heading.reset();
  fresh.buddy = OtherCat{Support::floor(), 520.0f, 1.0f, 0.0f, false};
  bool booped = false;
  for (int i = 0; i < 500 && !booped; ++i) {
    // Restoring the whole mind keeps a queued plan from one round out of the next, so the queue
    // checked below was filled by this decision or is empty.
    mind = fresh;
    const Plan plan = decide();
    if (plan.label == "boop") {
      booped = true;
      ASSERT_TRUE(mind.slots.queued);
      EXPECT_EQ(mind.slots.queued->label, "boop_sit");
      EXPECT_EQ(mind.slots.queued->kind, PlanKind::Sit);
      // The cat stands at 500, left of the other at 520, so it stops 1.5 half widths short on its
      // own side: 520 - 24 = 496.
      EXPECT_FLOAT_EQ(plan.x, 520.0f - 1.5f * 16.0f);
    } else {
      EXPECT_FALSE(mind.slots.queued);
    }
  }
  EXPECT_TRUE(booped);
}

// ---------------------------------------------------------------------------
// Routes

TEST_F(MindFixture, RouteToX) {
  const std::vector<WorkArea> one = {{0.0f, 0.0f, 1920.0f, 1000.0f}};
  // Two monitors with a gap between them: a window over the left one drops
  // only onto the right floor, and no hop leads back.
  const std::vector<WorkArea> apart = {{0.0f, 0.0f, 1200.0f, 1000.0f},
                                       {1300.0f, 0.0f, 1920.0f, 1000.0f}};
  struct Case {
    const char* name;
    std::vector<WorkArea> areas;
    Platform platform;  // the one the body stands on
    float body_x;
    float to_x;
    PlanKind kind;
    float x;
    bool run;
  };
  // The take-off lies 0.6 half widths, 9.6, inside the window's edge and the landing as far
  // outside: 609.6 and 590.4 for an edge at 600. From 610 the cat is practically there and jumps;
  // from 700 it walks first. Stepping off an end instead aims one half width beyond it, 1200 + 16
  // = 1216. An end at 1910 would need 1926, past the world's edge at 1920, so the cat drops
  // through.
  const Case cases[] = {
      {"low window: jump down",
       one,
       {kWindow, 600.0f, 900.0f, 930.0f},
       610.0f,
       300.0f,
       PlanKind::JumpTo,
       590.4f,
       false},
      {"low window: walk to the take-off",
       one,
       {kWindow, 600.0f, 900.0f, 930.0f},
       700.0f,
       300.0f,
       PlanKind::WalkTo,
       609.6f,
       false},
      // Whole-width windows: no drop lands off their ends on the floor.
      {"both ends at the world's edge: drop",
       one,
       {kWindow, 0.0f, 1920.0f, 700.0f},
       700.0f,
       300.0f,
       PlanKind::DropDown,
       0.0f,
       false},
      {"right end too near the edge: drop",
       one,
       {kWindow, 0.0f, 1910.0f, 700.0f},
       700.0f,
       300.0f,
       PlanKind::DropDown,
       0.0f,
       false},
      {"nearer end unusable: off the other",
       apart,
       {kWindow, 0.0f, 1200.0f, 700.0f},
       300.0f,
       300.0f,
       PlanKind::WalkTo,
       1216.0f,
       false},
      {"far goal runs",
       apart,
       {kWindow, 0.0f, 1200.0f, 700.0f},
       1150.0f,
       100.0f,
       PlanKind::WalkTo,
       1216.0f,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world = build_world(c.areas);
    // Replaces the list instead of adding to it, so each case has exactly one platform. The cache
    // is shared by all cases, so an answer kept from the previous world would show up as a wrong
    // plan.
    world.platforms = {c.platform};
    body.support = Support::on(kWindow);
    body.x = c.body_x;
    body.y = c.platform.y;
    const StepContext ctx = context();
    Router router(body, ctx, cache);
    const Plan plan = route_to_x(router, c.to_x, false);
    EXPECT_EQ(plan.kind, c.kind);
    if (c.kind == PlanKind::JumpTo || c.kind == PlanKind::WalkTo) {
      EXPECT_FLOAT_EQ(plan.x, c.x);
    }
    if (c.kind == PlanKind::WalkTo) {
      // Running depends on the distance to the goal, not to the walk's end: in the last case the
      // end is 66 away but the goal 1150 - 100 = 1050, which is above 900.
      EXPECT_EQ(plan.run, c.run);
      EXPECT_TRUE(plan.leave);
    }
  }
  // On a floor and in the air: straight there.
  world = build_world(one);
  for (Support support : {Support::floor(), Support::air()}) {
    body.support = support;
    body.x = 500.0f;
    body.y = 1000.0f;
    const StepContext ctx = context();
    Router router(body, ctx, cache);
    const Plan plan = route_to_x(router, 1450.0f, false);
    EXPECT_EQ(plan.kind, PlanKind::WalkTo);
    EXPECT_FLOAT_EQ(plan.x, 1450.0f);
    // 1450 - 500 = 950, just over the running distance, although the caller asked for no run.
    EXPECT_TRUE(plan.run);  // more than 900 away
  }
}

TEST_F(MindFixture, RouteToHammockUpTheCurtain) {
  // A hammock hung high over a curtain too narrow for a hop onto it (no room
  // to mantle at its side margins): the fallback takes the curtain.
  const PlatformId hammock = hammock_id(2);
  world.platforms.push_back({hammock, 500.0f, 650.0f, 500.0f});
  world.walls.push_back(
      {std::nullopt, 5, 550.0f, 600.0f, 300.0f, 990.0f, false, WallKind::Curtain});
  body.x = 570.0f;
  {
    const StepContext ctx = context();
    Router router(body, ctx, cache);
    const std::optional<Plan> plan = route_to_hammock(router, hammock);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->label, "hammock_climb");
    EXPECT_EQ(plan->target.mode, ClimbMode::Over);
  }
  // Out of the curtain's reach on the floor: walk under it.
  body.x = 1500.0f;
  const StepContext ctx = context();
  // A router searches once from where the body stood, so the moved body needs a new one.
  Router router(body, ctx, cache);
  const std::optional<Plan> plan = route_to_hammock(router, hammock);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->label, "go_hammock");
  // 575 is the middle of the hammock and of the curtain alike. The next line asks for a hammock
  // that the world does not have and must get no plan.
  EXPECT_FLOAT_EQ(plan->x, 575.0f);
  EXPECT_FALSE(route_to_hammock(router, hammock_id(3)));
}

// ---------------------------------------------------------------------------
// Candidates

TEST_F(MindFixture, FoodCandidates) {
  struct Case {
    const char* name;
    float satiety;
    float glutton;
    float bowl_food;
    std::vector<float> other_food;
    const char* want;
    float weight;
    bool run;
    const char* absent;
  };
  // Hunger is (100 - satiety) / 100, so satiety 30 gives 0.7 and the first weight is 2 + 2.1 *
  // 0.586 = 3.23. Weights are compared on the list itself, before any draw, so they can be checked
  // almost exactly.
  const Case cases[] = {
      {"hungry, bowl out of reach",
       30.0f,
       0.0f,
       60.0f,
       {},
       "go_eat",
       2.0f + 3.5f * 0.6f * std::pow(0.7f, 1.5f),
       false,
       "beg_food"},
      {"starving runs",
       19.0f,
       0.0f,
       60.0f,
       {},
       "go_eat",
       2.0f + 3.5f * 0.6f * std::pow(0.81f, 1.5f),
       true,
       "beg_food"},
      {"own bowl empty, the neighbour's full",
       30.0f,
       0.5f,
       0.0f,
       {1200.0f, 1500.0f},
       "go_eat_other",
       3.0f * 1.0f * std::pow(0.7f, 1.5f),
       false,
       "beg_food"},
      {"both empty: begs", 30.0f, 0.5f, 0.0f, {}, "beg_food", 2.5f * 0.7f, false, "go_eat"},
      {"not hungry enough for another's bowl",
       60.0f,
       0.5f,
       0.0f,
       {1200.0f},
       "",
       0.0f,
       false,
       "go_eat_other"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mind.needs.satiety = c.satiety;
    mind.traits.glutton = c.glutton;
    mind.bowl_food = c.bowl_food;
    mind.slots.other_food = c.other_food;
    body.x = 800.0f;
    const std::vector<Candidate> list = candidates();
    EXPECT_FALSE(find(list, c.absent));
    if (!*c.want) continue;
    const Candidate* got = find(list, c.want);
    ASSERT_TRUE(got);
    EXPECT_NEAR(got->weight, c.weight, 1e-4f);
    if (got->plan.kind == PlanKind::WalkTo) {
      // The own bowl at 300 is 500 from the body, under the running distance, so the run at
      // satiety 19 comes from hunger alone.
      EXPECT_EQ(got->plan.run, c.run);
    }
    if (c.want == std::string("go_eat_other")) {
      EXPECT_FLOAT_EQ(got->plan.x, 1200.0f);
    }
  }
}

TEST_F(MindFixture, LitterCandidates) {
  struct Case {
    const char* name;
    float bladder;
    bool dirty;
    float body_x;
    const char* want;
    float weight;
  };
  // The box is at 1600, so 1605 is inside it and 800 is not. A full bladder of 95 gives 7.5 *
  // 0.9025 = 6.77 with a clean box, but a flat 8 for the accident with a dirty one. At 70 the cat
  // still begs: 3 * 0.49 = 1.47. The five labels exclude each other.
  const Case cases[] = {
      {"full, clean box far", 95.0f, false, 800.0f, "go_litter", 7.5f * 0.95f * 0.95f},
      {"full, clean box here", 95.0f, false, 1605.0f, "litter", 7.5f * 0.95f * 0.95f},
      {"full, dirty box: accident", 95.0f, true, 800.0f, "accident", 8.0f},
      {"pressing, dirty box: begs", 70.0f, true, 800.0f, "beg_litter", 3.0f * 0.7f * 0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mind.needs.bladder = c.bladder;
    mind.litter_dirty = c.dirty;
    body.x = c.body_x;
    const std::vector<Candidate> list = candidates();
    const Candidate* got = find(list, c.want);
    ASSERT_TRUE(got);
    EXPECT_NEAR(got->weight, c.weight, 1e-4f);
    for (const char* other : {"accident", "accident_go", "beg_litter", "litter", "go_litter"}) {
      if (other != std::string(c.want)) {
        EXPECT_FALSE(find(list, other)) << other;
      }
    }
  }
}

TEST_F(MindFixture, SleepOnAWindowTop) {
  world.platforms.push_back({kWindow, 300.0f, 800.0f, 700.0f});
  body.support = Support::on(kWindow);
  body.y = 700.0f;
  mind.needs.energy = 40.0f;
  mind.traits.lazy = 0.5f;
  // Listing candidates may draw random numbers, so one list without go_nap_spot would prove
  // little; fifty make a chance absence unlikely.
  for (int i = 0; i < 50; ++i) {
    const std::vector<Candidate> list = candidates();
    EXPECT_FALSE(find(list, "go_nap_spot"));
    const Candidate* sleep = find(list, "sleep");
    ASSERT_TRUE(sleep);
    // Tiredness is (100 - 40) / 100, and the whole weight comes to 0.5 + 3 * 0.36 + 0.8 = 2.38.
    const float t = 0.6f;
    EXPECT_NEAR(sleep->weight, 0.5f + 3.0f * (0.7f + 0.3f) * t * t + 0.8f, 1e-4f);
  }
}

TEST_F(MindFixture, PointerAndToyNeedTheOwnerAtHand) {
  struct Case {
    const char* name;
    bool interest;
    double owner_idle;
    bool offered;
  };
  const Case cases[] = {
      {"pointer, owner active", true, 2.0, true},
      {"no pointer", false, 2.0, false},
      {"owner idle 10 s", true, 10.0, false},
  };
  const PlatformId shelf{43};
  // The shelf is 100 above the floor, within a jump, and its centre is 1150. That is 650 from the
  // body, less than the running distance, so the run towards the toy is a choice of this
  // candidate.
  world.platforms.push_back({shelf, 1000.0f, 1300.0f, 900.0f});
  mind.needs.happiness = 20.0f;
  mind.traits.grumpy = 1.0f;
  mind.needs.bond = 0.0f;
  mind.rough_handling = 1.0f;  // irritable: "avoid" applies
  mind.toy_in_play = true;
  mind.toy_point = Point{1100.0f, 890.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    interest = c.interest ? std::optional(Point{520.0f, 990.0f}) : std::nullopt;
    mind.owner_idle = c.owner_idle;
    const std::vector<Candidate> list = candidates();
    for (const char* label : {"chase", "to_toy", "beg", "avoid"}) {
      // All four options must appear or vanish together: they need a pointer and an owner active
      // within a limit between 2 and 10 s.
      EXPECT_EQ(find(list, label) != nullptr, c.offered) << label;
    }
    if (const Candidate* toy = find(list, "to_toy")) {
      // Towards the take-off under the shelf's centre, running.
      EXPECT_EQ(toy->plan.kind, PlanKind::WalkTo);
      EXPECT_FLOAT_EQ(toy->plan.x, 1150.0f);
      EXPECT_TRUE(toy->plan.run);
      EXPECT_FALSE(toy->plan.leave);
    }
  }
}

TEST_F(MindFixture, FeatherPlay) {
  interest = Point{0.0f, 0.0f};
  mind.owner_idle = 1.0;
  mind.toy_in_play = true;
  mind.toy_dangles = true;
  struct Case {
    const char* name;
    bool laser;
    float dx;
    float dy;  // above the cat
    std::string_view last_label;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"feather right overhead", false, 5.0f, 10.0f, "", {"swat", "belly", "hunt"}},
      {"feather at the nose", false, 5.0f, 2.0f, "", {"belly"}},
      {"feather a little higher, hunting", false, 30.0f, 40.0f, "hunt", {"pounce"}},
      {"laser dot ahead", true, 40.0f, 0.0f, "", {"pounce_dot"}},
      {"laser dot at the paws", true, 5.0f, 0.0f, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mind.toy_is_laser = c.laser;
    // y grows downwards, so a toy above the cat has the smaller y.
    mind.toy_point = Point{body.x + c.dx, body.y - c.dy};
    // The last decision's label is an input too: after "hunt" the third case expects the pounce in
    // place of another hunt.
    mind.slots.label = c.last_label;
    std::vector<std::string> got;
    for (const Candidate& cand : candidates()) {
      for (const char* l : {"swat", "belly", "hunt", "pounce", "pounce_dot"}) {
        if (cand.label == l) got.emplace_back(l);
      }
    }
    // The lists are compared in order, so this also pins the fixed order in which candidates are
    // added.
    EXPECT_EQ(got, c.want);
  }
}

TEST_F(MindFixture, OtherCats) {
  struct Case {
    const char* name;
    std::optional<OtherCat> buddy;
    std::vector<std::string> want;
  };
  // A cat at 520 is 20 away and counts as alongside; one at 1200 can only be approached. Low
  // friendship removes the boop and adds hiss and avoid_buddy, but leaves grooming and play on the
  // list.
  const Case cases[] = {
      {"alone", std::nullopt, {}},
      {"a friend alongside",
       OtherCat{Support::floor(), 520.0f, 0.9f, 0.5f, false},
       {"groom_buddy", "boop", "playfight"}},
      {"a foe alongside",
       OtherCat{Support::floor(), 520.0f, 0.1f, 0.5f, false},
       {"groom_buddy", "playfight", "hiss", "avoid_buddy"}},
      {"a friend across the room",
       OtherCat{Support::floor(), 1200.0f, 0.9f, 0.5f, false},
       {"approach_buddy"}},
  };
  const std::vector<std::string> buddy_labels = {"groom_buddy",    "boop",   "cuddle",
                                                 "playfight",      "hiss",   "avoid_buddy",
                                                 "approach_buddy", "pick_on"};
  mind.traits.grumpy = 0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mind.buddy = c.buddy;
    std::vector<std::string> got;
    const std::vector<Candidate> list = candidates();
    for (const Candidate& cand : list) {
      for (const std::string& l : buddy_labels) {
        if (cand.label == l) got.push_back(l);
      }
    }
    EXPECT_EQ(got, c.want);
    // With or without company, idle and sit stay on offer, so the draw has a list that is not
    // empty, as pick_candidate requires.
    EXPECT_TRUE(find(list, "idle"));
    EXPECT_TRUE(find(list, "sit"));
  }
}

}  // namespace
}  // namespace tavlin
