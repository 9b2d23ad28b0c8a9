#include "app/logic/frames.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

Sprite sprite(uint64_t w, uint64_t h, uint32_t fill = 0xFF102030u) {
  Sprite s;
  s.width = w;
  s.height = h;
  s.pixels.assign(w * h, fill);
  return s;
}

TEST(Blit, PremultipliesTranslucentPixels) {
  Sprite s = sprite(1, 1, 0x80FF8040u);
  std::vector<uint32_t> surface(1, 0xDEADBEEFu);
  blit_scaled(surface, 1, 1, s, 1);
  EXPECT_EQ(surface[0], 0x80804020u);  // each channel x 128 / 255, truncated
}

TEST(Blit, MagnifiesFromTheBottomLeft) {
  Sprite s = sprite(10, 4, 0);
  s.pixels[0] = 0xFF0000FFu;      // row 0, column 0
  s.pixels[3 * 10 + 9] = 0xFF00FF00u;  // row 3, column 9
  std::vector<uint32_t> surface(30 * 12);
  blit_scaled(surface, 30, 12, s, 3);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(surface[size_t(row) * 30 + 2], 0xFF0000FFu) << row;
  for (int row = 9; row < 12; ++row) EXPECT_EQ(surface[size_t(row) * 30 + 29], 0xFF00FF00u) << row;
  EXPECT_EQ(surface[3 * 30 + 0], 0u);

  // On a taller surface the image sits at the bottom; the rest is cleared.
  std::vector<uint32_t> tall(30 * 20, 7u);
  blit_scaled(tall, 30, 20, s, 3);
  EXPECT_EQ(tall[0], 0u);
  EXPECT_EQ(tall[8 * 30 + 0], 0xFF0000FFu);
  EXPECT_EQ(tall[19 * 30 + 29], 0xFF00FF00u);

  // A smaller surface cuts off the right and the top, writing nothing outside.
  std::vector<uint32_t> small(5 * 2);
  blit_scaled(small, 5, 2, s, 3);
  EXPECT_EQ(small[1 * 5 + 4], 0u);
  blit_scaled(small, 5, 2, Sprite{}, 3);
}

TEST(Mirror, ReversesRowsAndAnchor) {
  Sprite s = sprite(4, 2, 0);
  s.pixels[0] = 1;
  s.pixels[5] = 2;
  s.anchor = 1;
  Sprite m = mirrored(s);
  EXPECT_EQ(m.pixels[3], 1u);
  EXPECT_EQ(m.pixels[6], 2u);
  EXPECT_EQ(m.anchor, 2u);
  // With factor 1 the mirrored anchor still lands on the cat's x.
  EXPECT_EQ(cat_window_origin(100.0f, 50.0f, m.anchor, 1, 2, 0), (PixelPoint{98, 48}));
}

TEST(HeadPoint, TopRowAndMiddleOfTheTopSixth) {
  Sprite s = sprite(12, 12, 0);
  for (uint64_t x = 3; x <= 7; ++x) s.pixels[2 * 12 + x] = 0xFF000000u;  // head top at row 2
  s.pixels[3 * 12 + 10] = 0xFF000000u;  // inside the band (rows 2..3)
  s.pixels[4 * 12 + 0] = 0xFF000000u;   // below it
  EXPECT_EQ(head_point(s), (PixelPoint{6, 2}));
  Sprite empty = sprite(5, 5, 0);
  empty.anchor = 3;
  EXPECT_EQ(head_point(empty), (PixelPoint{3, 0}));
}

TEST(Placement, LedgeDropsAndRounding) {
  SpriteMetrics m;
  m.leg = 6.6f;
  m.body_length = 8.8f;
  m.unit = 1.0f;
  EXPECT_EQ(ledge_drop(31, m, 1), 18);
  EXPECT_EQ(ledge_drop(30, m, 2), 2 * 9);
  EXPECT_EQ(ledge_drop(0, m, 2), 0);
  // Halves round away from zero; the factor's half moves the window left.
  EXPECT_EQ(cat_window_origin(10.5f, -0.5f, 4, 2, 20, 0), (PixelPoint{11 - 8 - 1, -1 - 20}));
  // Positions far outside the screen saturate instead of wrapping.
  EXPECT_EQ(cat_window_origin(1e20f, 0.0f, 0, 1, 0, 0).x, INT32_MAX);
}

TEST(FrameCache, BoundedAndMostRecentStays) {
  FrameCache cache;
  for (uint64_t i = 0; i < kFrameCacheLimit + 40; ++i) {
    cache.insert({i, 1, 0, true}, sprite(2, 2));
    if (i % 2 == 0) {
      ASSERT_NE(cache.find({0, 1, 0, true}), nullptr) << i;  // kept in use
    }
  }
  EXPECT_EQ(cache.size(), kFrameCacheLimit);
  EXPECT_EQ(cache.bytes(), kFrameCacheLimit * 16);
  EXPECT_NE(cache.find({0, 1, 0, true}), nullptr);
  EXPECT_EQ(cache.find({1, 1, 0, true}), nullptr);
  cache.insert({0, 1, 0, true}, sprite(3, 3));  // replacing keeps the count right
  EXPECT_EQ(cache.size(), kFrameCacheLimit);
  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
}

}  // namespace
}  // namespace tavlin
