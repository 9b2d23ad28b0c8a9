#pragma once
// A Windows icon file (.ico) from sprites: one 32-bit BMP entry per sprite,
// with straight alpha and the 1-bit mask that older readers use.

#include <cstdint>
#include <span>
#include <vector>

#include "core/art/sprite.h"

namespace tavlin::tools {

// Square sprites of 1..256 pixels; the entries keep the given order.
std::vector<uint8_t> encode_ico(std::span<const Sprite> images);

}  // namespace tavlin::tools
