#pragma once
// Colour and noise helpers shared by the cat colouring, the props and the
// radial menu. Colours are 0x00BBGGRR: red in the low byte.

#include <cstdint>

namespace tavlin {

// A colour as an opaque sprite pixel, 0xFFRRGGBB.
constexpr uint32_t opaque_pixel(uint32_t color) {
  return 0xFF000000u | (color & 0xFFu) << 16 | (color & 0xFF00u) | (color >> 16 & 0xFFu);
}

// Per channel a + (b - a) * t, rounded, clamped to 0..255; t is not clamped,
// so t above 1 moves past b.
uint32_t lerp_color(uint32_t a, uint32_t b, float t);

// Moves a colour toward its own grey (luma 0.3 R + 0.59 G + 0.11 B) by t.
uint32_t desaturate(uint32_t color, float t);

// The luma of a colour, 0..255, as desaturate weighs it.
float luma(uint32_t color);

// A well-mixed 32-bit hash of a grid cell; fur growth, calico cells and the
// value noise all draw from it.
uint32_t cell_hash(uint32_t x, uint32_t y, uint32_t seed);

// Smooth noise in 0..1 over cells of the given size.
float value_noise(float x, float y, float cell, uint32_t seed);

}  // namespace tavlin
