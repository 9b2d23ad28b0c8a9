/*
 * Checks the tray menu and the tip by value, without a shell. A menu is flattened into one line of
 * text, so labels, command numbers, order and nesting are compared at once. The tip is tested for
 * its wording, for its cut at the unit limit and, through the decoder beneath it, for what
 * malformed bytes turn into.
 */
#include "app/logic/panels/tray_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/text.h"

namespace tavlin {
namespace {

// "text[command]" per item, "-" per separator, "text{...}" per submenu.
std::string shape(const std::vector<MenuItem>& menu) {
  // Each submenu is flattened by a call with its own empty string, so its first entry gets no bar.
  // Every entry adds at least one character, which is why an empty string can stand for "first".
  std::string out;
  for (const MenuItem& item : menu) {
    if (!out.empty()) out += " | ";
    switch (item.kind) {
      case MenuItem::Kind::Item: out += item.text + "[" + std::to_string(item.command) + "]"; break;
      case MenuItem::Kind::Submenu: out += item.text + "{" + shape(item.children) + "}"; break;
      case MenuItem::Kind::Separator: out += "-"; break;
    }
  }
  return out;
}

TEST(TrayMenu, EntriesAndCommands) {
  struct Case {
    const char* name;
    bool playing;
    const char* want;
  };
  // The command numbers are written out instead of taken from the constants, so renumbering a
  // command fails here even though the menu still uses the right name.
  const char* kCare =
      "Fill the food bowls[10] | Fill the water bowl[77] | Clean the litter box[13] | "
      "Play{Feather[12] | Laser pointer[61] | Ball[62] | Fish up high (circuit)[63]} | Home…[66] | - | "
      "New reminder…[79] | Options...[72] | About Tavlin[73] | - | Quit[99]";
  // A null want stands for the stop entry and its separator in front of the same care menu.
  const Case cases[] = {
      {"nothing in play", false, kCare},
      {"a toy out or a cat following", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string want = c.want ? c.want : std::string("Put the toy away[64] | - | ") + kCare;
    EXPECT_EQ(shape(tray_menu(Lang::En, c.playing)), want);
  }
}

// Every language labels every entry from the catalogue, and only the words change.
TEST(TrayMenu, EveryLanguageLabelsEveryEntry) {
  // English is the reference; it is built with a toy in play so that the stop entry is covered
  // too.
  std::string english = shape(tray_menu(Lang::En, true));
  for (Lang lang : {Lang::Es, Lang::Ca, Lang::De}) {
    SCOPED_TRACE(int(lang));
    std::vector<MenuItem> menu = tray_menu(lang, true);
    std::string words = shape(menu);
    EXPECT_EQ(words.find("???"), std::string::npos) << words;
    // Compares whole menus: a language passes as soon as one label differs, so this alone doesn't
    // prove every label translated.
    EXPECT_NE(words, english);
    EXPECT_EQ(menu.front().text, tr(lang, "play.stop"));
    EXPECT_EQ(menu.back().text, tr(lang, "menu.quit"));
  }
}

// With no cats the tip still ends in " - ", and names keep the order they are given in.
TEST(TrayTip, NamesTheCats) {
  struct Case {
    const char* name;
    std::vector<std::string> cats;
    std::u16string want;
  };
  const Case cases[] = {
      {"no cats", {}, u"Tavlin - "},
      {"one", {"Mia"}, u"Tavlin - Mia"},
      {"in order", {"Mia", "Ñoño", "Kater"}, u"Tavlin - Mia, Ñoño, Kater"},
      {"beyond the basic plane", {"😺"}, u"Tavlin - 😺"},
      // Invalid bytes in a name are shown, not dropped with the rest of the tip.
      {"a stray byte", {"M\xFFia"}, u"Tavlin - M\uFFFDia"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tray_tip("Tavlin", c.cats), c.want);
  }
}

TEST(TrayTip, CutsAtAWholeCharacter) {
  // Six names of 30 letters with their commas and the 9 units in front come to 199 units, well
  // past 127.
  std::vector<std::string> six(6, std::string(30, 'a'));
  std::u16string tip = tray_tip("Tavlin", six);
  EXPECT_EQ(tip.size(), kTipUnits);
  EXPECT_EQ(tip.substr(0, 12), u"Tavlin - aaa");

  // "Tavlin - " is 9 units, so pairs right after it end on the limit; one
  // letter more and the pair that would straddle the cut is left out whole.
  struct Case {
    const char* name;
    size_t letters;  // ASCII letters before the emoji run
    size_t want;
  };
  // With no letters, 9 + 59 pairs is exactly 127. With one letter, 10 + 58 pairs is 126, and the
  // next pair would need units 127 and 128.
  const Case cases[] = {
      {"pair ends on the limit", 0, 127},
      {"pair would straddle the limit", 1, 126},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name(c.letters, 'x');
    // 80 pairs are 160 units, so the cut falls inside the run in both cases.
    for (int i = 0; i < 80; ++i) name += "😺";
    std::u16string cut = tray_tip("Tavlin", std::vector<std::string>{name});
    EXPECT_EQ(cut.size(), c.want);
    // A low surrogate in last place means the pair before the cut is complete.
    char16_t last = cut.back();
    EXPECT_TRUE(last >= 0xDC00 && last <= 0xDFFF) << "ends in a whole pair";
  }
}

// One U+FFFD stands for each refused byte, not for each sequence. ED A0 80 would decode to D800;
// once ED is refused, A0 and 80 can't start a sequence either, which makes three.
TEST(TrayTip, DecodesOnlyValidUtf8) {
  struct Case {
    const char* name;
    std::string in;
    std::u16string want;
  };
  const Case cases[] = {
      {"two bytes", "\xC3\xB1", u"ñ"},
      {"three bytes", "\xE2\x80\xA6", u"…"},
      {"four bytes", "\xF0\x9F\x98\xBA", u"😺"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"cut short at the end", "a\xE2\x80", u"a\uFFFD\uFFFD"},
      {"lone continuation", "\x80z", u"\uFFFDz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf16_of(c.in), c.want);
  }
}

}  // namespace
}  // namespace tavlin
