/*
 * Starts a cat's actions and moves its body through the world. The starters write velocity,
 * support and wall state into the Pet and record the action through set_action; integrate_motion
 * then advances the shared Motion by one time step, in a way chosen by its support. A jump or a
 * fall sets the support to Air, and step_in_air sets it back on landing. Bounds hit, landings and
 * lost supports are only reported, leaving the change of action to the caller.
 */
#include "core/pet/pet.h"

#include <algorithm>
#include <cmath>

namespace tavlin {

// Aims an arc that peaks margin above the higher end. With g = 200, a body at y = 500, ty = 493
// and margin 9, the peak is at 484: 16 up and 9 down. That gives vy = -80 and a flight of 0.4 +
// 0.3 = 0.7, so 70 pixels sideways need vx = 100. Heights of at least 1 keep the time above zero.
void launch_hop(Pet& pet, float tx, float ty, float margin, float g) {
  Motion& m = pet.motion;
  const float apex = std::min(m.y, ty) - margin;
  const float up = std::max(m.y - apex, 1.0f);
  const float down = std::max(ty - apex, 1.0f);
  m.vy = -std::sqrt(2.0f * g * up);
  const float t = std::sqrt(2.0f * up / g) + std::sqrt(2.0f * down / g);
  m.vx = (tx - m.x) / t;
}

Pet make_pet(float x, float y, uint64_t seed) {
  Pet pet;
  pet.motion.x = x;
  pet.motion.y = y;
  pet.chase_x = x;
  pet.rng.state = seed;
  // The order of the two draws is part of what a seed means: swapping them changes every cat. A
  // draw of 0.5 gives speed 1.0 and chase_lag 0.23.
  pet.speed = 0.82f + 0.36f * pet.rng.next_f32();
  pet.chase_lag = 0.06f + 0.34f * pet.rng.next_f32();
  return pet;
}

void set_action(Pet& pet, const Action& action, double now, double duration) {
  // Repeating an equal action only moves its end; the start time, flip and variant stay, and no
  // random number is used up. A new Fall draws twice more, settling once whether this fall may
  // grab.
  if (!(action == pet.action)) {
    pet.previous_action = pet.action;
    pet.action_start = now;
    pet.flip = pet.rng.next_f32() < 0.5f;
    pet.variant = uint8_t(pet.rng.next_u64() % 3);
    if (action.kind == ActionKind::Fall) {
      pet.grab = pet.rng.next_f32() < pet.grab_chance;
      pet.grab_curtains = pet.rng.next_f32() < 0.5f;
    }
  }
  pet.action = action;
  pet.action_end = now + duration;
}

void walk_to(Pet& pet, float x, bool run, bool leave, double now, const StepContext& context) {
  const World& world = context.world;
  const float s = context.scale;
  const float hw = context.half_width;
  Motion& m = pet.motion;
  const std::optional<XRange> surface =
      leave ? std::nullopt : span_under_body(world, m.support, m.x, m.y);
  const float target = walk_end_x(x, world.min_x, world.max_x, surface, hw);
  const float distance = std::fabs(target - m.x);
  // Written as a negation so that a NaN distance also ends in a sit.
  if (!(distance >= 3.0f)) {
    // A sit must not keep sliding with the speed of an earlier walk.
    m.vx = 0.0f;
    set_action(pet, Action::of(ActionKind::Sit), now, 2.0);
    return;
  }
  pet.facing_right = target > m.x;
  float v;
  if (run) {
    v = distance > 350.0f * s ? 100.0f : 62.0f;
  } else {
    v = pet.sneak ? 11.0f : 18.0f;
  }
  m.vx = (pet.facing_right ? 1.0f : -1.0f) * s * v;
  // Stores the limited target, not x: repeated requests past the same edge then compare equal and
  // do not restart the walk.
  set_action(pet, Action::walk(target, run), now, 60.0);
}

void start_jump(Pet& pet, float x, float y, double now, float scale) {
  const float g = kGravityPerScale * scale;
  Motion& m = pet.motion;
  const float x0 = m.x;
  const float y0 = m.y;
  // Too high for one arc. From y0 = 600 to y = 400 at scale 1 the first hop aims halfway across at
  // 400 + 0.45 * 200 = 490; the real target waits in final_x and final_y.
  if (y0 - y > 70.0f * scale) {
    pet.two_hop = true;
    pet.final_x = x;
    pet.final_y = y;
    launch_hop(pet, (x0 + x) * 0.5f, y + 0.45f * (y0 - y), std::max(2.0f * scale, 1.0f), g);
  } else if (y > y0 + 2.0f && m.support.kind == SupportKind::Platform) {
    // Starts 1 pixel below the platform, or the landing test in step_in_air would catch the body
    // on it again.
    m.y = y0 + 1.0f;
    m.vy = 0.0f;
    const float t = std::max(std::sqrt(2.0f * (y - m.y) / g), 0.05f);
    m.vx = (x - x0) / t;
  } else {
    const float margin = std::max(scale * (y < y0 ? 10.0f : 4.0f), 1.0f);
    launch_hop(pet, x, y, margin, g);
  }
  pet.facing_right = x >= x0;
  // Only now, since the branch above still asks whether the cat stood on a platform.
  m.support = Support::air();
  set_action(pet, Action::of(ActionKind::Jump), now, kOpenEnded);
}

void start_climb(Pet& pet, const Wall& wall, const ClimbTarget& target, double now,
                 const ClimbLanding& landing) {
  Motion& m = pet.motion;
  // A side wall is a single line, so the cat is moved onto it and turned; on a curtain it keeps
  // its x and facing.
  if (wall.kind == WallKind::Side) {
    m.x = wall.x0;
    pet.facing_right = wall.facing_right;
  }
  m.vx = 0.0f;
  m.vy = 0.0f;
  m.support = Support::air();
  pet.two_hop = false;
  pet.leap_start = landing.support.supported();
  pet.leap_time = now;
  pet.held_wall = wall;
  pet.climb_target = target;
  pet.climb_landing = landing;
  set_action(pet, Action::climb(false, wall.kind == WallKind::Curtain), now, kOpenEnded);
}

void drop_from_wall(Pet& pet, double now) {
  if (!is_wall_action(pet.action.kind) || !pet.held_wall) return;
  pet.held_wall.reset();
  pet.motion.support = Support::air();
  pet.motion.vx = 0.0f;
  pet.motion.vy = 0.0f;
  pet.last_step = now;
  set_action(pet, Action::of(ActionKind::Fall), now, kOpenEnded);
}

// Unlike drop_from_wall this works from any action, and it also clears the pending climb and
// second hop so that neither outlives the grab.
void pick_up_body(Pet& pet, double now) {
  pet.held_wall.reset();
  pet.pending_climb.reset();
  pet.two_hop = false;
  pet.motion.support = Support::air();
  pet.motion.vx = 0.0f;
  pet.motion.vy = 0.0f;
  set_action(pet, Action::of(ActionKind::Dragged), now, kOpenEnded);
}

void climb_over_to(Pet& pet, PlatformId platform, float x, double now) {
  if (!pet.held_wall || pet.climb_target.mode != ClimbMode::Follow) return;
  pet.climb_target = ClimbTarget::over(x, platform);
  pet.moving = false;
  set_action(pet, Action::climb(false, pet.held_wall->kind == WallKind::Curtain), now, kOpenEnded);
}

std::vector<Point> list_jump_targets(const Pet& pet, const World& world, float scale,
                                     float half_width, float max_height, float max_gap) {
  std::vector<Point> out;
  const float y = pet.motion.y;
  for (const Platform& p : world.platforms) {
    // Higher is a smaller y. The width test matches find_landing, which keeps 1.5 half widths from
    // each end: with a half width of 16, 48 pixels or less leave no room.
    if (p.y < y - 6.0f * scale && p.y > y - max_height && p.x1 - p.x0 > 3.0f * half_width) {
      if (auto landing = find_landing(pet.motion.x, p, half_width, max_gap)) {
        out.push_back(*landing);
      }
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Physics

namespace {

MotionOutcome step_in_air(Motion& m, float dt, const World& world, float lo, float hi, float g) {
  MotionOutcome out;
  m.vy = std::min(m.vy + g * dt, 1.2f * g);
  m.x += m.vx * dt;
  const float y_old = m.y;
  m.y += m.vy * dt;
  if (m.x < lo || m.x > hi) {
    m.x = clamp_into(m.x, lo, hi);
    m.vx = -0.35f * m.vx;
    out.result = MotionResult::HitBound;
  }
  // In a gap between monitors no floor lies below, so the body goes to the nearest span. With
  // floors 0 to 100 and 102 to 200, x = 101.5 moves to 102.
  if (!world.floors.empty() && !first_floor_at(world.floors, m.x)) {
    float best = m.x;
    float best_distance = std::numeric_limits<float>::infinity();
    for (const FloorSpan& s : world.floors) {
      const float nearest = clamp_into(m.x, s.x0, s.x1);
      const float d = std::fabs(nearest - m.x);
      if (d < best_distance) {
        best_distance = d;
        best = nearest;
      }
    }
    m.x = best;
    m.vx = -0.35f * m.vx;
    out.result = MotionResult::HitBound;
  }
  if (m.y < world.min_y) {
    m.y = world.min_y;
    m.vy = std::max(m.vy, 0.0f);
  }
  // A rising body passes through platforms; only a falling one can land.
  if (m.vy <= 0.0f) return out;

  float floor_y;
  // Searched from the height before the step, so a fast fall cannot skip a floor: from 790 to 830
  // the floor at 800 is found, while from 830 it would be out of reach.
  if (auto f = find_floor_under(world.floors, m.x, y_old)) {
    floor_y = f->y;
  } else {
    // A body below every floor at its x (dropped onto a taskbar) is caught by
    // the lowest floor at that x. The lowest floor of the whole world could
    // lie inside a higher monitor's floor and leave the body standing there.
    floor_y = std::numeric_limits<float>::infinity();
    float lowest = -std::numeric_limits<float>::infinity();
    for (const FloorSpan& s : world.floors) {
      if (s.x0 <= m.x && m.x <= s.x1) lowest = std::max(lowest, s.y);
    }
    // With no floor at this x the height stays infinite and the body keeps falling.
    if (lowest > -std::numeric_limits<float>::infinity()) floor_y = lowest;
  }
  const Platform* landing = nullptr;
  for (const Platform& p : world.platforms) {
    // Catches platforms crossed during this step, such as 400 on the way from 395 to 412. The
    // highest one wins, being the first met.
    if (y_old <= p.y && p.y <= m.y && p.x0 <= m.x && m.x <= p.x1 && p.y < floor_y &&
        (!landing || p.y < landing->y)) {
      landing = &p;
    }
  }
  if (landing) {
    // Taken before vy is cleared, so the outcome carries the impact speed; it also replaces an
    // earlier HitBound.
    out = {MotionResult::LandedPlatform, m.vy, landing->id};
    m.y = landing->y;
    m.support = Support::on(landing->id);
  } else if (m.y >= floor_y) {
    out = {MotionResult::LandedFloor, m.vy, {}};
    m.y = floor_y;
    m.support = Support::floor();
  } else {
    return out;
  }
  m.vx = 0.0f;
  m.vy = 0.0f;
  return out;
}

MotionOutcome step_on_floor(Motion& m, float dt, const World& world, float lo, float hi) {
  const float x_old = m.x;
  m.x += m.vx * dt;
  if (m.x < lo || m.x > hi) {
    m.x = clamp_into(m.x, lo, hi);
    m.vx = 0.0f;
    return {MotionResult::HitBound, 0.0f, {}};
  }
  const FloorSpan* s = floor_near(world.floors, m.x, m.y);
  // Steps of up to 6 pixels either way are walked over by snapping to the new height.
  if (s && std::fabs(s->y - m.y) <= 6.0f) {
    m.y = s->y;
    return {};
  }
  // A deeper step down becomes a fall, and vx is kept to carry the body over the edge.
  if (s && s->y > m.y) {
    m.support = Support::air();
    m.vy = 0.0f;
    return {MotionResult::LostSupport, 0.0f, {}};
  }
  // The floor ahead is more than 6 pixels higher, or there is none: it acts as a wall, and the old
  // x is restored.
  m.x = x_old;
  m.vx = 0.0f;
  return {MotionResult::HitBound, 0.0f, {}};
}

MotionOutcome step_on_platform(Motion& m, float dt, const World& world, float lo, float hi) {
  const Platform* p = find_platform(world, m.support.platform);
  if (!p) {
    m.support = Support::air();
    m.vy = 0.0f;
    return {MotionResult::LostSupport, 0.0f, {}};
  }
  m.y = p->y;  // the body rides the platform
  m.x += m.vx * dt;
  if (m.x < lo || m.x > hi) {
    m.x = clamp_into(m.x, lo, hi);
    m.vx = 0.0f;
    return {MotionResult::HitBound, 0.0f, {}};
  }
  if (m.x < p->x0 || m.x > p->x1) {
    // Leaves vx alone, so the cat falls clear of the edge it walked over.
    m.support = Support::air();
    m.vy = 0.0f;
    return {MotionResult::LostSupport, 0.0f, {}};
  }
  return {};
}

}  // namespace

MotionOutcome integrate_motion(Motion& motion, float dt, const World& world, float margin,
                               float gravity) {
  const float lo = world.min_x + margin;
  // Keeps the range in order when the world is narrower than two margins: for 0 to 20 with margin
  // 16, both limits become 16.
  const float hi = std::max(world.max_x - margin, lo);
  switch (motion.support.kind) {
    case SupportKind::Air:
      return step_in_air(motion, dt, world, lo, hi, gravity);
    case SupportKind::Floor:
      return step_on_floor(motion, dt, world, lo, hi);
    case SupportKind::Platform:
      return step_on_platform(motion, dt, world, lo, hi);
  }
  return {};
}

}  // namespace tavlin
