#pragma once
// Everything in the cats' world that is not a cat: bowls, scratching post,
// litter box, bed, hammock, the dust cloud of a fight and the laser dot, the
// character art of the small pictures (messes, emote icons, sleep letters,
// the bubble's paw, the radial menu's icons), and the rule that keeps a
// placed prop clear of the others on its floor.
//
// Character art is a list of text rows, one character per pixel: "#" paints
// the outline colour, "o" colour A, "." colour B, anything else (blank, ",")
// is transparent. Colours are 0x00BBGGRR; painted pixels are opaque.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/art/sprite.h"

namespace tavlin {

using ArtRows = std::span<const std::string_view>;

// #RRGGBB as written in the art's colour lists, to the drawing code's 0x00BBGGRR.
constexpr uint32_t rgb(uint32_t rrggbb) {
  return (rrggbb & 0xFFu) << 16 | (rrggbb & 0xFF00u) | (rrggbb >> 16 & 0xFFu);
}

inline constexpr uint32_t kArtOutline = rgb(0x2A2630);

// ---- drawing ----------------------------------------------------------------

// A transparent sprite of the given size and anchor column.
Sprite new_sprite(uint64_t width, uint64_t height, uint64_t anchor);
// One opaque pixel; ignored outside the sprite, negative coordinates included.
void set_pixel(Sprite& sprite, int64_t x, int64_t y, uint32_t color);
// Fills the rectangle with both corners included, cut to the sprite; nothing
// when x1 < x0 or y1 < y0.
void fill_rect(Sprite& sprite, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t color);
// Row n at y + n, character k at x + k; characters are Unicode scalars, so
// a row's width is its character count.
void stamp_ascii(Sprite& sprite, int64_t x, int64_t y, ArtRows rows, uint32_t color_a, uint32_t color_b);

// ---- props ------------------------------------------------------------------
// Each prop has a fixed size; its anchor is the column that stands on the
// prop's floor x, and its last row stands on the floor.

// 16 x 8, anchor 8. level 0..1; a glint on odd frames while there is water.
Sprite water_bowl_sprite(float level, uint32_t frame);
// 16 x 8, anchor 8. fill 0..1.
Sprite food_bowl_sprite(float fill);
// 14 x 28, anchor 7.
Sprite scratch_post_sprite();
// 36 x 30, anchor 18. flap_open 0 (closed) .. 1 (the dark doorway); a dirty
// box has stink waves and flies moving with the scene's animation counter t.
Sprite litter_box_sprite(float flap_open, bool dirty, uint64_t t);
// 30 x 10, anchor 15.
Sprite bed_sprite();
// 46 x 18, anchor 23: two rings for the window's corners, ropes and the cloth.
Sprite hammock_sprite();
// 64 x 36, anchor 32: fur tufts of both cats, a dust cloud and three stars,
// all from the seed; the colours are the two cats' base colours.
Sprite fight_cloud_sprite(uint64_t seed, uint32_t first_color, uint32_t second_color);
// 7 x 7, anchor 3, with a translucent glow.
Sprite laser_dot_sprite();

// 16 x 12, anchor 8: a pile or a puddle left on the floor.
Sprite mess_sprite(bool puddle);

// The 17 x 17 icon of a radial-menu item type; a disabled item's is greyed.
// Types without art of their own (2, 9, 16 and above) show a ball.
Sprite radial_icon_sprite(uint8_t type, bool enabled);

// ---- character art ----------------------------------------------------------

extern const ArtRows kPawArt;          // 9 x 8, the speech bubble's paw
extern const ArtRows kPileArt;         // 8 x 6
extern const ArtRows kPuddleArt;       // 14 x 4
extern const ArtRows kIconBubbleArt;   // 14 x 13, the bubble round an emote icon
extern const ArtRows kExclamationArt;  // 2 x 6
extern const ArtRows kSmallSleepArt;   // 4 x 4
extern const ArtRows kLargeSleepArt;   // 5 x 5

// Emote icon kinds: 0 fish, 1 sleep letters, 2 heart, 3 litter tray, 4 water
// drop, 5 cross, 6 scribble, 7 music notes, 8 question mark, 9 candy.
inline constexpr uint8_t kEmoteKindCount = 10;
// The 7 rows of an emote icon kind (rows keep their own widths); empty for
// an unknown kind.
ArtRows emote_icon_art(uint8_t kind);

// The art of a radial-menu icon type and its two colours.
struct RadialIconArt {
  ArtRows rows;
  uint32_t color_a = 0;
  uint32_t color_b = 0;
};
RadialIconArt radial_icon_art(uint8_t type);

// ---- placement --------------------------------------------------------------

// x lies in [lo, hi] and at least spacing (less a hundredth for rounding)
// from every placed x.
bool is_free_x(float x, std::span<const float> placed, float spacing, float lo, float hi);
// The candidate when it is free and strictly closer to want than best (or
// there is no best yet); else best.
std::optional<float> closer_free_x(std::optional<float> best, float candidate, float want,
                                   std::span<const float> placed, float spacing, float lo, float hi);
// Where a prop wanted at want goes on the floor span [lo, hi], kept spacing
// from the placed ones: want clamped into the span when that is free, else
// the free spot one spacing beside a placed prop nearest to it, else the
// clamped want. A span with lo > hi (a platform narrower than the margins)
// gives its middle; a NaN want counts as lo.
float find_prop_x(float want, std::span<const float> placed, float spacing, float lo, float hi);

}  // namespace tavlin
