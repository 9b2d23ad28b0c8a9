#pragma once
// What the pointer leaves behind while it carries a cat or the ball: a short
// trail of samples, and the throw that the trail gives on release.

#include <cstdint>
#include <span>
#include <vector>

namespace tavlin {

// One pointer position while something is held: seconds since start, and the
// held thing's screen position.
struct PointerSample {
  double t = 0.0;
  float x = 0.0f;
  float y = 0.0f;
};

// A trail keeps the samples of the last tenth of a second, but never fewer
// than two, so a release after a pause still has a direction.
inline constexpr double kTrailSecs = 0.1;

// Appends the sample and drops the samples older than kTrailSecs from the
// front while more than two remain.
void push_sample(std::vector<PointerSample>& trail, PointerSample sample);

struct Velocity {
  float vx = 0.0f;  // pixels per second
  float vy = 0.0f;  // pixels per second, downwards
};

// From the oldest to the newest sample; none when they span 0.01 s or less
// (a click, or a release without movement), and none for an empty trail.
Velocity throw_velocity(std::span<const PointerSample> trail);

struct Throw {
  Velocity velocity;  // each axis within the limit
  bool rough = false; // the trail was faster than the rough-handling speed
};

// The trail ends where the pointer lets go: the release point is pushed as
// the last sample, so a pointer held still before the release throws nothing.
// A cat leaves the pointer at most 1500 px/s (scaled) along each axis; faster
// than 400 px/s (scaled) is rough handling.
Throw cat_throw(std::vector<PointerSample> trail, PointerSample release, float scale);
// The ball leaves at most 1600 px/s (scaled) along each axis.
Velocity ball_throw(std::vector<PointerSample> trail, PointerSample release, float scale);

// Where a held cat's feet are: the pointer holds it 6 px (scaled) below the
// top of its window, and the window is the sprite's height tall.
float held_cat_y(float pointer_y, uint64_t sprite_height, int32_t factor, float scale);

}  // namespace tavlin
