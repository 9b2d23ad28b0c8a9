/*
 * Draws the icon from one fixed look and pose. drawn renders the cat, finds the box of its visible
 * pixels, samples that box into a square and adds the ring; magnified enlarges a finished icon.
 * brand_icon clamps the side first, then chooses between drawing directly and enlarging the
 * 64-pixel icon.
 */
#include "core/brand/brand.h"

#include <algorithm>

#include "core/art/render.h"
#include "core/pet/action.h"
#include "core/record/cat.h"

namespace tavlin {
namespace {

// Above this the small icon is magnified rather than redrawn: the cat's pixels stay crisp.
constexpr uint32_t kDrawnIconSide = 64;
constexpr uint8_t kFrontSitPose = 11;

Appearance icon_look(uint32_t size) {
  Appearance a;
  a.size = 1.0f;
  a.build = 1.0f;
  a.pattern_seed = 3;
  // Below 32 pixels the finer drawing only blurs into the fit.
  a.detail = size < 32 ? 1.0f : 2.0f;
  a.age = Stage::Adult;
  a.coat.pattern = Pattern::Solid;
  a.coat.fur = FurLength::Short;
  a.coat.base = {0x38, 0x36, 0x42};
  a.coat.stripe = {0x2C, 0x2A, 0x34};
  a.coat.accent = {0x5A, 0x58, 0x68};
  a.coat.patch = {0x2C, 0x2A, 0x34};
  a.coat.outline = {0x0C, 0x0A, 0x10};
  a.coat.inner_ear = {0xE0, 0x90, 0xAC};
  a.coat.nose = {0xC0, 0x78, 0x90};
  a.coat.eye = {0xF6, 0xD8, 0x38};
  return a;
}

uint32_t pixel(const Sprite& s, uint64_t x, uint64_t y) { return s.pixels[size_t(y * s.width + x)]; }

Sprite blank(uint32_t n) {
  Sprite s;
  s.width = n;
  s.height = n;
  s.anchor = n / 2;
  s.pixels.assign(size_t(n) * n, 0u);
  return s;
}

Sprite magnified(const Sprite& src, uint32_t n) {
  Sprite s = blank(n);
  // Integer division picks the source pixel: from 64 to 128, column 5 reads 64 x 5 / 128 = 2.
  // Since col < n, the index stays below the source width.
  for (uint64_t row = 0; row < n; ++row)
    for (uint64_t col = 0; col < n; ++col)
      s.pixels[size_t(row * n + col)] = pixel(src, src.width * col / n, src.height * row / n);
  return s;
}

Sprite drawn(uint32_t n) {
  PoseFrame frame;
  frame.pose = kFrontSitPose;
  frame.frame = 0;
  frame.eyes = Eyes::Open;
  const Sprite cat = render_sprite(icon_look(n), frame);

  // The box round the cat's pixels, its rim included.
  uint64_t x0 = cat.width, y0 = cat.height, x1 = 0, y1 = 0;
  // The box starts inside out, so a picture with no visible pixel leaves x0 > x1 and gives a blank
  // icon below.
  for (uint64_t y = 0; y < cat.height; ++y)
    for (uint64_t x = 0; x < cat.width; ++x)
      if (is_opaque(cat, x, y)) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  Sprite s = blank(n);
  if (x0 > x1) return s;

  // Fitted into the inner square: centred across, standing on its bottom.
  const int64_t w = int64_t(x1 - x0 + 1);
  const int64_t h = int64_t(y1 - y0 + 1);
  const int64_t m = std::max(w, h);
  // The box is padded to a square of side m, and the origin may go negative, hence the signed
  // types. A box 20 wide and 30 high gets 5 empty columns on the left and no empty rows; a wide
  // box gets all its spare rows on top.
  const int64_t ox = int64_t(x0) - (m - w) / 2;
  const int64_t oy = int64_t(y0) - (m - h);
  // One pixel is kept free on each side so the ring always has room.
  const int64_t inner = int64_t(n) - 2;
  for (int64_t j = 0; j < inner; ++j) {
    for (int64_t i = 0; i < inner; ++i) {
      const int64_t sx = ox + m * i / inner;
      const int64_t sy = oy + m * j / inner;
      if (sx < int64_t(x0) || sx > int64_t(x1) || sy < int64_t(y0) || sy > int64_t(y1)) continue;
      const uint32_t p = pixel(cat, uint64_t(sx), uint64_t(sy));
      // The translucent rim would turn to a grey smudge on the taskbar.
      if (p >> 24 == 0xFFu) s.pixels[size_t((j + 1) * int64_t(n) + i + 1)] = p;
    }
  }

  // The ring is decided from this copy. Testing s itself would take fresh ring pixels for cat and
  // spread the outline further.
  const Sprite fitted = s;
  auto filled = [&](int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < int64_t(n) && y < int64_t(n) && fitted.pixels[size_t(y * int64_t(n) + x)] != 0;
  };
  for (int64_t y = 0; y < int64_t(n); ++y)
    for (int64_t x = 0; x < int64_t(n); ++x)
      if (!filled(x, y) && (filled(x + 1, y) || filled(x - 1, y) || filled(x, y + 1) || filled(x, y - 1)))
        s.pixels[size_t(y * int64_t(n) + x)] = kIconOutline;
  return s;
}

}  // namespace

Sprite brand_icon(uint32_t size) {
  const uint32_t n = std::clamp(size, kMinIconSide, kMaxIconSide);
  if (n > kDrawnIconSide) return magnified(drawn(kDrawnIconSide), n);
  return drawn(n);
}

}  // namespace tavlin
