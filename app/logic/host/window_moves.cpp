/*
 * Keeps the platforms cats stand on in step with their windows and turns each shift into moves for
 * the cats. move_window does the central work: it measures the shift against the window's record,
 * smooths the speed, moves the platform and decides on a throw. follow_window splits a shift
 * noticed late into several such moves, and refresh_window_speeds runs it for windows found out of
 * place. World and the speed records are changed in place and have to stay in step, since the next
 * shift is measured from the record. The moves returned are meant for carry_or_throw, in order.
 */
#include "app/logic/host/window_moves.h"

#include <algorithm>
#include <cmath>

#include "core/base/convert.h"

namespace tavlin {

WindowChange window_change(uint32_t event) {
  switch (event) {
    case kEventObjectLocationChange:
      return WindowChange::Moved;
    case kEventObjectDestroy:
    case kEventObjectHide:
    case kEventObjectCloaked:
    case kEventMinimizeStart:
      return WindowChange::Gone;
    default:
      return WindowChange::None;
  }
}

bool frame_gone(const std::optional<ScreenRect>& frame) {
  return !frame || frame->left < kOffScreenLeft;
}

bool holds_wall_of(ActionKind action, const std::optional<Wall>& held, uint64_t window) {
  switch (action) {
    case ActionKind::Climb:
    case ActionKind::Perch:
    case ActionKind::Mantle:
    case ActionKind::Dismount:
      return held && held->id == window;
    default:
      return false;
  }
}

size_t remove_walls_of(std::vector<Wall>& walls, uint64_t window) {
  return size_t(std::erase_if(walls, [&](const Wall& w) { return w.id == window; }));
}

// The pointer leads into the vector, so adding or erasing a record can leave it dangling; look it
// up again afterwards.
WindowSpeed* find_speed(std::vector<WindowSpeed>& speeds, uint64_t window) {
  for (WindowSpeed& s : speeds) {
    if (s.window == window) return &s;
  }
  return nullptr;
}

void forget_window(World& world, std::vector<WindowSpeed>& speeds, uint64_t window) {
  // Every platform with this id goes, whereas move_window shifts only the first.
  std::erase_if(world.platforms, [&](const Platform& p) { return p.id.v == window; });
  std::erase_if(speeds, [&](const WindowSpeed& s) { return s.window == window; });
}

float throw_threshold(uint32_t dpi) { return float(dpi) * 5000.0f / 96.0f; }

std::optional<WindowMove> move_window(World& world, std::vector<WindowSpeed>& speeds,
                                      uint64_t window, const ScreenRect& frame, double now,
                                      uint32_t dpi) {
  auto platform = std::find_if(world.platforms.begin(), world.platforms.end(),
                               [&](const Platform& p) { return p.id.v == window; });
  if (platform == world.platforms.end()) return std::nullopt;
  WindowSpeed* record = find_speed(speeds, window);
  int32_t left = record ? record->frame.left : frame.left;
  // Without a record there is no earlier left edge to compare with, so the sideways shift counts
  // as 0.
  int32_t top = record ? record->frame.top : trunc_to<int32_t>(platform->y);
  // Only the top left corner counts: a resize at the right or bottom is no move and leaves the
  // record as it was.
  if (left == frame.left && top == frame.top) return std::nullopt;

  WindowMove move;
  move.dx = frame.left - left;
  move.dy = frame.top - top;
  double dt = record ? now - record->time : 0.0;
  // The floor of 16 ms prevents a division by zero when there is no record or two events share a
  // time.
  float d = float(std::max(dt, 0.016));
  float distance = std::hypot(float(move.dx), float(move.dy));
  // New speed weighs 40%, the old one 60%. A jump of 160 px in 16 ms is 10000 px/s and gives 4000
  // from rest, below the 5000 limit at 96 DPI; a second such jump gives 4000 + 2400 = 6400 and
  // throws.
  float speed = distance / d * 0.4f + (record ? 0.6f * record->speed : 0.0f);
  if (record) {
    *record = WindowSpeed{window, frame, now, speed};
  } else {
    speeds.push_back(WindowSpeed{window, frame, now, speed});
  }
  platform->x0 += float(move.dx);
  platform->x1 += float(move.dx);
  platform->y += float(move.dy);
  move.thrown = speed > throw_threshold(dpi);
  // The throw uses 15% of this step's own speed, not the smoothed one: 64 px in 16 ms is 4000 px/s
  // and gives 600, the limit.
  move.vx = std::clamp(0.15f * float(move.dx) / d, -600.0f, 600.0f);
  move.vy = std::clamp(0.15f * float(move.dy) / d, -400.0f, 0.0f);
  return move;
}

void carry_or_throw(Motion& motion, const WindowMove& move) {
  // A thrown cat keeps its position and gets only a velocity; a carried one keeps its support and
  // velocity.
  if (move.thrown) {
    motion.support = Support::air();
    motion.vx = move.vx;
    motion.vy = move.vy;
  } else {
    motion.x += float(move.dx);
    motion.y += float(move.dy);
  }
}

// The unsigned subtraction stays right when the tick count wraps: a reading of 5 and an event at
// 4294967291 are 10 ms apart.
double event_secs(double now, uint32_t tick_now, uint32_t event_ms) {
  // Signed: an event stamped a tick after the reading is taken as now.
  int32_t ago_ms = int32_t(tick_now - event_ms);
  return now - double(std::max(ago_ms, 0)) / 1000.0;
}

std::vector<double> take_seen(std::vector<MoveSeen>& seen, uint64_t window) {
  std::vector<double> times;
  for (const MoveSeen& m : seen) {
    if (m.window == window) times.push_back(m.time);
  }
  std::erase_if(seen, [&](const MoveSeen& m) { return m.window == window; });
  std::sort(times.begin(), times.end());
  return times;
}

std::vector<WindowMove> follow_window(World& world, std::vector<WindowSpeed>& speeds,
                                      uint64_t window, const ScreenRect& frame,
                                      std::span<const double> seen, double now, uint32_t dpi) {
  auto platform = std::find_if(world.platforms.begin(), world.platforms.end(),
                               [&](const Platform& p) { return p.id.v == window; });
  WindowSpeed* record = find_speed(speeds, window);
  if (platform == world.platforms.end()) {
    // The speed is left alone here, and a platform that appears later is measured from this frame.
    if (record) {
      record->frame = frame;
      record->time = now;
    } else {
      speeds.push_back(WindowSpeed{window, frame, now, 0.0f});
    }
    return {};
  }
  const int32_t left = record ? record->frame.left : frame.left;
  const int32_t top = record ? record->frame.top : trunc_to<int32_t>(platform->y);
  // Changes the record already holds were followed before (by the tick's
  // refresh, say); their events tell nothing new.
  std::vector<double> times;
  for (double t : seen) {
    if (!record || t > record->time) times.push_back(std::min(t, now));
  }
  if (times.empty()) times.push_back(now);
  // 64 bits, because the shift is multiplied by the step count below and could overflow 32.
  const int64_t dx = int64_t(frame.left) - left;
  const int64_t dy = int64_t(frame.top) - top;
  const int64_t n = int64_t(times.size());
  std::vector<WindowMove> steps;
  for (int64_t k = 1; k <= n; ++k) {
    // Works back from the final frame by the share still to go, so the last step lands on it
    // exactly. For 10 px in 3 steps the rests are 6, 3 and 0, which gives moves of 4, 3 and 3.
    ScreenRect at = frame;
    const int32_t sx = int32_t(dx * (n - k) / n);
    const int32_t sy = int32_t(dy * (n - k) / n);
    at.left -= sx;
    at.right -= sx;
    at.top -= sy;
    at.bottom -= sy;
    // A shift smaller than the number of steps leaves some of them without movement, and those add
    // nothing to the list.
    if (auto move = move_window(world, speeds, window, at, times[size_t(k - 1)], dpi)) {
      steps.push_back(*move);
    }
  }
  // A window seen where its platform is starts its record there.
  if (!find_speed(speeds, window)) speeds.push_back(WindowSpeed{window, frame, now, 0.0f});
  return steps;
}

std::vector<WindowStep> refresh_window_speeds(World& world, std::vector<WindowSpeed>& speeds,
                                              std::span<const SeenWindow> windows,
                                              std::vector<MoveSeen>& seen, double now,
                                              uint32_t dpi) {
  // Goes first, so that a window cats return to later does not start with an old speed.
  std::erase_if(speeds, [&](const WindowSpeed& s) {
    return std::none_of(windows.begin(), windows.end(),
                        [&](const SeenWindow& w) { return w.window == s.window; });
  });
  std::vector<WindowStep> steps;
  for (const SeenWindow& w : windows) {
    if (!w.frame) continue;
    WindowSpeed* record = find_speed(speeds, w.window);
    if (record && record->frame.left == w.frame->left && record->frame.top == w.frame->top) {
      record->frame = *w.frame;
      // Moving the time on measures the next shift from this tick, and follow_window will then
      // ignore events up to now.
      record->time = now;
      continue;
    }
    std::vector<double> times = take_seen(seen, w.window);
    for (const WindowMove& move : follow_window(world, speeds, w.window, *w.frame, times, now, dpi)) {
      steps.push_back(WindowStep{w.window, move});
    }
  }
  return steps;
}

}  // namespace tavlin
