#pragma once
// Other programs' windows moving under the cats: a cat standing on a window
// rides along pixel for pixel, or is thrown off when the window is flung; a
// window that closes, hides, minimises or leaves the screen takes its top
// away; a climber lets go of a window that changes. Each window that carries
// cats keeps a record of its last frame and a smoothed speed.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "app/logic/screen_rect.h"
#include "core/nav/world.h"
#include "core/pet/action.h"
#include "core/pet/pet.h"

namespace tavlin {

// The window events the program listens to (the values of WinUser.h).
inline constexpr uint32_t kEventMinimizeStart = 0x0016;
inline constexpr uint32_t kEventObjectDestroy = 0x8001;
inline constexpr uint32_t kEventObjectHide = 0x8003;
inline constexpr uint32_t kEventObjectLocationChange = 0x800B;
inline constexpr uint32_t kEventObjectCloaked = 0x8017;

enum class WindowChange : uint8_t {
  None,   // an event of no interest
  Moved,  // moved or resized: read its frame again
  Gone,   // destroyed, hidden, cloaked or minimising
};
WindowChange window_change(uint32_t event);

// A minimised window sits at -32000; one that far left is not on any screen.
inline constexpr int32_t kOffScreenLeft = -29999;

// No frame, or one parked off screen: the window no longer carries cats.
bool frame_gone(const std::optional<ScreenRect>& frame);

// ---- climbers ----------------------------------------------------------------

// A cat in a wall action holding a wall of this window.
bool holds_wall_of(ActionKind action, const std::optional<Wall>& held, uint64_t window);

// Removes the window's walls from the list; how many went.
size_t remove_walls_of(std::vector<Wall>& walls, uint64_t window);

// ---- speed records -----------------------------------------------------------

struct WindowSpeed {
  uint64_t window = 0;
  ScreenRect frame;    // the last frame seen
  double time = 0.0;   // when, seconds since start
  float speed = 0.0f;  // smoothed, pixels per second
};

WindowSpeed* find_speed(std::vector<WindowSpeed>& speeds, uint64_t window);

// The window's platform and its record both go.
void forget_window(World& world, std::vector<WindowSpeed>& speeds, uint64_t window);

// ---- moves -------------------------------------------------------------------

// A window faster than this (pixels per second) throws its cats off:
// 5000 at 96 DPI, 10000 at 192.
float throw_threshold(uint32_t dpi);

// How a window's move reaches the cats standing on it.
struct WindowMove {
  int32_t dx = 0;
  int32_t dy = 0;
  bool thrown = false;  // too fast: the cats fly off
  float vx = 0.0f;      // their velocity when thrown: at most 600 px/s sideways,
  float vy = 0.0f;      // at most 400 px/s upwards and never downwards
};

// The window has the new frame at now: its record and its platform (the
// first with its id) follow. Nothing when it has no platform or did not move.
// Without a record the move is measured from the platform's height alone.
std::optional<WindowMove> move_window(World& world, std::vector<WindowSpeed>& speeds,
                                      uint64_t window, const ScreenRect& frame, double now,
                                      uint32_t dpi);

// A cat standing on the moved window: carried along, or thrown.
void carry_or_throw(Motion& motion, const WindowMove& move);

// ---- following a window to where it is now -----------------------------------

// A location change the hook reported and the host has not followed yet.
struct MoveSeen {
  uint64_t window = 0;
  double time = 0.0;  // when it happened, seconds since start
};

// When the hook says a change happened, as seconds since start: the hook
// gives the system's millisecond tick count of the event; `now` was read at
// tick count `tick_now`. Never later than now.
double event_secs(double now, uint32_t tick_now, uint32_t event_ms);

// The times of the changes seen for the window, oldest first; they are used up.
std::vector<double> take_seen(std::vector<MoveSeen>& seen, uint64_t window);

// Brings the window's platform and record from where they were to the frame
// it has now, as the moves it made: one step for each change in `seen` (the
// times the hook reported since the record; a burst handled late is spread
// evenly over them) or, when none is newer than the record, one step at now.
// The steps are in order; each that throws ends the ride of the cats still
// on it (apply them one by one with carry_or_throw). Without a platform to
// carry, the record only takes the frame.
std::vector<WindowMove> follow_window(World& world, std::vector<WindowSpeed>& speeds,
                                      uint64_t window, const ScreenRect& frame,
                                      std::span<const double> seen, double now, uint32_t dpi);

// A window that cats stand on, as the tick sees it: its frame, when readable.
struct SeenWindow {
  uint64_t window = 0;
  std::optional<ScreenRect> frame;
};

// One step of a window that carries cats.
struct WindowStep {
  uint64_t window = 0;
  WindowMove move;
};

// The tick's refresh: records of windows no cat stands on go; a window found
// elsewhere than its record moves exactly as its hook events would have moved
// it (follow_window with the changes seen for it, which are used up); one in
// its place takes its frame as seen now, with its speed (0 for a new record);
// a window whose frame cannot be read keeps its old record.
std::vector<WindowStep> refresh_window_speeds(World& world, std::vector<WindowSpeed>& speeds,
                                              std::span<const SeenWindow> windows,
                                              std::vector<MoveSeen>& seen, double now,
                                              uint32_t dpi);

}  // namespace tavlin
