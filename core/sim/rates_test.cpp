/*
 * Pins how the rates are written to JSON and read back. A single default text serves both as the
 * expected output and as input, so a changed default or member order has to be changed there too.
 * The tables separate two kinds of bad input: a negative or too large number costs only its own
 * member, which takes its default, while a wrong type, a repeated key or an extra element fails
 * the whole read.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/sim/needs.h"

namespace tavlin {
namespace {

// balance.json as a fresh data folder gets it.
constexpr const char* kDefaultBalance = R"({
  "satiety_decay": 6.0,
  "thirst": 7.0,
  "energy_decay_awake": 5.0,
  "energy_gain_asleep": 18.0,
  "happiness_decay": 3.0,
  "hygiene_decay": 2.0,
  "bladder_gain": 9.0,
  "litter_per_use": 22.0,
  "bond_fade": 0.04,
  "bond_care": 0.08,
  "bond_neglect": 0.3,
  "offline_factor": 0.35,
  "mistake_after_hours": 3.0,
  "neglect_death_hours": 24.0
})";

std::string text_of(const Rates& r) { return json::write_text(r); }

// The comparison is of the whole text, so spacing, line breaks and the form of numbers count as
// well as the order.
TEST(Rates, DefaultsWrittenInFileOrder) { EXPECT_EQ(text_of(Rates{}), kDefaultBalance); }

TEST(Rates, ReadsBackWhatItWrote) {
  auto read = json::read_text<Rates>(kDefaultBalance);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(text_of(*read), kDefaultBalance);
}

TEST(Rates, Forms) {
  struct Case {
    const char* name;
    const char* json;
    std::string error;  // "" reads
    // Rows that name no member check thirst against its default of 7. That is how the rows with a
    // negative or too large thirst show that the default came back.
    float Rates::*member = &Rates::thirst;
    float want = 7.0f;
  };
  // Arrays fill members by position: [1, 2, 3] sets satiety_decay, thirst and energy_decay_awake,
  // and bladder_gain keeps its 9. 1e39 counts as too large because a float ends near 3.4e38.
  const Case cases[] = {
      {"empty object is all defaults", "{}", ""},
      {"one member", R"({"thirst": 3.5})", "", &Rates::thirst, 3.5f},
      {"integers are numbers", R"({"thirst": 4})", "", &Rates::thirst, 4.0f},
      {"zero is kept", R"({"neglect_death_hours": 0})", "", &Rates::neglect_death_hours, 0.0f},
      {"unknown keys are skipped", R"({"speed": [1, {"x": 2}], "bond_care": 1})", "",
       &Rates::bond_care, 1.0f},
      {"array in member order", "[1, 2, 3]", "", &Rates::energy_decay_awake, 3.0f},
      {"short array leaves the rest", "[1, 2, 3]", "", &Rates::bladder_gain, 9.0f},
      {"empty array", "[]", "", &Rates::satiety_decay, 6.0f},
      {"full array", "[1,2,3,4,5,6,7,8,9,10,11,12,13,14]", "", &Rates::neglect_death_hours,
       14.0f},
      {"negative takes the default", R"({"thirst": -1})", ""},
      {"negative in an array", "[6, -0.5]", ""},
      {"too large for f32 takes the default", R"({"thirst": 1e39})", ""},
      {"one bad value spares the others", R"({"thirst": -1, "bond_care": 0.5})", "",
       &Rates::bond_care, 0.5f},
      {"string fails", R"({"thirst": "7"})", "invalid type: string \"7\", expected f32"},
      {"null fails", R"({"thirst": null})", "invalid type: null, expected f32"},
      {"repeated key fails", R"({"thirst": 1, "thirst": 2})", "duplicate field `thirst`"},
      {"fifteen elements fail", "[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15]",
       "invalid length 15, expected struct Rates with 14 elements"},
      {"not a record", "7", "invalid type: integer `7`, expected struct Rates"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = json::read_text<Rates>(c.json);
    ASSERT_EQ(read.ok() ? std::string() : read.error(), c.error);
    // A failed read holds no value to look at, so rows that expect an error end here.
    if (!read.ok()) continue;
    EXPECT_EQ((*read).*c.member, c.want);
  }
}

TEST(Rates, BadMembersTakeTheirOwnDefaults) {
  auto read = json::read_text<Rates>(
      R"({"satiety_decay": -6, "offline_factor": 1e300, "mistake_after_hours": -0.0,)"
      R"( "bond_fade": 2})");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->satiety_decay, 6.0f);
  EXPECT_EQ(read->offline_factor, 0.35f);
  // The default is 3, so 0 shows that -0.0 was accepted and not taken for a negative. The
  // comparison treats both zeros as equal and says nothing about the sign.
  EXPECT_EQ(read->mistake_after_hours, 0.0f);
  EXPECT_EQ(read->bond_fade, 2.0f);
}

}  // namespace
}  // namespace tavlin
