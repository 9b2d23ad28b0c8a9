#pragma once
// The finished cat: a pose painted as region codes, fur grown, outlined,
// given eyes, nose and mouth, then coloured from the coat by region and
// pattern, shaded, greyed for seniors, with a faint light rim on dark coats.

#include <cstdint>

#include "core/art/canvas.h"
#include "core/art/sprite.h"
#include "core/pet/action.h"
#include "core/record/cat.h"

namespace tavlin {

// The rim round a dark coat's outline: the only translucent cat pixel.
inline constexpr uint32_t kDarkCoatRim = 0x5AB8B4C8u;
// A coat is dark when its base colour's luma is below this.
inline constexpr float kDarkCoatLuma = 70.0f;

// One look in one pose frame, facing right; the anchor is the metrics'
// anchor column. The same look and frame always give the same pixels.
Sprite render_sprite(const Appearance& look, const PoseFrame& frame);

// Grows fur in place: each pass every empty pixel of a chosen cell (chance
// threshold in 5) next to body, head or tail takes that code, unless it also
// touches a leg or paw; a pass grows by at most one pixel. Cells are
// round(detail) pixels wide.
void fur_fluff(LabelCanvas& canvas, float detail, uint32_t seed, uint32_t passes, uint32_t threshold);

}  // namespace tavlin
