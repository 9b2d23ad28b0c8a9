#include "app/logic/scene/note_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlin {
namespace {

size_t characters(const std::string& s) {
  size_t n = 0;
  for (char c : s) n += (uint8_t(c) & 0xC0u) != 0x80u;
  return n;
}

TEST(NoteText, LongTextsAreCutAtAWholeCharacter) {
  EXPECT_EQ(bound_note_text("Rest your eyes", 300), "Rest your eyes");
  EXPECT_EQ(bound_note_text("abcdef", 6), "abcdef");
  EXPECT_EQ(bound_note_text("abcdefg", 6), "abcde\xE2\x80\xA6");
  // Two-byte letters are never split.
  std::string long_text;
  for (int i = 0; i < 400; ++i) long_text += "\xC3\xA9";  // é
  std::string cut = bound_note_text(long_text);
  EXPECT_EQ(characters(cut), kNoteTextChars);
  EXPECT_EQ(cut.substr(cut.size() - 3), "\xE2\x80\xA6");
  EXPECT_EQ(cut.substr(0, 2), "\xC3\xA9");
  EXPECT_EQ((cut.size() - 3) % 2, 0u);
  EXPECT_EQ(bound_note_text("abc", 0), "");
}

TEST(NoteLayout, PixelSizeFollowsTheDpi) {
  struct Case {
    uint32_t dpi;
    int32_t f;
  };
  for (Case c : {Case{96, 2}, Case{144, 3}, Case{120, 3}, Case{72, 2}, Case{192, 4}}) {
    SCOPED_TRACE(c.dpi);
    EXPECT_EQ(note_pixel(c.dpi), c.f);
  }
}

TEST(NoteLayout, BoxRoundTheRuns) {
  const int32_t f = 2;
  // A title alone: gap-free, at least eight cells of text room.
  std::vector<NoteRun> title = {{NoteStyle::Title, 101, 10}};
  EXPECT_EQ(stacked_height(title, f), 10);
  NoteSize small = note_size(title, f, 1000);
  EXPECT_EQ(small.width, (1 + 101 + 46) / 2 * 2);
  EXPECT_EQ(small.height, 1 + 16 + 14 - 1);  // 31 lowered to 30
  // With tip and hint, gaps of style x f stand above them.
  std::vector<NoteRun> all = {{NoteStyle::Title, 80, 20}, {NoteStyle::Tip, 200, 40}, {NoteStyle::Hint, 60, 14}};
  EXPECT_EQ(stacked_height(all, f), 20 + 2 + 40 + 4 + 14);
  EXPECT_EQ(stacked_height(all, f, true), 20 + 2 + 40);
  NoteSize big = note_size(all, f, 1000);
  EXPECT_EQ(big.width, 246);  // 1 + 200 + 46 = 247, lowered
  EXPECT_EQ(big.height, 94);  // 1 + 80 + 14 = 95, lowered
  EXPECT_EQ(big.width % f, 0);
}

TEST(NoteLayout, NeverTallerThanTheWorkArea) {
  std::vector<NoteRun> tall = {{NoteStyle::Title, 200, 3000}};
  NoteSize size = note_size(tall, 3, 700);
  EXPECT_EQ(size.height, 699);
  EXPECT_EQ(size.height % 3, 0);
  // A tiny work area still leaves the frame whole.
  EXPECT_EQ(note_size(tall, 2, 10).height, 30);
}

TEST(NoteLayout, PlacedBesideTheCatInsideTheWorkArea) {
  const NoteSize size{120, 40};
  const int32_t f = 2;
  struct Case {
    const char* name;
    int32_t hx, hy;
    bool facing_right;
    int32_t left, right;
    int32_t x, y, tail;
  };
  const Case cases[] = {
      // ax = 500 + 4: the box centred on it, the tail under it.
      {"middle, facing right", 500, 900, true, 0, 1920, 444, 856, 30},
      {"middle, facing left", 500, 900, false, 0, 1920, 436, 856, 30},
      // At the left edge the box stops at the edge; the tail stays 3 cells in.
      {"left edge", 2, 900, false, 0, 1920, 0, 856, 3},
      // At the right edge the box ends at the edge; the tail stays 5 cells short of its end.
      {"right edge", 1918, 900, true, 0, 1920, 1800, 856, 55},
      // A work area narrower than the bubble keeps its left edge.
      {"narrow monitor", 50, 900, true, 0, 100, 0, 856, 27},
      // High on the screen the bubble stays below the work area's top.
      {"near the top", 500, 20, true, 0, 1920, 444, 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NotePlace p = place_note(size, f, c.hx, c.hy, c.facing_right, 1.2f, c.left, c.right, 0);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(p.tail, c.tail);
    EXPECT_GE(p.tail, 3);
    EXPECT_LE(p.tail, size.width / f - 5);
  }
}

TEST(NoteLayout, ShapeHasRoundedCornersAndATail) {
  const int32_t columns = 20, rows = 10, tail = 6;
  struct Case {
    int32_t c, r;
    bool in;
  };
  const Case cases[] = {
      {1, 0, false}, {2, 0, true}, {17, 0, true}, {18, 0, false},  // top row inset 2
      {0, 1, false}, {1, 1, true}, {18, 1, true}, {19, 1, false},  // second row inset 1
      {0, 5, true},  {19, 5, true}, {20, 5, false},                // middle rows full
      {1, 9, false}, {2, 9, true},                                 // bottom row inset 2
      {5, 10, false}, {6, 10, true}, {8, 10, true}, {9, 10, false},  // tail, three cells
      {6, 11, true}, {7, 11, true}, {8, 11, false},                // then two
      {6, 12, false}, {-1, 5, false},
  };
  for (Case c : cases) {
    SCOPED_TRACE(std::to_string(c.c) + "," + std::to_string(c.r));
    EXPECT_EQ(note_cell(c.c, c.r, columns, rows, tail), c.in);
  }
}

TEST(NoteLayout, PawCentredOnTheTitleLines) {
  // Text from y 20, title and tip 40 high: centre 40, cell row 20, paw from row 16.
  EXPECT_EQ(paw_row(20, 40, 2), 16);
  EXPECT_EQ(paw_row(9, 12, 3), 1);
}

}  // namespace
}  // namespace tavlin
