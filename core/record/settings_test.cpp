/*
 * Pins down the saved JSON form of the settings and the choice of display language. Values travel
 * through json::write_text and back through read_settings, which parses text into a Result that
 * must be checked before it is used. Settings has no equality operator here, so whole values are
 * compared by the text they are written as. The tables of cases name their rows with SCOPED_TRACE,
 * so a failure shows which input caused it.
 */
#include "core/record/settings.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

Result<Settings> read_settings(std::string_view text) { return json::read_text<Settings>(text); }

// The text is compared exactly, so it fixes the order of the Record fields, the indentation and
// the defaults. An unset language is written as null rather than left out.
TEST(Settings, FreshHouseholdIsWrittenWithEveryKey) {
  EXPECT_EQ(json::write_text(Settings{}),
            "{\n"
            "  \"lang\": null,\n"
            "  \"size\": \"tiny\",\n"
            "  \"life\": {\n"
            "    \"pace\": \"normal\",\n"
            "    \"stay_adult\": false,\n"
            "    \"death\": \"old_age\"\n"
            "  },\n"
            "  \"autostart\": false,\n"
            "  \"sound\": false,\n"
            "  \"silhouette\": false,\n"
            "  \"breaks\": {\n"
            "    \"eyes\": {\n"
            "      \"on\": false,\n"
            "      \"minutes\": 20\n"
            "    },\n"
            "    \"stretch\": {\n"
            "      \"on\": false,\n"
            "      \"minutes\": 50\n"
            "    }\n"
            "  },\n"
            "  \"typing\": true\n"
            "}");
}

TEST(Settings, RoundTripKeepsEveryValue) {
  Settings s;
  s.lang = Lang::De;
  s.size = CatSize::Large;
  s.life = {Pace::Long, true, DeathRule::OldAgeOrNeglect};
  s.autostart = true;
  s.sound = true;
  s.silhouette = true;
  // 0 and 4294967295 are the two ends of uint32_t; a reader that went through a signed 32-bit
  // number would lose the second.
  s.breaks = {{true, 0}, {true, 4294967295u}};
  s.typing = false;
  auto back = read_settings(json::write_text(s));
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->lang, Lang::De);
  EXPECT_EQ(back->size, CatSize::Large);
  EXPECT_EQ(back->life.pace, Pace::Long);
  EXPECT_TRUE(back->life.stay_adult);
  EXPECT_EQ(back->life.death, DeathRule::OldAgeOrNeglect);
  EXPECT_TRUE(back->autostart && back->sound && back->silhouette);
  EXPECT_TRUE(back->breaks.eyes.on);
  EXPECT_EQ(back->breaks.eyes.minutes, 0u);
  EXPECT_EQ(back->breaks.stretch.minutes, 4294967295u);
  EXPECT_FALSE(back->typing);
  // Comparing the written text as well catches a field that has no check of its own above.
  EXPECT_EQ(json::write_text(*back), json::write_text(s));
}

TEST(Settings, MissingKeysTakeDefaults) {
  struct Case { const char* name; const char* text; };
  // An array gives a record's values by position, so an empty one leaves all the fields at their
  // defaults, just like an empty object.
  const Case cases[] = {
      {"empty object", "{}"},
      {"lang null", R"({"lang": null})"},
      {"unknown key skipped", R"({"volume": 11})"},
      {"empty array form", "[]"},
  };
  const std::string defaults = json::write_text(Settings{});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = read_settings(c.text);
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_FALSE(s->lang.has_value());
    EXPECT_EQ(json::write_text(*s), defaults);
  }
}

// An enumeration may also be read as an object with the name as its key and null as its value. The
// keys of "life" are out of order on purpose: objects are matched by name.
TEST(Settings, ReadsEnumerationForms) {
  auto s = read_settings(R"({"lang": {"ca": null}, "size": {"small": null},
                             "life": {"death": "never", "pace": "short", "stay_adult": true}})");
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(s->lang, Lang::Ca);
  EXPECT_EQ(s->size, CatSize::Small);
  EXPECT_EQ(s->life.pace, Pace::Short);
  EXPECT_EQ(s->life.death, DeathRule::Never);
  // The writer always writes the plain name.
  EXPECT_NE(json::write_text(*s).find("\"lang\": \"ca\""), std::string::npos);
}

TEST(Settings, RejectsBadValues) {
  struct Case { const char* name; const char* text; };
  // The top-level keys are optional, but the fields inside life, breaks and a single break are
  // required once their object is present. For minutes, 4294967296 is one past the largest
  // uint32_t, and 2.0 fails although it is whole. The array case holds nine values for eight
  // fields.
  const Case cases[] = {
      {"life without stay_adult and death", R"({"life": {"pace": "long"}})"},
      {"breaks without stretch", R"({"breaks": {"eyes": {"on": true, "minutes": 5}}})"},
      {"break without minutes", R"({"breaks": {"eyes": {"on": true}, "stretch": {"on": true, "minutes": 5}}})"},
      {"unknown language", R"({"lang": "fr"})"},
      {"unknown size", R"({"size": "huge"})"},
      {"name in capitals", R"({"size": "Tiny"})"},
      {"enum object with a value", R"({"size": {"small": 1}})"},
      {"negative minutes", R"({"breaks": {"eyes": {"on": true, "minutes": -1}, "stretch": {"on": true, "minutes": 5}}})"},
      {"minutes beyond u32", R"({"breaks": {"eyes": {"on": true, "minutes": 4294967296}, "stretch": {"on": true, "minutes": 5}}})"},
      {"fractional minutes", R"({"breaks": {"eyes": {"on": true, "minutes": 2.0}, "stretch": {"on": true, "minutes": 5}}})"},
      {"number for a boolean", R"({"sound": 1})"},
      {"duplicate key", R"({"sound": true, "sound": false})"},
      {"too many array values", "[null, \"tiny\", null, false, false, false, null, true, 1]"},
      {"not a record", "\"settings\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(read_settings(c.text).ok());
  }
}

TEST(Settings, AutomaticLanguageFromInterfaceLanguage) {
  struct Case { const char* name; uint16_t langid; Lang want; };
  // The pairs with the same low ten bits must agree: 0x0403 and 0x0803 both reduce to 0x03. French
  // reduces to 0x0C, which has no case, and so falls back to English.
  const Case cases[] = {
      {"Catalan", 0x0403, Lang::Ca},
      {"German", 0x0407, Lang::De},
      {"Swiss German", 0x0807, Lang::De},
      {"Spanish (Spain)", 0x0C0A, Lang::Es},
      {"Mexican Spanish", 0x080A, Lang::Es},
      {"English (US)", 0x0409, Lang::En},
      {"French", 0x040C, Lang::En},
      {"Portuguese (Brazil)", 0x0416, Lang::En},
      {"Valencian", 0x0803, Lang::Ca},
      {"neutral", 0x0000, Lang::En},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(automatic_language(c.langid), c.want);
  }
}

TEST(Settings, CurrentLanguagePrefersTheChosenOne) {
  Settings s;
  EXPECT_EQ(current_language(s, Lang::Ca), Lang::Ca);
  s.lang = Lang::De;
  EXPECT_EQ(current_language(s, Lang::Es), Lang::De);
  EXPECT_EQ(current_language(s, Lang::En), Lang::De);
}

}  // namespace
}  // namespace tavlin
