#pragma once
// The 33 poses of a cat, painted as region codes with the hints the colouring
// stage reads. Pose and frame come from the body step; the drawing forces the
// eyes of some poses (asleep, grooming, falling).

#include <cstdint>

#include "core/art/canvas.h"
#include "core/art/sprite.h"
#include "core/pet/action.h"

namespace tavlin {

// Animation frames of a pose: 1, 2 or 4, always a power of two.
uint32_t pose_frame_count(uint8_t pose);

// Paints one pose (the body's pose number) into the canvas and returns the
// eye state to draw: the body's, or the one the pose forces. The frame is
// taken modulo the pose's frame count. A pose outside 0..32 is a programming
// error and ends the program through the fatal handler. Metrics with lengths
// or an anchor no look gives (NaN, infinite, beyond the sprite's width and
// height together) draw nothing.
Eyes draw_pose(LabelCanvas& canvas, const SpriteMetrics& metrics, uint8_t pose, uint32_t frame, Eyes eyes);

}  // namespace tavlin
