#pragma once
// A rectangle in raw screen pixels, as Windows reports monitors and windows.

#include <cstdint>

namespace tavlin {

// left and top inside, right and bottom outside.
struct ScreenRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

}  // namespace tavlin
