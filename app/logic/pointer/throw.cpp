/*
 * Turns the recent positions of a held thing into its speed on release. Both throws take the trail
 * by value, push the release point, which also drops old samples, and only then measure and limit
 * the speed.
 */
#include "app/logic/pointer/throw.h"

#include <cmath>

#include "core/base/clamp.h"

namespace tavlin {

namespace {

Velocity clamp_velocity(Velocity v, float limit) {
  return {clamp_into(v.vx, -limit, limit), clamp_into(v.vy, -limit, limit)};
}

}  // namespace

void push_sample(std::vector<PointerSample>& trail, PointerSample sample) {
  trail.push_back(sample);
  // Counts the samples to drop, so the front is erased once.
  size_t old = 0;
  while (trail.size() - old > 2 && sample.t - trail[old].t > kTrailSecs) ++old;
  trail.erase(trail.begin(), trail.begin() + ptrdiff_t(old));
}

Velocity throw_velocity(std::span<const PointerSample> trail) {
  if (trail.empty()) return {};
  const PointerSample& first = trail.front();
  const PointerSample& last = trail.back();
  double dt = last.t - first.t;
  // Also keeps the division below from a zero or negative time.
  if (!(dt > 0.01)) return {};
  return {float(double(last.x - first.x) / dt), float(double(last.y - first.y) / dt)};
}

Throw cat_throw(std::vector<PointerSample> trail, PointerSample release, float scale) {
  push_sample(trail, release);
  Velocity v = throw_velocity(trail);
  // Taken before clamping and over both axes: 300 px/s along each makes about 424, which is rough
  // at scale 1.
  bool rough = std::hypot(v.vx, v.vy) > 400.0f * scale;
  return {clamp_velocity(v, 1500.0f * scale), rough};
}

Velocity ball_throw(std::vector<PointerSample> trail, PointerSample release, float scale) {
  push_sample(trail, release);
  return clamp_velocity(throw_velocity(trail), 1600.0f * scale);
}

float held_cat_y(float pointer_y, uint64_t sprite_height, int32_t factor, float scale) {
  return pointer_y + float(sprite_height) * float(factor) - 6.0f * scale;
}

}  // namespace tavlin
