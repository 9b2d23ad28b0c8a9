/*
 * Blends packed colours channel by channel and makes smooth noise from a hash of grid cells. The
 * colour calls unpack each channel to float, mix, round and clamp, then put the byte back at its
 * own shift so the parts can be joined with OR. The noise hashes the four corners of a cell and
 * mixes them by the position inside it. Nothing is stored between calls.
 */
#include "core/art/color.h"

#include <algorithm>
#include <cmath>

#include "core/base/convert.h"

namespace tavlin {
namespace {

float channel(uint32_t c, int shift) { return float((c >> shift) & 0xFFu); }

uint32_t blend_channel(uint32_t a, uint32_t b, int shift, float t) {
  const float ca = channel(a, shift);
  const float cb = channel(b, shift);
  const int v = std::clamp(round_to<int>(ca + (cb - ca) * t), 0, 255);
  return uint32_t(v) << shift;
}

float unit_fraction(float f) {
  // Written as a negated test so that NaN, which fails the comparison, also becomes 0.
  if (!(f >= 0.0f)) return 0.0f;
  return f > 1.0f ? 1.0f : f;
}

}  // namespace

uint32_t lerp_color(uint32_t a, uint32_t b, float t) {
  return blend_channel(a, b, 0, t) | blend_channel(a, b, 8, t) | blend_channel(a, b, 16, t);
}

float luma(uint32_t color) { return 0.3f * channel(color, 0) + 0.59f * channel(color, 8) + 0.11f * channel(color, 16); }

uint32_t desaturate(uint32_t color, float t) {
  const uint32_t g = uint32_t(std::clamp(round_to<int>(luma(color)), 0, 255));
  return lerp_color(color, g | g << 8 | g << 16, t);
}

uint32_t cell_hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  // Multiplying carries bits only upward, so the shifts bring high bits down into the low ones
  // that value_noise reads.
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h;
}

float value_noise(float x, float y, float cell, uint32_t seed) {
  const int32_t gx = floor_to<int32_t>(x / cell);
  const int32_t gy = floor_to<int32_t>(y / cell);
  // Neighbour cells wrap like the hash does, so the top cell has a neighbour.
  const uint32_t ux = uint32_t(gx);
  const uint32_t uy = uint32_t(gy);
  auto corner = [seed](uint32_t cx, uint32_t cy) { return float(cell_hash(cx, cy, seed) & 0x3FFu) / 1023.0f; };
  const float v00 = corner(ux, uy);
  const float v10 = corner(ux + 1u, uy);
  const float v01 = corner(ux, uy + 1u);
  const float v11 = corner(ux + 1u, uy + 1u);
  // Far outside the cell range (or for NaN) the fraction is meaningless;
  // holding it to 0..1 keeps the result in 0..1 whatever the input.
  float fx = unit_fraction(x / cell - float(gx));
  float fy = unit_fraction(y / cell - float(gy));
  // Smoothstep: the slope is 0 at both ends, so neighbouring cells meet without a crease; 0.25
  // becomes 0.0625 * 2.5 = 0.156.
  fx = fx * fx * (3.0f - 2.0f * fx);
  fy = fy * fy * (3.0f - 2.0f * fy);
  const float top = v00 + (v10 - v00) * fx;
  const float bottom = v01 + (v11 - v01) * fx;
  return top + (bottom - top) * fy;
}

}  // namespace tavlin
