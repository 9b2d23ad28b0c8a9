/*
 * Checks finished icons pixel by pixel, telling ring from cat only by the colour kIconOutline. It
 * covers the side limits, the clear border, the ring's exact shape, the enlargement above 64
 * pixels, the switch to finer drawing and repeatability.
 */
#include "core/brand/brand.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavlin {
namespace {

uint32_t at(const Sprite& s, uint64_t x, uint64_t y) { return s.pixels[size_t(y * s.width + x)]; }

// The sizes lie on both sides of each limit: 15 and 16 for the minimum, 31 and 32 for the finer
// drawing, 64 and 65 for enlarging.
TEST(BrandIcon, EverySizeIsASquareWithAClearBorder) {
  struct Case {
    const char* name;
    uint32_t asked, side;
  };
  const Case cases[] = {
      {"zero is raised to 16", 0, 16}, {"15 is raised to 16", 15, 16}, {"16", 16, 16},
      {"20", 20, 20},                  {"24", 24, 24},                 {"31", 31, 31},
      {"32", 32, 32},                  {"40", 40, 40},                 {"48", 48, 48},
      {"64", 64, 64},                  {"65", 65, 65},                 {"256", 256, 256},
      {"huge is cut", 100000, kMaxIconSide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Sprite s = brand_icon(c.asked);
    ASSERT_EQ(s.width, c.side);
    ASSERT_EQ(s.height, c.side);
    ASSERT_EQ(s.pixels.size(), size_t(c.side) * c.side);
    EXPECT_EQ(s.anchor, c.side / 2);
    size_t cat = 0;
    for (uint64_t y = 0; y < s.height; ++y) {
      for (uint64_t x = 0; x < s.width; ++x) {
        const uint32_t p = at(s, x, y);
        EXPECT_TRUE(p == 0 || p >> 24 == 0xFF) << std::hex << p << " has a partial alpha";
        const bool edge = x == 0 || y == 0 || x + 1 == s.width || y + 1 == s.height;
        // The ring may touch the edge, the cat may not; otherwise its outline would be cut off
        // there.
        if (edge) {
          EXPECT_TRUE(p == 0 || p == kIconOutline) << "cat pixel on the edge at " << x << "," << y;
        }
        cat += p != 0 && p != kIconOutline;
      }
    }
    // At side 16 this asks for more than 256 / 5 = 51 cat pixels, so a blank or badly fitted icon
    // fails.
    EXPECT_GT(cat, size_t(c.side) * c.side / 5) << "the cat fills a good part of the square";
  }
}

TEST(BrandIcon, OutlineRingsTheCatExactly) {
  for (uint32_t n : {16u, 48u}) {
    SCOPED_TRACE(n);
    const Sprite s = brand_icon(n);
    auto is_cat = [&](int64_t x, int64_t y) {
      if (x < 0 || y < 0 || x >= int64_t(n) || y >= int64_t(n)) return false;
      const uint32_t p = at(s, uint64_t(x), uint64_t(y));
      return p != 0 && p != kIconOutline;
    };
    for (int64_t y = 0; y < int64_t(n); ++y)
      for (int64_t x = 0; x < int64_t(n); ++x) {
        const uint32_t p = at(s, uint64_t(x), uint64_t(y));
        if (is_cat(x, y)) continue;
        // Only the four direct neighbours count, so a pixel touching the cat just at a corner must
        // stay clear. Comparing for equality catches both missing and surplus ring pixels.
        const bool beside = is_cat(x + 1, y) || is_cat(x - 1, y) || is_cat(x, y + 1) || is_cat(x, y - 1);
        EXPECT_EQ(p == kIconOutline, beside) << x << "," << y;
      }
  }
}

TEST(BrandIcon, LargeIconsMagnifyTheSixtyFourPixelOne) {
  const Sprite small = brand_icon(64);
  const Sprite big = brand_icon(128);
  // At exactly twice the side, 64 * x / 128 equals x / 2, so each small pixel becomes a 2 x 2
  // block.
  for (uint64_t y = 0; y < 128; ++y)
    for (uint64_t x = 0; x < 128; ++x) ASSERT_EQ(at(big, x, y), at(small, x / 2, y / 2)) << x << "," << y;
}

TEST(BrandIcon, FinerDrawingFromThirtyTwoPixels) {
  // Only the finer drawing gives the eyes a highlight.
  struct Case {
    const char* name;
    uint32_t side;
    bool highlight;
  };
  // Side 256 has the highlight because it is enlarged from the 64-pixel icon, which is drawn at
  // detail 2.
  const Case cases[] = {{"16", 16, false}, {"31", 31, false}, {"64", 64, true}, {"256", 256, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Sprite s = brand_icon(c.side);
    EXPECT_EQ(std::count(s.pixels.begin(), s.pixels.end(), 0xFFFFFFF4u) > 0, c.highlight);
  }
}

TEST(BrandIcon, TheSameEveryTime) { EXPECT_EQ(brand_icon(40).pixels, brand_icon(40).pixels); }

}  // namespace
}  // namespace tavlin
