#pragma once
// The one clamp of the program for ranges that can come out empty (a floor
// narrower than a prop's margins, a work area smaller than a hammock's):
// std::clamp has undefined behaviour there, this has a defined answer.

namespace tavlin {

// v clamped into [lo, hi]. An empty range (hi < lo) and a NaN give lo, so a
// surface narrower than the body still has a defined answer.
inline float clamp_into(float v, float lo, float hi) {
  if (!(v > lo) || hi < lo) return lo;
  return v > hi ? hi : v;
}

}  // namespace tavlin
