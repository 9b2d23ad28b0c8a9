#pragma once
// What a layered window showing one picture needs when it is asked to show a
// picture at a place: nothing when key, size and place are unchanged, only a
// move, a redraw into its bitmap, or a new bitmap of the new size.

#include <cstdint>
#include <optional>

#include "app/logic/frames.h"

namespace tavlin {

// What the window last showed.
struct ShownPicture {
  std::optional<PixelPoint> size;    // of its bitmap; none before the first picture
  std::optional<uint64_t> key;       // of the picture in the bitmap
  std::optional<PixelPoint> corner;  // where it was last sent
};

enum class Refresh : uint8_t {
  Nothing,  // the window already shows this picture there
  Move,     // the same picture at another place: the window is only moved
  Redraw,   // a new picture of the same size, into the same bitmap
  Remake,   // a new bitmap of the new size
};

Refresh picture_refresh(const ShownPicture& shown, uint64_t key, PixelPoint size, PixelPoint corner);

}  // namespace tavlin
