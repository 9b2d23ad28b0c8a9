// Props: drawing primitives, the character-art tables, each prop sprite, the
// small pictures, and the placement rule.

#include "core/art/props.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/art/color.h"
#include "core/base/convert.h"

namespace tavlin {
namespace {

using Rows = std::string_view;

// The sign is tested before the cast, since a negative number would turn into a huge unsigned one.
// A sprite of zero width or height contains no point.
bool inside(const Sprite& s, int64_t x, int64_t y) {
  return x >= 0 && y >= 0 && uint64_t(x) < s.width && uint64_t(y) < s.height;
}

// NaN counts as empty, so a broken level draws an empty bowl.
float unit(float v) {
  // Written as a negated comparison because every comparison with NaN is false: NaN and negative
  // values both end up here.
  if (!(v >= 0.0f)) return 0.0f;
  return v > 1.0f ? 1.0f : v;
}

// ---- art tables -------------------------------------------------------------

constexpr Rows kBowl[] = {
    "################",
    "#oooooooooooooo#",
    " #oooooooooooo# ",
    "  #..........#  ",
    "   ##########   ",
};

// The post is put together from these pieces: 2 rows of top, 22 rows of rope taken alternately
// from the two patterns, and 4 rows of foot fill the 28 rows of the sprite.
constexpr Rows kPostTop[] = {"  ########  ", "  #oooooo#  "};
constexpr Rows kPostRope[] = {"   #o.o.#   ", "   #.o.o#   "};
constexpr Rows kPostFoot[] = {"############", "#..........#", "#..........#", "############"};

// The commas in the tray are not a colour: stamp_ascii skips them, and litter_box_sprite fills
// those two rows itself. The doorway is the dark '.' area, 11 rows high, and the flap code there
// relies on its position.
constexpr Rows kLitterBox[] = {
    "      ######################      ",
    "    ##oooooooooooooooooooooo##    ",
    "   #oooooooooooooooooooooooooo#   ",
    "  #oooooooooooooooooooooooooooo#  ",
    " #oooooooooooo########oooooooooo# ",
    " #ooooooooooo#........#ooooooooo# ",
    " #oooooooooo#..........#oooooooo# ",
    " #oooooooooo#..........#oooooooo# ",
    " #oooooooooo#..........#oooooooo# ",
    " #oooooooooo#..........#oooooooo# ",
    " #oooooooooo#..........#oooooooo# ",
    " #oooooooooo#..........#oooooooo# ",
    " #oooooooooo#..........#oooooooo# ",
    " #oooooooooo#..........#oooooooo# ",
    " #oooooooooo#..........#oooooooo# ",
    " #oooooooooo#..........#oooooooo# ",
    "##################################",
    "#,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,#",
    "#,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,#",
    " ################################ ",
};

constexpr Rows kBed[] = {
    "    ####################    ",
    "  ##oooooooooooooooooooo##  ",
    " #oo####################oo# ",
    "#oo#....................#oo#",
    "#ooo#..................#ooo#",
    "#oooo##################oooo#",
    "#oooooooooooooooooooooooooo#",
    " #oooooooooooooooooooooooo# ",
    "  ########################  ",
};

constexpr Rows kHammockRing[] = {" ## ", "#oo#", "#oo#", " ## "};
constexpr Rows kHammockCloth[] = {
    "   ####                                ####   ",
    "   #..####                          ####..#   ",
    "   #oooo..##########################..oooo#   ",
    "    #oooooooooooooooooooooooooooooooooooo#    ",
    "     ##oooooooooooooooooooooooooooooooo##     ",
    "       ##oooooooooooooooooooooooooooo##       ",
    "         ############################         ",
};

constexpr Rows kStar[] = {"  #  ", " #o# ", "#ooo#", " #o# ", "  #  "};

constexpr Rows kPaw[] = {"..##.##..", "..##.##..", "##.....##", "##.###.##",
                         "..#####..", ".#######.", ".#######.", "..##.##.."};
constexpr Rows kPile[] = {"   ##   ", "  #oo#  ", " #o.oo# ", " ###### ", "#oo.ooo#", "########"};
constexpr Rows kPuddle[] = {"   ########   ", " ##oooooo.o## ", "#oo.ooooooooo#", " ############ "};
constexpr Rows kIconBubble[] = {
    "  ##########  ", " #oooooooooo# ", "#oooooooooooo#", "#oooooooooooo#", "#oooooooooooo#",
    "#oooooooooooo#", "#oooooooooooo#", "#oooooooooooo#", "#oooooooooooo#", " #oooooooooo# ",
    "  ##oo######  ", "   #o#        ", "   ##         ",
};
// Drawn with 'o' alone, so stamp_ascii paints it in the caller's first colour. The two sleep
// pictures below use '#' alone and come out in the outline colour whatever colours are passed.
constexpr Rows kExclamation[] = {"oo", "oo", "oo", "oo", "  ", "oo"};
constexpr Rows kSmallSleep[] = {"####", "  # ", " #  ", "####"};
constexpr Rows kLargeSleep[] = {"#####", "   # ", "  #  ", " #   ", "#####"};

// The kind is stored with the picture because the position does not give it: kind 7 stands last,
// after 9.
struct EmoteArt {
  uint8_t kind;
  // Always seven rows, with blank ones as padding. A row left out of the initialiser would be an
  // empty string and draw nothing.
  std::array<Rows, 7> rows;
};

// Stored in this order; always found by kind.
constexpr EmoteArt kEmotes[] = {
    {0, {"         ", "    ###  ", "#  #ooo# ", "##oooo.o#", "#  #ooo# ", "    ###  ", "         "}},
    {1, {"  #####  ", "     #   ", "    #    ", "   #  ###", "  #####  #", "       # ", "      ###"}},
    {2, {" ##   ## ", "#oo# #oo#", "#ooo#ooo#", " #ooooo# ", "  #ooo#  ", "   #o#   ", "    #    "}},
    {3, {"   ...   ", "  .....  ", "#########", "#ooooooo#", "#ooooooo#", " ####### ", "         "}},
    {4, {"    #    ", "   #o#   ", "  #ooo#  ", " #oo.oo# ", " #ooooo# ", "  #####  ", "         "}},
    {5, {"   ###   ", "   #o#   ", "####o####", "#ooooooo#", "####o####", "   #o#   ", "   ###   "}},
    {6, {"#  #  #  ", " #o#o#   ", "  #o#    ", " #o#o#   ", "#  #  #  ", "     #  #", "      ## "}},
    {8, {"  ####   ", " #    #  ", "      #  ", "    ##   ", "   #     ", "         ", "   #     "}},
    {9, {"         ", "#  ###  #", "##.oo.o##", "#o.oo.oo#", "##oo.oo##", "#  ###  #", "         "}},
    {7, {"   ####  ", "   #  #  ", "   #  #  ", "   #  #  ", " ###### ", "#oo##oo# ", " ##  ##  "}},
};
// Checks the number of entries only. If two entries had the same kind, emote_icon_art would return
// the first.
static_assert(std::size(kEmotes) == kEmoteKindCount);

// Radial-menu icons by type; a type without its own art shows the ball.
constexpr Rows kRadialTreat[] = {"         ", "#  ###  #", "##.oo.o##", "#o.oo.oo#",
                                 "##oo.oo##", "#  ###  #", "         "};
constexpr Rows kRadialFood[] = {"  .....  ", " ....... ", "#########", "#ooooooo#", " #ooooo# ", "  #####  "};
constexpr Rows kRadialLitter[] = {"   ...   ", "  .....  ", "#########", "#ooooooo#",
                                  "#ooooooo#", " ####### ", "         "};
constexpr Rows kRadialMedicine[] = {"   ###   ", "   #o#   ", "####o####", "#ooooooo#",
                                    "####o####", "   #o#   ", "   ###   "};
constexpr Rows kRadialHeart[] = {" ##   ## ", "#oo# #oo#", "#ooo#ooo#", " #ooooo# ",
                                 "  #ooo#  ", "   #o#   ", "    #    "};
constexpr Rows kRadialGear[] = {"   # #   ", " ##ooo## ", " #ooooo# ", "#oo...oo#", " #o. .o# ",
                                "#oo...oo#", " #ooooo# ", " ##ooo## ", "   # #   "};
constexpr Rows kRadialFeather[] = {"      ## ", "     #o.#", "    #o.o#", "   #o.o# ",
                                   "  #o.o#  ", " #oo#    ", " ##      ", "#        "};
constexpr Rows kRadialLaser[] = {"   ###   ", "  #ooo#  ", " #oo.oo# ", " #o...o# ",
                                 " #oo.oo# ", "  #ooo#  ", "   ###   "};
constexpr Rows kRadialBall[] = {"  #####  ", " #ooooo# ", "#oo..ooo#", "#o..oooo#",
                                "#ooooooo#", " #ooooo# ", "  #####  "};
constexpr Rows kRadialFish[] = {"    #    ", "   #o#   ", "  ##o##  ", "         ", "    ###  ",
                                "#  #...# ", "##....o.#", "#  #...# ", "    ###  "};
constexpr Rows kRadialPointer[] = {"  #      ", "  ##     ", "  #o#    ", "  #oo#   ", "  #ooo#  ",
                                   "  #oooo# ", "  #oo### ", "  #o#    ", "  ##     "};
constexpr Rows kRadialBack[] = {"   #     ", "  #o#    ", " #oo#### ", "#ooooooo#",
                                " #oo#### ", "  #o#    ", "   #     "};
constexpr Rows kRadialHouse[] = {"    #    ", "   #o#   ", "  #ooo#  ", " #ooooo# ",
                                 "#ooooooo#", " #o..#o# ", " #o..#o# ", " #######  "};
constexpr Rows kRadialBed[] = {"         ", "  .....  ", "#.......#", "#ooooooo#", "#ooooooo#", " ####### "};
constexpr Rows kRadialPost[] = {"  #####  ", "  #o.o#  ", "  #.o.#  ", "  #o.o#  ", "  #.o.#  ",
                                "  #o.o#  ", " ####### ", "#.......#", "#########"};

constexpr uint32_t kCream = rgb(0xFFFCF4);

// Indexed by type 0..15; the ball stands in for 2 and 9.
const std::array<RadialIconArt, 16> kRadialIcons = {{
    {kRadialTreat, rgb(0xE8508A), kCream},
    {kRadialFood, rgb(0x4A8CD8), rgb(0xB8743C)},
    {kRadialBall, rgb(0xE85050), kCream},
    {kRadialLitter, rgb(0x6EB8A8), rgb(0x7A5A3A)},
    {kRadialMedicine, rgb(0xE04040), kCream},
    {kRadialHeart, rgb(0xE8506A), kCream},
    {kRadialGear, rgb(0x9AA0AA), rgb(0x5A606A)},
    {kRadialFeather, rgb(0xE84A6A), rgb(0xF8C840)},
    {kRadialLaser, rgb(0xFF3030), kCream},
    {kRadialBall, rgb(0xE85050), kCream},
    {kRadialFish, rgb(0x3A3A44), rgb(0x5A9AD8)},
    {kRadialPointer, kCream, rgb(0x6A60C8)},
    {kRadialBack, rgb(0x9AA0AA), kCream},
    {kRadialHouse, rgb(0xE08050), rgb(0x6AA8E0)},
    {kRadialBed, rgb(0xB07848), rgb(0xE06070)},
    {kRadialPost, rgb(0xD8C090), rgb(0xB09060)},
}};

// ---- bowls and the fight cloud's generator -----------------------------------

// Bowl contents: one row per third, widening upward; the first row hides
// under the rim, so a third or less shows nothing.
Sprite bowl(float amount, uint32_t color, uint32_t top_color, uint32_t rim, uint32_t inside_color,
            std::optional<uint32_t> glint_frame) {
  Sprite s = new_sprite(16, 8, 8);
  // Rounding up means that any amount above zero gives at least one row. An amount of 0.5 gives
  // ceil(1.5) = 2 rows, at y 3 and 2, and the upper one gets top_color.
  const int64_t n = saturate_cast<int32_t>(std::ceil(3.0f * unit(amount)));
  for (int64_t i = 0; i < n; ++i) fill_rect(s, 3 - i / 2, 3 - i, 12 + i / 2, 3 - i, i == n - 1 ? top_color : color);
  // The glint sits on the topmost filled row, y = 4 - n, and shows on odd frames only, so it
  // blinks as the frame counts up. An empty bowl or a missing frame has none.
  if (glint_frame && *glint_frame % 2u == 1u && n > 0) set_pixel(s, 6, 4 - n, rgb(0xFFFFFF));
  // Stamped last so that the solid rim row at y 3 covers the lowest row of the contents.
  stamp_ascii(s, 0, 3, kBowl, rim, inside_color);
  return s;
}

// A xorshift generator whose whole state is s, so copying the struct copies the place in the
// sequence and equal seeds replay equal numbers.
struct CloudRng {
  uint64_t s;
  void advance() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
  }
  // Reads the current state without moving on, in steps of a thousandth from 0 to 0.999. A state
  // ending in 250 gives 0.25.
  float r() const { return float(s % 1000u) / 1000.0f; }
  float next() {
    advance();
    return r();
  }
};

struct Circle {
  float x, y, r;
};

// Comparing squared distances saves the square root. A point exactly on the edge counts as inside.
bool in_circles(const std::array<Circle, 9>& circles, float x, float y) {
  for (const Circle& c : circles) {
    const float dx = x - c.x;
    const float dy = y - c.y;
    if (dx * dx + dy * dy <= c.r * c.r) return true;
  }
  return false;
}

constexpr float kTwoPi = 6.28318531f;

}  // namespace

// The tables have static storage, so these stay valid for as long as the program runs.
const ArtRows kPawArt = kPaw;
const ArtRows kPileArt = kPile;
const ArtRows kPuddleArt = kPuddle;
const ArtRows kIconBubbleArt = kIconBubble;
const ArtRows kExclamationArt = kExclamation;
const ArtRows kSmallSleepArt = kSmallSleep;
const ArtRows kLargeSleepArt = kLargeSleep;

// ---- drawing ----------------------------------------------------------------

Sprite new_sprite(uint64_t width, uint64_t height, uint64_t anchor) {
  // All pixels start as 0, which has alpha 0, so whatever a prop leaves unpainted stays
  // transparent.
  Sprite s;
  s.width = width;
  s.height = height;
  s.anchor = anchor;
  s.pixels.assign(size_t(width * height), 0u);
  return s;
}

void set_pixel(Sprite& sprite, int64_t x, int64_t y, uint32_t color) {
  // Points outside are dropped silently. Drawing code relies on this and may let shapes run over
  // the edge.
  if (!inside(sprite, x, y)) return;
  // Pixels lie row by row: in a sprite 16 wide, (3, 2) is element 35.
  sprite.pixels[size_t(uint64_t(y) * sprite.width + uint64_t(x))] = opaque_pixel(color);
}

void fill_rect(Sprite& sprite, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t color) {
  // Both corners belong to the rectangle, so x0 == x1 paints one column. Reversed corners paint
  // nothing.
  if (x1 < x0 || y1 < y0 || sprite.width == 0 || sprite.height == 0) return;
  // Capping the size keeps the conversion to a signed number from turning negative.
  const int64_t w = int64_t(std::min<uint64_t>(sprite.width, INT32_MAX));
  const int64_t h = int64_t(std::min<uint64_t>(sprite.height, INT32_MAX));
  // Clipping comes before the loops, so a huge rectangle costs no more than its visible part. On a
  // sprite 16 wide, x from -2 to 1 paints columns 0 and 1, and a rectangle wholly outside leaves
  // an empty loop.
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, w - 1);
  y1 = std::min<int64_t>(y1, h - 1);
  for (int64_t y = y0; y <= y1; ++y)
    for (int64_t x = x0; x <= x1; ++x) set_pixel(sprite, x, y, color);
}

void stamp_ascii(Sprite& sprite, int64_t x, int64_t y, ArtRows rows, uint32_t color_a, uint32_t color_b) {
  for (size_t n = 0; n < rows.size(); ++n) {
    // Starts one before the first column because k is raised before it is used. It counts
    // characters, not bytes, so a multi-byte character takes up a single column.
    int64_t k = -1;
    for (const char ch : rows[n]) {
      // A UTF-8 continuation byte belongs to the character before it.
      if ((uint8_t(ch) & 0xC0u) == 0x80u) continue;
      ++k;
      const int64_t px = x + k;
      const int64_t py = y + int64_t(n);
      switch (ch) {
        case '#': set_pixel(sprite, px, py, kArtOutline); break;
        case 'o': set_pixel(sprite, px, py, color_a); break;
        case '.': set_pixel(sprite, px, py, color_b); break;
        // Any other character, such as a space, leaves the pixel beneath as it was, which lets
        // pictures be stamped over each other.
        default: break;
      }
    }
  }
}

// ---- props ------------------------------------------------------------------

Sprite water_bowl_sprite(float level, uint32_t frame) {
  return bowl(level, rgb(0x58A8E8), rgb(0x82BEEE), rgb(0xB8C0CC), rgb(0x8A9099), frame);
}

Sprite food_bowl_sprite(float fill) {
  // Both content colours are the same, so the top row does not stand out as it does on water.
  const uint32_t kibble = rgb(0x935D30);
  return bowl(fill, kibble, kibble, rgb(0x4A8CD8), rgb(0x3869A2), std::nullopt);
}

Sprite scratch_post_sprite() {
  Sprite s = new_sprite(14, 28, 7);
  const uint32_t a = rgb(0xD8C090);
  const uint32_t b = rgb(0xB19D76);
  const uint32_t base = rgb(0x8A6AB0);
  stamp_ascii(s, 1, 0, kPostTop, a, b);
  // Each pass stamps a one-row view, even rows from the first pattern and odd rows from the
  // second, down to y 23, just above the foot.
  for (int64_t i = 0; i < 22; ++i) stamp_ascii(s, 1, 2 + i, ArtRows(&kPostRope[i % 2], 1), a, b);
  stamp_ascii(s, 1, 24, kPostFoot, a, b);
  // Has to follow the foot stamp, as it replaces the foot's inner colour. It spans x 2 to 11, so
  // the side outlines at x 1 and 12 survive, while the bottom outline between them is painted
  // over.
  fill_rect(s, 2, 25, 11, 27, base);
  // Repeats the top at the same place with the base colour for both inks, which replaces the rope
  // colour from the first stamp.
  stamp_ascii(s, 1, 0, kPostTop, base, base);
  return s;
}

Sprite litter_box_sprite(float flap_open, bool dirty, uint64_t t) {
  Sprite s = new_sprite(36, 30, 18);
  stamp_ascii(s, 1, 10, kLitterBox, rgb(0x6EB8A8), rgb(0x201C24));
  // Fills the two tray rows, where the art has commas, between the side outlines at x 1 and 34.
  fill_rect(s, 2, 27, 33, 28, rgb(0x4D8176));

  // The flap hangs from the top of the doorway; open, it shows the dark inside.
  const int64_t n = round_to<int32_t>((1.0f - unit(flap_open)) * 11.0f);
  const uint32_t flap = rgb(0x5E9C8F);
  for (int64_t i = 0; i < n; ++i) {
    const int64_t row = 15 + i;
    if (i == 0) {
      // The doorway is one pixel narrower on each side in its top row, so the first flap row is
      // too.
      fill_rect(s, 15, row, 21, row, flap);
    } else {
      fill_rect(s, 14, row, 22, row, flap);
    }
  }
  // The dark bar lies one row above the lower edge of the flap and moves with it: with n = 11 the
  // flap ends at y 25 and the bar is at y 24. Below three rows there is no room for it.
  if (n >= 3) fill_rect(s, 17, n + 13, 20, n + 13, kArtOutline);

  if (dirty) {
    const float tf = float(t);
    for (int64_t i = 0; i < 3; ++i) {
      for (int64_t k = 0; k < 8; ++k) {
        // The sine rounds to -1, 0 or 1, so each of the three columns, around x 8, 17 and 26,
        // sways by one pixel. Since t and k are added, the next t shifts the wave by one row. The
        // columns take y 2 to 9, right above the box.
        const float wave = std::sin(0.9f * (tf + float(k) + float(2 * i)));
        set_pixel(s, 9 * i + 8 + round_to<int32_t>(wave), 9 - k, rgb(0x8AB040));
      }
    }
    for (int64_t i = 0; i < 3; ++i) {
      // The offset of 2.1 radians, about a third of a turn, keeps the three dots apart on their
      // paths.
      const float a = 0.9f * tf + 2.1f * float(i);
      // The sideways radius is 10, 13 or 16 around x 18. The widest dot thus reaches x 34, and
      // with its second pixel 35, the last column of the sprite.
      const int64_t x = trunc_to<int32_t>(float(3 * i + 10) * std::cos(a) + 18.0f);
      const int64_t y = trunc_to<int32_t>(3.0f * std::sin(1.7f * a) + 4.0f);
      fill_rect(s, x, y, x + 1, y, kArtOutline);
    }
  }
  return s;
}

Sprite bed_sprite() {
  Sprite s = new_sprite(30, 10, 15);
  stamp_ascii(s, 1, 1, kBed, rgb(0xB07848), rgb(0xE06070));
  // The darker pairs go on after the stamp, which would otherwise cover them. Each pair runs
  // diagonally over rows 7 and 8, from (4, 7) and (5, 8) to (25, 7) and (26, 8).
  for (int64_t x = 4; x <= 25; x += 3) {
    set_pixel(s, x, 7, rgb(0x845A36));
    set_pixel(s, x + 1, 8, rgb(0x845A36));
  }
  return s;
}

Sprite hammock_sprite() {
  Sprite s = new_sprite(46, 18, 23);
  const uint32_t ring = rgb(0xC8E4F2);
  stamp_ascii(s, 0, 0, kHammockRing, ring, ring);
  stamp_ascii(s, 42, 0, kHammockRing, ring, ring);
  for (int64_t i = 0; i < 8; ++i) {
    // Integer division moves the cord inward by one pixel every three rows, x 2, 2, 2, 3, 3, 3, 4,
    // 4, and the right side mirrors it. The last pixel, at y 11, meets the outline of the cloth
    // stamped next.
    set_pixel(s, 2 + i / 3, 4 + i, kArtOutline);
    set_pixel(s, 43 - i / 3, 4 + i, kArtOutline);
  }
  stamp_ascii(s, 0, 11, kHammockCloth, rgb(0xE0A848), rgb(0xF6E6C8));
  return s;
}

// Paints from back to front: five limbs, the dust cloud over their inner ends, then three stars on
// top. All random numbers come from one sequence, so adding, removing or reordering a draw changes
// everything painted after it for the same seed.
Sprite fight_cloud_sprite(uint64_t seed, uint32_t first_color, uint32_t second_color) {
  Sprite s = new_sprite(64, 36, 32);
  CloudRng rng{seed * 0x9E3779B97F4A7C15u ^ 0x5151u};

  for (int c = 0; c < 5; ++c) {
    // Limbs alternate between the two cats: three in the first colour and two in the second.
    const uint32_t color = c % 2 == 0 ? first_color : second_color;
    const float g = kTwoPi * rng.next();
    CloudRng f = rng;
    const float h = 7.0f * f.next() + 15.0f;
    // Puts the advanced copy back, so the length uses up exactly one number. Without this the next
    // limb's angle would repeat the random value just used for the length.
    rng = f;
    const float cs = std::cos(g);
    const float sn = std::sin(g);
    // Outline first, one pixel wider, then the fur over it.
    for (int64_t e = 1; e >= 0; --e) {
      const uint32_t paint = e == 1 ? kArtOutline : color;
      const int32_t steps = trunc_to<int32_t>(h);
      for (int32_t i = 0; i < steps; ++i) {
        // The limb starts 8 pixels from the centre (32, 20) sideways but only 6 up or down, and
        // grows by 1 against 0.6 per step, so the limbs spread over a flattened oval.
        const int64_t px = trunc_to<int32_t>(float(i + 8) * cs + 32.0f);
        const int64_t py = trunc_to<int32_t>((0.6f * float(i) + 6.0f) * sn + 20.0f);
        // The stroke is 2 pixels wide in fur and 4 in outline. Steep limbs can run past the upper
        // or lower edge, where fill_rect cuts them off.
        fill_rect(s, px - e, py - e, px + e + 1, py + e + 1, paint);
      }
      const int64_t qx = trunc_to<int32_t>((h + 8.0f) * cs + 32.0f);
      const int64_t qy = trunc_to<int32_t>((0.6f * h + 6.0f) * sn + 20.0f);
      // The tip is a block of 3 pixels, 5 with its outline, so the limb ends slightly thicker than
      // its stroke.
      fill_rect(s, qx - e - 1, qy - e - 1, qx + e + 1, qy + e + 1, paint);
    }
  }

  std::array<Circle, 9> circles{};
  for (Circle& c : circles) {
    // Centres fall between 19 and 45 across and 13 and 27 down, with radii from 5 to 9, which
    // keeps the cloud around the middle of the sprite.
    c.x = (rng.next() - 0.5f) * 26.0f + 32.0f;
    c.y = (rng.next() - 0.5f) * 14.0f + 20.0f;
    c.r = 4.0f * rng.next() + 5.0f;
  }
  const uint32_t dust = rgb(0xEEEAE2);
  const uint32_t dust_shade = rgb(0xC8C2B8);
  for (int64_t y = 0; y < int64_t(s.height); ++y) {
    for (int64_t x = 0; x < int64_t(s.width); ++x) {
      // Tests the middle of the pixel, not its corner, so the circles are not shifted by half a
      // pixel.
      const float cx = float(x) + 0.5f;
      const float cy = float(y) + 0.5f;
      if (in_circles(circles, cx, cy)) {
        // A pixel is shaded when the point two up and two left is in the cloud as well. What
        // remains light is a band along the upper left edge, as if lit from there.
        set_pixel(s, x, y, in_circles(circles, cx - 2.0f, cy - 2.0f) ? dust_shade : dust);
      } else if (in_circles(circles, cx + 1.0f, cy) || in_circles(circles, cx - 1.0f, cy) ||
                 in_circles(circles, cx, cy + 1.0f) || in_circles(circles, cx, cy - 1.0f)) {
        // Only a pixel outside all circles with a direct neighbour inside one gets here, so the
        // line runs around the whole cloud and not between overlapping circles.
        set_pixel(s, x, y, kArtOutline);
      }
    }
  }

  const uint32_t star = rgb(0xF8D030);
  for (int i = 0; i < 3; ++i) {
    // Star centres stay within x 4 to 59 and y 2 to 9, so the 5 by 5 picture, stamped from two
    // pixels up and left, fits the sprite.
    const int64_t x = trunc_to<int32_t>(56.0f * rng.next() + 4.0f);
    const int64_t y = trunc_to<int32_t>(8.0f * rng.next() + 2.0f);
    stamp_ascii(s, x - 2, y - 2, kStar, star, star);
  }
  return s;
}

Sprite laser_dot_sprite() {
  Sprite s = new_sprite(7, 7, 3);
  for (int64_t y = 0; y < 7; ++y) {
    for (int64_t x = 0; x < 7; ++x) {
      // Squared distance from the centre (3, 3). Values 0 and 1 form a bright plus of 5 pixels, 2
      // and 4 the red ring, and 5 to 9 the glow; the corners stay transparent.
      const int64_t d = (x - 3) * (x - 3) + (y - 3) * (y - 3);
      if (d < 2) {
        set_pixel(s, x, y, rgb(0xFFE0E0));
      } else if (d < 5) {
        set_pixel(s, x, y, rgb(0xFF3030));
      } else if (d < 10) {
        // Written directly because set_pixel stores opaque pixels and would lose the alpha.
        s.pixels[size_t(y * 7 + x)] = 0x60FF3030u;  // the glow, alpha 96
      }
    }
  }
  return s;
}

Sprite mess_sprite(bool puddle) {
  Sprite s = new_sprite(16, 12, 8);
  if (puddle) {
    // The puddle is 14 wide and the pile 8, so starting at x 1 and 4 centres each of them in the
    // 16 columns.
    stamp_ascii(s, 1, 8, kPuddle, rgb(0xE8D050), rgb(0xF4E8A8));
  } else {
    stamp_ascii(s, 4, 5, kPile, rgb(0x7A5030), rgb(0xA2856E));
  }
  return s;
}

Sprite radial_icon_sprite(uint8_t type, bool enabled) {
  // A type without an entry of its own returns the ball's art, so there is always something to
  // draw.
  const RadialIconArt art = radial_icon_art(type);
  uint32_t a = art.color_a;
  uint32_t b = art.color_b;
  if (!enabled) {
    // A disabled icon loses its colour, and the first ink is blended with a pale grey as well. The
    // outline is not dimmed, since stamp_ascii takes it from kArtOutline.
    a = lerp_color(desaturate(a, 1.0f), rgb(0xD6D4D0), 0.4f);
    b = desaturate(b, 1.0f);
  }
  Sprite s = new_sprite(17, 17, 8);
  // Centres the picture: 9 columns leave 4 on each side, 9 rows start at y 4 and 6 rows at y 5.
  // The size is unsigned, so art must not be taller than 17 rows or the subtraction wraps.
  stamp_ascii(s, 4, int64_t((17 - art.rows.size()) / 2), art.rows, a, b);
  return s;
}

// ---- character art ----------------------------------------------------------

ArtRows emote_icon_art(uint8_t kind) {
  // A linear search by kind. An unknown kind gives empty rows, and stamping those paints nothing.
  for (const EmoteArt& e : kEmotes)
    if (e.kind == kind) return e.rows;
  return {};
}

RadialIconArt radial_icon_art(uint8_t type) {
  // Entry 2 holds the ball and doubles as the fallback for types from 16 up, so it must stay in
  // that place.
  return type < kRadialIcons.size() ? kRadialIcons[type] : kRadialIcons[2];
}

// ---- placement --------------------------------------------------------------

bool is_free_x(float x, std::span<const float> placed, float spacing, float lo, float hi) {
  // The negated form also refuses a NaN position or bound. The limits themselves are allowed.
  if (!(lo <= x && x <= hi)) return false;
  // The 0.01 of slack absorbs float rounding, since candidates computed as a neighbour plus or
  // minus the spacing may land a hair too close. With spacing 40, a distance of 39.995 passes and
  // 39.98 does not. A NaN among the placed props blocks every position.
  for (float v : placed)
    if (!(std::fabs(x - v) >= spacing - 0.01f)) return false;
  return true;
}

// Keeps the better of two candidates. The new one must be free and strictly closer to want, so on
// a tie the one found first stays.
std::optional<float> closer_free_x(std::optional<float> best, float candidate, float want,
                                   std::span<const float> placed, float spacing, float lo, float hi) {
  if (!is_free_x(candidate, placed, spacing, lo, hi)) return best;
  if (best && !(std::fabs(candidate - want) < std::fabs(*best - want))) return best;
  return candidate;
}

// If the wanted place is taken, the nearest free one lies at the edge of some prop's blocked
// stretch, so trying one spacing left and right of each prop is enough. With a prop at 100,
// spacing 40, range 0 to 300 and want 110, the candidates are 60 and 140, and 140 wins. For want
// 100 both are equally far, and 60 wins because the left side is tried first.
float find_prop_x(float want, std::span<const float> placed, float spacing, float lo, float hi) {
  // A reversed range has no valid place, so its middle is returned: lo 10 and hi 4 give 7.
  if (!(lo <= hi)) return lo + (hi - lo) / 2.0f;
  // Clamps the wish into the range. The first test is negated so that a NaN wish becomes lo.
  const float w = !(want >= lo) ? lo : want > hi ? hi : want;
  if (is_free_x(w, placed, spacing, lo, hi)) return w;
  std::optional<float> best;
  for (float v : placed) {
    best = closer_free_x(best, v - spacing, w, placed, spacing, lo, hi);
    best = closer_free_x(best, v + spacing, w, placed, spacing, lo, hi);
  }
  // With no free candidate the clamped wish is returned and the props overlap, so callers get a
  // position but no promise of spacing.
  return best.value_or(w);
}

}  // namespace tavlin
