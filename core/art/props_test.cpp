/*
 * Pins the props' sprites, their character art and the floor placement rule to exact pixels and
 * positions. Most tests build a sprite through its public function, read it back with px or the
 * row counters, and compare whole 32-bit pixels with opaque_rgb values written as in the art's
 * colour lists. Behaviour with thresholds is laid out as a table of cases, with SCOPED_TRACE
 * naming the failing case, so a new edge case is one more table row. The tests share no mutable
 * state and can run in any order.
 */
#include "core/art/props.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <vector>

#include "core/art/color.h"

namespace tavlin {
namespace {

// Fed in as a level, a flap position and a wanted x, to pin that each has a defined result instead
// of letting NaN spread into pixel or position arithmetic.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Pixels are stored row by row from the top left. Nothing is bounds-checked, so callers must keep
// x and y inside the sprite; a bad x would read a pixel of another row.
uint32_t px(const Sprite& s, int64_t x, int64_t y) { return s.pixels[size_t(uint64_t(y) * s.width + uint64_t(x))]; }
// Stored pixels are 0xAARRGGBB, while the drawing functions take 0x00BBGGRR. A pixel painted with
// rgb(0x112233), which is 0x332211, therefore reads back as 0xFF112233, the same digits as in the
// colour list.
uint32_t opaque_rgb(uint32_t rrggbb) { return 0xFF000000u | rrggbb; }

// Compares the alpha byte too, so a translucent pixel of the same colour is not counted.
size_t count_in_row(const Sprite& s, int64_t y, uint32_t v) {
  size_t n = 0;
  for (int64_t x = 0; x < int64_t(s.width); ++x) n += px(s, x, y) == v;
  return n;
}

// Any non-zero pixel counts as painted, since a transparent one is stored as 0.
bool row_painted(const Sprite& s, int64_t y) {
  for (int64_t x = 0; x < int64_t(s.width); ++x)
    if (px(s, x, y) != 0) return true;
  return false;
}

TEST(PropSprites, SizesAnchorsAndFloorLine) {
  struct Case {
    const char* name;
    std::function<Sprite()> make;
    uint64_t width, height, anchor;
    bool on_floor;  // the last row is painted
  };
  // Lambdas put builders with different parameters behind one signature, and each sprite is built
  // inside its own trace scope.
  const Case cases[] = {
      {"water bowl", [] { return water_bowl_sprite(0.5f, 0); }, 16, 8, 8, true},
      {"food bowl", [] { return food_bowl_sprite(0.5f); }, 16, 8, 8, true},
      {"scratching post", [] { return scratch_post_sprite(); }, 14, 28, 7, true},
      {"litter box", [] { return litter_box_sprite(0.0f, true, 3); }, 36, 30, 18, true},
      {"bed", [] { return bed_sprite(); }, 30, 10, 15, true},
      {"hammock", [] { return hammock_sprite(); }, 46, 18, 23, true},
      {"fight cloud", [] { return fight_cloud_sprite(1, 0x3050A0u, 0x202020u); }, 64, 36, 32, false},
      {"laser dot", [] { return laser_dot_sprite(); }, 7, 7, 3, false},
      {"pile", [] { return mess_sprite(false); }, 16, 12, 8, false},
      {"puddle", [] { return mess_sprite(true); }, 16, 12, 8, true},
      {"radial icon", [] { return radial_icon_sprite(0, true); }, 17, 17, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Sprite s = c.make();
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.height, c.height);
    EXPECT_EQ(s.anchor, c.anchor);
    // ASSERT and not EXPECT: row_painted indexes by width and height, so a wrong pixel count has
    // to end the test before it reads out of range.
    ASSERT_EQ(s.pixels.size(), size_t(c.width * c.height));
    // A false entry makes no claim about the last row; it only skips this check.
    if (c.on_floor) {
      EXPECT_TRUE(row_painted(s, int64_t(s.height) - 1));
    }
    // Only the laser's glow is translucent.
    for (uint32_t p : s.pixels) EXPECT_TRUE(p == 0 || p >> 24 == 0xFF || p == 0x60FF3030u) << std::hex << p;
  }
}

TEST(PropSprites, BowlLevels) {
  struct Case {
    const char* name;
    float level;
    size_t row1, row2;  // content pixels above the rim in rows 1 and 2
    bool light_top;     // the topmost visible row is the lighter water
  };
  // The content shows above the rim in two steps. A level of exactly 1/3 shows nothing, 0.34
  // already fills the 10 pixels of row 2, exactly 2/3 still shows only that row, and a full bowl
  // adds the 12 pixels of row 1.
  const Case cases[] = {
      {"empty", 0.0f, 0, 0, false},
      {"a third hides under the rim", 1.0f / 3.0f, 0, 0, false},
      {"just over a third", 0.34f, 0, 10, true},
      {"two thirds", 2.0f / 3.0f, 0, 10, true},
      {"full", 1.0f, 12, 10, true},
      {"overfull is full", 1.5f, 12, 10, true},
      {"negative is empty", -0.5f, 0, 0, false},
      {"NaN is empty", kNaN, 0, 0, false},
  };
  const uint32_t water = opaque_rgb(0x58A8E8);
  const uint32_t water_top = opaque_rgb(0x82BEEE);
  const uint32_t kibble = opaque_rgb(0x935D30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Sprite w = water_bowl_sprite(c.level, 0);
    // Both water shades are added up, so the amount of water is checked separately from which row
    // is the lighter one.
    EXPECT_EQ(count_in_row(w, 1, water) + count_in_row(w, 1, water_top), c.row1);
    EXPECT_EQ(count_in_row(w, 2, water) + count_in_row(w, 2, water_top), c.row2);
    // Row 1 is the surface when it holds water, otherwise row 2 is. At 2/3 row 2 must be all
    // light; at 1.0 it turns dark because row 1 now lies above it.
    const int64_t top = c.row1 ? 1 : 2;
    if (c.light_top) {
      EXPECT_EQ(count_in_row(w, top, water_top), top == 1 ? c.row1 : c.row2);
      if (top == 1) {
        EXPECT_EQ(count_in_row(w, 2, water), c.row2) << "the lower row is the darker water";
      }
    }
    // Food goes through the same table, so both bowls must keep the same thresholds.
    const Sprite f = food_bowl_sprite(c.level);
    EXPECT_EQ(count_in_row(f, 1, kibble), c.row1);
    EXPECT_EQ(count_in_row(f, 2, kibble), c.row2);
  }
}

TEST(PropSprites, WaterGlintOnOddFramesWithWater) {
  struct Case {
    const char* name;
    float level;
    uint32_t frame;
    bool glint;
  };
  const Case cases[] = {
      {"full, odd frame", 1.0f, 1, true},  {"full, even frame", 1.0f, 2, false},
      {"half, odd frame", 0.5f, 3, true},  {"empty, odd frame", 0.0f, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Sprite s = water_bowl_sprite(c.level, c.frame);
    // The glint is exactly one opaque white pixel.
    EXPECT_EQ(std::count(s.pixels.begin(), s.pixels.end(), 0xFFFFFFFFu) == 1, c.glint);
  }
}

TEST(PropSprites, LitterFlapAndHandle) {
  struct Case {
    const char* name;
    float open;
    int64_t rows;  // flap rows from row 15 down
    bool handle;
  };
  // The flap has 11 rows when closed and loses them from the bottom as it opens: 8/11 open leaves
  // 3, and half open leaves 5.5, rounded to 6. Multiples of 1/11 hit the row counts around which
  // the handle disappears.
  const Case cases[] = {
      {"closed", 0.0f, 11, true},        {"half open", 0.5f, 6, true},
      {"three rows", 8.0f / 11.0f, 3, true}, {"two rows", 9.0f / 11.0f, 2, false},
      {"one row", 10.0f / 11.0f, 1, false},  {"fully open", 1.0f, 0, false},
      {"past open", 2.0f, 0, false},     {"NaN counts as closed", kNaN, 11, true},
  };
  const uint32_t flap = opaque_rgb(0x5E9C8F);
  const uint32_t outline = opaque_rgb(0x2A2630);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Sprite s = litter_box_sprite(c.open, false, 0);
    for (int64_t row = 15; row <= 25; ++row) {
      // Row 15 is two pixels narrower than the rest of the flap. Rows below the remaining flap
      // must hold no flap colour at all.
      const size_t want = row - 15 >= c.rows ? 0 : row == 15 ? 7 : 9;
      // The handle covers 4 flap pixels on the last row but one. Closed, the flap spans rows 15 to
      // 25 and the handle sits on 11 + 13 = 24, leaving 9 - 4 = 5 flap pixels there.
      const size_t handle = c.handle && row == c.rows + 13 ? 4 : 0;
      EXPECT_EQ(count_in_row(s, row, flap), want - handle) << "row " << row;
    }
    // A one-row flap would put the handle on the doorway's top frame: no handle there.
    bool has_handle = c.rows >= 2;
    // With two rows left the handle would fall on row 15, the flap's top row, and must be absent;
    // three rows put it on row 16, where it is still drawn.
    if (has_handle) {
      for (int64_t x = 17; x <= 20; ++x) has_handle = has_handle && px(s, x, c.rows + 13) == outline;
    }
    EXPECT_EQ(has_handle, c.handle);
  }
}

TEST(PropSprites, LitterBoxBaseAndSandStandOnTheFloor) {
  const Sprite s = litter_box_sprite(1.0f, false, 0);
  const uint32_t sand = opaque_rgb(0x4D8176);
  EXPECT_EQ(count_in_row(s, 26, opaque_rgb(0x2A2630)), 34u);
  EXPECT_EQ(count_in_row(s, 27, sand), 32u);
  EXPECT_EQ(count_in_row(s, 28, sand), 32u);
  EXPECT_EQ(count_in_row(s, 29, opaque_rgb(0x2A2630)), 32u);
}

TEST(PropSprites, DirtyLitterBoxStinksAboveTheRoof) {
  const uint32_t stink = opaque_rgb(0x8AB040);
  for (uint64_t t = 0; t < 20; ++t) {
    SCOPED_TRACE(t);
    const Sprite dirty = litter_box_sprite(0.0f, true, t);
    // The clean box at the same t is the control: it shows that the stink colour occurs nowhere
    // else in the box, so counting it in the dirty one counts only waves.
    const Sprite clean = litter_box_sprite(0.0f, false, t);
    EXPECT_EQ(std::count(clean.pixels.begin(), clean.pixels.end(), stink), 0);
    const auto waves = std::count(dirty.pixels.begin(), dirty.pixels.end(), stink);
    EXPECT_GE(waves, 18);  // three waves of eight, less where the three flies cover them
    EXPECT_LE(waves, 24);
  }
  EXPECT_NE(litter_box_sprite(0.0f, true, 1).pixels, litter_box_sprite(0.0f, true, 2).pixels) << "it moves";
}

TEST(FightCloud, RepeatsForItsSeedAndStaysInsideTheSprite) {
  const uint32_t first = 0x3050A0u;
  const uint32_t second = 0x202020u;
  // Everything a fight may paint. A blended, translucent or byte-swapped colour would fall outside
  // this set.
  const std::set<uint32_t> palette = {
      0u,
      opaque_rgb(0x2A2630),
      opaque_rgb(0xEEEAE2),
      opaque_rgb(0xC8C2B8),
      opaque_rgb(0xF8D030),
      opaque_rgb(0xA05030),  // first as 0x00BBGGRR
      opaque_rgb(0x202020),
  };
  // Tufts and stars reach past the edges for many seeds; they are cut off there.
  for (uint64_t seed = 0; seed < 300; ++seed) {
    SCOPED_TRACE(seed);
    const Sprite a = fight_cloud_sprite(seed, first, second);
    ASSERT_EQ(a.pixels.size(), 64u * 36u);
    // Building twice from one seed must give identical pixels, so the result may not depend on
    // state left over from an earlier call.
    EXPECT_EQ(a.pixels, fight_cloud_sprite(seed, first, second).pixels);
    for (uint32_t p : a.pixels) EXPECT_TRUE(palette.count(p)) << std::hex << p;
    EXPECT_GT(std::count(a.pixels.begin(), a.pixels.end(), opaque_rgb(0xC8C2B8)), 50) << "a cloud";
  }
  EXPECT_NE(fight_cloud_sprite(1, first, second).pixels, fight_cloud_sprite(2, first, second).pixels);
}

// The d in the notes below is the squared distance from the centre (3, 3): pixel (6, 4) has 3 * 3
// + 1 * 1 = 10 and is already outside the glow, while (6, 3) with 9 is still in it.
TEST(LaserDot, BrightCoreRedRingAndGlow) {
  const Sprite s = laser_dot_sprite();
  EXPECT_EQ(px(s, 3, 3), opaque_rgb(0xFFE0E0));
  EXPECT_EQ(px(s, 4, 3), opaque_rgb(0xFFE0E0));
  EXPECT_EQ(px(s, 4, 4), opaque_rgb(0xFF3030));  // d = 2
  EXPECT_EQ(px(s, 5, 3), opaque_rgb(0xFF3030));  // d = 4
  EXPECT_EQ(px(s, 6, 3), 0x60FF3030u);           // d = 9
  EXPECT_EQ(px(s, 6, 4), 0u);                    // d = 10
  EXPECT_EQ(px(s, 0, 0), 0u);
}

TEST(ArtPrimitives, StampCountsCharactersAndClips) {
  Sprite s = new_sprite(4, 2, 0);
  // The accented letter takes two bytes in UTF-8. Counting bytes would shift the rest of the row
  // one pixel right and push the last character out of the 4-wide sprite.
  const std::string_view rows[] = {"\xC3\xA9#o.", " ,"};  // "é#o." : é is one character
  stamp_ascii(s, 0, 0, rows, rgb(0x112233), rgb(0x445566));
  EXPECT_EQ(px(s, 0, 0), 0u);
  EXPECT_EQ(px(s, 1, 0), opaque_rgb(0x2A2630));
  EXPECT_EQ(px(s, 2, 0), opaque_rgb(0x112233));
  EXPECT_EQ(px(s, 3, 0), opaque_rgb(0x445566));
  EXPECT_EQ(px(s, 1, 1), 0u) << "a comma is transparent";

  Sprite t = new_sprite(3, 3, 0);
  // Starting at -1 drops the first character and puts the outline pixel at column 0.
  stamp_ascii(t, -1, 0, rows, 0, 0);
  EXPECT_EQ(px(t, 0, 0), opaque_rgb(0x2A2630)) << "cut at the top left, not wrapped";
  set_pixel(t, -1, 0, rgb(0xFFFFFF));
  // In a 3-wide sprite, an unchecked x of 3 would land on the first pixel of the next row.
  set_pixel(t, 3, 0, rgb(0xFFFFFF));
  // x1 is less than x0, so this must paint nothing; the corners are not swapped.
  fill_rect(t, 2, 2, 1, 2, rgb(0xFFFFFF));
  EXPECT_EQ(std::count(t.pixels.begin(), t.pixels.end(), 0xFFFFFFFFu), 0);
  // Cut to columns 0 to 2, hence three white pixels.
  fill_rect(t, -5, 1, 100, 1, rgb(0xFFFFFF));
  EXPECT_EQ(count_in_row(t, 1, 0xFFFFFFFFu), 3u);
}

TEST(CharacterArt, EmoteIconsAreFoundByKind) {
  for (uint8_t kind = 0; kind < kEmoteKindCount; ++kind) {
    SCOPED_TRACE(int(kind));
    EXPECT_EQ(emote_icon_art(kind).size(), 7u);
  }
  // Music notes are stored after the candy; a lookup by position would give kind 9's art.
  EXPECT_EQ(emote_icon_art(7)[4], " ###### ");
  EXPECT_EQ(emote_icon_art(9)[2], "##.oo.o##");
  EXPECT_EQ(emote_icon_art(1)[4], "  #####  #");
  EXPECT_TRUE(emote_icon_art(kEmoteKindCount).empty());
  EXPECT_EQ(kIconBubbleArt.size(), 13u);
  EXPECT_EQ(kPawArt.size(), 8u);
}

TEST(CharacterArt, RadialIconsGreyWhenDisabled) {
  const RadialIconArt treat = radial_icon_art(0);
  EXPECT_EQ(treat.rows.size(), 7u);
  // Comparing data pointers proves that the types share the same rows, not just equal text.
  EXPECT_EQ(radial_icon_art(9).rows.data(), radial_icon_art(2).rows.data()) << "the ball";
  EXPECT_EQ(radial_icon_art(200).rows.data(), radial_icon_art(2).rows.data());
  const Sprite on = radial_icon_sprite(0, true);
  const Sprite off = radial_icon_sprite(0, false);
  // Repeats the greying step by step: remove all saturation, then move 40 % of the way to a light
  // grey. A change to the disabled look has to be made here too.
  const uint32_t grey_a = lerp_color(desaturate(treat.color_a, 1.0f), rgb(0xD6D4D0), 0.4f);
  // The art colour has red in its low byte, so the channels are taken apart here and put back in
  // stored pixel order for the search below.
  const uint32_t r = grey_a & 0xFFu, g = grey_a >> 8 & 0xFFu, b = grey_a >> 16 & 0xFFu;
  EXPECT_GT(std::count(off.pixels.begin(), off.pixels.end(), 0xFF000000u | r << 16 | g << 8 | b), 0);
  // This pink is present in the enabled treat, so its absence here shows that the disabled icon
  // was really recoloured.
  EXPECT_EQ(std::count(off.pixels.begin(), off.pixels.end(), opaque_rgb(0xE8508A)), 0);
  EXPECT_GT(std::count(on.pixels.begin(), on.pixels.end(), opaque_rgb(0xE8508A)), 0);
  // Seven rows sit from row 5; nine from row 4.
  EXPECT_FALSE(row_painted(radial_icon_sprite(0, true), 5)) << "the treat's first row is blank";
  // The rows are centred in the 17-pixel icon: (17 - 7) / 2 = 5 and (17 - 9) / 2 = 4.
  EXPECT_TRUE(row_painted(radial_icon_sprite(0, true), 6));
  EXPECT_TRUE(row_painted(radial_icon_sprite(6, true), 4));
}

TEST(FindPropX, KeepsPropsApartInsideTheSpan) {
  struct Case {
    const char* name;
    float want;
    std::vector<float> placed;
    float spacing, lo, hi;
    float expected;
  };
  // Only a strictly closer spot replaces the best one, so the first candidate wins a tie. With
  // props at 100 and 200 and want 150, the spots 130 and 170 are too near the other prop, 30 and
  // 270 are both 120 away, and 30 is kept. For want 210 beside a prop at 200, 270 is 60 away and
  // beats 130 at 80. At 169.995 the gap is 69.995, above the 69.99 that counts as free. With no
  // room, 50 - 70 and 50 + 70 both leave the span 0 to 100.
  const Case cases[] = {
      {"nothing placed", 50.0f, {}, 70.0f, 0.0f, 400.0f, 50.0f},
      {"clamped to the low end", -20.0f, {}, 70.0f, 10.0f, 400.0f, 10.0f},
      {"clamped to the high end", 900.0f, {}, 70.0f, 10.0f, 400.0f, 400.0f},
      {"far enough already", 100.0f, {200.0f}, 70.0f, 0.0f, 400.0f, 100.0f},
      {"within a rounding hundredth", 100.0f, {169.995f}, 70.0f, 0.0f, 400.0f, 100.0f},
      {"taken: the left side on a tie", 200.0f, {200.0f}, 70.0f, 0.0f, 400.0f, 130.0f},
      {"taken: the nearer side", 210.0f, {200.0f}, 70.0f, 0.0f, 400.0f, 270.0f},
      {"left side out of the span", 30.0f, {30.0f}, 70.0f, 0.0f, 400.0f, 100.0f},
      {"between two props", 150.0f, {100.0f, 200.0f}, 70.0f, 0.0f, 400.0f, 30.0f},
      {"no room: the clamped want", 50.0f, {50.0f}, 70.0f, 0.0f, 100.0f, 50.0f},
      {"empty span: its middle", 50.0f, {}, 70.0f, 300.0f, 100.0f, 200.0f},
      {"NaN want: the low end", kNaN, {}, 70.0f, 10.0f, 400.0f, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(find_prop_x(c.want, c.placed, c.spacing, c.lo, c.hi), c.expected);
  }
}

}  // namespace
}  // namespace tavlin
