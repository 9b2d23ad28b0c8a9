#include "app/logic/toys/toys.h"

#include <algorithm>
#include <cmath>

#include "app/logic/cats.h"
#include "core/base/clamp.h"
#include "core/mind/mind.h"

namespace tavlin {

namespace {

// A bounce needs an impact faster than this (scaled); it keeps this much of it.
constexpr float kBounceSpeed = 120.0f;
constexpr float kBounceKeep = 0.55f;
constexpr float kRollStop = 5.0f;
constexpr float kRollFriction = 1.2f;

constexpr std::string_view kFollowLabel = "follow";

// Follow mode's distances, times the scale.
// A platform counts as under the pointer up to this far above it.
constexpr float kPlatformAbovePointer = 10.0f;
// A cat on a platform climbs down a curtain to a pointer this far below it;
// the curtain's top may be this little below the cat.
constexpr float kPointerBelow = 30.0f;
constexpr float kCurtainTopBelow = 5.0f;
// A pointer this far above the cat (or above the surface under it) is climbed
// to; the wall's bottom must reach this near the cat's height.
constexpr float kPointerHigh = 70.0f;
constexpr float kWallBottomAbove = 60.0f;
// A climbing cat perches this far below the pointer.
constexpr float kPerchBelowPointer = 25.0f;
// A walk already heading this near the place is left to go on.
constexpr float kWalkingThere = 10.0f;
// A pointer farther than this on the cat's own surface is run to, stopping
// this short of it, unless a walk already heads within the last of these.
constexpr float kPointerFar = 40.0f;
constexpr float kStopShort = 20.0f;
constexpr float kWalkingToPointer = 30.0f;

// Follow mode's times, in seconds of the pointer's rest unless said.
// A bored cat wakes when the pointer moved this recently.
constexpr double kWakeRest = 0.5;
// The resting pointer: groom from this rest, yawn from the next, sleep after
// the last; each plan lasts the seconds after it.
constexpr double kGroomRest = 9.0;
constexpr double kYawnRest = 18.0;
constexpr double kSleepRest = 25.0;
constexpr double kSitSecs = 4.0;
constexpr double kGroomSecs = 4.0;
constexpr double kNapSecs = 600.0;

bool walks_near(const Action& action, float x, float within) {
  return action.kind == ActionKind::Walk && std::fabs(action.target_x - x) < within;
}

// The walls of the wall list, then those of the curtain list.
template <typename F>
void each_wall(const World& world, F&& f) {
  for (const Wall& w : world.walls) f(w);
  for (const Wall& w : world.curtains) f(w);
}

FollowOrder plan_order(Plan plan) {
  FollowOrder order;
  order.what = FollowDo::Plan;
  order.plan = plan;
  return order;
}

FollowOrder perch_order(float x, float y) {
  FollowOrder order;
  order.what = FollowDo::Perch;
  order.x = x;
  order.y = y;
  return order;
}

// A perched cat moves with the pointer along its wall, climbs over the top,
// changes curtains or lets go.
FollowOrder perched_step(const Follower& cat, Point cursor, const World& world, float s) {
  const Wall& held = *cat.held_wall;
  float cx = cursor.x;
  float cy = cursor.y;
  float x = cat.motion.x;
  float y = cat.motion.y;
  bool curtain = held.kind == WallKind::Curtain;
  std::optional<Wall> switch_to;
  each_wall(world, [&](const Wall& w) {
    if (switch_to || w.kind != WallKind::Curtain || w.id == held.id) return;
    if (w.x0 < cx && cx < w.x1 && w.y0 < cy && cy < w.y1 && w.x0 < x && x < w.x1 && w.y0 < y &&
        y <= w.y1) {
      switch_to = w;
    }
  });
  bool beside = curtain ? (held.x0 < cx && cx < held.x1) : std::fabs(cx - held.x0) < 160.0f * s;
  bool stays = cy > held.y0 - 20.0f * s && cy < held.y1 && beside;
  if (cy <= held.y0 + 10.0f * s && cx > held.x0 - 60.0f * s && cx < held.x1 + 60.0f * s &&
      !switch_to) {
    float m = 0.6f * cat.half_width;
    if (const Platform* top = find_platform(world, PlatformId{held.id})) {
      FollowOrder order;
      order.what = FollowDo::ClimbOver;
      order.platform = top->id;
      order.x = clamp_into(cx, top->x0 + m, top->x1 - m);
      return order;
    }
    return perch_order(curtain ? clamp_into(cx, held.x0, held.x1) : held.x0, held.y0);
  }
  float py = cy + kPerchBelowPointer * s;
  if (switch_to) {
    FollowOrder order = perch_order(cx, py);
    order.what = FollowDo::Switch;
    order.wall = *switch_to;
    return order;
  }
  if (stays) return perch_order(curtain ? cx : held.x0, py);
  FollowOrder order;
  order.what = FollowDo::Drop;
  return order;
}

}  // namespace

float ball_half_width(float scale) { return 4.5f * std::max(1.0f, std::round(scale)); }

void step_ball(Motion& ball, float dt, const World& world, float scale) {
  MotionOutcome out =
      integrate_motion(ball, dt, world, ball_half_width(scale), kGravityPerScale * scale);
  if (out.landed() && out.impact > kBounceSpeed * scale) {
    ball.support = Support::air();
    ball.vy = -kBounceKeep * out.impact;
    return;
  }
  if (!ball.support.supported()) return;
  ball.vx *= 1.0f - std::min(1.0f, kRollFriction * dt);
  if (std::fabs(ball.vx) < kRollStop * scale) ball.vx = 0.0f;
}

Velocity bat_velocity(float cat_x, float ball_x, float u1, float u2, float scale) {
  float vx = (220.0f + 260.0f * u1) * scale;
  if (cat_x > ball_x) vx = -vx;
  return Velocity{vx, -(150.0f + 230.0f * u2) * scale};
}

std::optional<Platform> fish_window(std::span<const Platform> platforms, float min_width) {
  std::optional<Platform> best;
  for (const Platform& p : platforms) {
    if (is_hammock(p.id) || !(p.x1 - p.x0 > min_width)) continue;
    if (!best || p.y < best->y) best = p;
  }
  return best;
}

std::optional<Point> fish_point(const ToyPlatform& on, std::span<const Platform> platforms) {
  for (const Platform& p : platforms) {
    if (p.id == on.window) return Point{p.x0 + std::min(on.offset, p.x1 - p.x0), p.y};
  }
  return std::nullopt;
}

Point feather_point(Point cursor, const std::optional<FeatherHold>& holder, float scale) {
  float e = std::max(1.0f, std::round(scale));
  if (!holder || !holder->supported) return Point{cursor.x, cursor.y + 11.0f * e};
  float dx = holder->half_width * 0.85f;
  return Point{holder->x + (holder->facing_right ? dx : -dx), holder->y - 2.0f * scale};
}

bool looks_for_lost_laser(ActionKind action, bool hidden) {
  if (hidden) return false;
  return action == ActionKind::Idle || action == ActionKind::Walk || action == ActionKind::Jump ||
         action == ActionKind::Chase;
}

double note_cursor(FollowTrack& follow, Point cursor, double now, float scale) {
  float moved = std::fabs(cursor.x - follow.last_cursor.x) + std::fabs(cursor.y - follow.last_cursor.y);
  if (moved > 3.0f * scale) {
    follow.last_cursor = cursor;
    follow.last_move = now;
  }
  return now - follow.last_move;
}

FollowOrder follow_step(FollowMode mode, const Follower& cat, Point cursor, double rest,
                        const World& world, float s) {
  if (mode == FollowMode::Off) return {};
  float cx = cursor.x;
  float cy = cursor.y;
  float x = cat.motion.x;
  float y = cat.motion.y;
  const Support& on = cat.motion.support;
  float m = 0.6f * cat.half_width;

  // The surface under the pointer.
  Support target = Support::floor();
  std::optional<float> target_y;
  const Platform* best = nullptr;
  for (const Platform& p : world.platforms) {
    if (p.x0 <= cx && cx <= p.x1 && p.y >= cy - kPlatformAbovePointer * s &&
        (!best || p.y < best->y)) {
      best = &p;
    }
  }
  if (best) {
    target = Support::on(best->id);
    target_y = best->y;
  } else if (const FloorSpan* floor = first_floor_at(world.floors, cx)) {
    target_y = floor->y;
  }

  // A climb up or down a wall towards the pointer.
  std::optional<Plan> wall_plan;
  if (on.kind == SupportKind::Platform && cy > y + kPointerBelow * s) {
    const Wall* down = nullptr;
    each_wall(world, [&](const Wall& w) {
      if (w.kind != WallKind::Curtain) return;
      if (!(w.x0 < cx && cx < w.x1 && w.x0 < x && x < w.x1 && w.y1 > cy &&
            w.y0 <= y + kCurtainTopBelow * s)) {
        return;
      }
      if (!down || std::fabs(w.y0 - y) < std::fabs(down->y0 - y)) down = &w;
    });
    if (down) {
      wall_plan =
          Plan::climb(*down, ClimbTarget::follow(cx, cy + kPerchBelowPointer * s), kFollowLabel);
    }
  } else if (cy < y - kPointerHigh * s) {
    FollowContext context{cursor, x, y, cat.half_width, s, span_of_support(world, on, x)};
    std::optional<ScoredPlan> chosen;
    each_wall(world, [&](const Wall& w) {
      if (!(w.y0 < cy && cy < w.y1 && w.y1 > y - kWallBottomAbove * s)) return;
      auto route = climb_route_to_pointer(w, context);
      if (route && (!chosen || route->score < chosen->score)) chosen = route;
    });
    if (chosen) wall_plan = chosen->plan;
  }
  bool wall_preferred = wall_plan && target_y && *target_y - cy > kPointerHigh * s;

  // The next hop towards the surface under the pointer.
  PathStep hop;
  bool on_target = (target.kind == SupportKind::Floor && on.kind == SupportKind::Floor) ||
                   (target.kind == SupportKind::Platform && on == target);
  if (on_target && target.kind == SupportKind::Floor && !find_floor_under(world.floors, cx, y) &&
      first_floor_at(world.floors, cx)) {
    // Over the floor of a monitor beside this one that stands higher than a
    // walk steps up: a walk would end at the seam, the way starts with a jump.
    on_target = false;
  }
  if (!on_target && on.supported()) {
    Reach reach{kJumpHeight * s, kJumpGap * s, m, 0.0f};
    hop = find_path(world, x, y, on, cx, target, reach);
    if (hop.kind == StepKind::None && on.kind != SupportKind::Floor) {
      hop = find_path(world, x, y, on, cx, Support::floor(), reach);
    }
  }

  if (cat.held_wall && cat.action.kind == ActionKind::Perch && cat.climb_mode == ClimbMode::Follow) {
    return perched_step(cat, cursor, world, s);
  }
  ActionKind a = cat.action.kind;
  bool busy = (cat.held_wall && a == ActionKind::Climb) || a == ActionKind::Jump ||
              a == ActionKind::Fall || a == ActionKind::Land || a == ActionKind::Dragged ||
              a == ActionKind::Litter;
  if (!on.supported() || busy) return {};

  if (mode == FollowMode::Bored) {
    if (!(rest < kWakeRest)) return {};
    FollowOrder order = plan_order(Plan::walk_to(cx, true, true, kFollowLabel));
    order.mode = FollowMode::Following;
    order.exclaim = true;
    return order;
  }
  auto use_wall_plan = [&]() -> FollowOrder {
    if (wall_plan->kind == PlanKind::WalkTo &&
        walks_near(cat.action, wall_plan->x, kWalkingThere * s)) {
      return {};
    }
    return plan_order(*wall_plan);
  };
  if (wall_preferred) return use_wall_plan();
  if (hop.kind == StepKind::Walk && walks_near(cat.action, hop.x, kWalkingThere * s)) return {};
  if (std::optional<Plan> plan =
          step_plan(hop, PathFrom{on, y}, same_label(kFollowLabel), true, false)) {
    return plan_order(*plan);
  }
  if (wall_plan) return use_wall_plan();
  if (std::fabs(cx - x) > kPointerFar * s) {
    if (walks_near(cat.action, cx, kWalkingToPointer * s)) return {};
    float short_of = cx > x ? kStopShort * s : -kStopShort * s;
    return plan_order(Plan::walk_to(cx - short_of, true, true, kFollowLabel));
  }
  if (rest > kSleepRest) {
    FollowOrder order = plan_order(Plan::timed(PlanKind::Sleep, kNapSecs, kFollowLabel));
    order.mode = FollowMode::Bored;
    return order;
  }
  if (rest > kGroomRest) {
    if (a == ActionKind::Groom || a == ActionKind::Yawn || a == ActionKind::Sleep) return {};
    if (rest < kYawnRest) return plan_order(Plan::timed(PlanKind::Groom, kGroomSecs, kFollowLabel));
    return plan_order(Plan::of(PlanKind::Yawn, kFollowLabel));
  }
  if (a == ActionKind::Sit) return {};
  FollowOrder order = plan_order(Plan::timed(PlanKind::Sit, kSitSecs, kFollowLabel));
  order.face_right = cx > x;
  return order;
}

}  // namespace tavlin
