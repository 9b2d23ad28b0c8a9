#pragma once
// The finished cat or prop image, and the part sizes of a cat worked out from
// its look. All lengths are sprite pixels at the cat's detail setting.

#include <cstdint>
#include <vector>

#include "core/record/cat.h"

namespace tavlin {

// The image handed to the windows: 0xAARRGGBB per pixel, rows from the top;
// 0 is fully transparent. A cat facing left is shown mirrored, standing on
// column width - 1 - anchor.
struct Sprite {
  std::vector<uint32_t> pixels;
  uint64_t width = 0;
  uint64_t height = 0;
  uint64_t anchor = 0;  // the column that stands on the cat's x position
};

// Part sizes of one cat. t is the unit every pose is placed in.
struct SpriteMetrics {
  uint64_t width = 0;
  uint64_t height = 0;
  float unit = 1.0f;            // t
  float body_length = 1.0f;     // L
  float body_height = 1.0f;     // H
  float head = 1.0f;            // hd
  float leg = 1.0f;             // lg
  float leg_thickness = 1.0f;   // th
  float ear = 1.0f;             // er
  float tail_thickness = 1.0f;  // tt
  float ground_y = 0.0f;        // the lower edge of the last row: the feet stand on it
  float anchor_x = 0.0f;        // ax, a whole column
  float detail = 1.0f;          // d: 2 draws the same cat on twice as many pixels
  uint8_t fur = 0;              // 0 short, 1 medium, 2 long
  bool young = false;           // drawn as a kitten or junior
};

// The part sizes of a look as the renderer's copy holds it: its age is the
// stage to draw and its build the weight-based build.
SpriteMetrics sprite_metrics(const Appearance& look);

// The same from the plain numbers; stage 0 kitten .. 3 senior, fur 0 short
// .. 2 long. Out-of-range and NaN values are pulled to the nearest bound (NaN
// to the lower one), so any input gives a sprite of bounded size.
SpriteMetrics sprite_metrics(float size, float build, uint8_t stage, uint8_t fur, float detail);

// True when the pixel's alpha is above 0; false outside the sprite.
bool is_opaque(const Sprite& sprite, uint64_t x, uint64_t y);

}  // namespace tavlin
