/*
 * Checks the save document as a whole: its exact text, what may be left out, what is refused, and
 * how older households are brought up to date. golden_household() and kGoldenHousehold describe
 * the same data as a record and as text, and the other tests build on smaller documents. Comparing
 * two written texts stands in for comparing records, so a difference in any written field shows
 * up. Adoption of a legacy cat and the assigning of ids are tested last, each with its own data.
 */
#include "core/record/save.h"

#include <string>

#include <gtest/gtest.h>

namespace tavlin {
namespace {

// A small household with every root key holding something, as it is saved.
constexpr const char* kGoldenHousehold = R"({
  "version": 3,
  "saved_unix": 1710000000,
  "cats": [],
  "memorial": [
    {
      "name": "Mia",
      "breed": "siamese",
      "born_unix": 1700000000,
      "died_unix": 1709000000,
      "age_days": 104.5,
      "adult_type": "grumpy"
    }
  ],
  "settings": {
    "lang": "de",
    "size": "small",
    "life": {
      "pace": "long",
      "stay_adult": true,
      "death": "never"
    },
    "autostart": false,
    "sound": true,
    "silhouette": false,
    "breaks": {
      "eyes": {
        "on": true,
        "minutes": 25
      },
      "stretch": {
        "on": false,
        "minutes": 50
      }
    },
    "typing": true
  },
  "scratch_post_x": null,
  "litter_x": 1200.5,
  "litter_uses": 4,
  "water_x": 300.0,
  "water": 62.5,
  "hammocks": [
    [
      100.0,
      -20.5
    ]
  ],
  "messes": [
    {
      "x": 640.0,
      "puddle": true
    }
  ],
  "notices": [
    {
      "id": 77,
      "text": "Té",
      "at": 1710003600,
      "repeat": {
        "Hours": 2
      },
      "snoozed": 1710000600
    }
  ]
})";

// Must match kGoldenHousehold value for value, so a new saved field means a change to both.
// Settings that are not set here, such as typing and the stretch break, appear in the text with
// their defaults.
SaveFile golden_household() {
  SaveFile s;
  s.version = 3;
  s.saved_unix = 1710000000;
  s.memorial.push_back({"Mia", "siamese", 1700000000, 1709000000, 104.5f, AdultType::Grumpy});
  s.settings.lang = Lang::De;
  s.settings.size = CatSize::Small;
  s.settings.life = {Pace::Long, true, DeathRule::Never};
  s.settings.sound = true;
  s.settings.breaks.eyes = {true, 25};
  s.litter_x = 1200.5f;
  s.litter_uses = 4;
  s.water_x = 300.0f;
  s.water = 62.5f;
  s.hammocks.push_back({100.0f, -20.5f});
  s.messes.push_back({640.0f, true});
  s.notices.push_back({77, "Té", 1710003600, Repeat::every_hours(2), 1710000600});
  return s;
}

TEST(SaveRecord, GoldenHouseholdIsWrittenByteForByteAndReadsBack) {
  // Comparing bytes pins key order, indentation and number format. It also fixes which empty
  // values appear: scratch_post_x is written as null, while the legacy "cat" is left out.
  EXPECT_EQ(write_save(golden_household()), kGoldenHousehold);
  auto read = read_save(kGoldenHousehold);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(write_save(*read), kGoldenHousehold);
}

TEST(SaveRecord, HouseholdWithCatsSurvivesARoundTrip) {
  SaveFile s = golden_household();
  for (int i = 0; i < 2; ++i) {
    Cat cat;
    // The ids come out as 5 and 7, which is why the second cat is expected to have 7 below.
    cat.id = 5 + 2 * uint64_t(i);
    cat.name = i ? "Nube" : "Tizón";
    cat.breed = "tabby";
    cat.born_unix = 1700000000 + i;
    cat.memory.friends.push_back({9, 0.25f});
    s.cats.push_back(cat);
  }
  std::string text = write_save(s);
  auto read = read_save(text);
  ASSERT_TRUE(read.ok()) << read.error();
  ASSERT_EQ(read->cats.size(), 2u);
  EXPECT_EQ(read->cats[0].name, "Tizón");
  EXPECT_EQ(read->cats[1].id, 7u);
  // Writing again covers the fields not checked one by one, the friends list among them.
  EXPECT_EQ(write_save(*read), text);
}

TEST(SaveRecord, ReadsMinimalAndOtherForms) {
  struct Case {
    const char* name;
    const char* text;
    uint32_t version;
    size_t hammocks;
  };
  // Only version and saved_unix are required, so the array [2, 5] fills those two and the rest
  // keep their defaults. Four hammocks all survive, because the limit of three belongs to the user
  // interface and not to the reader.
  const Case cases[] = {
      {"only the required keys", R"({"version": 7, "saved_unix": 0})", 7, 0},
      {"array form", R"([2, 5])", 2, 0},
      {"unknown keys skipped", R"({"version": 1, "saved_unix": 0, "toys": [1, 2]})", 1, 0},
      {"trailing whitespace", "{\"version\": 1, \"saved_unix\": 0}\r\n\t ", 1, 0},
      {"more than three hammocks",
       R"({"version": 1, "saved_unix": 0, "hammocks": [[1, 2], [3, 4], [5, 6], [7, 8]]})", 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = read_save(c.text);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->version, c.version);
    EXPECT_EQ(r->hammocks.size(), c.hammocks);
  }
}

TEST(SaveRecord, MinimalFileIsWrittenBackWithEveryKeyAndItsVersion) {
  auto r = read_save(R"({"version": 7, "saved_unix": 0})");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_FALSE(r->cat.has_value());
  EXPECT_FLOAT_EQ(r->water, 100.0f);
  EXPECT_FALSE(r->scratch_post_x.has_value());
  EXPECT_EQ(r->settings.size, CatSize::Tiny);
  SaveFile fresh;
  fresh.version = 7;
  // Matching a fresh record shows that each key missing from the file fell back to its default.
  // The version stays 7 and is not replaced by the default of 1.
  EXPECT_EQ(write_save(*r), write_save(fresh));
  EXPECT_NE(write_save(*r).find("\"version\": 7,\n"), std::string::npos);
  EXPECT_NE(write_save(*r).find("\"notices\": []\n}"), std::string::npos);
}

TEST(SaveRecord, RejectsBrokenFiles) {
  struct Case { const char* name; std::string text; };
  // In the UTF-8 case 0xC3 opens a two-byte sequence, but 0x28 cannot continue one. A hammock must
  // have exactly two numbers. The long array holds 15 values for 14 fields, and the first 14 are
  // valid, so only its length makes it fail.
  const Case cases[] = {
      {"empty object", "{}"},
      {"empty file", ""},
      {"missing saved_unix", R"({"version": 1})"},
      {"trailing text", R"({"version": 1, "saved_unix": 0} x)"},
      {"second document", R"({"version": 1, "saved_unix": 0}{})"},
      {"invalid UTF-8", "{\"version\": 1, \"saved_unix\": 0, \"notices\": [{\"id\": 1, \"text\": \"\xC3\x28\", \"at\": 0}]}"},
      {"negative version", R"({"version": -1, "saved_unix": 0})"},
      {"fractional saved_unix", R"({"version": 1, "saved_unix": 1.5})"},
      {"repeated key", R"({"version": 1, "saved_unix": 0, "water": 5, "water": 6})"},
      {"hammock of three numbers", R"({"version": 1, "saved_unix": 0, "hammocks": [[1, 2, 3]]})"},
      {"hammock of one number", R"({"version": 1, "saved_unix": 0, "hammocks": [[1]]})"},
      {"unknown cat size", R"({"version": 1, "saved_unix": 0, "settings": {"size": "huge"}})"},
      {"mess without puddle", R"({"version": 1, "saved_unix": 0, "messes": [{"x": 1}]})"},
      {"array form too long", R"([1, 0, null, [], [], {}, null, null, 0, null, 100, [], [], [], 1])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(read_save(c.text).ok());
  }
}

// Builds the text with the Cat writer, so that this test does not depend on which fields a cat
// has.
std::string cat_text(const char* name, uint64_t id) {
  Cat cat;
  cat.id = id;
  cat.name = name;
  cat.breed = "tabby";
  return json::write_text(cat);
}

TEST(SaveRecord, LegacyCatComesFirstAndIsNeverWritten) {
  std::string text = R"({"version": 1, "saved_unix": 0, "cat": )" + cat_text("Old", 11) +
                     R"(, "cats": [)" + cat_text("A", 13) + ", " + cat_text("B", 15) + "]}";
  auto r = read_save(text);
  ASSERT_TRUE(r.ok()) << r.error();
  // Written straight away, before adoption: the legacy cat must not be dropped.
  std::string direct = write_save(*r);
  adopt_loaded(*r);
  ASSERT_EQ(r->cats.size(), 3u);
  EXPECT_EQ(r->cats[0].name, "Old");
  EXPECT_EQ(r->cats[1].name, "A");
  EXPECT_FALSE(r->cat.has_value());
  std::string adopted = write_save(*r);
  EXPECT_EQ(adopted.find("\"cat\""), std::string::npos);
  // write_save adopts the legacy cat in a copy, so writing before or after adopt_loaded must give
  // the same text.
  EXPECT_EQ(direct, adopted);
}

TEST(SaveRecord, CatsSavedWithoutIdsGetUniqueOddOnes) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint64_t, int64_t>> cats;  // id, born_unix
    std::vector<uint64_t> want;
  };
  // An id is born_unix * 2654435769 + index with the lowest bit set, then moved on by 2 while
  // taken. In the last case the first cat starts at 1, finds 1 and 3 held by cats later in the
  // list, and ends at 5. An id that is already set is kept even when it is even, such as 8.
  const Case cases[] = {
      {"born 1000 at index 2", {{5, 0}, {7, 0}, {0, 1000}}, {5, 7, 2654435769003u}},
      {"born 0 at index 0", {{0, 0}}, {1}},
      {"negative birth wraps", {{0, -1}}, {(uint64_t(-1) * 2654435769u) | 1u}},
      {"ids kept", {{8, 1000}, {3, 0}}, {8, 3}},
      // Two cats born in the same second at index 0 and 1 both came out as 1.
      {"same second at index 0 and 1", {{0, 0}, {0, 0}}, {1, 3}},
      {"formula hits a kept id", {{0, 0}, {1, 5}, {3, 5}}, {5, 1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Cat> cats;
    for (auto [id, born] : c.cats) {
      Cat cat;
      cat.id = id;
      cat.born_unix = born;
      cats.push_back(cat);
    }
    // Ids are filled in place and the order of the cats does not change, so the results line up
    // with `want` by index.
    assign_missing_ids(cats);
    std::vector<uint64_t> got;
    for (const Cat& cat : cats) got.push_back(cat.id);
    EXPECT_EQ(got, c.want);
  }
}

}  // namespace
}  // namespace tavlin
