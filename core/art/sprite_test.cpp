/*
 * Checks sprite_metrics and is_opaque through their public results alone. The first tests compare
 * canvas and part sizes with literal numbers, changing a few inputs at a time from a plain adult
 * whose factors are all 1. The out-of-range test instead compares two calls with each other, so it
 * shows where inputs are pulled to but leaves the sizes themselves to the literal cases. The
 * Appearance overload is likewise checked against the plain-number one.
 */
#include "core/art/sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavlin {
namespace {

// These are the indexes into the factor tables behind sprite_metrics, so their order has to match
// those tables.
constexpr uint8_t kKitten = 0, kJunior = 1, kAdult = 2, kSenior = 3;
constexpr uint8_t kShort = 0, kMedium = 1, kLong = 2;

// With size, build, detail and every factor at 1, each part equals the bare coefficient of its
// formula, so a changed coefficient shows up here first. The anchor is round(0.46 x 52) =
// round(23.92) = 24.
TEST(SpriteMetrics, AdultOfUnitSizeHasTheBaseProportions) {
  const SpriteMetrics m = sprite_metrics(1.0f, 1.0f, kAdult, kShort, 1.0f);
  EXPECT_EQ(m.width, 52u);
  EXPECT_EQ(m.height, 38u);
  EXPECT_FLOAT_EQ(m.unit, 1.0f);
  EXPECT_FLOAT_EQ(m.anchor_x, 24.0f);
  EXPECT_FLOAT_EQ(m.ground_y, 38.0f);
  EXPECT_FLOAT_EQ(m.body_length, 8.8f);
  EXPECT_FLOAT_EQ(m.body_height, 3.1f);
  EXPECT_FLOAT_EQ(m.head, 3.8f);
  EXPECT_FLOAT_EQ(m.leg, 6.6f);
  EXPECT_FLOAT_EQ(m.leg_thickness, 1.35f);
  EXPECT_FLOAT_EQ(m.ear, 2.9f);
  EXPECT_FLOAT_EQ(m.tail_thickness, 1.5f);
  EXPECT_FALSE(m.young);
}

// Size, build and detail stay at 1, so the unit equals the stage scale. A kitten's legs would be
// 1.35 x 0.64 = 0.864 and its tail 1.5 x 0.64 = 0.96, both under their floors of 1.3 and 1.4. Long
// fur gives a tail of 1.5 x 1.9 = 2.85.
TEST(SpriteMetrics, FurAndStageChangeThePartSizes) {
  struct Case {
    const char* name;
    uint8_t stage, fur;
    float unit, leg_thickness, tail_thickness;
    bool young;
  };
  const Case cases[] = {
      {"long fur thickens legs and tail", kAdult, kLong, 1.0f, 1.7f, 2.85f, false},
      {"medium fur thickens only the tail", kAdult, kMedium, 1.0f, 1.35f, 1.95f, false},
      // A kitten's thin legs and tail stop at their lower bounds.
      {"kitten", kKitten, kShort, 0.64f, 1.3f, 1.4f, true},
      {"junior", kJunior, kShort, 0.84f, 1.3f, 1.4f, true},
      {"senior", kSenior, kShort, 1.0f, 1.35f, 1.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpriteMetrics m = sprite_metrics(1.0f, 1.0f, c.stage, c.fur, 1.0f);
    EXPECT_FLOAT_EQ(m.unit, c.unit);
    EXPECT_FLOAT_EQ(m.leg_thickness, c.leg_thickness);
    EXPECT_FLOAT_EQ(m.tail_thickness, c.tail_thickness);
    EXPECT_EQ(m.young, c.young);
    // The width formula uses the clamped size and not the stage-scaled unit, so a kitten is a
    // smaller drawing on the same canvas as an adult.
    EXPECT_EQ(m.width, sprite_metrics(1.0f, 1.0f, kAdult, c.fur, 1.0f).width) << "the stage does not change the canvas";
  }
}

// The width is rounded up before the fur room is added on both sides. Long fur at detail 2 gives
// 104 + 2 x round(2.8) = 110. The largest sprite gives ceil(335.296) + 2 x round(5.6) = 336 + 12 =
// 348. A slim build would shorten the factor to 0.88, but it is held at 1. Height depends on
// neither build nor fur.
TEST(SpriteMetrics, CanvasWidensWithTheBodyAndTheFur) {
  struct Case {
    const char* name;
    float size, build;
    uint8_t fur;
    float detail;
    uint64_t width, height;
    float anchor_x;
  };
  const Case cases[] = {
      {"plain adult", 1.0f, 1.0f, kShort, 1.0f, 52u, 38u, 24.0f},
      {"a slim body keeps the canvas", 1.0f, 0.7f, kShort, 1.0f, 52u, 38u, 24.0f},
      // The body is 1 + 0.4 (b - 1) times as long: 52 x 1.12 and 52 x 1.24.
      {"heavier", 1.0f, 1.3f, kShort, 1.0f, 59u, 38u, 27.0f},
      {"heaviest", 1.0f, 1.6f, kShort, 1.0f, 65u, 38u, 30.0f},
      // Fur grows a pixel on each side, long fur round(1.4 d).
      {"medium fur", 1.0f, 1.0f, kMedium, 1.0f, 54u, 38u, 25.0f},
      {"long fur", 1.0f, 1.0f, kLong, 1.0f, 54u, 38u, 25.0f},
      {"long fur at detail 2", 1.0f, 1.0f, kLong, 2.0f, 110u, 76u, 51.0f},
      {"largest sprite", 1.3f, 1.6f, kLong, 4.0f, 348u, 198u, 160.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpriteMetrics m = sprite_metrics(c.size, c.build, kAdult, c.fur, c.detail);
    EXPECT_EQ(m.width, c.width);
    EXPECT_EQ(m.height, c.height);
    EXPECT_FLOAT_EQ(m.anchor_x, c.anchor_x);
  }
}

// Sizes are rounded up, so an error in the last bit of a float product can add or drop a whole
// column or row. These cases sit on or near such edges: 38 x 1.2 x 1.25 is 57 on paper, yet the
// float product lands just above it and the height becomes 58. Changing the type or the order of
// the multiplications can break them.
TEST(SpriteMetrics, SizesComeFromThirtyTwoBitArithmetic) {
  struct Case {
    const char* name;
    float size, detail;
    uint64_t width, height;
    float anchor_x;
  };
  const Case cases[] = {
      // In double arithmetic 52 * 1.2f * 1.25f rounds up to 79.
      {"size 1.2 at detail 1.25", 1.2f, 1.25f, 78u, 58u, 36.0f},
      {"size 1.25 at detail 1.2", 1.25f, 1.2f, 78u, 58u, 36.0f},
      // The exact decimal product is 52; the float one lies just above it.
      {"size 0.8 at detail 1.25", 0.8f, 1.25f, 53u, 38u, 24.0f},
      {"largest sprite", 1.3f, 4.0f, 271u, 198u, 125.0f},
      {"smallest sprite", 0.7f, 1.0f, 37u, 27u, 17.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpriteMetrics m = sprite_metrics(c.size, 1.0f, kAdult, kShort, c.detail);
    EXPECT_EQ(m.width, c.width);
    EXPECT_EQ(m.height, c.height);
    EXPECT_FLOAT_EQ(m.anchor_x, c.anchor_x);
    EXPECT_FLOAT_EQ(m.ground_y, float(c.height));
  }
}

// Each row gives raw inputs and the in-range inputs that must act the same. Stage 9 and fur 7 fall
// back to the last table entry, which keeps the table lookups in bounds.
TEST(SpriteMetrics, OutOfRangeLooksArePulledToTheBounds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    float size, build, detail;
    uint8_t stage, fur;
    float want_size, want_build, want_detail;
    uint8_t want_stage, want_fur;
  };
  const Case cases[] = {
      {"too small, too heavy, too fine", 0.5f, 2.0f, 6.0f, kAdult, kShort, 0.7f, 1.6f, 4.0f, kAdult, kShort},
      {"NaN takes the lower bound", nan, nan, nan, kAdult, kShort, 0.7f, 0.7f, 1.0f, kAdult, kShort},
      {"infinities", inf, -inf, inf, kAdult, kShort, 1.3f, 0.7f, 4.0f, kAdult, kShort},
      {"unknown stage and fur", 1.0f, 1.0f, 1.0f, 9, 7, 1.0f, 1.0f, 1.0f, kSenior, kLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpriteMetrics got = sprite_metrics(c.size, c.build, c.stage, c.fur, c.detail);
    const SpriteMetrics want = sprite_metrics(c.want_size, c.want_build, c.want_stage, c.want_fur, c.want_detail);
    // Exact equality is right even for the floats: once the inputs are clamped, both calls run the
    // same arithmetic on the same values.
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.unit, want.unit);
    EXPECT_EQ(got.body_length, want.body_length);
    EXPECT_EQ(got.body_height, want.body_height);
    EXPECT_EQ(got.head, want.head);
    EXPECT_EQ(got.leg, want.leg);
    EXPECT_EQ(got.leg_thickness, want.leg_thickness);
    EXPECT_EQ(got.tail_thickness, want.tail_thickness);
    EXPECT_EQ(got.detail, want.detail);
    EXPECT_EQ(got.fur, want.fur);
  }
}

// The overload casts the enums straight to table indexes, so this also ties Stage::Junior to 1 and
// FurLength::Long to 2. Reordering either enum would pick the wrong factors.
TEST(SpriteMetrics, ReadsTheLook) {
  Appearance look;
  look.size = 1.2f;
  look.build = 1.6f;
  look.age = Stage::Junior;
  look.coat.fur = FurLength::Long;
  look.detail = 1.25f;
  const SpriteMetrics m = sprite_metrics(look);
  const SpriteMetrics want = sprite_metrics(1.2f, 1.6f, kJunior, kLong, 1.25f);
  EXPECT_EQ(m.width, want.width);
  EXPECT_EQ(m.body_length, want.body_length);
  EXPECT_EQ(m.leg_thickness, want.leg_thickness);
  EXPECT_EQ(m.fur, kLong);
  EXPECT_TRUE(m.young);
}

// One pixel is black with the lowest nonzero alpha, the other white with alpha 0, so the answer
// has to come from the alpha byte and not the colour. The last two calls step one past the width
// and one past the height.
TEST(Sprite, OpaqueMeansAnyAlpha) {
  Sprite s;
  s.width = 2;
  s.height = 1;
  s.pixels = {0x01000000u, 0x00FFFFFFu};
  EXPECT_TRUE(is_opaque(s, 0, 0));
  EXPECT_FALSE(is_opaque(s, 1, 0));
  EXPECT_FALSE(is_opaque(s, 2, 0));
  EXPECT_FALSE(is_opaque(s, 0, 1));
}

}  // namespace
}  // namespace tavlin
