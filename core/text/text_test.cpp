/*
 * Holds the text catalogue, its lookup and its placeholder filling to tables written out here. The
 * first tests walk UI_TEXTS itself: key order and spelling, then whether the four languages of a
 * row agree with each other. The later ones send chosen keys and texts through tr and fill and
 * compare exact strings, so rewording a listed text means changing it here too. The tests share
 * only constant tables and the placeholder scanner, so they can run in any order.
 */
#include "core/text/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace tavlin {
namespace {

// The values that stand for real languages; Lang::Count is left out because it has no column. The
// loops turn each one into a column index themselves, so the order here does not matter.
constexpr Lang kLangs[] = {Lang::Es, Lang::Ca, Lang::En, Lang::De};

// The catalogue order that the menus and windows are laid out from.
const char* const kKeys[] = {
    "app.name",
    "menu.feed", "menu.water", "menu.treat", "menu.play", "menu.clean", "menu.medicine",
    "menu.status", "menu.call", "menu.house", "menu.options", "menu.about", "menu.settings",
    "menu.size", "menu.language", "menu.pace", "menu.stay_adult", "menu.death", "menu.update",
    "menu.notice", "menu.autostart", "menu.adopt", "menu.quit", "menu.rehome",
    "radial.water_bowl", "radial.treat", "radial.food", "radial.litter", "radial.medicine",
    "radial.status", "radial.settings", "radial.back", "radial.home", "radial.bed", "radial.post",
    "radial.litter_box", "radial.clean", "radial.fish",
    "stat.hydration", "stat.satiety", "stat.energy", "stat.happiness", "stat.hygiene",
    "stat.health", "stat.bond", "stat.litter",
    "play.feather", "play.laser", "play.ball", "play.fish", "play.stop", "play.follow",
    "fish.no_windows",
    "house.intro", "house.hammocks", "house.hammock_n", "house.add", "house.remove",
    "house.post_off",
    "options.title", "options.close", "options.adopt", "options.rename", "options.break_eyes",
    "options.break_stretch", "options.breaks_note", "options.notices", "options.notice_new",
    "options.notice_edit", "options.notice_delete", "options.sound", "options.typing",
    "tab.general", "tab.cats", "tab.life", "tab.about", "tab.reminders",
    "about.version", "about.text", "about.credits",
    "size.tiny", "size.small", "size.normal", "size.large",
    "lang.auto",
    "pace.short", "pace.normal", "pace.long",
    "death.never", "death.old_age", "death.neglect",
    "break.eyes", "break.eyes_tip", "break.stretch", "break.stretch_tip",
    "note.hint",
    "update.title", "update.hint", "update.none", "update.failed", "update.unsigned",
    "rename.title", "rename.what",
    "save.unreadable", "save.failed",
    "notice.title", "notice.what", "notice.in", "notice.at", "notice.ok", "notice.cancel",
    "notice.today", "notice.tomorrow", "notice.edit_title", "notice.repeat",
    "repeat.never", "repeat.daily", "repeat.weekdays", "repeat.weekends", "repeat.weekly",
    "repeat.hour", "repeat.hours",
    "adopt.random", "adopt.coats", "adopt.own", "adopt.already", "adopt.full",
    "rehome.confirm",
    "label.relations", "label.age", "label.days", "label.weight", "label.personality",
    "label.mistakes", "label.sick", "label.memorial", "label.close",
    "rel.inseparable", "rel.friends", "rel.neutral", "rel.cold", "rel.enemies",
    "status.title", "status.needs",
    "died.message",
    "weight.slim", "weight.normal", "weight.chubby", "weight.fat",
    "stage.kitten", "stage.junior", "stage.adult", "stage.senior",
    "adult.balanced", "adult.cuddly", "adult.chubby", "adult.independent", "adult.grumpy",
    "trait.glutton", "trait.affectionate", "trait.grumpy", "trait.adventurous", "trait.lazy",
    "trait.playful", "trait.fierce", "trait.curious", "trait.timid",
};
// A key added on one side only stops the build, which is what lets the order test index both
// arrays with the same i.
static_assert(std::size(kKeys) == kTextCount);

// The placeholders of a text, sorted, with repeats.
std::vector<std::string> placeholders(std::string_view text) {
  // For "{name} left after {days} days" the result is "{days}", "{name}". The pieces keep their
  // braces, so they can be compared directly with the names that fill is given.
  std::vector<std::string> out;
  // The search goes on one character after the opening brace, not after the closing one, so a
  // brace inside another is seen as well: "{a{b}" gives "{a{b}" and "{b}". Neither is a known
  // name, so the row fails.
  for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
    size_t close = text.find('}', open);
    // Without a closing brace the length is npos, which substr cuts to the rest of the text. The
    // broken piece then shows up in the comparison instead of being dropped.
    out.emplace_back(text.substr(open, close == std::string_view::npos ? close : close - open + 1));
  }
  // Word order differs between languages, so a translation may name its placeholders in another
  // order. Sorting makes that equal, while the repeats still count: "{n}" twice does not match
  // "{n}" once.
  std::sort(out.begin(), out.end());
  return out;
}

// Ties each row's position to kKeys, so moving a row in the data fails here even if every lookup
// by key still works.
TEST(TextCatalogue, KeysAreUniqueAndInCatalogueOrder) {
  std::set<std::string_view> seen;
  for (size_t i = 0; i < kTextCount; ++i) {
    std::string_view key = UI_TEXTS[i].key;
    SCOPED_TRACE(std::string(key));
    EXPECT_EQ(key, kKeys[i]);
    // A key repeated at the same two places in both lists would pass the comparison above; only
    // the set notices it. tr stops at the first match, so the second row could never be reached.
    EXPECT_TRUE(seen.insert(key).second) << "repeated";
    size_t dot = key.find('.');
    // Demands at least one character on each side of the first dot. For "menu." the dot is at 4
    // and the size is 5, so 4 + 1 < 5 is false and the key is refused.
    EXPECT_TRUE(dot != std::string_view::npos && dot > 0 && dot + 1 < key.size());
    EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || c == '.' || c == '_';
    }));
  }
}

// Checks the languages of a row against each other, with the English text as the reference. It
// knows nothing of the wording, so it also covers rows that no other test lists.
TEST(TextCatalogue, EveryKeyHasFourMatchingTexts) {
  // A new placeholder has to be added here as well. Comparing with English alone would not catch a
  // misspelt name that had been copied into all four languages.
  const std::set<std::string> known = {"{n}", "{v}", "{e}", "{name}", "{days}", "{file}"};
  for (const TextRow& row : UI_TEXTS) {
    SCOPED_TRACE(std::string(row.key));
    const auto english = placeholders(row.text[size_t(Lang::En)]);
    // The product name has to appear in all four texts of a row or in none; the English text
    // decides which.
    const bool names_product = row.text[size_t(Lang::En)].find("Tavlin") != std::string_view::npos;
    for (Lang lang : kLangs) {
      std::string_view text = row.text[size_t(lang)];
      SCOPED_TRACE(int(lang));
      EXPECT_FALSE(text.empty());
      // Goes back through the lookup by key, so the row being walked and the row that tr finds
      // must carry the same text.
      EXPECT_EQ(text, tr(lang, row.key));
      EXPECT_EQ(placeholders(text), english);
      for (const std::string& p : placeholders(text)) EXPECT_TRUE(known.count(p)) << p;
      EXPECT_EQ(text.find("Tavlin") != std::string_view::npos, names_product);
      EXPECT_NE(text.front(), ' ');
      EXPECT_NE(text.back(), ' ');
      // Only the update failure breaks its line, before the error text.
      EXPECT_EQ(text.find('\n') != std::string_view::npos, row.key == "update.failed");
    }
  }
}

// A sample of the wording, not the whole catalogue: a row missing from this table can change its
// English text without failing here.
TEST(TextCatalogue, TellingEnglishRows) {
  struct Case { const char* key; const char* english; };
  // The comparison is byte by byte. The three dots of "Status..." and the single ellipsis
  // character of "Home…" are different endings, so each must be typed exactly as in the catalogue.
  const Case cases[] = {
      {"app.name", "Tavlin"},
      {"menu.feed", "Fill the food bowls"},
      {"menu.water", "Fill the water bowl"},
      {"radial.water_bowl", "Place the water bowl"},
      {"stat.hydration", "Water"},
      {"menu.treat", "Give a treat"},
      {"play.laser", "Laser pointer"},
      {"play.fish", "Fish up high (circuit)"},
      {"play.stop", "Put the toy away"},
      {"play.follow", "Follow me (a cat trails the cursor)"},
      {"fish.no_windows", "There is no free window to put the fish on. Place a window that is not maximized and try again."},
      {"menu.clean", "Clean the litter box"},
      {"menu.medicine", "Give medicine"},
      {"menu.status", "Status..."},
      {"menu.call", "Call the cat"},
      {"radial.litter", "Litter box"},
      {"radial.settings", "Options"},
      {"radial.home", "Home"},
      {"radial.bed", "Place its bed"},
      {"radial.post", "Place the scratching post"},
      {"radial.litter_box", "Place the litter box"},
      {"menu.house", "Home…"},
      {"house.intro", "While this window is open everything is in view: drag each thing with the mouse to move it."},
      {"house.hammocks", "Window hammocks"},
      {"house.hammock_n", "Hammock {n}"},
      {"house.post_off", "Remove the scratching post"},
      {"menu.options", "Options..."},
      {"menu.about", "About Tavlin"},
      {"options.title", "Tavlin options"},
      {"about.version", "Version {v}"},
      {"about.text", "A desktop cat with needs, character and memory. It grows, plays with your windows and remembers how you treat it."},
      {"radial.fish", "Fish up high"},
      {"menu.pace", "Life pace"},
      {"pace.short", "Short (weeks)"},
      {"pace.normal", "Normal (months)"},
      {"pace.long", "Long (years)"},
      {"menu.stay_adult", "Never grow old"},
      {"menu.death", "End of life"},
      {"death.never", "Never dies"},
      {"death.old_age", "Dies of old age"},
      {"death.neglect", "Old age or neglect"},
      {"break.eyes", "Rest your eyes"},
      {"break.eyes_tip", "Look far away for a little while"},
      {"break.stretch", "Time to stretch!"},
      {"break.stretch_tip", "Get up and move a little"},
      {"note.hint", "Click: done · right-click: in 10 min"},
      {"update.title", "A new version is out: {v}"},
      {"update.hint", "Click: update · right-click: later"},
      {"update.none", "You have the latest version of Tavlin ({v})."},
      {"update.failed", "Tavlin could not be updated:\n{e}"},
      {"update.unsigned", "the download is not signed by Tavlin and was discarded."},
      {"options.rename", "Rename…"},
      {"rename.title", "Cat's name"},
      {"rename.what", "What is it called?"},
      {"save.unreadable", "The saved household could not be read, so Tavlin starts afresh. The old one is not lost: it is in {file}"},
      {"options.break_eyes", "Rest your eyes every"},
      {"options.break_stretch", "Stretch every"},
      {"options.breaks_note", "A cat will come to tell you. Only time at the computer counts: step away for 5 minutes and it starts over."},
      {"menu.notice", "New reminder…"},
      {"notice.what", "What should I remind you of?"},
      {"notice.at", "On"},
      {"notice.today", "today"},
      {"notice.tomorrow", "tomorrow"},
      {"options.notice_new", "New reminder…"},
      {"options.notice_edit", "Edit…"},
      {"repeat.never", "Doesn't repeat"},
      {"repeat.daily", "Every day"},
      {"repeat.weekdays", "Monday to Friday"},
      {"repeat.weekends", "Weekends"},
      {"repeat.weekly", "Every week"},
      {"repeat.hour", "Every hour"},
      {"repeat.hours", "Every {n} hours"},
      {"options.sound", "Meows and sounds"},
      {"options.typing", "They react when you type fast"},
      {"menu.autostart", "Start with Windows"},
      {"menu.adopt", "Adopt another cat"},
      {"adopt.random", "A random one"},
      {"adopt.own", "Own cats"},
      {"menu.rehome", "Rehome"},
      {"rehome.confirm", "{name} will go to live with another loving family. Are you sure?"},
      {"adopt.already", "{name} already lives here."},
      {"adopt.full", "There are already six cats at home; no room for another."},
      {"rel.neutral", "Get along"},
      {"rel.cold", "Can't stand each other"},
      {"died.message", "{name} has said goodbye after {days} days by your side. Thank you for caring. A new kitten is waiting for you."},
      {"stat.satiety", "Food"},
      {"stat.litter", "Litter box"},
      {"label.days", "days"},
      {"label.mistakes", "Care mistakes"},
      {"label.sick", "Is sick"},
      {"label.memorial", "Cats we remember"},
      {"label.close", "Click to close"},
      {"trait.glutton", "Greedy"},
      {"trait.curious", "Nosy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(tr(Lang::En, c.key), c.english);
  }
  // Weight and adult type are read inside sentences, so they stay lower case.
  for (const TextRow& row : UI_TEXTS) {
    // The dot belongs to the prefix and the match is at the start, so "label.weight" and
    // "menu.stay_adult" are not caught.
    if (row.key.starts_with("weight.") || row.key.starts_with("adult.")) {
      SCOPED_TRACE(std::string(row.key));
      for (Lang lang : kLangs) {
        // Looks at the first byte only. In UTF-8 an accented letter starts with a byte outside 'A'
        // to 'Z', so this rule says nothing about it.
        char first = row.text[size_t(lang)].front();
        EXPECT_FALSE(first >= 'A' && first <= 'Z');
      }
    }
  }
}

TEST(TextCatalogue, LookupIsExact) {
  // The key is a view with its own length because a const char* would end at the NUL. "menu.feed"
  // has 9 characters, and the length 10 takes in the NUL after them.
  struct Case { const char* name; std::string_view key; };
  const Case missing[] = {
      {"trailing letter", "menu.feeds"},
      {"capital first letter", "Menu.feed"},
      {"trailing blank", "menu.feed "},
      {"prefix only", "menu"},
      {"empty", ""},
      {"embedded NUL", std::string_view("menu.feed\0", 10)},
  };
  for (const Case& c : missing) {
    SCOPED_TRACE(c.name);
    for (Lang lang : kLangs) EXPECT_EQ(tr(lang, c.key), "???");
  }
  // Shows that the plain key is present, so the misses above come from the altered spelling and
  // not from a missing row.
  EXPECT_EQ(tr(Lang::En, "menu.feed"), "Fill the food bowls");
  EXPECT_EQ(tr(Lang::De, "menu.feed"), "Futternäpfe füllen");
  // A language that was never resolved must not read past the row.
  EXPECT_EQ(tr(Lang(255), "menu.feed"), "Fill the food bowls");
  // Count is a value of the enum but not a language, so it must end in the English column too.
  EXPECT_EQ(tr(Lang::Count, "menu.feed"), "Fill the food bowls");
  // The text is the catalogue's own storage, not a copy.
  EXPECT_EQ(tr(Lang::Ca, "menu.feed").data(), UI_TEXTS[1].text[size_t(Lang::Ca)].data());
}

// Both calls pass the same system language, so only the stored setting can make the difference:
// "Beenden" while it holds German, "Salir" once it is empty.
TEST(TextCatalogue, StoredLanguageWinsOverTheSystem) {
  Settings s;
  s.lang = Lang::De;
  EXPECT_EQ(tr(current_language(s, automatic_language(0x040A)), "menu.quit"), "Beenden");
  // An empty setting, not a particular language value, is what lets the system's language through.
  s.lang.reset();
  EXPECT_EQ(tr(current_language(s, automatic_language(0x040A)), "menu.quit"), "Salir");
}

// Runs fill on catalogue texts and on made-up ones that put braces and percent signs where a
// second pass or a format string would go wrong.
TEST(TextFill, ReplacesPlaceholdersInOnePass) {
  struct Case {
    const char* name;
    std::string_view text;
    // An initializer_list only refers to its elements. Writing the lists inside the table's own
    // initialiser keeps them alive as long as cases; assigning one to a Case afterwards would
    // leave it dangling.
    std::initializer_list<Placeholder> values;
    const char* want;
  };
  // In "{name}!" the match at 0 appends "{name}{name}" and moves i by 6, straight to "!", so the
  // inserted braces are never scanned. In "a {name" the five characters left from the brace differ
  // from "{name}", so the brace is copied like any other character.
  const Case cases[] = {
      {"update failure on two lines", tr(Lang::En, "update.failed"), {{"{e}", "unsigned"}},
       "Tavlin could not be updated:\nunsigned"},
      {"hours", tr(Lang::En, "repeat.hours"), {{"{n}", "3"}}, "Every 3 hours"},
      // A cat named after a placeholder must keep its name.
      {"value holding another placeholder", tr(Lang::En, "died.message"),
       {{"{name}", "{days}"}, {"{days}", "12"}},
       "{days} has said goodbye after 12 days by your side. Thank you for caring. A new kitten is waiting for you."},
      {"value holding its own placeholder", "{name}!", {{"{name}", "{name}{name}"}}, "{name}{name}!"},
      {"every occurrence", "{n}+{n}={n}{n}", {{"{n}", "1"}}, "1+1=11"},
      {"unknown placeholder kept", "Version {v} {x}", {{"{v}", "0.4.1"}}, "Version 0.4.1 {x}"},
      {"empty value", "[{v}]", {{"{v}", ""}}, "[]"},
      {"unclosed brace", "a {name", {{"{name}", "x"}}, "a {name"},
      {"percent signs are plain text", "100% {n}%s", {{"{n}", "%d"}}, "100% %d%s"},
      {"no placeholders", tr(Lang::Es, "menu.feed"), {}, "Llenar los comederos"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fill(c.text, c.values), c.want);
  }
}

}  // namespace
}  // namespace tavlin
