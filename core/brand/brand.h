#pragma once
// The program's icon, drawn by the cat renderer itself: a dark adult cat
// sitting seen from the front, cropped to its pixels, fitted into a square
// and ringed with a light outline.

#include <cstdint>

#include "core/art/sprite.h"

namespace tavlin {

// The smallest and largest sides brand_icon draws; requests outside are
// pulled to them.
inline constexpr uint32_t kMinIconSide = 16;
inline constexpr uint32_t kMaxIconSide = 1024;

// The light ring round the cat, opaque.
inline constexpr uint32_t kIconOutline = 0xFFB4AAF0u;

// An N x N icon (anchor N / 2) with only fully opaque and fully transparent
// pixels and a one-pixel border that no cat pixel touches. Above 64 pixels
// it is the 64-pixel icon magnified by nearest neighbour.
Sprite brand_icon(uint32_t size);

}  // namespace tavlin
