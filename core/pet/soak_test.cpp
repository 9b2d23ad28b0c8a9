// A simulated day of random plans on four desktops: whatever the mind and the
// host ask, the body must stay finite, inside the world and on or above its
// floors, and answer with a drawable pose and a sane delay.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/pet/step.h"

namespace tavlin {
namespace {

constexpr double kDay = 24.0 * 3600.0;
// String literals live as long as the program, so the string_views made from them stay valid in
// the slots and in the set of labels.
constexpr const char* kLabels[] = {"go_eat", "go_drink", "go_litter", "go_eat_other", "sleep",
                                   "wander", "idle", "play", "hiss", "climb"};

struct Desk {
  const char* name;
  std::vector<WorkArea> areas;
  int windows;  // random windows giving platforms and walls
};

// Random windows over the first work area, turned into surfaces the way the
// desktop scan does: tops clipped to the screen as platforms, sides with room
// beside them as walls onto their own top, large windows as curtains, the
// screen's outer edges as walls of no window; and two hammocks.
void scatter_windows(World& world, const WorkArea& area, int count, Rng& rng) {
  // Only these three lists are replaced; floors and bounds stay. Calling it again during a run can
  // remove the platform under a cat. A held wall survives, because the pet keeps its own copy.
  world.platforms.clear();
  world.walls.clear();
  world.curtains.clear();
  for (int i = 0; i < count; ++i) {
    const uint64_t id = 100 + rng.next_u64() % 1000;
    const PlatformId pid{id};
    const float w = rng.range(120.0f, 1400.0f);
    // A window may stick out up to 100 pixels past either side of the area, which gives the
    // clipping below something to do.
    const float left = rng.range(area.left - 100.0f, area.right - w + 100.0f);
    const float right = left + w;
    const float top = rng.range(area.top + 30.0f, area.bottom - 120.0f);
    const float bottom = top + rng.range(100.0f, 900.0f);
    const float x0 = std::max(left, area.left);
    const float x1 = std::min(right, area.right);
    // A wide window enters both the walls and the curtains, leads onto nothing, and gives no
    // platform or side walls.
    if (w > 1000.0f) {
      const Wall c{std::nullopt, id, x0, x1, top, std::min(bottom, area.bottom), true,
                   WallKind::Curtain};
      world.walls.push_back(c);
      world.curtains.push_back(c);
      continue;
    }
    world.platforms.push_back({pid, x0, x1, top});
    // A side wall leads onto the top only if a point 40 pixels in from that side is on its visible
    // part. With w = 120 and left = area.right - 20, left + 40 is 20 pixels off the screen, so
    // that wall leads nowhere.
    auto onto = [&](float x) { return x0 <= x && x <= x1 ? std::optional(pid) : std::nullopt; };
    // A low window keeps the platform already added but gets no side walls.
    if (bottom - top < 120.0f) continue;
    if (left - 30.0f >= area.left) {
      world.walls.push_back({onto(left + 40.0f), id, left, left, top, bottom, true, WallKind::Side});
    }
    if (right + 30.0f < area.right) {
      world.walls.push_back(
          {onto(right - 40.0f), id, right, right, top, bottom, false, WallKind::Side});
    }
  }
  world.walls.push_back(
      {std::nullopt, 0, world.min_x, world.min_x, area.top, area.bottom, false, WallKind::Side});
  world.walls.push_back(
      {std::nullopt, 0, world.max_x, world.max_x, area.top, area.bottom, true, WallKind::Side});
  // A desktop without windows gets no hammocks either, so its walls are just the two outer edges
  // and it has no platforms.
  for (uint32_t h = 0; h < 2 && count > 0; ++h) {
    const float x = rng.range(area.left, area.right - 150.0f);
    world.platforms.push_back(
        {hammock_id(h), x, x + 150.0f, rng.range(area.top + 100.0f, area.bottom - 100.0f)});
  }
}

// What a careless mind might ask for.
Plan random_plan(const World& world, const BodyView& body, const StepContext& ctx, Rng& r) {
  // The draws run in a fixed order, so a given generator state and world yield the same plan.
  const std::string_view label = kLabels[r.next_u64() % std::size(kLabels)];
  // Starts below zero so that plans with a negative duration are tried too.
  const double seconds = double(r.range(-1.0f, 40.0f));
  const float x = r.range(world.min_x - 200.0f, world.max_x + 200.0f);
  const float y = r.range(world.min_y - 100.0f, 2000.0f);
  switch (r.next_u64() % 16) {
    case 0: return Plan::timed(PlanKind(r.next_u64() % 6), seconds, label);
    case 1: {
      constexpr PlanKind kCare[] = {PlanKind::Eat, PlanKind::Drink, PlanKind::Accident,
                                    PlanKind::Litter};
      return Plan::timed(kCare[r.next_u64() % 4], seconds, label);
    }
    case 2: return Plan::walk_to(x, r.next_f32() < 0.5f, r.next_f32() < 0.3f, label);
    case 3: return Plan::wander(r.next_f32() < 0.5f, r.next_f32() < 0.3f, label);
    case 4: return Plan::of(PlanKind::JumpUp, label);
    case 5: return Plan::of(PlanKind::DropDown, label);
    case 6:
      // Mostly a point on a real platform; otherwise, or with no platforms, any point, even
      // outside the world.
      if (!world.platforms.empty() && r.next_f32() < 0.8f) {
        const Platform& p = world.platforms[r.next_u64() % world.platforms.size()];
        return Plan::jump_to(r.range(p.x0, p.x1), p.y, label);
      }
      return Plan::jump_to(x, y, label);
    case 7:
    case 8:
    case 9: {
      // An empty list would make the remainder below divide by zero; leaving the switch falls back
      // to a timed Sit.
      if (world.walls.empty()) break;
      const Wall* wall = &world.walls[r.next_u64() % world.walls.size()];
      // Mostly walls the cat could take from where it stands, as a mind would.
      for (const Wall& w : world.walls) {
        // Each wall must first win a 70% draw and then be within reach. The first to pass both
        // replaces the random pick, so earlier walls are favoured; if none passes, the random pick
        // stays, reachable or not.
        if (r.next_f32() < 0.7f &&
            can_reach_wall(w, world, body.support, body.x, body.y, ctx.scale, ctx.half_width)) {
          wall = &w;
          break;
        }
      }
      const float wy = r.range(wall->y0 - 50.0f, wall->y1);
      ClimbTarget target;
      switch (r.next_u64() % 5) {
        case 0: {
          // Over the top to a point on the window's visible top, or onto nothing.
          const Platform* p = wall->onto ? find_platform(world, *wall->onto) : nullptr;
          const float lo = p ? std::max(p->x0, world.min_x + ctx.half_width) : wall->x0;
          const float hi = p ? std::min(p->x1, world.max_x - ctx.half_width) : wall->x1;
          // The inner max keeps the range from running backwards when the margins leave no room on
          // the top. A wall that leads nowhere names platform 1, which no window has, as their ids
          // start at 100.
          target = ClimbTarget::over(r.range(lo, std::max(lo, hi)),
                                     wall->onto.value_or(PlatformId{1}));
          break;
        }
        case 1: target = ClimbTarget::up_to(wy); break;
        case 2: target = ClimbTarget::perch_at(r.range(wall->x0, wall->x1), wy, seconds); break;
        case 3: target = ClimbTarget::leap_to(x, y); break;
        default: target = ClimbTarget::follow(x, y); break;
      }
      return Plan::climb(*wall, target, label);
    }
    case 10: return Plan::timed(PlanKind::Chase, seconds, label);
    case 11: return Plan::timed(PlanKind::Beg, seconds, label);
    case 12: {
      constexpr PlanKind kFacing[] = {PlanKind::Crouch, PlanKind::Scratch, PlanKind::Hiss};
      return Plan::facing(kFacing[r.next_u64() % 3], seconds, r.next_f32() < 0.5f, label);
    }
    case 13: return Plan::playing(PlayKind(r.next_u64() % 5), seconds, label);
    case 15: return Plan::timed(PlanKind::Hiss, seconds, label);
    case 14: return Plan::of(r.next_f32() < 0.5f ? PlanKind::Stretch : PlanKind::Yawn, label);
    default: break;
  }
  return Plan::timed(PlanKind::Sit, seconds, label);
}

// Each desktop lives through its own day in simulated time. A round applies the host's events,
// runs one step_body, checks the body's state and pose, then moves the clock on by the delay, so
// the checks see exactly what that step left behind.
TEST(BodySoakTest, ADayOfRandomPlansOnFourDesktops) {
  const Desk desks[] = {
      {"one monitor", {{0, 0, 1920, 1040}}, 0},
      {"two side by side at different heights", {{0, 0, 1920, 1040}, {1920, 100, 3200, 1000}}, 4},
      {"a laptop below an external screen", {{0, 0, 1920, 1040}, {200, 1080, 1566, 1848}}, 0},
      {"a desktop with twenty windows", {{0, 0, 2560, 1400}}, 20},
  };
  uint64_t seed = 2024;
  for (const Desk& desk : desks) {
    SCOPED_TRACE(desk.name);
    World world = build_world(desk.areas);
    // Host events and plans use separate generators, both derived from the seed, so a failing run
    // can be repeated exactly.
    Rng host{++seed};
    Rng minds{seed * 31};
    scatter_windows(world, desk.areas[0], desk.windows, host);
    // The seeds 2025 to 2028 give scales of 1, 1.5, 2 and 1 in turn.
    const float scale = 1.0f + 0.5f * float(seed % 3);
    const float hw = 14.0f * scale;
    std::optional<Point> interest;
    PlanSlots slots;
    slots.bowl_x = 300;
    slots.water_x = 360;
    slots.litter_x = 900;
    slots.other_food = {600, 1400};
    Pet pet = make_pet(500, 200, seed);
    pet.top_side = 18.0f * scale;
    pet.top_curtain = 12.0f * scale;
    pet.grab_chance = 0.8f;

    float lowest_floor = -1.0f;
    // y grows downwards, so the lowest floor is the one with the largest y.
    for (const FloorSpan& s : world.floors) lowest_floor = std::max(lowest_floor, s.y);
    std::set<ActionKind> seen;
    std::set<std::string_view> labels;
    double now = 0.0;
    double release_at = -1.0;
    uint64_t steps = 0;
    // Ignores the body's generator that it is handed and draws from minds, leaving the body's
    // sequence to the body's own draws.
    PlanChooser mind = [&](const BodyView& body, const StepContext& ctx, Rng&) {
      return random_plan(world, body, ctx, minds);
    };
    while (now < kDay) {
      // The host's share: the pointer, moods, forced plans, drags and window moves.
      const float u = host.next_f32();
      // A single draw picks at most one event per round: the pointer moves in about 2% of rounds,
      // and the later bands are much narrower.
      if (u < 0.02f) {
        interest = host.next_f32() < 0.2f
                       ? std::nullopt
                       : std::optional<Point>(Point{host.range(world.min_x, world.max_x),
                                                    host.range(world.min_y, 1900.0f)});
      } else if (u < 0.025f) {
        pet.fast = host.next_f32() < 0.5f;
        pet.sneak = host.next_f32() < 0.3f;
      } else if (u < 0.027f) {
        slots.forced = random_plan(world, body_view(pet), StepContext{world, interest, scale, hw}, host);
      } else if (u < 0.028f) {
        drop_from_wall(pet, now);
      } else if (u < 0.0292f && pet.action.kind != ActionKind::Dragged) {
        const WorkArea& a = desk.areas[host.next_u64() % desk.areas.size()];
        set_action(pet, Action::of(ActionKind::Dragged), now, kOpenEnded);
        pet.held_wall.reset();
        // Replacing the whole record also clears the speeds. The spot is at least half a body
        // width inside a monitor's sides, so a release starts over some floor.
        pet.motion = {Support::air(), host.range(a.left + hw, a.right - hw),
                      host.range(a.top, a.bottom), 0, 0};
        release_at = now + double(host.range(0.2f, 3.0f));
      } else if (u < 0.0293f) {
        scatter_windows(world, desk.areas[0], desk.windows, host);
      } else if (u < 0.0294f) {
        // The next step then covers at least five seconds at once.
        now += 5.0;  // the program was paused
      }
      // Letting go is a throw: the speeds are set first, then an open-ended Fall begins with them.
      if (pet.action.kind == ActionKind::Dragged && now >= release_at) {
        pet.motion.vx = host.range(-900.0f, 900.0f);
        pet.motion.vy = host.range(-600.0f, 100.0f);
        set_action(pet, Action::of(ActionKind::Fall), now, kOpenEnded);
      }
      // A perch that follows the pointer ends when the host sends it somewhere.
      if (pet.action.kind == ActionKind::Perch && pet.climb_target.mode == ClimbMode::Follow &&
          now - pet.action_start > 30.0) {
        // The test for no platforms also guards the remainder below against dividing by zero.
        if (host.next_f32() < 0.5f || world.platforms.empty()) {
          drop_from_wall(pet, now);
        } else {
          const Platform& p = world.platforms[host.next_u64() % world.platforms.size()];
          // Keeps x half a width from the world's sides; the upper end is raised to at least
          // world.min_x + hw.
          climb_over_to(pet, p.id, host.range(std::max(p.x0, world.min_x + hw),
                                              std::max(std::min(p.x1, world.max_x - hw),
                                                       world.min_x + hw)), now);
        }
      }
      // Applies during the climb as well as the perch. With no interest the last point stays.
      if (pet.held_wall && pet.climb_target.mode == ClimbMode::Follow && interest) {
        pet.climb_target.x = interest->x;
        pet.climb_target.y = interest->y;
      }

      const StepContext ctx{world, interest, scale, hw};
      // Host changes come before this call, so the step has to cope with surfaces that vanished
      // since the last one.
      const PoseFrame f = step_body(pet, now, ctx, slots, mind);
      ++steps;
      const Motion& m = pet.motion;
      // Only built when an assertion fails.
      auto where = [&] {
        return "t=" + std::to_string(now) + " " + to_string(pet.action) + " " +
               to_string(m.support) + " x=" + std::to_string(m.x) + " y=" + std::to_string(m.y);
      };
      ASSERT_TRUE(std::isfinite(m.x) && std::isfinite(m.y) && std::isfinite(m.vx) &&
                  std::isfinite(m.vy)) << where();
      ASSERT_GE(m.x, world.min_x) << where();
      ASSERT_LE(m.x, world.max_x) << where();
      ASSERT_GE(m.y, world.min_y) << where();
      float lowest = -1.0f;
      for (const FloorSpan& s : world.floors) {
        // Both ends count, so at a seam the lower of the two floors is taken. If no floor lies
        // under x the value stays -1, which the next check catches.
        if (s.x0 <= m.x && m.x <= s.x1) lowest = std::max(lowest, s.y);
      }
      ASSERT_GE(lowest, 0.0f) << "above no floor: " << where();
      // In flight a body may pass beside a lower monitor; standing, never below a floor.
      ASSERT_LE(m.y, m.support.supported() ? lowest + 0.01f : lowest_floor + 0.01f)
          << "below the floor: " << where();
      ASSERT_LE(f.pose, 32) << where();
      ASSERT_LE(uint8_t(f.eyes), 2) << where();
      ASSERT_LT(f.frame, 4u) << where();
      ASSERT_GE(f.delay, 0.001) << where();
      ASSERT_LE(f.delay, 60.0) << where();
      if (is_wall_action(pet.action.kind)) {
        ASSERT_TRUE(pet.held_wall.has_value()) << where();
      }
      const ActionKind k = pet.action.kind;
      if (k == ActionKind::Jump || k == ActionKind::Fall || is_wall_action(k)) {
        ASSERT_FALSE(m.support.supported()) << where();
      }
      if (m.support.supported() && k != ActionKind::Dragged) {
        // An expired action on a surface must already have been replaced within the step.
        ASSERT_GT(pet.action_end, now) << where();
      }
      seen.insert(k);
      labels.insert(slots.label);

      // The host comes back when the body asks, or sooner for other cats.
      double wait = std::max(f.delay, 0.01);
      // In about 30% of rounds the wait is cut to at most half a second, so the body is also
      // stepped before it asked. The wait never drops below 0.01, which keeps the clock moving.
      if (host.next_f32() < 0.3f) wait = std::min(wait, double(host.range(0.01f, 0.5f)));
      now += wait;
    }
    // The day went through the body's repertoire, not one stuck state.
    EXPECT_GT(slots.decisions, 1000u);
    // Without windows there are no platforms, so fewer kinds of action can occur and the bar is
    // lower.
    EXPECT_GE(seen.size(), desk.windows > 0 ? 24u : 20u);
    if (!world.seams.empty()) {
      // This label is not in kLabels, so it has to come from the body step itself and not from a
      // random plan.
      EXPECT_TRUE(labels.count("clear_seam"));
    }
    // Over 86400 seconds this means an average wait below about 0.86 seconds.
    EXPECT_GT(steps, 100000u);
  }
}

}  // namespace
}  // namespace tavlin
