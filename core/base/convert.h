#pragma once
// Defined conversions from floating point to integers: saturating at the
// target's limits, NaN giving 0. A plain cast of an out-of-range value is
// undefined behaviour, and values here can come from a hostile file.

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace tavlin {

template <class I, class F>
constexpr I saturate_cast(F value) {
  static_assert(std::is_integral_v<I> && std::is_floating_point_v<F>);
  if (value != value) return I(0);  // NaN
  // The limits as F: max() of a 64-bit type rounds up to 2^63 or 2^64, so the
  // comparison must be >= to stay clear of the unrepresentable edge.
  constexpr F lo = F(std::numeric_limits<I>::min());
  constexpr F hi = F(std::numeric_limits<I>::max());
  if (value <= lo) return std::numeric_limits<I>::min();
  if (value >= hi) return std::numeric_limits<I>::max();
  return I(value);
}

// Truncation towards zero, saturating.
template <class I, class F>
constexpr I trunc_to(F value) { return saturate_cast<I>(value); }

// Rounding half away from zero, saturating.
template <class I, class F>
I round_to(F value) { return saturate_cast<I>(std::round(value)); }

// Rounding down, saturating.
template <class I, class F>
I floor_to(F value) { return saturate_cast<I>(std::floor(value)); }

// Rounding up, saturating.
template <class I, class F>
I ceil_to(F value) { return saturate_cast<I>(std::ceil(value)); }

}  // namespace tavlin
