/*
 * Checks the number helpers at their edges: the random generator's exact sequence, the clamp on
 * empty ranges and NaN, and the float-to-integer conversions at and beyond the limits of the
 * target type.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/base/clamp.h"
#include "core/base/convert.h"
#include "core/base/rng.h"

namespace tavlin {
namespace {

// The state moves by one fixed step per draw, wrapping modulo 2^64; the mixing works on a copy.
// Equal seeds must therefore give equal streams, and changing a constant would change what a saved
// state produces next.
TEST(Rng, SplitMix64Sequence) {
  Rng rng{0};
  EXPECT_EQ(rng.next_u64(), 0xE220A8397B1DCDAFull);
  EXPECT_EQ(rng.next_u64(), 0x6E789E6AA1B965F4ull);
  EXPECT_EQ(rng.state, 2 * 0x9E3779B97F4A7C15ull);
  Rng a{42}, b{42};
  for (int i = 0; i < 1000; ++i) {
    float f = a.next_f32();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
    ASSERT_EQ(f, b.next_f32());
  }
}

TEST(Clamp, EmptyRangeAndNaNGiveTheLeftEnd) {
  struct Case {
    const char* name;
    float v, lo, hi, want;
  } cases[] = {
      {"inside", 5, 0, 10, 5},  {"below", -1, 0, 10, 0},   {"above", 11, 0, 10, 10},
      {"empty range", 5, 8, 2, 8}, {"NaN", std::nanf(""), 1, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(clamp_into(c.v, c.lo, c.hi), c.want);
  }
}

TEST(Convert, SaturatesAndMapsNanToZero) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(trunc_to<int64_t>(1e300), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(trunc_to<int64_t>(-inf), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(trunc_to<int64_t>(nan), 0);
  EXPECT_EQ(trunc_to<int64_t>(-2.9), -2);
  EXPECT_EQ(trunc_to<uint64_t>(-5.0), 0u);
  // This double is exactly 2^64, which is also what the uint64_t maximum rounds to, so only the >=
  // comparison keeps it away from the cast.
  EXPECT_EQ(trunc_to<uint64_t>(1.8446744073709552e19), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(trunc_to<int32_t>(3e9f), std::numeric_limits<int32_t>::max());
  // The largest float below 2^31 still fits and must come through unchanged.
  EXPECT_EQ(trunc_to<int32_t>(2147483520.0f), 2147483520);
  EXPECT_EQ(round_to<int>(2.5f), 3);
  EXPECT_EQ(round_to<int>(-2.5f), -3);
  EXPECT_EQ(floor_to<int>(-0.5f), -1);
  EXPECT_EQ(floor_to<uint8_t>(300.0f), 255);
}

}  // namespace
}  // namespace tavlin
