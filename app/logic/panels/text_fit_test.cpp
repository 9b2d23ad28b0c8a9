/*
 * Runs each text-fitting function through a table of named cases. SCOPED_TRACE puts the case's
 * name into any failure, so one loop can serve a whole table. Widths come from a fixed ruler of
 * ten pixels a character instead of a real font, which makes every expected cut and button width
 * countable by hand.
 */
#include "app/logic/panels/text_fit.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

// Ten pixels a character, the ellipsis included, so the cases can count.
int32_t ten_a_character(std::string_view text) {
  // Counts a byte unless its top bits are 10, the mark of a UTF-8 continuation byte, so "ö" is 10
  // wide, not 20. A joiner or a combining accent counts as a character of its own here.
  int32_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 10 : 0;
  return n;
}

// Every "&" is doubled on its own: "A&&B" becomes "A&&&&B", so a text must be escaped only once.
TEST(TextFit, MnemonicsAreEscaped) {
  struct Case {
    const char* name;
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      // "Tom & Jerry" showed as "Tom _Jerry" in the status window's tabs.
      {"a name with an ampersand", "Tom & Jerry", "Tom && Jerry"},
      {"two in a row", "A&&B", "A&&&&B"},
      {"at the end", "Cats &", "Cats &&"},
      {"none", "Mia", "Mia"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(escape_mnemonics(c.text), c.shown);
  }
}

// Only a high surrogate in last place goes. A whole pair ends in a low surrogate and stays as it
// is.
TEST(TextFit, HalfPairAtTheEndIsDropped) {
  struct Case {
    const char* name;
    std::u16string typed;
    std::u16string kept;
  };
  const Case cases[] = {
      // A pasted emoji cut by the 24-unit limit was saved as U+FFFD.
      {"high half at the end", u"Mia \xD83D", u"Mia "},
      {"whole pair", u"Mia \xD83D\xDE00", u"Mia \xD83D\xDE00"},
      {"only the half", u"\xD83D", u""},
      {"empty", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(without_half_pair(c.typed), c.kept);
  }
}

// The ellipsis takes 10 of the room. "Cafe" plus accent plus "s" is 60 wide; with room 50 the 40
// left would end between "e" and its accent, so the cut moves back to "Caf".
TEST(TextFit, EllipsisAtAWholeCharacter) {
  struct Case {
    const char* name;
    const char* text;
    int32_t room;
    const char* shown;
  };
  const Case cases[] = {
      {"fits", "Gato", 40, "Gato"},
      {"one too many", "Gatos", 40, "Gat\xE2\x80\xA6"},
      {"German relation word", "K\xC3\xB6nnen sich nicht leiden", 100, "K\xC3\xB6nnen si\xE2\x80\xA6"},
      {"blank before the cut dropped", "Tom & Jerry", 50, "Tom\xE2\x80\xA6"},
      {"a list ends at a whole name", "Mia, Nube, Luna", 60, "Mia\xE2\x80\xA6"},
      {"emoji pair kept whole", "Ab\xF0\x9F\x98\x80\xF0\x9F\x98\x80" "c", 40, "Ab\xF0\x9F\x98\x80\xE2\x80\xA6"},
      {"joined emoji kept whole", "A\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB" "B", 40, "A\xE2\x80\xA6"},
      {"combining accent kept", "Cafe\xCC\x81s", 50, "Caf\xE2\x80\xA6"},
      {"room for the ellipsis only", "Gatos", 10, "\xE2\x80\xA6"},
      {"no room", "Gatos", 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string shown = fit_with_ellipsis(c.text, c.room, ten_a_character);
    EXPECT_EQ(shown, c.shown);
    // Measures the result with the same ruler, so a row whose expected text is itself too wide
    // fails as well.
    EXPECT_LE(ten_a_character(shown), c.room);
  }
}

TEST(TextFit, ButtonsOfARowHoldTheirWords) {
  struct Case {
    const char* name;
    std::vector<PanelBox> row;
    std::vector<int32_t> needed;
    int32_t left_limit;
    std::vector<PanelBox> placed;
  };
  // The right edge is 584 and the gaps are 6, 6, 6 and 10; the uneven last gap shows whether each
  // gap is kept in its own place.
  const std::vector<PanelBox> status_row = {
      {16, 400, 108, 30}, {130, 400, 108, 30}, {244, 400, 108, 30}, {358, 400, 108, 30}, {476, 400, 108, 30}};
  // In the full row, 584 - 16 less 28 of gaps leaves 540. The words need 380, so each button gets
  // 160 / 5 = 32 more: 60 becomes 92 and 120 becomes 152. At 200 each the words need 1000, and the
  // proportional share is 540 * 200 / 1000 = 108.
  const Case cases[] = {
      {"every word fits", status_row, {60, 80, 60, 100, 60}, 16, status_row},
      {"a column grows to the left", {{280, 48, 130, 28}}, {150}, 160, {{260, 48, 150, 28}}},
      {"a column stops at its limit", {{280, 48, 130, 28}}, {300}, 160, {{160, 48, 250, 28}}},
      // Catalan "Col·locar el seu llit" was cut in the full status row.
      {"a full row shares its spare room",
       status_row,
       {60, 80, 60, 120, 60},
       16,
       {{16, 400, 92, 30}, {114, 400, 112, 30}, {232, 400, 92, 30}, {330, 400, 152, 30}, {492, 400, 92, 30}}},
      {"words wider than the row",
       status_row,
       {200, 200, 200, 200, 200},
       16,
       {{16, 400, 108, 30}, {130, 400, 108, 30}, {244, 400, 108, 30}, {358, 400, 108, 30}, {476, 400, 108, 30}}},
      {"a pair packed against its right edge",
       {{134, 72, 92, 26}, {232, 72, 92, 26}},
       {60, 110},
       16,
       {{116, 72, 92, 26}, {214, 72, 110, 26}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fit_button_row(c.row, c.needed, c.left_limit), c.placed);
  }
}

}  // namespace
}  // namespace tavlin
