#pragma once
// The toys and follow mode over plain data: the toy record, the ball's
// physics, which cat is at a point, where the fish goes, what the cats do
// when the laser dot goes away, and the follow mode's choice of what the
// followed cat does next.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "app/logic/kinds.h"
#include "app/logic/pointer/throw.h"
#include "core/nav/path.h"
#include "core/nav/world.h"
#include "core/pet/pet.h"
#include "core/pet/step.h"

namespace tavlin {

// Seconds a feather or laser stays out, and a ball after its last handling.
inline constexpr double kToySecs = 60.0;
inline constexpr double kFishSecs = 600.0;
// Follow mode lasts at most this long.
inline constexpr double kFollowSecs = 900.0;

// The fish's window, and how far along its top it lies.
struct ToyPlatform {
  PlatformId window;
  float offset = 0.0f;
};

// The cat that caught the feather, and until when it keeps it.
struct FeatherHolder {
  uint64_t cat_id = 0;
  double until = 0.0;
};

// The one toy that is out. Times are seconds since start.
struct Toy {
  ToyKind kind = ToyKind::Feather;
  std::optional<ToyPlatform> platform;  // the fish
  std::optional<FeatherHolder> holder;  // the feather
  Motion ball;                          // the ball's body
  std::optional<std::vector<PointerSample>> trail;  // the ball while it is held
  double until = 0.0;                   // it goes away after this
  float x = 0.0f;                       // where it is drawn
  float y = 0.0f;
  double last_step = 0.0;   // the ball's last physics step, or its last throw
  double last_bat = 0.0;    // a cat last batted the ball
  double last_pounce = 0.0; // a cat last caught the feather
  uint32_t spin = 0;        // ticks in which the ball rolled or flew sideways
};

// What follow mode keeps beside its mode and cat: when it ends, and where
// and when the pointer last moved.
struct FollowTrack {
  double until = 0.0;
  Point last_cursor;
  double last_move = 0.0;
};

// The ball's half width: 4.5 whole pixels of the scale.
float ball_half_width(float scale);

// One free step of the ball: gravity, landings that bounce back at 0.55 of
// a hard impact, rolling friction, and a stop below 5 px/s (scaled).
void step_ball(Motion& ball, float dt, const World& world, float scale);

// A cat at the ball bats it away from itself and upwards; u1, u2 in [0, 1).
Velocity bat_velocity(float cat_x, float ball_x, float u1, float u2, float scale);

// The highest window top wider than min_width (the first of equals); hammocks
// never count.
std::optional<Platform> fish_window(std::span<const Platform> platforms, float min_width);

// The fish's point on its window, riding it when it moved or shrank; none
// when the window is gone.
std::optional<Point> fish_point(const ToyPlatform& on, std::span<const Platform> platforms);

// The feather's point: below the pointer, or in the mouth of the cat that
// holds it while that cat stands on something.
struct FeatherHold {
  float x = 0.0f;
  float y = 0.0f;
  bool supported = false;
  bool facing_right = true;
  float half_width = 0.0f;
};
Point feather_point(Point cursor, const std::optional<FeatherHold>& holder, float scale);

// Whether a cat looks for the laser dot that has just gone.
bool looks_for_lost_laser(ActionKind action, bool hidden);

// ---- follow mode ------------------------------------------------------------

// The followed cat as follow mode sees it.
struct Follower {
  Motion motion;
  Action action;
  std::optional<Wall> held_wall;
  ClimbMode climb_mode = ClimbMode::UpTo;
  float half_width = 16.0f;
};

// What follow mode does with the cat this tick.
enum class FollowDo : uint8_t {
  Nothing,
  Plan,      // the forced plan below; the cat's action ends now
  Perch,     // perch following the point (x, y)
  Switch,    // take the switch curtain (wall) and perch following (x, y)
  ClimbOver, // over the top onto platform at x
  Drop,      // let go of the wall
};

struct FollowOrder {
  FollowDo what = FollowDo::Nothing;
  Plan plan;
  float x = 0.0f;
  float y = 0.0f;
  Wall wall;            // Switch
  PlatformId platform;  // ClimbOver
  std::optional<FollowMode> mode;  // follow mode becomes this
  bool exclaim = false;            // an exclamation mark for 1 s
  std::optional<bool> face_right;  // the cat turns to the pointer
};

// Notes the cursor: a move of more than 3 * scale becomes the last point and
// time. Returns the rest time.
double note_cursor(FollowTrack& follow, Point cursor, double now, float scale);

// What the followed cat does this tick, for a rest time of the cursor.
FollowOrder follow_step(FollowMode mode, const Follower& cat, Point cursor, double rest,
                        const World& world, float scale);

}  // namespace tavlin
