#include "app/logic/host/monitors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavlin {

namespace {

bool holds(const ScreenRect& r, float x, float y) {
  return float(r.left) <= x && x < float(r.right) && float(r.top) <= y && y < float(r.bottom);
}

// From the point to the nearest point of the rectangle, squared.
float distance_squared(const ScreenRect& r, float x, float y) {
  float dx = std::max({float(r.left) - x, 0.0f, x - float(r.right)});
  float dy = std::max({float(r.top) - y, 0.0f, y - float(r.bottom)});
  return dx * dx + dy * dy;
}

}  // namespace

bool monitors_changed(std::span<const Monitor> held, std::span<const Monitor> now) {
  return !std::equal(held.begin(), held.end(), now.begin(), now.end(), [](const Monitor& a, const Monitor& b) {
    return a.work == b.work && a.bounds == b.bounds && a.dpi == b.dpi;
  });
}

std::optional<Point> return_point(std::span<const Monitor> monitors, float x, float y, float half_width) {
  if (monitors.empty()) return std::nullopt;
  // Lost altogether: back at the top of the first monitor.
  if (!std::isfinite(x) || !std::isfinite(y)) {
    const ScreenRect& work = monitors.front().work;
    return Point{0.5f * float(work.left + work.right), float(work.top)};
  }
  // The point the cat's monitor is looked up by: just above its feet.
  float above = y - 2.0f;
  if (std::any_of(monitors.begin(), monitors.end(), [&](const Monitor& m) { return holds(m.bounds, x, above); })) {
    return std::nullopt;
  }
  const Monitor* nearest = &monitors.front();
  float best = std::numeric_limits<float>::infinity();
  for (const Monitor& m : monitors) {
    float d = distance_squared(m.bounds, x, above);
    if (d < best) {
      best = d;
      nearest = &m;
    }
  }
  const ScreenRect& work = nearest->work;
  float lo = float(work.left) + half_width;
  float hi = float(work.right) - half_width;
  float back_x = lo <= hi ? std::clamp(x, lo, hi) : 0.5f * float(work.left + work.right);
  float back_y = std::clamp(y, float(work.top), float(work.bottom));
  return Point{back_x, back_y};
}

}  // namespace tavlin
