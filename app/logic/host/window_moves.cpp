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

WindowSpeed* find_speed(std::vector<WindowSpeed>& speeds, uint64_t window) {
  for (WindowSpeed& s : speeds) {
    if (s.window == window) return &s;
  }
  return nullptr;
}

void forget_window(World& world, std::vector<WindowSpeed>& speeds, uint64_t window) {
  std::erase_if(world.platforms, [&](const Platform& p) { return p.id.v == window; });
  std::erase_if(speeds, [&](const WindowSpeed& s) { return s.window == window; });
}

void refresh_window_speeds(std::vector<WindowSpeed>& speeds, std::span<const SeenWindow> seen,
                           double now) {
  std::erase_if(speeds, [&](const WindowSpeed& s) {
    return std::none_of(seen.begin(), seen.end(),
                        [&](const SeenWindow& w) { return w.window == s.window; });
  });
  for (const SeenWindow& w : seen) {
    if (!w.frame) continue;
    WindowSpeed* record = find_speed(speeds, w.window);
    if (record) {
      record->frame = *w.frame;
      record->time = now;
    } else {
      speeds.push_back(WindowSpeed{w.window, *w.frame, now, 0.0f});
    }
  }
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
  int32_t top = record ? record->frame.top : trunc_to<int32_t>(platform->y);
  if (left == frame.left && top == frame.top) return std::nullopt;

  WindowMove move;
  move.dx = frame.left - left;
  move.dy = frame.top - top;
  double dt = record ? now - record->time : 0.0;
  float d = float(std::max(dt, 0.016));
  float distance = std::hypot(float(move.dx), float(move.dy));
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
  move.vx = std::clamp(0.15f * float(move.dx) / d, -600.0f, 600.0f);
  move.vy = std::clamp(0.15f * float(move.dy) / d, -400.0f, 0.0f);
  return move;
}

void carry_or_throw(Motion& motion, const WindowMove& move) {
  if (move.thrown) {
    motion.support = Support::air();
    motion.vx = move.vx;
    motion.vy = move.vy;
  } else {
    motion.x += float(move.dx);
    motion.y += float(move.dy);
  }
}

}  // namespace tavlin
