/*
 * Paints small sprites from ASCII pictures and single pixels. Each drawing function takes a fresh
 * sprite of fixed size, paints into it in order, so that later stamps cover earlier ones, and
 * returns it by value. The constant tables are the only shared data and nothing is remembered
 * between calls, so animation comes entirely from the phase, frame or swing passed in.
 */
#include "app/logic/scene/art.h"

#include <array>
#include <cmath>
#include <string_view>

#include "core/art/props.h"

namespace tavlin {

namespace {

using Rows = std::string_view;

constexpr uint32_t kCream = rgb(0xFFFCF4);
constexpr uint32_t kDark = rgb(0x201C24);

// The two colours of each timed icon, by kind.
struct IconColors {
  uint32_t a = 0;
  uint32_t b = 0;
};
// Looked up by kind, so the rows must keep the numbering that emote_icon_art uses. A row left out
// at the end would still compile and give that kind two zero colours.
constexpr std::array<IconColors, kEmoteKindCount> kIconColors = {{
    {rgb(0x5A9AD8), rgb(0x202028)},  // fish
    {rgb(0x6A60C8), kCream},         // sleep letters
    {rgb(0xE8506A), kCream},         // heart
    {rgb(0x6EB8A8), rgb(0x7A5A3A)},  // litter tray with litter
    {rgb(0x5AB0E8), kCream},         // water drop
    {rgb(0xE04040), kCream},         // cross
    {rgb(0xE04040), kCream},         // scribble
    {rgb(0x6A60C8), kCream},         // music notes
    {rgb(0x6A60C8), kCream},         // question mark
    {rgb(0xE8508A), kCream},         // candy
}};

constexpr Rows kBracketsWide[] = {"  o   o  ", " oo   oo ", "oo     oo", "         ",
                                  "oo     oo", " oo   oo ", "  o   o  "};
constexpr Rows kBracketsNarrow[] = {" o   o ", "oo   oo", "       ", "oo   oo", " o   o "};
constexpr Rows kBigPlus[] = {"  o  ", "  o  ", "ooooo", "  o  ", "  o  "};
constexpr Rows kSmallPlus[] = {" o ", "ooo", " o "};
constexpr Rows kDrop[] = {" o ", "ooo", "ooo", " o "};

constexpr Rows kFeather[] = {"   ###   ", "  #o.o#  ", " #o.o.o# ", " #oo.oo# ", " #o.o.o# ", "  #o.o#  ",
                             "  #oo.#  ", "   #o#   ", "    #    ", "    #    ", "   # #   "};
constexpr Rows kBall[] = {"  #####  ", " #ooooo# ", "#ooooooo#", "#ooooooo#", "#ooooooo#",
                          "#ooooooo#", "#ooooooo#", " #ooooo# ", "  #####  "};
// NOTE: the fourth row is one pixel wider than the sprite; stamping cuts it.
constexpr Rows kFish[] = {"    #####     ", "  ##ooooo## ##", " #o#oooooo##o#", "#ooooo....oooo# ",
                          " #ooooooooo#o#", "  ##ooooo## ##", "    #####     "};

// Stamps rows where 'o' is the one colour (the emotes have no outline).
void stamp_one(Sprite& s, int64_t x, int64_t y, ArtRows rows, uint32_t color) {
  stamp_ascii(s, x, y, rows, color, color);
}

}  // namespace

Sprite icon_sprite(uint8_t kind) {
  Sprite s = new_sprite(15, 14, 7);
  stamp_ascii(s, 0, 0, kIconBubbleArt, kCream, kCream);
  // Guards the table lookup: a kind past the last one keeps the bubble just stamped and gets no
  // icon.
  if (kind < kEmoteKindCount) {
    stamp_ascii(s, 3, 2, emote_icon_art(kind), kIconColors[kind].a, kIconColors[kind].b);
  }
  return s;
}

Sprite mark_sprite(uint8_t kind, uint8_t p) {
  Sprite s = new_sprite(14, 14, 7);
  switch (kind) {
    case 0: {  // exclamation with its shock lines
      stamp_one(s, 5, 4, kExclamationArt, rgb(0xE03A3A));
      int lines = p == 1 ? 3 : 2;
      // Each pass sits one row higher: pass 0 sets (2, 4), (9, 4) and (6, 2), and the extra pass
      // of phase 1 sets (1, 2), (10, 2) and (6, 0).
      for (int i = 0; i < lines; ++i) {
        int j = 2 - i;
        set_pixel(s, 2 - i / 2, j + 2, kDark);
        set_pixel(s, i / 2 + 9, j + 2, kDark);
        set_pixel(s, 6, j, kDark);
      }
      break;
    }
    case 1:  // pulsing brackets
      if (p == 0) {
        stamp_one(s, 2, 3, kBracketsWide, rgb(0xD82A3A));
      } else {
        // One pixel further in than the wide picture, because this one is two pixels smaller each
        // way; both phases share the centre (6, 6).
        stamp_one(s, 3, 4, kBracketsNarrow, rgb(0xD82A3A));
      }
      break;
    case 2: {  // sparkles
      constexpr uint32_t gold = rgb(0xF8C830);
      if (p == 0) {
        stamp_one(s, 1, 5, kBigPlus, gold);
        stamp_one(s, 9, 1, kSmallPlus, gold);
      } else {
        stamp_one(s, 8, 3, kBigPlus, gold);
        stamp_one(s, 2, 2, kSmallPlus, gold);
        stamp_one(s, 4, 10, kSmallPlus, gold);
      }
      break;
    }
    case 3:  // a droplet falling beside two strokes
      for (int c = 3; c <= 5; ++c) {
        set_pixel(s, c, p + 9 - c, kDark);
        set_pixel(s, c, p + 13 - c, kDark);
      }
      stamp_one(s, 8, p + 6, kDrop, rgb(0x5AB0E8));
      break;
    case 4:  // strokes
      for (int k = 0; k < 3; ++k) {
        // With p 0 the first stroke covers (3, 4), (3, 5), (4, 6) and (4, 7). Each next stroke
        // starts three columns right and one row down.
        for (int m = 0; m < 4; ++m) set_pixel(s, p + 3 + 3 * k + m / 2, 4 + k + m, kDark);
      }
      break;
    default:
      break;
  }
  return s;
}

Sprite sleep_letters_sprite(uint8_t q) {
  Sprite s = new_sprite(14, 14, 7);
  // Phase 1 shows both letters; phase 2 drops the small one and moves the large one a pixel right
  // and up. A higher q leaves the sprite blank.
  if (q == 0 || q == 1) stamp_ascii(s, 1, 9, kSmallSleepArt, 0, 0);
  if (q == 1) stamp_ascii(s, 7, 2, kLargeSleepArt, 0, 0);
  if (q == 2) stamp_ascii(s, 8, 1, kLargeSleepArt, 0, 0);
  return s;
}

Sprite mess_with_flies(bool puddle, uint64_t frame) {
  Sprite s = mess_sprite(puddle);
  for (int k = 0; k < 2; ++k) {
    // 3.1 is close to pi, so the two flies stay almost opposite each other. The column stays
    // within 2..14 and the row within 1..5, so both pixels of a fly fit the 16 columns. Frame 0
    // puts them at (14, 3) and (2, 1).
    double a = 3.1 * k + 1.1 * double(frame);
    auto column = int64_t(std::trunc(6.0 * std::cos(a) + 8.0));
    auto row = int64_t(std::trunc(2.0 * std::sin(1.6 * a) + 3.0));
    set_pixel(s, column, row, kArtOutline);
    set_pixel(s, column + 1, row, kArtOutline);
  }
  return s;
}

Sprite feather_sprite(int32_t swing) {
  Sprite s = new_sprite(11, 16, 5);
  // Integer division truncates towards zero, so the string bends alike both ways: swing 2 gives
  // columns 5, 5, 5, 6, 6 and swing -2 gives 5, 5, 5, 4, 4.
  for (int32_t i = 0; i < 5; ++i) set_pixel(s, i * swing / 5 + 5, i, rgb(0x8A7A6A));
  // The outer columns of the picture are blank, so its painted part spans swing + 2 to swing + 8,
  // which for -2..2 just fits columns 0..10.
  stamp_ascii(s, swing + 1, 5, kFeather, rgb(0xE84A6A), rgb(0xF8C840));
  return s;
}

Sprite ball_sprite(uint8_t q) {
  Sprite s = new_sprite(9, 9, 4);
  stamp_ascii(s, 0, 0, kBall, rgb(0x4A9AE8), rgb(0x4A9AE8));
  constexpr uint32_t stripe = rgb(0xF8E050);
  for (int i = 0; i < 5; ++i) {
    // Each phase turns the stripe by an eighth of a turn; after four it looks the same again, so q
    // can wrap.
    switch (q % 4) {
      case 0: set_pixel(s, 2 + i, 4, stripe); break;
      case 1: set_pixel(s, 2 + i, 6 - i, stripe); break;
      case 2: set_pixel(s, 4, 2 + i, stripe); break;
      default: set_pixel(s, 2 + i, 2 + i, stripe); break;
    }
  }
  set_pixel(s, 3, 2, rgb(0xFFFFFF));
  return s;
}

Sprite fish_toy_sprite() {
  Sprite s = new_sprite(14, 8, 7);
  stamp_ascii(s, 0, 1, kFish, rgb(0xF09050), rgb(0xFFD8A8));
  return s;
}

}  // namespace tavlin
