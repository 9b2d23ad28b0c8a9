#pragma once
// The body of a cat as a small physical object on the World: its record, and
// the moves that start an action or advance the physics. Lengths are screen
// pixels; distances written "* s" below are multiplied by the cat's scale;
// speeds are pixels per second; times are seconds of the monotonic clock.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/base/rng.h"
#include "core/nav/world.h"
#include "core/pet/action.h"

namespace tavlin {

// Support, position (y is the line the feet stand on) and velocity. The ball
// toy uses the same record and integrate_motion.
struct Motion {
  Support support;
  float x = 0.0f;
  float y = 0.0f;
  float vx = 0.0f;  // pixels per second
  float vy = 0.0f;  // pixels per second, downwards
};

enum class MotionResult : uint8_t {
  Moving,          // nothing special
  LandedFloor,     // with the impact speed
  LandedPlatform,  // with the platform and the impact speed
  LostSupport,     // walked off an edge or the platform vanished; now in the air
  HitBound,        // pushed back at a bound or an edge
};

struct MotionOutcome {
  MotionResult result = MotionResult::Moving;
  float impact = 0.0f;  // vertical speed at a landing
  PlatformId platform;  // LandedPlatform only

  bool landed() const {
    return result == MotionResult::LandedFloor || result == MotionResult::LandedPlatform;
  }
};

// What a climb aims at; the mode's number is fixed.
enum class ClimbMode : uint8_t {
  Over = 0,     // mantle onto `platform` at x
  UpTo = 1,     // climb to y, then back down
  PerchAt = 2,  // perch at (x, y) for `seconds`
  LeapTo = 3,   // jump to (x, y)
  Follow = 4,   // perch and follow (x, y), which the host updates
};

struct ClimbTarget {
  ClimbMode mode = ClimbMode::UpTo;
  float x = 0.0f;
  float y = 0.0f;
  PlatformId platform;   // Over
  double seconds = 0.0;  // PerchAt

  static ClimbTarget over(float x, PlatformId id) { return {ClimbMode::Over, x, 0.0f, id, 0.0}; }
  static ClimbTarget up_to(float y) { return {ClimbMode::UpTo, 0.0f, y, {}, 0.0}; }
  static ClimbTarget perch_at(float x, float y, double seconds) {
    return {ClimbMode::PerchAt, x, y, {}, seconds};
  }
  static ClimbTarget leap_to(float x, float y) { return {ClimbMode::LeapTo, x, y, {}, 0.0}; }
  static ClimbTarget follow(float x, float y) { return {ClimbMode::Follow, x, y, {}, 0.0}; }
};

// Where a climb down ends: the height and the surface the climb started from
// (Air after a grab in flight).
struct ClimbLanding {
  float y = 0.0f;
  Support support;
};

struct PendingClimb {
  Wall wall;
  ClimbTarget target;
};

struct LastGrab {
  uint64_t wall_id = 0;
  float wall_x0 = 0.0f;
  double time = 0.0;
};

// Gravity in pixels per second squared at scale 1.
inline constexpr float kGravityPerScale = 900.0f;

inline constexpr double kOpenEnded = std::numeric_limits<double>::infinity();

// One cat's body, kept by the host beside the cat's window.
struct Pet {
  Motion motion;
  Action action = Action::of(ActionKind::Fall);
  Action previous_action = Action::of(ActionKind::Idle);
  double action_start = 0.0;
  double action_end = kOpenEnded;  // infinity: open-ended
  double last_step = 0.0;

  std::optional<Wall> held_wall;  // during wall actions
  ClimbTarget climb_target;
  ClimbLanding climb_landing;
  bool leap_start = false;                    // the climb started from standing on a surface
  double leap_time = 0.0;                     // ... at this time
  std::optional<PendingClimb> pending_climb;  // to start when the jump reaches the wall
  std::optional<LastGrab> last_grab;          // the wall last grabbed in a fall

  bool two_hop = false;  // a high jump in two hops towards (final_x, final_y)
  float final_x = 0.0f;
  float final_y = 0.0f;

  double next_blink = 3.0;
  double blink_end = 0.0;
  double next_jitter = 0.0;
  float jitter = 0.0f;   // pixels added to the chased point
  float chase_x = 0.0f;  // the smoothed x the body chases

  Rng rng;                   // the body's own generator, also used by the mind
  float scale = 1.0f;        // copied from the step context every step
  uint8_t variant = 0;       // 0..2, drawn at every action change
  float speed = 1.0f;        // personal chase speed factor, 0.82..1.18
  float chase_lag = 0.2f;    // seconds of chase smoothing, 0.06..0.40
  float grab_chance = 0.5f;  // chance a fall tries to grab walls; set by the host
  float top_side = 0.0f;     // a side-wall climb stops 0.9 * top_side below the top
  float top_curtain = 0.0f;  // a curtain climb stops this far below the top

  bool facing_right = true;
  bool flip = false;           // mirror of the sitting pose, drawn at every action change
  bool fast = false;           // set by the host each tick: fast chasing
  bool sneak = false;          // set by the host each tick: sneaking walk
  bool grab = false;           // this fall may grab a wall
  bool grab_curtains = false;  // ... and curtains
  bool moving = false;         // a following perch is moving
};

// What the host passes to every body step.
struct StepContext {
  const World& world;
  std::optional<Point> interest;  // the toy in play, otherwise the cursor
  float scale = 1.0f;
  float half_width = 16.0f;  // half the body's width in pixels
};

// A new body at (x, y), falling, with its generator and personal factors
// drawn from the host's seed.
Pet make_pet(float x, float y, uint64_t seed);

// Starts an action (with the draws of an action change) or, when it is the
// same action, only moves its end.
void set_action(Pet& pet, const Action& action, double now, double duration);

// Walks towards x (kept on the current surface unless leave is set); a target
// under 3 pixels away sits down instead.
void walk_to(Pet& pet, float x, bool run, bool leave, double now, const StepContext& context);

// A ballistic jump to (x, y); a high one is made in two hops.
void start_jump(Pet& pet, float x, float y, double now, float scale);

// Sets the velocity of one ballistic hop from the body's position to (tx, ty)
// that peaks apex_margin above the higher of the two.
void launch_hop(Pet& pet, float tx, float ty, float apex_margin, float gravity);

// Takes hold of a wall and starts climbing it up.
void start_climb(Pet& pet, const Wall& wall, const ClimbTarget& target, double now,
                 const ClimbLanding& landing);

// Lets go of the wall held during a wall action.
void drop_from_wall(Pet& pet, double now);

// Taken up by the hand: the body lets go of its wall, its pending climb and
// its hop, hangs at rest in the air and is Dragged until the host lets go.
void pick_up_body(Pet& pet, double now);

// Sends a following perch over the top onto a platform at x.
void climb_over_to(Pet& pet, PlatformId platform, float x, double now);

// Landing points on the platforms above the body within reach of a jump.
std::vector<Point> list_jump_targets(const Pet& pet, const World& world, float scale,
                                     float half_width, float max_height, float max_gap);

// One physics step of dt seconds against floors, platforms and bounds, with
// margin the distance kept from the world's sides and gravity g.
MotionOutcome integrate_motion(Motion& motion, float dt, const World& world, float margin,
                               float gravity);

}  // namespace tavlin
