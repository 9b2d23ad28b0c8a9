// Routes played out: a cat with one place in mind is stepped by the body with
// a chooser that asks the mind's route again at every decision, as the mind
// does while it keeps a heading, a goal or a remembered wall. Each shape must
// be reached within a few hundred seconds and a dozen decisions; a cat that
// sits short of its take-off or arrival point and chooses the same way again
// never gets there.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/mind/mind.h"

namespace tavlin {
namespace {

constexpr double kSecondsAllowed = 300.0;
constexpr int kDecisionsAllowed = 12;

enum class Goal {
  Hammock,  // route_to_hammock, as the heading does
  FloorX,   // route_to_x, as the walk to a bowl does
  Fish,     // the path to a spot on a window, as the fish goal does
  Wall,     // the walk to a wall's foot, then the remembered climb
  Post,     // the walk to the post, then the remembered scratch
};

constexpr PlatformId kWindow{11};
constexpr PlatformId kLedge{13};
constexpr PlatformId kFishWindow{16};
const PlatformId kHammock = hammock_id(0);

const std::vector<WorkArea> kOneMonitor{{0.0f, 0.0f, 1920.0f, 1040.0f}};
// Two monitors whose work areas end at different heights: the right floor is
// 80 px higher than the left one.
const std::vector<WorkArea> kStep{{0.0f, 0.0f, 1000.0f, 1040.0f}, {1000.0f, 0.0f, 2000.0f, 960.0f}};

Wall curtain(uint64_t id, float x0, float x1, float y0, float y1) {
  return Wall{std::nullopt, id, x0, x1, y0, y1, false, WallKind::Curtain};
}

// A hammock platform 38 px wide centred on cx.
Platform hammock(float cx, float y) { return Platform{kHammock, cx - 19.0f, cx + 19.0f, y}; }

struct Case {
  const char* name;
  std::vector<WorkArea> areas;
  std::vector<Platform> platforms;
  std::vector<Wall> walls;
  Support start;
  float x;
  Goal goal;
  float goal_x = 0.0f;  // FloorX, Fish; the post for Post
  std::vector<float> half_widths{13.0f, 18.0f};
  float scale = 1.0f;
};

struct Outcome {
  bool reached = false;
  int decisions = 0;
  double seconds = 0.0;
};

float surface_y(const World& world, const Support& s, float x) {
  if (s.kind == SupportKind::Platform) return find_platform(world, s.platform)->y;
  return first_floor_at(world.floors, x)->y;
}

Outcome play(const Case& c, float hw) {
  World world = build_world(c.areas);
  world.platforms = c.platforms;
  world.walls = c.walls;
  const float s = c.scale;
  Pet pet = make_pet(c.x, surface_y(world, c.start, c.x), 99);
  pet.motion.support = c.start;
  pet.action = Action::of(ActionKind::Idle);
  pet.action_end = 0.0;
  pet.top_side = 2.0f * hw;
  pet.top_curtain = hw;
  MindState mind;
  mind.needs = Stats{80.0f, 80.0f, 80.0f, 80.0f, 20.0f, 10.0f, 90.0f, 50.0f, 1.0f, 90.0f};
  PathCache cache;
  Outcome run;
  bool arrived = false;  // the remembered wall or post was taken
  auto chooser = [&](const BodyView& body, const StepContext& ctx, Rng& rng) -> Plan {
    ++run.decisions;
    Router router(body, ctx, cache);
    switch (c.goal) {
      case Goal::Hammock:
        if (std::optional<Plan> plan = route_to_hammock(router, kHammock)) return *plan;
        return Plan::timed(PlanKind::Sit, 2.0, "no_way");
      case Goal::FloorX:
        return route_to_x(router, c.goal_x, false);
      case Goal::Fish:
        return goal_step(router.to(c.goal_x, Support::on(kFishWindow)), path_from(body))
            .value_or(Plan::timed(PlanKind::Sit, 2.0, "no_way"));
      case Goal::Wall: {
        mind.target = WallTarget{c.walls[0], false};
        Plan plan = choose_plan(mind, body, ctx, rng, cache);
        if (plan.label == "climb") {
          arrived = true;
          return plan;
        }
        return Plan::walk_to(wall_foot_x(c.walls[0], body.x, hw), false, false, "go_climb");
      }
      case Goal::Post: {
        Wall post;
        post.id = kPostWallId;
        post.x0 = post.x1 = post_approach_x(c.goal_x, body.x, s);
        post.facing_right = c.goal_x > post.x0;
        mind.target = WallTarget{post, true};
        Plan plan = choose_plan(mind, body, ctx, rng, cache);
        if (plan.label == "scratch_post") {
          arrived = true;
          return plan;
        }
        Plan walk = route_to_x(router, post.x0, false);
        walk.label = "go_post";
        return walk;
      }
    }
    return Plan::timed(PlanKind::Sit, 2.0, "no_way");
  };
  const StepContext ctx{world, std::nullopt, s, hw};
  double now = 0.0;
  while (now < kSecondsAllowed && run.decisions <= kDecisionsAllowed) {
    const PoseFrame frame = step_body(pet, now, ctx, mind.slots, chooser);
    const Motion& m = pet.motion;
    switch (c.goal) {
      case Goal::Hammock:
        run.reached = m.support == Support::on(kHammock);
        break;
      case Goal::FloorX:
        run.reached = m.support.kind == SupportKind::Floor && std::fabs(m.x - c.goal_x) < 14.0f * s &&
                      std::fabs(m.y - surface_y(world, m.support, c.goal_x)) < 1.0f;
        break;
      case Goal::Fish:
        run.reached = m.support == Support::on(kFishWindow) && std::fabs(m.x - c.goal_x) < 10.0f * s;
        break;
      case Goal::Wall:
      case Goal::Post:
        run.reached = arrived;
        break;
    }
    if (run.reached) break;
    now += std::clamp(frame.delay, 0.01, 0.05);
  }
  run.seconds = now;
  return run;
}

TEST(Routes, EveryPlaceChosenIsReached) {
  const Case cases[] = {
      // Curtain climbs that start right at a surface's end.
      {"hammock up a curtain from a window top's right end",
       kOneMonitor,
       {{kWindow, 400.0f, 700.0f, 600.0f}, hammock(780.0f, 420.0f)},
       {curtain(12, 650.0f, 950.0f, 150.0f, 1040.0f)},
       Support::on(kWindow),
       450.0f,
       Goal::Hammock},
      {"hammock up a curtain from a window top's left end",
       kOneMonitor,
       {{kWindow, 400.0f, 700.0f, 600.0f}, hammock(300.0f, 420.0f)},
       {curtain(12, 150.0f, 450.0f, 150.0f, 1040.0f)},
       Support::on(kWindow),
       650.0f,
       Goal::Hammock,
       0.0f,
       {13.0f, 18.0f, 30.0f}},
      {"hammock up a curtain from a ledge barely wider than a walk's margins",
       kOneMonitor,
       {{kLedge, 690.0f, 700.0f, 600.0f}, hammock(780.0f, 420.0f)},
       {curtain(12, 650.0f, 950.0f, 150.0f, 1040.0f)},
       Support::on(kLedge),
       694.0f,
       Goal::Hammock,
       0.0f,
       {13.0f}},
      {"hammock on a curtain over a monitor step, from the lower floor",
       kStep,
       {hammock(1000.0f, 500.0f)},
       {curtain(14, 900.0f, 1100.0f, 150.0f, 1000.0f)},
       Support::floor(),
       600.0f,
       Goal::Hammock},
      {"hammock on a curtain over a monitor step, from the higher floor",
       kStep,
       {hammock(1000.0f, 500.0f)},
       {curtain(14, 900.0f, 1100.0f, 150.0f, 1000.0f)},
       Support::floor(),
       1500.0f,
       Goal::Hammock},
      {"hammock on a narrow curtain over the higher floor: the way to its foot first",
       kStep,
       {hammock(1430.0f, 500.0f)},
       {curtain(18, 1400.0f, 1460.0f, 150.0f, 960.0f)},
       Support::floor(),
       500.0f,
       Goal::Hammock,
       0.0f,
       {18.0f}},
      {"hammock on a narrow curtain over the lower floor, from the higher floor",
       kStep,
       {hammock(530.0f, 500.0f)},
       {curtain(18, 500.0f, 560.0f, 150.0f, 1040.0f)},
       Support::floor(),
       1500.0f,
       Goal::Hammock,
       0.0f,
       {18.0f}},
      {"fish on a window beyond a curtain at a floor span's end",
       kStep,
       {{kFishWindow, 1050.0f, 1300.0f, 500.0f}},
       {curtain(17, 900.0f, 1100.0f, 150.0f, 1000.0f)},
       Support::floor(),
       500.0f,
       Goal::Fish,
       1200.0f},
      // Walks to another floor.
      {"a bowl on the higher floor", kStep, {}, {}, Support::floor(), 300.0f, Goal::FloorX, 1500.0f},
      {"a bowl on the higher floor, a larger cat at 1.5", kStep, {}, {}, Support::floor(), 300.0f,
       Goal::FloorX, 1500.0f, {27.0f}, 1.5f},
      {"a bowl on the lower floor", kStep, {}, {}, Support::floor(), 1500.0f, Goal::FloorX, 300.0f},
      // Arrival where the walk ends.
      {"the world's left side",
       kOneMonitor,
       {},
       {{std::nullopt, 0, 0.0f, 0.0f, 0.0f, 1040.0f, false, WallKind::Side}},
       Support::floor(),
       200.0f,
       Goal::Wall},
      {"the world's right side",
       kOneMonitor,
       {},
       {{std::nullopt, 0, 1920.0f, 1920.0f, 0.0f, 1040.0f, true, WallKind::Side}},
       Support::floor(),
       1700.0f,
       Goal::Wall},
      {"a wall 3 px inside a window top's end, for the largest cats",
       kOneMonitor,
       {{kWindow, 400.0f, 700.0f, 600.0f}},
       {{PlatformId{15}, 15, 697.0f, 697.0f, 350.0f, 590.0f, false, WallKind::Side}},
       Support::on(kWindow),
       450.0f,
       Goal::Wall,
       0.0f,
       {18.0f, 30.0f}},
      {"a post at the world's left edge", kOneMonitor, {}, {}, Support::floor(), 300.0f, Goal::Post,
       2.0f},
      {"a post at the world's right edge", kOneMonitor, {}, {}, Support::floor(), 1500.0f, Goal::Post,
       1918.0f},
  };
  for (const Case& c : cases) {
    for (float hw : c.half_widths) {
      SCOPED_TRACE(std::string(c.name) + ", hw " + std::to_string(hw));
      const Outcome run = play(c, hw);
      EXPECT_TRUE(run.reached) << run.decisions << " decisions in " << run.seconds << " s";
      EXPECT_LE(run.decisions, kDecisionsAllowed);
    }
  }
}

}  // namespace
}  // namespace tavlin
