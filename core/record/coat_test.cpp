/*
 * Checks how a coat passes between JSON and memory: colours alone, the accepted forms of the fur
 * value, the errors for bad records, and whole coats in object and array form. Literal text goes
 * through parsed() into a json::Value and then into parse_color or read_coat, with coat_with()
 * building the objects for the fur cases. Most failing cases compare the whole error text, so
 * rewording a message in the reader means changing the tables here too.
 */
#include "core/record/coat.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

// A gtest ASSERT needs a void function, so bad JSON is only recorded here and a default Value is
// returned for the caller to go on with.
json::Value parsed(const std::string& text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.ok()) << text;
  return v.ok() ? *v : json::Value{};
}

TEST(Color, ParsesAndWrites) {
  struct Case { const char* name; const char* json; bool ok; Color want; std::string error; };
  // The hash is optional, but exactly six characters must follow it. They are taken in pairs, so
  // in "#+fffff" the pair "+f" gives 0x0F.
  const Case cases[] = {
      {"mixed case", R"("#1A2b3C")", true, {0x1A, 0x2B, 0x3C}, ""},
      {"no hash", R"("1a2b3c")", true, {0x1A, 0x2B, 0x3C}, ""},
      {"plus and five digits", R"("#+fffff")", true, {0x0F, 0xFF, 0xFF}, ""},
      {"five digits", R"("#1a2b3")", false, {}, "invalid color #1a2b3"},
      {"eight digits", R"("#1a2b3cff")", false, {}, "invalid color #1a2b3cff"},
      {"empty", R"("")", false, {}, "invalid color "},
      {"hash alone", R"("#")", false, {}, "invalid color #"},
      {"second hash", R"("##1a2b3")", false, {}, "invalid color ##1a2b3"},
      {"not hex", R"("#12345g")", false, {}, "invalid color #12345g"},
      {"number", "123456", false, {}, "invalid type: integer `123456`, expected a color string"},
      {"null", "null", false, {}, "invalid type: null, expected a color string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto color = parse_color(parsed(c.json));
    // This has to stop the test on a mismatch, because the lines below take the value or the error
    // according to c.ok.
    ASSERT_EQ(color.ok(), c.ok);
    if (c.ok) {
      EXPECT_EQ(*color, c.want);
    } else {
      EXPECT_EQ(color.error(), c.error);
    }
  }
  EXPECT_EQ(color_text({0x1A, 0x2B, 0x3C}), "#1a2b3c");
  // Small channels keep their leading zero: 0, 10 and 255 come out as 00, 0a and ff.
  EXPECT_EQ(color_text({0, 10, 255}), "#000aff");
  // Red lands in the lowest byte: 0x33 << 16 | 0x22 << 8 | 0x11.
  EXPECT_EQ(to_bgr({0x11, 0x22, 0x33}), 0x00332211u);
}

// All eight colours without braces or a trailing comma, so that the text can be spliced into an
// object.
constexpr const char* kColors =
    R"("base": "#ffffff", "stripe": "#000000", "accent": "#111111", "patch": "#222222",
       "outline": "#333333", "inner_ear": "#444444", "nose": "#555555", "eye": "#666666")";

// The extra text lands just before the closing brace, so it must be empty or begin with a comma.
std::string coat_with(const std::string& extra) {
  return std::string(R"({"pattern": "tabby", )") + kColors + extra + "}";
}

TEST(Coat, FurValueForms) {
  struct Case { const char* name; std::string json; bool ok; FurLength want; };
  // Every rejected fur value gives this one text, whatever its type, and the field is not named in
  // it.
  const std::string any_error = "data did not match any variant of untagged enum Any";
  const Case cases[] = {
      {"true is long", coat_with(R"(, "fur": true)"), true, FurLength::Long},
      {"long_hair false is short", coat_with(R"(, "long_hair": false)"), true, FurLength::Short},
      {"name", coat_with(R"(, "fur": "medium")"), true, FurLength::Medium},
      {"unit object", coat_with(R"(, "fur": {"medium": null})"), true, FurLength::Medium},
      {"absent is short", coat_with(""), true, FurLength::Short},
      {"null", coat_with(R"(, "fur": null)"), false, {}},
      {"number", coat_with(R"(, "fur": 2)"), false, {}},
      {"capitalised", coat_with(R"(, "fur": "Long")"), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto coat = read_coat(parsed(c.json));
    ASSERT_EQ(coat.ok(), c.ok);
    if (c.ok) {
      EXPECT_EQ(coat->fur, c.want);
    } else {
      EXPECT_EQ(coat.error(), any_error);
    }
  }
}

TEST(Coat, FailuresNameTheField) {
  struct Case { const char* name; std::string json; std::string error; };
  // An alias counts as the same field, and the error uses the main name: long_hair after fur
  // reports `fur`. The array message counts all 10 fields, although nine are enough when fur is
  // left out.
  const Case cases[] = {
      {"fur twice via alias", coat_with(R"(, "fur": true, "long_hair": false)"),
       "duplicate field `fur`"},
      {"repeated colour", coat_with(R"(, "base": "#000000")"), "duplicate field `base`"},
      {"missing eye",
       R"({"pattern": "solid", "base": "#ffffff", "stripe": "#000000", "accent": "#111111",
           "patch": "#222222", "outline": "#333333", "inner_ear": "#444444", "nose": "#555555"})",
       "missing field `eye`"},
      {"unknown pattern", R"({"pattern": "spotted", )" + std::string(kColors) + "}",
       "unknown variant `spotted`, expected one of `solid`, `tabby`, `tuxedo`, `calico`, `point`, "
       "`tabby_patches`, `locket`, `bicolor`"},
      {"short array", R"(["solid", "#000000"])", "invalid length 2, expected struct Coat with 10 elements"},
      {"string", R"("solid")", "invalid type: string \"solid\", expected struct Coat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto coat = read_coat(parsed(c.json));
    ASSERT_FALSE(coat.ok());
    EXPECT_EQ(coat.error(), c.error);
  }
}

TEST(Coat, ArrayFormAndRoundTrip) {
  // Array elements follow the field order of Record<Coat>. Fur comes last, so nine elements leave
  // it at its default, a tenth sets it, and an eleventh is an error.
  auto nine = read_coat(parsed(R"(["point", "#010203", "#000000", "#111111", "#222222",
                                   "#333333", "#444444", "#555555", "#666666"])"));
  ASSERT_TRUE(nine.ok()) << nine.error();
  EXPECT_EQ(nine->pattern, Pattern::Point);
  EXPECT_EQ(nine->fur, FurLength::Short);
  auto ten = read_coat(parsed(R"(["point", "#010203", "#000000", "#111111", "#222222",
                                  "#333333", "#444444", "#555555", "#666666", true])"));
  ASSERT_TRUE(ten.ok()) << ten.error();
  EXPECT_EQ(ten->fur, FurLength::Long);
  EXPECT_FALSE(read_coat(parsed(R"(["point", "#010203", "#000000", "#111111", "#222222",
                                    "#333333", "#444444", "#555555", "#666666", true, 1])")).ok());

  // The fur is always written under "fur" as a name, never as a boolean.
  std::string text = json::write_text(*ten);
  EXPECT_NE(text.find(R"("fur": "long")"), std::string::npos);
  EXPECT_NE(text.find(R"("base": "#010203")"), std::string::npos);
  auto again = read_coat(parsed(text));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, *ten);
}

}  // namespace
}  // namespace tavlin
