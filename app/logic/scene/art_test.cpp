/*
 * Checks the drawn sprites by their size, by comparing whole pixel buffers and by reading single
 * pixels. The helpers rely on pixels being stored row by row with alpha in the top byte. Several
 * expectations repeat coordinates or formulas of the drawing code, so both have to change
 * together.
 */
#include "app/logic/scene/art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/art/props.h"

namespace tavlin {
namespace {

size_t opaque_count(const Sprite& s) {
  size_t n = 0;
  for (uint32_t p : s.pixels) n += (p >> 24) != 0;
  return n;
}

// Does no bounds check: an x past the width reads from the next row instead of failing.
uint32_t at(const Sprite& s, uint64_t x, uint64_t y) { return s.pixels[y * s.width + x]; }

// Written out as a number instead of using kArtOutline, so a changed outline colour shows up here.
constexpr uint32_t kOutlinePixel = 0xFF2A2630u;

TEST(SceneArt, SizesAndAnchors) {
  struct Case {
    const char* name;
    Sprite sprite;
    uint64_t width, height, anchor;
  };
  const Case cases[] = {
      {"icon", icon_sprite(2), 15, 14, 7},
      {"mark", mark_sprite(0, 1), 14, 14, 7},
      {"letters", sleep_letters_sprite(1), 14, 14, 7},
      {"mess", mess_with_flies(true, 3), 16, 12, 8},
      {"feather", feather_sprite(-2), 11, 16, 5},
      {"ball", ball_sprite(3), 9, 9, 4},
      {"fish", fish_toy_sprite(), 14, 8, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.sprite.width, c.width);
    EXPECT_EQ(c.sprite.height, c.height);
    EXPECT_EQ(c.sprite.anchor, c.anchor);
    EXPECT_EQ(c.sprite.pixels.size(), c.width * c.height);
    // Catches a sprite of the right size with nothing drawn on it.
    EXPECT_GT(opaque_count(c.sprite), 0u);
  }
}

TEST(SceneArt, EveryIconKindDrawsItsOwnPicture) {
  // Equal buffers collapse into one entry, so the set reaches kEmoteKindCount only if no two kinds
  // look alike.
  std::set<std::vector<uint32_t>> pictures;
  for (uint8_t kind = 0; kind < kEmoteKindCount; ++kind) pictures.insert(icon_sprite(kind).pixels);
  EXPECT_EQ(pictures.size(), size_t(kEmoteKindCount));
  // An unknown kind shows the empty bubble.
  EXPECT_EQ(opaque_count(icon_sprite(200)), opaque_count(new_sprite(15, 14, 7)) + opaque_count([] {
              Sprite s = new_sprite(15, 14, 7);
              stamp_ascii(s, 0, 0, kIconBubbleArt, 0, 0);
              return s;
            }()));
}

TEST(SceneArt, PhasesDiffer) {
  // Stops at kind 4 because mark_sprite leaves higher kinds blank in both phases, and those would
  // compare equal.
  for (uint8_t kind = 0; kind < 5; ++kind) {
    SCOPED_TRACE(int(kind));
    EXPECT_NE(mark_sprite(kind, 0).pixels, mark_sprite(kind, 1).pixels);
  }
  EXPECT_NE(sleep_letters_sprite(0).pixels, sleep_letters_sprite(1).pixels);
  EXPECT_NE(sleep_letters_sprite(1).pixels, sleep_letters_sprite(2).pixels);
  // The exclamation grows a third shock line on its second phase.
  EXPECT_EQ(at(mark_sprite(0, 0), 6, 0), 0u);
  EXPECT_EQ(at(mark_sprite(0, 1), 6, 0), 0xFF201C24u);
  // Same phase, same pixels.
  EXPECT_EQ(mark_sprite(2, 1).pixels, mark_sprite(2, 1).pixels);
}

TEST(SceneArt, MessFliesFollowTheirFrame) {
  for (uint64_t frame : {0u, 1u, 7u, 123u}) {
    SCOPED_TRACE(frame);
    Sprite s = mess_with_flies(false, frame);
    for (int k = 0; k < 2; ++k) {
      double a = 3.1 * k + 1.1 * double(frame);
      auto column = int64_t(std::trunc(6.0 * std::cos(a) + 8.0));
      auto row = int64_t(std::trunc(2.0 * std::sin(1.6 * a) + 3.0));
      // Fatal checks, because a negative value cast to uint64_t below would index far outside the
      // buffer.
      ASSERT_GE(column, 0);
      ASSERT_GE(row, 0);
      EXPECT_EQ(at(s, uint64_t(column), uint64_t(row)), kOutlinePixel);
      if (column + 1 < 16) {
        EXPECT_EQ(at(s, uint64_t(column) + 1, uint64_t(row)), kOutlinePixel);
      }
    }
  }
  EXPECT_NE(mess_with_flies(true, 0).pixels, mess_with_flies(true, 1).pixels);
}

TEST(SceneArt, ToysStayInsideTheirSprites) {
  // The fish's widest row has one character more than the sprite: its
  // closing outline is cut, the body reaches the last column.
  Sprite fish = fish_toy_sprite();
  // Stamping starts at y 1, so y 4 is the fourth row of the picture. Its character 13 is body;
  // character 14 is the outline that gets cut.
  EXPECT_EQ(at(fish, 13, 4), 0xFFF09050u);
  EXPECT_EQ(at(fish, 0, 4), kOutlinePixel);
  // The feather swings its whole picture with s; the string's top stays put.
  for (int32_t s = -2; s <= 2; ++s) {
    SCOPED_TRACE(s);
    Sprite f = feather_sprite(s);
    EXPECT_NE(at(f, 5, 0), 0u);
    // The feather is stamped from column s + 1 and character 4 is the middle of its top row, so s
    // -2 reads column 3.
    EXPECT_NE(at(f, uint64_t(s + 1 + 4), 5), 0u);
  }
  std::set<std::vector<uint32_t>> balls;
  for (uint8_t q = 0; q < 4; ++q) balls.insert(ball_sprite(q).pixels);
  EXPECT_EQ(balls.size(), 4u);
  EXPECT_EQ(at(ball_sprite(0), 3, 2), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace tavlin
