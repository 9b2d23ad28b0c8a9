#pragma once
// The small pictures the scene draws itself: the timed icons in their
// bubble, the state emotes, the sleep letters, a mess with its flies and the
// toys. Each is a pure function of its kind and animation phase.

#include <cstdint>

#include "core/art/sprite.h"

namespace tavlin {

// 15 x 14, anchor 7: the icon of a kind (0..9) inside its white bubble.
Sprite icon_sprite(uint8_t kind);
// 14 x 14, anchor 7: a state emote (mark kind 0..4) at phase p (0, 1).
Sprite mark_sprite(uint8_t kind, uint8_t p);
// 14 x 14, anchor 7: the small z, both letters, or the big Z (q 0..2).
Sprite sleep_letters_sprite(uint8_t q);
// 16 x 12, anchor 8: a pile or a puddle with two flies at their frame.
Sprite mess_with_flies(bool puddle, uint64_t fly_frame);

// 11 x 16, anchor 5: the feather on its string, swung by s (-2..2).
Sprite feather_sprite(int32_t s);
// 9 x 9, anchor 4: the ball with its stripe at spin phase q (0..3).
Sprite ball_sprite(uint8_t q);
// 14 x 8, anchor 7.
Sprite fish_toy_sprite();

}  // namespace tavlin
