#include "app/logic/frames.h"

#include <gtest/gtest.h>

#include "core/art/render.h"
#include "core/base/rng.h"
#include "core/breed/breed.h"
#include "core/sim/care.h"

namespace tavlin {
namespace {

Sprite sprite(uint64_t w, uint64_t h, uint32_t fill = 0xFF102030u) {
  Sprite s;
  s.width = w;
  s.height = h;
  s.pixels.assign(w * h, fill);
  return s;
}

// A frame that runs cannot make smaller: every pixel differs from the last,
// so the frame holds its pixels' own bytes.
PackedFrame unpackable(uint64_t w, uint64_t h) {
  Sprite s = sprite(w, h);
  for (size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = 0xFF000000u | uint32_t(i);
  return pack_frame(s);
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
  // A budget of 128 frames of 2 x 2 pixels.
  const size_t limit = 128;
  FrameCache cache(limit * 16);
  for (uint64_t i = 0; i < limit + 40; ++i) {
    cache.insert({i, 1, 0, true}, unpackable(2, 2));
    if (i % 2 == 0) {
      ASSERT_NE(cache.find({0, 1, 0, true}), nullptr) << i;  // kept in use
    }
  }
  EXPECT_EQ(cache.size(), limit);
  EXPECT_EQ(cache.bytes(), limit * 16);
  EXPECT_NE(cache.find({0, 1, 0, true}), nullptr);
  EXPECT_EQ(cache.find({1, 1, 0, true}), nullptr);
  cache.insert({0, 1, 0, true}, unpackable(2, 2));  // replacing keeps the count right
  EXPECT_EQ(cache.size(), limit);
  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
}

// A bound on the count let a cache of large frames grow to tens of megabytes.
TEST(FrameCache, StaysWithinItsByteBudgetForSmallAndLargeFrames) {
  // A large cat at 96 DPI, and one at the largest detail.
  const uint64_t small = 70;
  const uint64_t large = 225;
  FrameCache cache;
  uint64_t frame = 0;
  for (; frame < 792; ++frame) {
    cache.insert({frame, uint8_t(frame % 33), 0, true}, unpackable(small, small));
    ASSERT_LE(cache.bytes(), kFrameCacheBudget);
  }
  const size_t small_frames = cache.size();
  EXPECT_EQ(small_frames, kFrameCacheBudget / (small * small * 4));
  EXPECT_GE(small_frames, 50u);

  // Large frames push the small ones out, oldest first.
  for (uint64_t n = 0; n < 40; ++n, ++frame) {
    cache.insert({frame, 7, 1, false}, unpackable(large, large));
    ASSERT_LE(cache.bytes(), kFrameCacheBudget);
    ASSERT_NE(cache.find({frame, 7, 1, false}), nullptr);
  }
  EXPECT_EQ(cache.size(), kFrameCacheBudget / (large * large * 4));
  EXPECT_EQ(cache.find({791, 791 % 33, 0, true}), nullptr);

  // Six such cats hold at most six budgets.
  EXPECT_LE(6 * cache.bytes(), size_t(6) << 20);

  // A frame larger than the whole budget is still kept: it is the one shown.
  FrameCache tiny(1000);
  tiny.insert({1, 0, 0, true}, unpackable(2, 2));
  tiny.insert({2, 0, 0, true}, unpackable(20, 20));
  EXPECT_EQ(tiny.size(), 1u);
  EXPECT_NE(tiny.find({2, 0, 0, true}), nullptr);
}

TEST(WindowSend, OnlyAMoveForAnUnchangedPictureElsewhere) {
  struct Case {
    const char* name;
    bool redrawn;
    std::optional<PixelPoint> placed;
    WindowSend want;
  };
  const PixelPoint here{10, 20};
  const Case cases[] = {
      {"same picture, same place", false, here, WindowSend::Nothing},
      {"same picture, moved", false, PixelPoint{11, 20}, WindowSend::Move},
      {"new picture, same place", true, here, WindowSend::Upload},
      {"never placed (just shown)", false, std::nullopt, WindowSend::Upload},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(window_send(c.redrawn, c.placed, here), c.want);
  }
}

// A packed frame must reach the window exactly as its sprite would.
TEST(PackedFrame, BlitsAsItsSprite) {
  Sprite s = sprite(10, 4, 0);
  for (uint64_t x = 2; x < 9; ++x) s.pixels[1 * 10 + x] = 0xFF304050u;  // a run
  s.pixels[1 * 10 + 5] = 0x80FF8040u;                                   // translucent, inside it
  s.pixels[0] = 0xFF0000FFu;
  s.pixels[3 * 10 + 9] = 0xFF00FF00u;
  s.pixels[2 * 10 + 4] = 0x00FFFFFFu;  // clear, whatever its colour
  Sprite noise = sprite(6, 3);
  for (size_t i = 0; i < noise.pixels.size(); ++i) noise.pixels[i] = uint32_t(i * 0x1F3A5B79u);
  ASSERT_FALSE(pack_frame(noise).pixels.empty());
  struct Case {
    const char* name;
    Sprite sprite;
    int32_t width, height, factor;
  };
  const Case cases[] = {
      {"the same size", s, 10, 4, 1},
      {"magnified", s, 30, 12, 3},
      {"on a taller surface", s, 30, 20, 3},
      {"cut at the right and the top", s, 5, 2, 3},
      {"mirrored", mirrored(s), 20, 8, 2},
      {"pixels kept as they are", noise, 12, 9, 2},
      {"nothing to draw", Sprite{}, 4, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> want(size_t(c.width) * size_t(c.height), 7u);
    std::vector<uint32_t> got(want.size(), 9u);
    blit_scaled(want, c.width, c.height, c.sprite, c.factor);
    blit_scaled(got, c.width, c.height, pack_frame(c.sprite), c.factor);
    EXPECT_EQ(got, want);
  }
  PackedFrame p = pack_frame(s);
  EXPECT_EQ(p.head, head_point(s));
  EXPECT_EQ(p.anchor, s.anchor);
}

// Frames kept as they were drawn held a large cat's hundred frames in 14 MB
// on a 200 % display; as runs they take a tenth.
TEST(PackedFrame, ALargeCatsFramesTakeATenthOfTheirPixels) {
  std::vector<Breed> breeds = builtin_breeds();
  Rng rng(7);
  for (const Breed& breed : breeds) {
    SCOPED_TRACE(breed.id);
    Cat cat = new_cat(breed, 0, rng);
    Appearance look = cat.appearance;
    look.age = Stage::Adult;
    look.detail = 4.0f;  // the largest
    for (uint8_t pose : {0, 6, 29}) {
      PoseFrame f;
      f.pose = pose;
      Sprite drawn = render_sprite(look, f);
      PackedFrame packed = pack_frame(drawn);
      EXPECT_LT(packed.bytes() * 8, drawn.pixels.size() * sizeof(uint32_t)) << int(pose);
      const auto w = int32_t(drawn.width), h = int32_t(drawn.height);
      std::vector<uint32_t> want(size_t(w) * size_t(h)), got(want.size());
      blit_scaled(want, w, h, drawn, 1);
      blit_scaled(got, w, h, packed, 1);
      EXPECT_EQ(got, want) << int(pose);
    }
  }
}

}  // namespace
}  // namespace tavlin
