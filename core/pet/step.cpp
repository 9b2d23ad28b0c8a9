// The body step, in the order it runs: wall actions, the second hop and
// pending climbs of jumps, grabs in falls, physics, walking and chasing, the
// next plan, then pose, frame, eyes and the delay to the next step.

#include "core/pet/step.h"

#include <algorithm>
#include <cmath>

#include "core/base/convert.h"

namespace tavlin {

// Advances a desktop pet by one time step and reports which pose, frame and eyes to show and how
// long to wait. All the body's state lives in one Pet record: each stage reads its current action
// and may replace it, so a later stage of the same step already acts on the change. Plans say what
// to do next; they come from the PlanSlots or a chooser callback, and start_plan turns each into
// an action with an end time. When that time has passed and the body is supported, the next plan
// is picked. The y axis grows downward, so a smaller y is higher up.
Plan Plan::timed(PlanKind kind, double seconds, std::string_view label) {
  Plan p;
  p.label = label;
  p.kind = kind;
  p.seconds = seconds;
  return p;
}

Plan Plan::walk_to(float x, bool run, bool leave, std::string_view label) {
  Plan p = of(PlanKind::WalkTo, label);
  p.x = x;
  p.run = run;
  p.leave = leave;
  return p;
}

// The dash flag is stored as run, which start_plan uses both for the gait and to double the random
// distance.
Plan Plan::wander(bool dash, bool leave, std::string_view label) {
  Plan p = of(PlanKind::Wander, label);
  p.run = dash;
  p.leave = leave;
  return p;
}

Plan Plan::jump_to(float x, float y, std::string_view label) {
  Plan p = of(PlanKind::JumpTo, label);
  p.x = x;
  p.y = y;
  return p;
}

Plan Plan::climb(const Wall& wall, const ClimbTarget& target, std::string_view label) {
  Plan p = of(PlanKind::Climb, label);
  p.wall = wall;
  p.target = target;
  return p;
}

Plan Plan::facing(PlanKind kind, double seconds, bool facing_right, std::string_view label) {
  Plan p = timed(kind, seconds, label);
  p.facing_right = facing_right;
  return p;
}

Plan Plan::playing(PlayKind play, double seconds, std::string_view label) {
  Plan p = timed(PlanKind::Play, seconds, label);
  p.play = play;
  return p;
}

// A copy of the few facts the plan chooser gets to see, so choosing a plan can't change the pet.
BodyView body_view(const Pet& pet) {
  return BodyView{pet.motion.support, pet.action,   pet.previous_action,
                  pet.motion.x,       pet.motion.y, pet.facing_right};
}

namespace {

constexpr double kAirDelay = 1.0 / 30.0;
constexpr double kLeapHold = 0.35;  // a climb from standing first gathers itself
constexpr double kLeapBurst = 0.6;  // ... then climbs at triple speed until here

bool is_curtain(const Wall& wall) { return wall.kind == WallKind::Curtain; }

// Drops the body from a wall with zero velocity, so the fall starts straight down. The fall is
// open-ended because its end comes from step_physics when the body lands, not from a clock.
void let_go(Pet& pet, double now) {
  pet.held_wall.reset();
  pet.motion.support = Support::air();
  pet.motion.vx = 0.0f;
  pet.motion.vy = 0.0f;
  set_action(pet, Action::of(ActionKind::Fall), now, kOpenEnded);
}

// ---------------------------------------------------------------------------
// Wall actions

void follow_perch(Pet& pet, const Wall& wall, float dt, const StepContext& context) {
  const float s = context.scale;
  const float hw = context.half_width;
  Motion& m = pet.motion;
  const bool curtain = is_curtain(wall);
  // The x range keeps the whole body inside a curtain, while a window side pins x to the wall
  // line. The max handles a curtain narrower than the body: with x0 = 100, x1 = 130 and hw = 20
  // both limits become 120 rather than crossing.
  const float x_lo = curtain ? wall.x0 + hw : wall.x0;
  const float x_hi = curtain ? std::max(wall.x1 - hw, x_lo) : wall.x0;
  const float y_lo = wall.y0 + (curtain ? pet.top_curtain : 4.0f * s);
  const float tx = clamp_into(pet.climb_target.x, x_lo, x_hi);
  // A window side may reach down past the floor (over the taskbar); the body
  // follows the pointer down the wall only as far as the floor under it.
  float bottom = wall.y1;
  if (auto floor = find_floor_under(context.world.floors, tx, wall.y0)) {
    bottom = std::min(bottom, floor->y);
  }
  // A floor or wall foot above y_lo would turn the range upside down, so the lower limit gives way
  // and the body stays at y_lo.
  const float y_hi = std::max(bottom, y_lo);
  const float ty = clamp_into(pet.climb_target.y, y_lo, y_hi);
  const float dx = tx - m.x;
  const float dy = ty - m.y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  const float step = 96.0f * s * dt;
  // Snapping to the target ends the approach without overshoot. It also takes the case of zero
  // distance, which would otherwise divide by zero below.
  if (distance <= step) {
    m.x = tx;
    m.y = ty;
  } else {
    m.x += dx * (step / distance);
    m.y += dy * (step / distance);
  }
  // Measured before the move, so the step that arrives still counts as moving. pose_frame uses
  // this flag to animate the perch and to keep the short step delay.
  pet.moving = distance > 0.5f;
  // The half-unit dead zone keeps the body from flipping sides when it is already under the
  // pointer.
  if (curtain && std::fabs(dx) > 0.5f) pet.facing_right = dx > 0.0f;
}

// Lowers the body at a steady speed, x untouched, to the landing height stored when the climb
// began. It then checks that something still holds the body there, since platforms and floors may
// have changed during the climb.
void climb_down(Pet& pet, double now, float dt, const StepContext& context) {
  Motion& m = pet.motion;
  m.y += 45.0f * context.scale * dt;
  const ClimbLanding landing = pet.climb_landing;
  if (!(m.y >= landing.y)) return;
  m.y = landing.y;
  bool stands = false;
  Support support = Support::floor();
  if (landing.support.kind == SupportKind::Platform) {
    const Platform* p = find_platform(context.world, landing.support.platform);
    // The platform is looked up afresh and must still lie within 2 units of the stored height. If
    // it is gone or has moved further, the body falls from here instead of sitting on nothing.
    stands = p && std::fabs(p->y - landing.y) <= 2.0f;
    support = landing.support;
  } else {
    // After a grab in flight the climb ends on whatever floor is there.
    const FloorSpan* f = floor_near(context.world.floors, m.x, landing.y);
    stands = f && std::fabs(f->y - landing.y) <= 2.0f;
  }
  if (!stands) {
    let_go(pet, now);
    return;
  }
  pet.held_wall.reset();
  m.support = support;
  set_action(pet, Action::of(ActionKind::Sit), now, 1.5);
}

// The height a climb up stops at.
float stop_height(const Pet& pet, const Wall& wall, const World& world) {
  const ClimbTarget& t = pet.climb_target;
  const float top = wall.y0;
  if (t.mode == ClimbMode::Over) {
    // For a window side the body stops a bit below the wall top, and the mantle covers the rest of
    // the way onto the platform.
    if (!is_curtain(wall)) return top + 0.9f * pet.top_side;
    // A platform that is gone leaves the wall's own top.
    const Platform* p = find_platform(world, t.platform);
    // Because y grows downward, max picks the lower of the two edges. With a wall top at 100, a
    // platform at 120 and top_curtain 10, the climb stops at 130.
    return std::max(top, p ? p->y : top) + pet.top_curtain;
  }
  // The other modes stop at their own target height, but not above the top of the wall.
  return std::max(top, t.y);
}

// Runs when climb_up has reached its stop height and picks the follow-up by climb mode: pull up
// onto a platform, turn round and climb down, perch for a while, or leap off.
void arrive_at_top(Pet& pet, const Wall& wall, double now, const StepContext& context) {
  Motion& m = pet.motion;
  const ClimbTarget t = pet.climb_target;
  const bool curtain = is_curtain(wall);
  switch (t.mode) {
    case ClimbMode::Over: {
      const Platform* p = find_platform(context.world, t.platform);
      // The platform may have vanished or shrunk during the climb. If the target x no longer lies
      // on it, there is nothing to mantle onto and the body climbs back down.
      if (p && t.x >= p->x0 && t.x <= p->x1) {
        m.y = p->y;
        // On a curtain the body moves to its final x now. On a window side it stays at the wall
        // line during the mantle, and step_wall_action puts it on the platform when that ends.
        if (curtain) {
          m.x = t.x;
          set_action(pet, Action::of(ActionKind::Mantle), now, 0.6);
        } else {
          pet.facing_right = wall.facing_right;
          set_action(pet, Action::of(ActionKind::Mantle), now, 0.5);
        }
      } else {
        set_action(pet, Action::climb(true, curtain), now, kOpenEnded);
      }
      break;
    }
    case ClimbMode::UpTo:
      set_action(pet, Action::climb(true, curtain), now, kOpenEnded);
      break;
    case ClimbMode::PerchAt:
      set_action(pet, Action::of(ActionKind::Perch), now, t.seconds);
      break;
    case ClimbMode::LeapTo:
      // The wall must be released before the jump, since from here on the body is moved by
      // step_jump and step_physics and no longer by the wall code.
      pet.held_wall.reset();
      start_jump(pet, t.x, t.y, now, context.scale);
      break;
    case ClimbMode::Follow:
      break;  // handled before the climb
  }
}

// Moves the body up towards stop_height and hands over to arrive_at_top. Follow mode has no height
// to reach, so it passes straight to a perch, and follow_perch does the moving from then on.
void climb_up(Pet& pet, const Wall& wall, double now, float dt, const StepContext& context) {
  const float s = context.scale;
  Motion& m = pet.motion;
  const ClimbTarget& t = pet.climb_target;
  const bool curtain = is_curtain(wall);

  if (t.mode == ClimbMode::Follow) {
    const ClimbLanding& l = pet.climb_landing;
    // The climb began on a platform level with the curtain's top, so the body first has to get
    // down over the edge. The dismount plays for 0.6 s before the perch.
    if (curtain && l.support.kind == SupportKind::Platform &&
        std::fabs(l.y - wall.y0) <= 3.0f * s) {
      pet.leap_start = false;
      set_action(pet, Action::of(ActionKind::Dismount), now, 0.6);
    } else if (!pet.leap_start || now - pet.leap_time >= kLeapHold) {
      pet.leap_start = false;
      set_action(pet, Action::of(ActionKind::Perch), now, kOpenEnded);
    }
    return;
  }

  // A climb up never takes the body down: a target below it (or a wall top
  // below it) is reached where the body already is, not by sinking through
  // the wall's foot and the floor.
  const float h = std::min(stop_height(pet, wall, context.world), m.y);
  float speed = 60.0f * s;
  // A climb from standing has three phases. At scale 1 the body holds still until 0.35 s, rises at
  // 180 units per second until 0.6 s, about 45 units, and then goes on at 60.
  if (pet.leap_start) {
    const double elapsed = now - pet.leap_time;
    if (elapsed < kLeapHold) {
      speed = 0.0f;
    } else if (elapsed < kLeapBurst) {
      speed = 180.0f * s;
    } else {
      pet.leap_start = false;
    }
  }
  // On a curtain the body also drifts sideways to the target x. Each step takes the same fraction
  // of the remaining x as of the remaining height, which gives a straight line: with 100 left to
  // climb, a step of 6 and 50 to the side, x moves by 3.
  const bool slides = curtain && (t.mode == ClimbMode::Over || t.mode == ClimbMode::PerchAt);
  if (slides) pet.facing_right = t.x >= m.x;
  const float step = speed * dt;
  const float rest = m.y - h;
  if (rest <= step) {
    // The last bit of the way, or a grab at the target's own height: there is
    // no fraction to take, so the body goes all the way.
    m.y = h;
    if (slides) m.x = t.x;
  } else {
    if (slides) m.x += (t.x - m.x) * (step / rest);
    m.y -= step;
  }
  // The small tolerance catches rounding in the subtraction above, so arrival isn't put off by a
  // tiny remainder.
  if (m.y <= h + 0.01f) {
    m.y = h;
    arrive_at_top(pet, wall, now, context);
  }
}

// Runs the wall actions, which skip step_physics: here the body's position is set directly.
// Without a held wall there is nothing to hang on to, so the action turns into a fall.
void step_wall_action(Pet& pet, double now, float dt, const StepContext& context) {
  Motion& m = pet.motion;
  if (!pet.held_wall) {
    m.support = Support::air();
    m.vx = 0.0f;
    m.vy = 0.0f;
    set_action(pet, Action::of(ActionKind::Fall), now, kOpenEnded);
    return;
  }
  // A copy, because arrive_at_top can reset held_wall while it still has a reference to this wall.
  const Wall wall = *pet.held_wall;
  const bool curtain = is_curtain(wall);
  switch (pet.action.kind) {
    case ActionKind::Perch:
      if (pet.climb_target.mode == ClimbMode::Follow) {
        follow_perch(pet, wall, dt, context);
      } else if (now >= pet.action_end) {
        // When a timed perch runs out, the pet climbs down in about 60% of cases and otherwise
        // drops off.
        if (pet.rng.next_f32() < 0.6f) {
          set_action(pet, Action::climb(true, curtain), now, kOpenEnded);
        } else {
          let_go(pet, now);
        }
      }
      break;
    case ActionKind::Mantle:
      if (now >= pet.action_end) {
        // Only a climb over the top names a platform to end on. It is looked up again because it
        // may have disappeared during the mantle, in which case the body falls.
        const Platform* p = pet.climb_target.mode == ClimbMode::Over
                                ? find_platform(context.world, pet.climb_target.platform)
                                : nullptr;
        if (p) {
          pet.held_wall.reset();
          // The clamp keeps the body on the platform if its edges moved since the climb started.
          m.x = clamp_into(pet.climb_target.x, p->x0, p->x1);
          m.y = p->y;
          m.support = Support::on(p->id);
          set_action(pet, Action::of(ActionKind::Land), now, 0.3);
        } else {
          let_go(pet, now);
        }
      }
      break;
    case ActionKind::Dismount:
      if (now >= pet.action_end) {
        // This is the highest point follow_perch allows on a curtain, so the following perch
        // starts inside its own range.
        m.y = wall.y0 + pet.top_curtain;
        set_action(pet, Action::of(ActionKind::Perch), now, kOpenEnded);
      }
      break;
    case ActionKind::Climb:
      if (pet.action.down) {
        climb_down(pet, now, dt, context);
      } else {
        climb_up(pet, wall, now, dt, context);
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// Jumps and falls

void step_jump(Pet& pet, double now, const StepContext& context) {
  const float s = context.scale;
  Motion& m = pet.motion;
  // A two-part jump starts its second hop once the first stops rising. The flag is cleared first
  // so that the hop is launched once.
  if (pet.two_hop && m.vy >= 0.0f) {
    pet.two_hop = false;
    launch_hop(pet, pet.final_x, pet.final_y, std::max(8.0f * s, 1.0f), kGravityPerScale * s);
    // Restarts the pose clock, which pose_frame counts from action_start.
    pet.action_start = now;
  }
  if (!pet.pending_climb) return;
  const Wall& wall = pet.pending_climb->wall;
  // The wall is caught on the way down or at the peak, and only while the body is at or above the
  // wall's foot.
  bool reached = m.vy >= 0.0f && m.y <= wall.y1;
  if (reached && !is_curtain(wall)) {
    // The sign is chosen so that d grows as the body reaches the side, with 2 units of slack at
    // scale 1. For a wall facing right at x0 = 500, a body at 497 gives -3 and flies on, and one
    // at 498 catches it.
    const float d = wall.facing_right ? m.x - wall.x0 : wall.x0 - m.x;
    reached = d >= -2.0f * s;
  }
  if (!reached) return;
  // Copied out before the reset, which ends the life of the stored wall that the reference above
  // points to.
  const PendingClimb pending = *pet.pending_climb;
  pet.pending_climb.reset();
  start_climb(pet, pending.wall, pending.target, now, ClimbLanding{m.y, Support::air()});
}

// Blocks a second grab of the same wall for 3 seconds, so a pet that let go isn't caught again at
// once. A wall that has moved sideways by more than one unit counts as a new one.
bool recently_grabbed(const Pet& pet, const Wall& wall, double now) {
  return pet.last_grab && pet.last_grab->wall_id == wall.id &&
         std::fabs(pet.last_grab->wall_x0 - wall.x0) <= 1.0f && now - pet.last_grab->time < 3.0;
}

// Lets a fast fall catch the first suitable wall in the world's list, so the order of that list
// decides between several.
void try_grab(Pet& pet, double now, const StepContext& context) {
  const float s = context.scale;
  const float hw = context.half_width;
  Motion& m = pet.motion;
  if (!(m.vy > 280.0f * s)) return;
  // Caps the speed at what free fall from rest gains in 0.8 s, so the body doesn't rush past walls
  // between two steps.
  m.vy = std::min(m.vy, 0.8f * kGravityPerScale * s);
  for (const Wall& wall : context.world.walls) {
    if (recently_grabbed(pet, wall, now)) continue;
    // Leaves out the ends of the wall, where the body would hang over its top or foot.
    if (!(m.y > wall.y0 + 15.0f * s && m.y < wall.y1 - 4.0f * s)) continue;
    if (is_curtain(wall)) {
      if (!(pet.grab_curtains && wall.x0 + hw < m.x && m.x < wall.x1 - hw)) continue;
    } else {
      if (wall.id == 0) continue;
      // Here d is how far the body is still short of the side, the opposite sign to step_jump. At
      // scale 1 a wall facing right at x0 = 500 can be caught with x above 490 and up to 502.
      const float d = wall.facing_right ? wall.x0 - m.x : m.x - wall.x0;
      if (!(d >= -2.0f * s && d < 10.0f * s)) continue;
    }
    // One grab per fall: clearing the flag stops step_body from calling this again, and last_grab
    // starts the 3-second block.
    pet.grab = false;
    pet.last_grab = LastGrab{wall.id, wall.x0, now};
    ClimbTarget target;
    // Close under the top of a wall that leads onto a platform, the pet pulls itself up, aiming
    // 1.3 half widths past the edge. Elsewhere it hangs where it caught hold for 0.8 to 2.5
    // seconds.
    if (wall.onto && m.y - wall.y0 < 60.0f * s) {
      const float x = wall.x0 + (wall.facing_right ? 1.3f : -1.3f) * hw;
      target = ClimbTarget::over(x, *wall.onto);
    } else {
      target = ClimbTarget::perch_at(m.x, m.y, 0.8 + 1.7 * double(pet.rng.next_f32()));
    }
    // Without a floor under the body the climb down ends at the wall's foot.
    const auto floor = find_floor_under(context.world.floors, m.x, m.y);
    const float landing_y = floor ? std::min(wall.y1, floor->y) : wall.y1;
    start_climb(pet, wall, target, now, ClimbLanding{landing_y, Support::air()});
    return;
  }
}

// ---------------------------------------------------------------------------
// Physics, walking and chasing

void step_physics(Pet& pet, double now, float dt, const StepContext& context) {
  // Moves the body, then brings the action into line with the outcome: a walker stopped by a bound
  // ends its walk, a landing replaces the jump or fall, and a lost support starts a fall.
  const float s = context.scale;
  Motion& m = pet.motion;
  const MotionOutcome out =
      integrate_motion(m, dt, context.world, context.half_width, kGravityPerScale * s);
  if (out.result == MotionResult::LostSupport) {
    set_action(pet, Action::of(ActionKind::Fall), now, kOpenEnded);
  } else if (out.result == MotionResult::HitBound && pet.action.kind == ActionKind::Walk) {
    m.vx = 0.0f;
    // Ending the action at this moment lets step_body pick the next plan within the same step.
    pet.action_end = now;
  } else if (out.landed()) {
    // A landing cancels what was left of the jump, so an old second hop or climb can't fire during
    // a later one.
    pet.two_hop = false;
    pet.pending_climb.reset();
    if (out.impact > 600.0f * s) {
      // A fall that was still trying to grab lands on its feet quickly.
      const double duration = pet.grab ? 0.35 : 0.9;
      pet.grab = false;
      set_action(pet, Action::of(ActionKind::Land), now, duration);
    } else {
      set_action(pet, Action::of(ActionKind::Land), now, 0.35);
    }
  }
  // Last check that action and support agree: a jump or fall on firm ground ends now, and any
  // other action in mid-air becomes a fall.
  const bool airborne_action =
      pet.action.kind == ActionKind::Jump || pet.action.kind == ActionKind::Fall;
  if (m.support.supported()) {
    if (airborne_action) pet.action_end = now;
  } else if (!airborne_action) {
    set_action(pet, Action::of(ActionKind::Fall), now, kOpenEnded);
  }
}

// Ends a walk within 2 units of the target or when the velocity no longer points to it. At vx = 60
// with the target at 300 and the body at 303, d is -3, so an overshoot stops rather than walking
// on.
void step_walk(Pet& pet, double now) {
  Motion& m = pet.motion;
  const float d = pet.action.target_x - m.x;
  const bool towards = (m.vx > 0.0f && d > 0.0f) || (m.vx < 0.0f && d < 0.0f);
  if (std::fabs(d) <= 2.0f || !towards) {
    m.vx = 0.0f;
    pet.action_end = now;
  }
}

// Steers towards the point of interest by setting vx. Physics has already run in this step, so the
// new speed moves the body in the next one.
void step_chase(Pet& pet, double now, float dt, const StepContext& context) {
  const float s = context.scale;
  const float hw = context.half_width;
  Motion& m = pet.motion;
  if (!context.interest) {
    m.vx = 0.0f;
    return;
  }
  // Shifts the goal by up to 18 units either way at scale 1 and picks a new shift every 0.6 to 1.8
  // seconds, so the pet doesn't stop at exactly the same spot each time.
  if (now >= pet.next_jitter) {
    pet.jitter = (36.0f * pet.rng.next_f32() - 18.0f) * s;
    pet.next_jitter = now + 0.6 + 1.2 * double(pet.rng.next_f32());
  }
  // The goal trails the pointer by chase_lag: with dt = 0.03 and a lag of 0.3 it closes 10% of the
  // gap per step. The cap at 1 prevents overshoot, and a lag of zero follows directly.
  const float follow = pet.chase_lag > 0.0f ? std::min(1.0f, dt / pet.chase_lag) : 1.0f;
  pet.chase_x += (context.interest->x + pet.jitter - pet.chase_x) * follow;
  float tx = clamp_into(pet.chase_x, context.world.min_x + hw, context.world.max_x - hw);
  if (auto span = span_under_body(context.world, m.support, m.x, m.y)) {
    // Keeps the goal on the span under the body, a little in from both ends, so the chase doesn't
    // lead over an edge.
    tx = clamp_into(tx, span->x0 + 0.3f * hw, span->x1 - 0.3f * hw);
  }
  const float d = tx - m.x;
  const float a = std::fabs(d);
  float v = 0.0f;
  // Speed drops in stages with distance, and inside 6 units at scale 1 the pet stands still. A
  // fast pet with speed 1 runs at 85 when 50 units away, at 40 when 20 away, and stops at 5.
  if (a > 40.0f * s) {
    v = pet.fast ? 85.0f : 42.0f;
  } else if (a > 6.0f * s) {
    v = pet.fast ? 40.0f : 15.0f;
  }
  v *= s * pet.speed;
  if (a > 2.0f) pet.facing_right = d > 0.0f;
  m.vx = d > 0.0f ? v : -v;
}

// ---------------------------------------------------------------------------
// Plans

double plan_seconds(const Plan& plan) {
  // The minimum of 0.2 s keeps a zero or negative duration from ending a plan at once and causing
  // a new choice at every step.
  return plan.seconds >= 0.2 ? plan.seconds : 0.2;  // also for NaN
}

void face_interest(Pet& pet, const StepContext& context) {
  if (context.interest) pet.facing_right = pet.motion.x <= context.interest->x;
}

// Turns a plan into the matching action, with its end time where it has one. Some plans depend on
// where the body is and fall back to sitting when they can't be done, such as a jump without
// targets or a drop from the floor.
void start_plan(Pet& pet, const Plan& plan, double now, const StepContext& context) {
  const float s = context.scale;
  const float hw = context.half_width;
  Motion& m = pet.motion;
  auto act = [&](ActionKind kind, double duration) {
    set_action(pet, Action::of(kind), now, duration);
  };
  switch (plan.kind) {
    case PlanKind::Idle:
      act(ActionKind::Idle, plan_seconds(plan));
      break;
    case PlanKind::Sit:
      act(ActionKind::Sit, plan_seconds(plan));
      break;
    case PlanKind::Loaf:
      act(ActionKind::Loaf, plan_seconds(plan));
      break;
    case PlanKind::Sleep:
      act(ActionKind::Sleep, plan_seconds(plan));
      break;
    case PlanKind::Groom:
      act(ActionKind::Groom, plan_seconds(plan));
      break;
    case PlanKind::Eat:
      act(ActionKind::Eat, plan_seconds(plan));
      break;
    case PlanKind::Drink:
      act(ActionKind::Drink, plan_seconds(plan));
      break;
    case PlanKind::Accident:
      act(ActionKind::Accident, plan_seconds(plan));
      break;
    case PlanKind::Litter:
      act(ActionKind::Litter, plan_seconds(plan));
      break;
    case PlanKind::Stretch:
      act(ActionKind::Stretch, 1.4);
      break;
    case PlanKind::Yawn:
      act(ActionKind::Yawn, 1.6);
      break;
    case PlanKind::WalkTo:
      walk_to(pet, plan.x, plan.run, plan.leave, now, context);
      break;
    case PlanKind::Wander: {
      const bool right = pet.rng.next_f32() < 0.5f;
      // A stroll covers 25 to 110 units at scale 1, and a dash twice that.
      float distance = (25.0f + 85.0f * pet.rng.next_f32()) * s;
      if (plan.run) distance *= 2.0f;
      walk_to(pet, m.x + (right ? distance : -distance), plan.run, plan.leave, now, context);
      break;
    }
    case PlanKind::JumpUp: {
      const auto targets = list_jump_targets(pet, context.world, s, hw, 140.0f * s, 120.0f * s);
      // The check also protects the modulo below, which would divide by zero on an empty list.
      if (targets.empty()) {
        act(ActionKind::Sit, 3.0);
      } else {
        const Point& t = targets[size_t(pet.rng.next_u64() % targets.size())];
        start_jump(pet, t.x, t.y, now, s);
      }
      break;
    }
    case PlanKind::DropDown:
      if (m.support.kind == SupportKind::Platform) {
        // The body leaves the platform already one unit below its line and moving down, with no
        // sideways speed.
        m.support = Support::air();
        m.y += 1.0f;
        m.vx = 0.0f;
        m.vy = 40.0f * s;
        pet.two_hop = false;
        act(ActionKind::Fall, kOpenEnded);
      } else {
        act(ActionKind::Sit, 2.0);
      }
      break;
    case PlanKind::Chase:
      act(ActionKind::Chase, plan_seconds(plan));
      // Starts the smoothed goal at the body, so it doesn't begin from where an earlier chase left
      // off.
      pet.chase_x = m.x;
      break;
    case PlanKind::Beg:
      act(ActionKind::Beg, plan_seconds(plan));
      face_interest(pet, context);
      break;
    case PlanKind::JumpTo:
      start_jump(pet, plan.x, plan.y, now, s);
      break;
    case PlanKind::Climb: {
      const Wall& wall = plan.wall;
      const float foot_y = std::min(wall.y1, m.y);
      if (m.y - foot_y > 4.0f * s) {
        // The wall ends above the body: jump up to its foot first.
        start_jump(pet, is_curtain(wall) ? m.x : wall.x0, foot_y - 6.0f * s, now, s);
        pet.pending_climb = PendingClimb{wall, plan.target};
      } else {
        // Remembers the present height and support, so that a later climb down can end where this
        // one started.
        start_climb(pet, wall, plan.target, now, ClimbLanding{m.y, m.support});
      }
      break;
    }
    case PlanKind::Crouch:
    case PlanKind::Scratch:
    case PlanKind::Hiss: {
      const ActionKind kind = plan.kind == PlanKind::Crouch    ? ActionKind::Crouch
                              : plan.kind == PlanKind::Scratch ? ActionKind::Scratch
                                                               : ActionKind::Hiss;
      act(kind, plan_seconds(plan));
      pet.facing_right = plan.facing_right;
      break;
    }
    case PlanKind::Play:
      set_action(pet, Action::playing(plan.play), now, plan_seconds(plan));
      // A search is left out because pose_frame turns the pet from side to side itself.
      if (plan.play != PlayKind::Search) face_interest(pet, context);
      break;
    case PlanKind::Count:
      act(ActionKind::Idle, 1.0);
      break;
  }
}

// Plans in which the pet stays in one place for a while; next_plan uses this to keep them off
// monitor seams.
bool is_resting_plan(PlanKind kind) {
  switch (kind) {
    case PlanKind::Idle:
    case PlanKind::Sit:
    case PlanKind::Loaf:
    case PlanKind::Sleep:
    case PlanKind::Groom:
    case PlanKind::Stretch:
    case PlanKind::Yawn:
    case PlanKind::Beg:
      return true;
    default:
      return false;
  }
}

// The arrival plan that goes with a plan the mind chose to walk to a bowl.
void set_arrival(PlanSlots& slots, std::string_view label, float x, Rng& rng) {
  // The stored plan waits until the walk is over. Its 4 retries allow five position checks in all
  // before next_plan drops it.
  auto arrive = [&](PlanKind kind, double seconds, std::string_view eat_label, float at) {
    slots.arrival = ArrivalPlan{Plan::timed(kind, seconds, eat_label), at, 4};
  };
  // The labels act as keys here, so renaming one in the chooser would silently lose its arrival
  // plan. Any other label leaves the slot as it is, which lets a retry survive an unrelated plan.
  if (label == "go_eat") {
    arrive(PlanKind::Eat, 6.0 + 6.0 * double(rng.next_f32()), "eat", slots.bowl_x);
  } else if (label == "go_drink") {
    arrive(PlanKind::Drink, 3.0 + 3.0 * double(rng.next_f32()), "drink", slots.water_x);
  } else if (label == "go_litter") {
    arrive(PlanKind::Litter, 4.0 + 2.0 * double(rng.next_f32()), "litter", slots.litter_x);
  } else if (label == "go_eat_other") {
    const float* nearest = nullptr;
    for (const float& f : slots.other_food) {
      // Compares distances from the body; on a tie the first bowl in the list wins. Without any
      // bowl no arrival is set.
      if (!nearest || std::fabs(f - x) < std::fabs(*nearest - x)) nearest = &f;
    }
    if (nearest) arrive(PlanKind::Eat, 4.0 + 4.0 * double(rng.next_f32()), "eat_other", *nearest);
  }
}

// Takes the next plan from the first source that has one: forced, queued, a due arrival, then the
// chooser. A forced plan leaves the queued and arrival slots alone, so they carry on after it.
void next_plan(Pet& pet, double now, const StepContext& context, PlanSlots& slots,
               const PlanChooser& choose_plan) {
  const float s = context.scale;
  const float hw = context.half_width;
  Motion& m = pet.motion;
  m.vx = 0.0f;
  Plan plan;
  bool from_mind = false;
  bool after_seam = false;
  if (slots.forced) {
    plan = *slots.forced;
    plan.label = "forced";
    slots.forced.reset();
  } else if (slots.queued) {
    plan = *slots.queued;
    slots.queued.reset();
    after_seam = slots.queued_for_seam;
    slots.queued_for_seam = false;
  } else {
    std::optional<ArrivalPlan> arrival = slots.arrival;
    slots.arrival.reset();
    bool arrived = false;
    if (arrival) {
      // The arrival plan starts only on the floor and close to its target. Otherwise it goes back
      // into the slot with one retry less, and the chooser fills the gap.
      if (m.support.kind == SupportKind::Floor && std::fabs(m.x - arrival->target_x) < 14.0f * s) {
        plan = arrival->plan;
        arrived = true;
      } else if (arrival->retries > 0) {
        --arrival->retries;
        slots.arrival = arrival;
      }
    }
    if (!arrived) {
      plan = choose_plan ? choose_plan(body_view(pet), context, pet.rng)
                         : Plan::timed(PlanKind::Idle, 1.0, "idle");
      from_mind = true;
      set_arrival(slots, plan.label, m.x, pet.rng);
    }
  }

  if (from_mind) {
    bool to_seam = false;
    if (is_resting_plan(plan.kind) && m.support.kind == SupportKind::Floor) {
      // A cat must not settle across two monitors, where it would be cut in half.
      for (float seam : context.world.seams) {
        // The plan waits in the queue while the pet walks clear. With hw = 30, a seam at 1920 and
        // the body at 1930, the distance of 10 is within 36, so it walks to 1962, well outside the
        // limit.
        if (std::fabs(m.x - seam) <= 1.2f * hw) {
          slots.queued = plan;
          slots.queued_for_seam = true;
          plan = Plan::walk_to(m.x >= seam ? seam + 1.4f * hw : seam - 1.4f * hw, false, false,
                               "clear_seam");
          to_seam = true;
          break;
        }
      }
    }
    from_mind = !to_seam;
  }
  // A sleep the mind chose may start with a yawn; one that first walked off
  // a seam gets its chance when it comes back from the queue.
  if ((from_mind || after_seam) && plan.label == "sleep" && pet.rng.next_f32() < 0.5f) {
    slots.queued = plan;
    plan = Plan::of(PlanKind::Yawn, "yawn");
  }

  slots.label = plan.label;
  // Counts each plan started, yawns and seam walks included.
  ++slots.decisions;
  start_plan(pet, plan, now, context);
}

// ---------------------------------------------------------------------------
// Pose

struct PoseRule {
  // pose picks the picture set, period is the seconds per frame, and blinks lets pose_frame work
  // the eyes.
  uint8_t pose = 0;
  double period = 0.0;  // 0: static
  bool blinks = false;
};

// Number of frames in each pose. It must stay a power of two, since pose_frame wraps the counter
// with a bit mask of this value minus one.
uint32_t pose_cycle(uint8_t pose) {
  switch (pose) {
    case 1:
    case 2:
    case 12:
    case 13:
    case 16:
    case 28:
    case 29:
      return 4;
    case 0:
    case 14:
    case 15:
    case 18:
      return 1;
    default:
      return 2;
  }
}

// Maps the action and its details, such as speed, wall kind and variant, to a pose. It changes
// nothing in the pet; timing and blinking are left to pose_frame.
PoseRule pose_rule(const Pet& pet, double now, const StepContext& context) {
  const float s = context.scale;
  const float speed = std::fabs(pet.motion.vx);
  const bool curtain = pet.held_wall && is_curtain(*pet.held_wall);
  const Action& a = pet.action;
  switch (a.kind) {
    case ActionKind::Idle:
      return {0, 0.0, true};
    case ActionKind::Sit:
      return {uint8_t(pet.flip ? 11 : 3), 1.1, true};
    case ActionKind::Loaf:
      return {5, 2.4, true};
    case ActionKind::Sleep:
      return {uint8_t(pet.motion.support.kind == SupportKind::Platform && pet.variant % 2 == 0 ? 32
                                                                                               : 6),
              2.0, false};
    case ActionKind::Groom: {
      constexpr uint8_t kGroomPoses[3] = {4, 19, 20};
      return {kGroomPoses[pet.variant % 3], 0.35, false};
    }
    case ActionKind::Stretch:
      return {7, 0.7, false};
    case ActionKind::Walk:
      if (a.run) return speed > 75.0f * s ? PoseRule{29, 0.08} : PoseRule{2, 0.065};
      return pet.sneak ? PoseRule{28, 0.2, true} : PoseRule{1, 0.13, true};
    case ActionKind::Jump:
      return pet.motion.vy < 0.0f ? PoseRule{2, 0.0} : PoseRule{8, 0.18};
    case ActionKind::Fall:
      return pet.grab ? PoseRule{22, 0.1} : PoseRule{8, 0.18};
    case ActionKind::Land:
      // Only a landing longer than 0.5 s gets the low pose, which in step_physics means the 0.9 s
      // one after a hard fall.
      return {uint8_t(pet.action_end - pet.action_start > 0.5 ? 5 : 3), 0.0};
    case ActionKind::Dragged:
      return {9, 0.45};
    case ActionKind::Eat:
      return {10, 0.4};
    case ActionKind::Drink:
      return {10, 0.22};
    case ActionKind::Accident:
      return {21, 0.5};
    case ActionKind::Litter:
      return {3, 0.8};
    case ActionKind::Chase:
      // The thresholds separate the speeds set by step_chase: at pet speed 1, 85 uses the first
      // pose, 42 and 40 the second, and 15 the third.
      if (speed > 75.0f * s) return {29, 0.08};
      if (speed > 20.0f * s) return {2, 0.09};
      if (speed > 0.0f) return {1, 0.14};
      return {5, 0.5};
    case ActionKind::Beg:
      return pet.variant != 0 ? PoseRule{11, 0.6, true} : PoseRule{23, 0.45, true};
    case ActionKind::Scratch:
      return {17, 0.16};
    case ActionKind::Yawn:
      return {18, 0.0};
    case ActionKind::Crouch:
      return {21, 0.3};
    case ActionKind::Climb:
      if (a.down) return {uint8_t(curtain ? 13 : 16), 0.22};
      // Holds a still pose while climb_up keeps the body in place, so both must use the same
      // kLeapHold.
      if (pet.leap_start && now - pet.leap_time < kLeapHold)
        return {uint8_t(curtain ? 15 : 14), 0.0};
      return curtain ? PoseRule{13, 0.1} : PoseRule{12, 0.09};
    case ActionKind::Perch:
      if (pet.climb_target.mode == ClimbMode::Follow && pet.moving) {
        return {uint8_t(curtain ? 13 : 12), 0.12};
      }
      return {uint8_t(curtain ? 13 : 16), 0.0};
    case ActionKind::Mantle:
      return curtain ? PoseRule{31, 0.3} : PoseRule{30, 0.25};
    case ActionKind::Dismount:
      return {31, 0.0};
    case ActionKind::Play:
      switch (a.play) {
        case PlayKind::Hunt:
          return {24, 0.12};
        case PlayKind::Swat:
          return {25, 0.2};
        case PlayKind::Belly:
          return {26, 0.18};
        case PlayKind::Bite:
          return {10, 0.15};
        case PlayKind::Search:
          return {0, 0.4};
      }
      return {0, 0.4};
    case ActionKind::Hiss:
      return {27, 0.15};
    case ActionKind::Count:
      break;
  }
  return {0, 0.0};
}

// Works out the picture and the time until it next changes. The delay starts open-ended and each
// cause of change can only shorten it. It also updates the pet's blink times and, in a search, its
// facing.
PoseFrame pose_frame(Pet& pet, double now, const StepContext& context) {
  const PoseRule rule = pose_rule(pet, now, context);
  const double elapsed = now - pet.action_start;
  PoseFrame out;
  out.pose = rule.pose;
  double delay = kOpenEnded;
  if (rule.period > 0.0) {
    // Whole periods since the action began, held at zero if the clock is behind action_start. With
    // period 0.13, 0.30 s elapsed and 4 frames the counter is 2, frame 2 shows, and the next is
    // due in 0.09 s.
    const int64_t counter = std::max<int64_t>(floor_to<int64_t>(elapsed / rule.period), 0);
    out.frame = uint32_t(uint64_t(counter) & (pose_cycle(rule.pose) - 1));
    delay = double(counter + 1) * rule.period - elapsed;
  } else if (pet.action.kind == ActionKind::Dismount && elapsed < 0.3) {
    out.frame = 1;
    delay = 0.3 - elapsed;
  }
  if (pet.action.kind == ActionKind::Play && pet.action.play == PlayKind::Search) {
    const int64_t turns = std::max<int64_t>(floor_to<int64_t>(elapsed / 1.1), 0);
    // The pet looks the other way every 1.1 s; whether variant is odd or even decides the side it
    // starts on.
    pet.facing_right = (uint64_t(pet.variant) + uint64_t(turns)) % 2 == 0;
    delay = std::min(delay, double(turns + 1) * 1.1 - elapsed);
  }
  if (rule.blinks) {
    // A blink lasts 0.15 s, and the next one starts 2.5 to 6.5 s after this one began.
    if (now >= pet.next_blink) {
      pet.blink_end = now + 0.15;
      pet.next_blink = now + 2.5 + 4.0 * double(pet.rng.next_f32());
    }
    if (now < pet.blink_end) {
      out.eyes = Eyes::Shut;
      delay = std::min(delay, pet.blink_end - now);
    } else {
      out.eyes = pet.action.kind == ActionKind::Loaf ? Eyes::Half : Eyes::Open;
      delay = std::min(delay, pet.next_blink - now);
    }
  }
  const ActionKind kind = pet.action.kind;
  const bool follow_moving =
      kind == ActionKind::Perch && pet.climb_target.mode == ClimbMode::Follow && pet.moving;
  // Anything that may move is redrawn about 30 times a second. A perch that isn't moving is exempt
  // although it has no support, so a hanging pet needs few steps.
  if ((!pet.motion.support.supported() && kind != ActionKind::Perch) || pet.motion.vx != 0.0f ||
      kind == ActionKind::Dragged || kind == ActionKind::Chase || kind == ActionKind::Climb ||
      follow_moving) {
    delay = std::min(delay, kAirDelay);
  }
  // A timed perch must also come back when it ends; it is in the air, and
  // without this it would hang on the wall for a whole minute.
  if (pet.motion.support.supported() || kind == ActionKind::Perch) {
    delay = std::min(delay, pet.action_end - now);
  }
  out.delay = delay >= 0.001 ? std::min(delay, 60.0) : 0.001;  // also for NaN
  out.facing_right = pet.facing_right;
  return out;
}

}  // namespace

// Runs one step and returns the picture. The action is read again before each stage, so a leap off
// a wall gets its jump and physics handling in the same step. Call it again after the returned
// delay.
PoseFrame step_body(Pet& pet, double now, const StepContext& context, PlanSlots& slots,
                    const PlanChooser& choose_plan) {
  const double since = now - pet.last_step;
  // A clock that went back gives zero, and a long pause counts as 0.1 s at most, so the body can't
  // shoot through walls or floors after a sleep.
  const float dt = float(since > 0.0 ? std::min(since, 0.1) : 0.0);
  pet.last_step = now;
  pet.scale = context.scale;

  if (is_wall_action(pet.action.kind)) step_wall_action(pet, now, dt, context);
  if (pet.action.kind == ActionKind::Jump) step_jump(pet, now, context);
  if (pet.action.kind == ActionKind::Fall && pet.grab) try_grab(pet, now, context);
  if (!is_wall_action(pet.action.kind) && pet.action.kind != ActionKind::Dragged) {
    step_physics(pet, now, dt, context);
  }
  // Read after physics, so a body that has just landed can already plan and one that has just lost
  // its support can't.
  const bool supported = pet.motion.support.supported();
  if (supported && pet.action.kind == ActionKind::Walk) step_walk(pet, now);
  if (supported && pet.action.kind == ActionKind::Chase) step_chase(pet, now, dt, context);
  if (supported && now >= pet.action_end) next_plan(pet, now, context, slots, choose_plan);
  return pose_frame(pet, now, context);
}

}  // namespace tavlin
