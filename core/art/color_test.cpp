/*
 * Checks the colour and noise helpers against values worked out by hand and against ranges that
 * must hold even for odd input. The colour tests run tables of cases, with a trace naming the
 * failing row. The hash and noise tests compare calls with each other, so they pin no particular
 * hash value.
 */
#include "core/art/color.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavlin {
namespace {

TEST(LerpColor, BlendsEachChannelAndClamps) {
  struct Case {
    const char* name;
    uint32_t a, b;
    float t;
    uint32_t want;
  };
  const Case cases[] = {
      {"start", 0x102030u, 0xF0E0D0u, 0.0f, 0x102030u},
      {"end", 0x102030u, 0xF0E0D0u, 1.0f, 0xF0E0D0u},
      // 0 + 1 * 0.5 rounds half away from zero to 1 in every channel.
      {"halves round up", 0x000000u, 0x010101u, 0.5f, 0x010101u},
      {"channels stay apart", 0x0000FFu, 0xFF0000u, 0.5f, 0x800080u},
      // Past the second colour: 255 + 255 * 0.5 clamps at 255, 0 - 255 * 0.5 at 0.
      {"t beyond 1 clamps", 0x00FF00u, 0xFF00FFu, 1.5f, 0xFF00FFu},
      {"t below 0 clamps", 0x00FF00u, 0xFF00FFu, -0.5f, 0x00FF00u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lerp_color(c.a, c.b, c.t), c.want);
  }
}

TEST(Desaturate, MovesTowardTheLumaGrey) {
  struct Case {
    const char* name;
    uint32_t color;
    float t;
    uint32_t want;
  };
  // Half way for red shows that the grey is rounded to 77 before blending: 77 * 0.5 = 38.5 gives
  // 39, 0x27, while 76.5 * 0.5 would give 38.
  const Case cases[] = {
      {"pure red turns to grey 77", 0x0000FFu, 1.0f, 0x4D4D4Du},  // 0.3 * 255 = 76.5
      {"pure green to 150", 0x00FF00u, 1.0f, 0x969696u},         {"half way", 0x0000FFu, 0.5f, 0x2727A6u},
      {"grey stays grey", 0x808080u, 1.0f, 0x808080u},           {"nothing at t 0", 0x123456u, 0.0f, 0x123456u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(desaturate(c.color, c.t), c.want);
  }
}

TEST(CellHash, NeighbouringCellsDiffer) {
  EXPECT_EQ(cell_hash(3, 4, 5), cell_hash(3, 4, 5));
  // Swapped coordinates must differ, which is why x and y have their own multipliers.
  EXPECT_NE(cell_hash(3, 4, 5), cell_hash(4, 3, 5));
  EXPECT_NE(cell_hash(3, 4, 5), cell_hash(3, 4, 6));
  EXPECT_NE(cell_hash(0, 0, 0), cell_hash(1, 0, 0));
}

TEST(ValueNoise, MatchesTheCornersAndStaysInRange) {
  const uint32_t seed = 77;
  // At a cell corner the noise is that corner's hash value.
  const float corner = float(cell_hash(2, uint32_t(-1), seed) & 0x3FFu) / 1023.0f;
  // 8 / 4 = 2 and -4 / 4 = -1 leave both fractions at 0, so only the first corner counts.
  EXPECT_FLOAT_EQ(value_noise(8.0f, -4.0f, 4.0f, seed), corner);
  for (float x = -10.0f; x < 10.0f; x += 0.37f) {
    const float v = value_noise(x, x * 0.5f, 3.0f, seed);
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // In turn: NaN, opposite infinities, a quotient too large for float, and a cell size of 0.
  for (float v : {value_noise(nan, 0.0f, 3.0f, seed), value_noise(inf, -inf, 3.0f, seed),
                  value_noise(1e38f, 1.0f, 1e-30f, seed), value_noise(1.0f, 1.0f, 0.0f, seed)}) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
  }
}

}  // namespace
}  // namespace tavlin
