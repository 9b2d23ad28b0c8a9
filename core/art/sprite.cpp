#include "core/art/sprite.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/base/convert.h"

namespace tavlin {
namespace {

// Indexed by the drawn stage: kitten, junior, adult, senior.
constexpr std::array<float, 4> kStageScale = {0.64f, 0.84f, 1.0f, 1.0f};
constexpr std::array<float, 4> kHeadFactor = {1.25f, 1.1f, 1.0f, 1.0f};
constexpr std::array<float, 4> kLegFactor = {0.75f, 0.92f, 1.0f, 0.94f};
constexpr std::array<float, 4> kEarFactor = {1.15f, 1.05f, 1.0f, 0.95f};
// Indexed by fur length: longer fur makes a thicker tail.
constexpr std::array<float, 3> kFurFactor = {1.0f, 1.3f, 1.9f};

// A NaN look value takes the lower bound rather than poisoning every length.
float clamp_look(float v, float lo, float hi) {
  if (!(v >= lo)) return lo;
  if (v > hi) return hi;
  return v;
}

}  // namespace

SpriteMetrics sprite_metrics(float size, float build, uint8_t stage, uint8_t fur, float detail) {
  const float s = clamp_look(size, 0.7f, 1.3f);
  const float b = clamp_look(build, 0.7f, 1.6f);
  const float d = clamp_look(detail, 1.0f, 4.0f);
  const size_t st = stage < kStageScale.size() ? stage : kStageScale.size() - 1;
  const uint8_t fl = fur < kFurFactor.size() ? fur : uint8_t(kFurFactor.size() - 1);

  SpriteMetrics m;
  // A heavy cat's body is longer (body length below) and fur grows out of
  // the drawn shape (up to round(1.4 d) pixels for long fur); the canvas
  // widens with both, or a stretched pose's tail reaches past the left edge.
  const float stretch = std::max(1.0f, 1.0f + 0.4f * (b - 1.0f));
  const float fur_room = fl == 0 ? 0.0f : fl == 1 ? 1.0f : std::max(1.0f, std::round(1.4f * d));
  m.width = saturate_cast<uint64_t>(std::ceil(52.0f * s * d * stretch) + 2.0f * fur_room);
  m.height = saturate_cast<uint64_t>(std::ceil(38.0f * s * d));
  const float t = s * kStageScale[st] * d;
  m.unit = t;
  m.body_length = 8.8f * t * (1.0f + 0.4f * (b - 1.0f));
  m.body_height = 3.1f * t * std::pow(b, 0.9f);
  m.head = 3.8f * t * kHeadFactor[st] / std::sqrt(s);
  m.leg = 6.6f * t * kLegFactor[st] / std::sqrt(b);
  m.leg_thickness = fl == 2 ? std::max(1.3f, t * 1.7f) : std::max(1.3f, t * 1.35f);
  m.ear = 2.9f * t * kEarFactor[st];
  m.tail_thickness = std::max(1.4f, 1.5f * t * std::sqrt(b) * kFurFactor[fl]);
  m.ground_y = float(m.height);
  m.anchor_x = std::round(0.46f * float(m.width));
  m.detail = d;
  m.fur = fl;
  m.young = st <= 1;
  return m;
}

SpriteMetrics sprite_metrics(const Appearance& look) {
  return sprite_metrics(look.size, look.build, uint8_t(look.age), uint8_t(look.coat.fur), look.detail);
}

bool is_opaque(const Sprite& sprite, uint64_t x, uint64_t y) {
  if (x >= sprite.width || y >= sprite.height) return false;
  const uint64_t i = y * sprite.width + x;
  if (i >= sprite.pixels.size()) return false;
  return sprite.pixels[i] > 0x00FFFFFFu;
}

}  // namespace tavlin
