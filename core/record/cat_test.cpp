/*
 * Fixes the save form of a cat: the exact text written, the variants accepted on reading and the
 * error text for those refused. Two documents serve as the base, a full cat that must come back
 * byte for byte and a minimal one that tests alter by text replacement or rebuild as an array.
 * Text is parsed to a JSON value first, then read as a cat or a history kind, and written again
 * where the output matters.
 */
#include "core/record/cat.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace tavlin {
namespace {

// A cat with every field set, as the writer lays it out.
constexpr const char* kGoldenCat = R"({
  "id": 18446744073709551615,
  "name": "Mi\"su\n",
  "breed": "tabby",
  "born_unix": -5,
  "age": 1234567.25,
  "stage": "adult",
  "stats": {
    "satiety": 80.0,
    "energy": 0.1,
    "happiness": 55.5,
    "hygiene": 100.0,
    "bladder": 0.0,
    "litter": 12.75,
    "health": 99.0,
    "bond": 3.0,
    "weight": 1.05,
    "hydration": 70.0
  },
  "traits": {
    "glutton": 0.5,
    "affectionate": 0.25,
    "grumpy": 0.0,
    "adventurous": 1.0,
    "lazy": 0.3,
    "playful": 0.7,
    "fierce": 0.1,
    "curious": 0.2,
    "timid": 1.5
  },
  "appearance": {
    "coat": {
      "pattern": "tabby_patches",
      "base": "#c08040",
      "stripe": "#402010",
      "accent": "#ffffff",
      "patch": "#000aff",
      "outline": "#2a2630",
      "inner_ear": "#f0a0a0",
      "nose": "#e07070",
      "eye": "#60c040",
      "fur": "medium"
    },
    "size": 1.1,
    "build": 0.9,
    "age": "kitten",
    "pattern_seed": 4294967295,
    "detail": 1.0
  },
  "care_mistakes": 2,
  "alerts": [
    {
      "need": "thirst",
      "since": 600.5,
      "counted": true
    }
  ],
  "adult_type": "cuddly",
  "sick": false,
  "alive": true,
  "zero_health_secs": 0.0,
  "memory": {
    "favorite_x": 0.15,
    "bowl_x": 0.3,
    "litter_x": 0.95,
    "bowl_food": 60.0,
    "rough_handling": 0.05,
    "treats": [
      1200.0,
      1300.5
    ],
    "nap_spots": [
      0.0,
      1.0,
      2.5,
      0.0,
      0.0,
      0.0,
      0.0,
      0.0,
      0.0,
      9.0
    ],
    "friends": [
      [
        7,
        0.5
      ]
    ],
    "bed_x": 640.0,
    "bowl_spot": null,
    "day": 14,
    "bond_today": 1.5,
    "friends_today": []
  },
  "history": [
    {
      "unix": 1700000000,
      "age_days": 0.0,
      "kind": {
        "kind": "born"
      }
    },
    {
      "unix": 1700100000,
      "age_days": 1.2,
      "kind": {
        "kind": "stage",
        "data": "junior"
      }
    },
    {
      "unix": 1700200000,
      "age_days": 5.0,
      "kind": {
        "kind": "evolved",
        "data": "cuddly"
      }
    },
    {
      "unix": 1700300000,
      "age_days": 6.0,
      "kind": {
        "kind": "care_mistake",
        "data": "lonely"
      }
    }
  ],
  "rng": {
    "state": 12345678901234567890
  },
  "elder": {
    "size": 0.9,
    "litter": null
  }
})";

// An ASSERT cannot be used in a function that returns a value, so a syntax error is recorded with
// EXPECT and an empty value is handed on. Cases that expect a read error still need valid JSON, or
// they fail here.
json::Value parsed(const std::string& text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.ok()) << v.error();
  return v.ok() ? *v : json::Value{};
}

// Uses a fresh writer, so the cat stands at depth zero, the way kGoldenCat is laid out.
std::string written(const Cat& cat) {
  json::Writer w;
  write_cat(w, cat);
  return w.take();
}

// The single fields are checked as well as the text, because a value misread and then miswritten
// in the matching way would still give the same bytes.
TEST(CatRecord, GoldenTextRoundTripsByteForByte) {
  auto cat = read_cat(parsed(kGoldenCat));
  ASSERT_TRUE(cat.ok()) << cat.error();
  // The largest uint64_t. Passing it through a double would round it up to 2^64, which no longer
  // fits.
  EXPECT_EQ(cat->id, 18446744073709551615ull);
  EXPECT_EQ(cat->name, "Mi\"su\n");
  // 0.1 has no exact binary form. The reader must give the nearest float, and the writer must
  // print that as 0.1 and not as its longer double expansion.
  EXPECT_EQ(cat->stats.energy, 0.1f);
  EXPECT_EQ(cat->adult_type, AdultType::Cuddly);
  // From "#000aff": 00, 0a and ff give 0, 10 and 255. The zeros in front must survive the writing
  // too.
  EXPECT_EQ(cat->appearance.coat.patch, (Color{0, 10, 255}));
  EXPECT_EQ(cat->memory.friends, (FriendList{{7, 0.5f}}));
  // The data byte is the enum's number, so "lonely" is stored as 5, counting from Hunger as 0.
  EXPECT_EQ(cat->history[3].kind, (HistoryKind{HistoryTag::CareMistake, uint8_t(Need::Lonely)}));
  EXPECT_EQ(cat->elder.size, 0.9f);
  EXPECT_FALSE(cat->elder.litter.has_value());
  // Covers key order, indentation, escapes and number forms together, so reordering the fields of
  // a Record fails here. The timid value of 1.5 also shows that reading does not clamp.
  EXPECT_EQ(written(*cat), kGoldenCat);
}

// Guards against a cat that is indented from column zero when it is written inside other values.
TEST(CatRecord, WritesAtTheCurrentDepth) {
  auto cat = read_cat(parsed(kGoldenCat));
  ASSERT_TRUE(cat.ok());
  json::Writer w;
  w.begin_object();
  w.key("cats");
  w.begin_array();
  write_cat(w, *cat);
  w.end_array();
  w.end_object();
  // Parsing proves only that the nesting is valid. The search at the end proves the layout: at two
  // spaces a level, the cat's brace stands at 4 and its keys at 6.
  auto back = json::parse(w.text());
  ASSERT_TRUE(back.ok());
  // An object keeps its values in items, parallel to keys, so items[0] is the "cats" array.
  ASSERT_EQ(back->items[0].items.size(), 1u);
  // The cat's members stand three levels deep: object, array, cat.
  EXPECT_NE(w.text().find("\n    {\n      \"id\": "), std::string::npos) << w.text();
}

// The smallest cat document: only the required keys.
constexpr const char* kMinimalCat = R"({
  "name": "Tom", "breed": "x", "born_unix": 0, "age": 0, "stage": "kitten",
  "stats": {"satiety": 80, "energy": 80, "happiness": 80, "hygiene": 80, "bladder": 0,
            "litter": 0, "health": 100, "bond": 0, "weight": 1},
  "traits": {"glutton": 0.5, "affectionate": 0.5, "grumpy": 0.5, "adventurous": 0.5,
             "lazy": 0.5, "playful": 0.5},
  "appearance": {"coat": ["solid", "#000000", "#000000", "#000000", "#000000", "#000000",
                          "#000000", "#000000", "#000000"],
                 "size": 1, "build": 1, "age": "kitten", "pattern_seed": 7},
  "care_mistakes": 0, "alerts": [], "sick": false, "alive": true, "zero_health_secs": 0,
  "memory": {"favorite_x": 0.5, "bowl_x": 0.1, "litter_x": 0.9, "bowl_food": 60,
             "rough_handling": 0, "treats": [], "nap_spots": [0,0,0,0,0,0,0,0,0,0]},
  "history": [], "rng": {"state": 1}
})";

// Reads a cat without its optional keys, then checks that writing fills them all in, since the
// writer leaves no field out.
TEST(CatRecord, OptionalKeysTakeTheirDefaultsAndAreWrittenBack) {
  auto cat = read_cat(parsed(kMinimalCat));
  ASSERT_TRUE(cat.ok()) << cat.error();
  // Zero only marks an absent id here; a cat in the running program needs an odd, non-zero one.
  EXPECT_EQ(cat->id, 0u);
  EXPECT_FALSE(cat->adult_type.has_value());
  // Defaults come from the member initialisers and not from zeroing: 100 for hydration, 1 for
  // detail, 0 for timid.
  EXPECT_EQ(cat->stats.hydration, 100.0f);
  // The document has 80 without a fraction, which a float field accepts. The opposite, 2.0 in an
  // integer field, is refused in FieldForms.
  EXPECT_EQ(cat->stats.satiety, 80.0f);
  EXPECT_EQ(cat->traits.timid, 0.0f);
  EXPECT_EQ(cat->appearance.detail, 1.0f);
  EXPECT_TRUE(cat->memory.friends.empty());
  EXPECT_FALSE(cat->memory.bed_x.has_value());
  EXPECT_EQ(cat->memory.day, 0);
  EXPECT_FALSE(cat->elder.size.has_value());
  std::string text = written(*cat);
  // The search ignores where a key stands, but "size": null and "litter": null can only be the
  // elder's, because the appearance and the stats hold numbers under those names. The fur is
  // filled in because the minimal coat is an array that ends before it.
  for (const char* key : {"\"id\": 0", "\"adult_type\": null", "\"hydration\": 100.0",
                          "\"fierce\": 0.0", "\"detail\": 1.0", "\"friends\": []",
                          "\"bed_x\": null", "\"bowl_spot\": null", "\"day\": 0",
                          "\"bond_today\": 0.0", "\"friends_today\": []", "\"fur\": \"short\"",
                          "\"size\": null", "\"litter\": null"}) {
    EXPECT_NE(text.find(key), std::string::npos) << key;
  }
}

// Replaces the first occurrence of from in the minimal cat.
std::string minimal_with(const std::string& from, const std::string& to) {
  std::string text = kMinimalCat;
  size_t at = text.find(from);
  // If from is not found, the cat stays unaltered, and a case that expects success would pass
  // without testing anything. EXPECT does not stop the function, hence the check below: replace
  // throws when given npos.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Each row changes the minimal cat or replaces it outright, and compares the whole error text, so
// new wording in the codec shows up here.
TEST(CatRecord, FieldForms) {
  struct Case { const char* name; std::string json; std::string error; };  // "" reads
  // Null suits adult_type, which is optional, but not elder, which is a record with nullable
  // members. A record given as an array may drop optional fields from its end, so six traits read
  // and five do not, while the message still names all nine. 1e39 lies above the largest float,
  // about 3.4e38, and 1e-50 below the smallest, yet both must read.
  const Case cases[] = {
      {"adult type null", minimal_with(R"("sick")", R"("adult_type": null, "sick")"), ""},
      {"adult type unit object",
       minimal_with(R"("sick")", R"("adult_type": {"cuddly": null}, "sick")"), ""},
      {"adult type capitalised", minimal_with(R"("sick")", R"("adult_type": "Cuddly", "sick")"),
       "unknown variant `Cuddly`, expected one of `balanced`, `cuddly`, `chubby`, `independent`, "
       "`grumpy`"},
      {"nine nap spots", minimal_with("[0,0,0,0,0,0,0,0,0,0]", "[0,0,0,0,0,0,0,0,0]"),
       "invalid length 9, expected an array of length 10"},
      {"eleven nap spots", minimal_with("[0,0,0,0,0,0,0,0,0,0]", "[0,0,0,0,0,0,0,0,0,0,0]"),
       "invalid length 11, expected an array of length 10"},
      {"integer field with fraction", minimal_with(R"("care_mistakes": 0)", R"("care_mistakes": 2.0)"),
       "invalid type: floating point `2.0`, expected u32"},
      {"negative unsigned", minimal_with(R"("care_mistakes": 0)", R"("care_mistakes": -1)"),
       "invalid value: integer `-1`, expected u32"},
      {"id too large", minimal_with(R"("name")", R"("id": 18446744073709551616, "name")"),
       "invalid value: integer `18446744073709551616`, expected u64"},
      {"duplicate key", minimal_with(R"("sick": false)", R"("sick": false, "sick": true)"),
       "duplicate field `sick`"},
      {"missing key", minimal_with(R"("alive": true, )", ""), "missing field `alive`"},
      {"elder null", minimal_with(R"("history")", R"("elder": null, "history")"),
       "invalid type: null, expected struct Elder"},
      {"unknown key skipped", minimal_with(R"("sick")", R"("whiskers": [1, {"a": 2}], "sick")"), ""},
      {"six traits as array",
       minimal_with(R"({"glutton": 0.5, "affectionate": 0.5, "grumpy": 0.5, "adventurous": 0.5,
             "lazy": 0.5, "playful": 0.5})", "[0.1, 0.2, 0.3, 0.4, 0.5, 0.6]"), ""},
      {"five traits as array",
       minimal_with(R"({"glutton": 0.5, "affectionate": 0.5, "grumpy": 0.5, "adventurous": 0.5,
             "lazy": 0.5, "playful": 0.5})", "[0.1, 0.2, 0.3, 0.4, 0.5]"),
       "invalid length 5, expected struct Traits with 9 elements"},
      // 1e39 in a float field once refused the whole household.
      {"f32 overflow saturates", minimal_with(R"("satiety": 80)", R"("satiety": 1e39)"), ""},
      {"f32 underflow reads as zero", minimal_with(R"("satiety": 80)", R"("satiety": 1e-50)"), ""},
      {"friend pair of three", minimal_with(R"("nap_spots")", R"("friends": [[1, 0.5, 2]], "nap_spots")"),
       "invalid length 3, expected a tuple of size 2"},
      {"not an object", "[]", "invalid length 0, expected struct Cat with 19 elements"},
      {"string", "\"cat\"", "invalid type: string \"cat\", expected struct Cat"},
  };
  for (const Case& c : cases) {
    // Adds the row's name to a failure message, since the rows share the same check lines.
    SCOPED_TRACE(c.name);
    auto cat = read_cat(parsed(c.json));
    if (c.error.empty()) {
      EXPECT_TRUE(cat.ok()) << cat.error();
    } else {
      // ASSERT ends the test here, so that error() is only compared on a result that failed.
      ASSERT_FALSE(cat.ok());
      EXPECT_EQ(cat.error(), c.error);
    }
  }
}

// Calls the history kind's own reader without a cat around it. Refused rows check only that
// reading fails, not the message.
TEST(CatRecord, HistoryKindForms) {
  struct Case { const char* name; const char* json; bool ok; HistoryKind want; };
  // The tag decides how data is looked up: "junior" is a stage, so it fails under care_mistake,
  // which expects a need. A name may also be given as an object with a null value, as in {"died":
  // null}. The array form needs both items, even for a tag without data.
  const Case cases[] = {
      {"data before kind", R"({"data": "junior", "kind": "stage"})", true,
       {HistoryTag::Stage, uint8_t(Stage::Junior)}},
      {"born with null data", R"({"kind": "born", "data": null})", true, {HistoryTag::Born, 0}},
      {"born with data", R"({"kind": "born", "data": 1})", false, {}},
      {"stage without data", R"({"kind": "stage"})", false, {}},
      {"further member skipped", R"({"kind": "sick", "note": "x"})", true, {HistoryTag::Sick, 0}},
      {"kind twice", R"({"kind": "sick", "kind": "died"})", false, {}},
      {"missing kind", R"({"data": "junior"})", false, {}},
      {"array born", R"(["born", null])", true, {HistoryTag::Born, 0}},
      {"array of one", R"(["born"])", false, {}},
      {"array evolved", R"(["evolved", {"grumpy": null}])", true,
       {HistoryTag::Evolved, uint8_t(AdultType::Grumpy)}},
      {"unit object kind", R"({"kind": {"died": null}})", true, {HistoryTag::Died, 0}},
      {"wrong data enum", R"({"kind": "care_mistake", "data": "junior"})", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HistoryKind kind;
    Status st = read(parsed(c.json), kind);
    ASSERT_EQ(st.ok(), c.ok) << (st.ok() ? "" : st.error());
    // A failed read may already have set the tag, as with a stage that lacks its data, so kind is
    // compared only after success.
    if (c.ok) {
      EXPECT_EQ(kind, c.want);
    }
  }
}

// In the array form position alone picks the field. Only optional fields at the very end can be
// left out, and elder is the single one after the required rng, so 18 items read and 17 do not.
TEST(CatRecord, ArrayFormMayEndBeforeElder) {
  auto object = read_cat(parsed(kMinimalCat));
  ASSERT_TRUE(object.ok());
  // The same cat as an array: all nineteen positions, then without the last.
  auto as_array = [&](size_t count) {
    json::Value v = parsed(kMinimalCat);
    json::Value arr;
    arr.kind = json::Kind::Array;
    // Must match the order of the fields in Record<Cat>; a swap would feed values to the wrong
    // members.
    const char* order[] = {"id", "name", "breed", "born_unix", "age", "stage", "stats",
                           "traits", "appearance", "care_mistakes", "alerts", "adult_type",
                           "sick", "alive", "zero_health_secs", "memory", "history", "rng",
                           "elder"};
    for (size_t i = 0; i < count; ++i) {
      // Null for id, adult_type and elder, which the minimal cat lacks. They still need an item
      // each, or the later ones would move up a place.
      const json::Value* member = v.find(order[i]);
      json::Value fill;
      if (std::string(order[i]) == "id") {
        fill.kind = json::Kind::Number;
        fill.integer = true;
        fill.text = "9";
      } else if (std::string(order[i]) == "elder") {
        // Elder refuses null, but an empty array will do, since both of its fields are optional.
        fill.kind = json::Kind::Array;
      }
      arr.items.push_back(member ? *member : fill);
    }
    return read_cat(arr);
  };
  auto eighteen = as_array(18);
  ASSERT_TRUE(eighteen.ok()) << eighteen.error();
  // The 9 put in by hand shows that the first position went to id.
  EXPECT_EQ(eighteen->id, 9u);
  EXPECT_FALSE(eighteen->elder.size.has_value());
  EXPECT_TRUE(as_array(19).ok());
  auto seventeen = as_array(17);
  ASSERT_FALSE(seventeen.ok());
  EXPECT_EQ(seventeen.error(), "invalid length 17, expected struct Cat with 19 elements");
}

TEST(CatRecord, NonFiniteFloatsNeverReachTheFileAsNull) {
  // A NaN need once saved as null made the whole household unreadable.
  auto cat = read_cat(parsed(kMinimalCat));
  ASSERT_TRUE(cat.ok());
  // Spoils several kinds of place: plain fields with zero and non-zero defaults, a list item, an
  // array item and an optional. JSON has no form for NaN or infinity, so the writer has to replace
  // them.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  cat->stats.hydration = nan;
  cat->stats.satiety = std::numeric_limits<float>::infinity();
  cat->appearance.detail = nan;
  cat->age = std::numeric_limits<double>::quiet_NaN();
  cat->memory.treats = {std::numeric_limits<double>::infinity()};
  cat->memory.nap_spots[3] = nan;
  cat->memory.bed_x = nan;
  std::string text = written(*cat);
  auto back = read_cat(parsed(text));
  // This is the only check on satiety: its infinity may become any number that reads back.
  ASSERT_TRUE(back.ok()) << back.error() << "\n" << text;
  EXPECT_EQ(back->stats.hydration, 100.0f);  // the field's default
  EXPECT_EQ(back->appearance.detail, 1.0f);
  EXPECT_EQ(back->age, 0.0);
  // A list item has no default of its own and becomes 0. It is not dropped, so the list keeps its
  // length.
  EXPECT_EQ(back->memory.treats, std::vector<double>{0.0});
  EXPECT_EQ(back->memory.nap_spots[3], 0.0f);
  EXPECT_FALSE(back->memory.bed_x.has_value());  // nullable: written as null
}

}  // namespace
}  // namespace tavlin
