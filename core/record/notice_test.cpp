/*
 * Exercises the reminder, mess and memorial records through json::read_text and json::write_text,
 * and the sorting of notices by due time. Accepting tests read a text and look at the fields,
 * while round trips write a record, read it back and compare. Rejecting tables ask only that
 * reading fails, not for a particular message. Some expected texts include line breaks and
 * indentation, so they also depend on the layout the JSON writer uses.
 */
#include "core/record/notice.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

TEST(Repeat, ReadsEveryForm) {
  struct Case { const char* name; const char* text; Repeat want; };
  // A kind without a count may be a bare name or an object holding null, and both read the same.
  // An hour count of 0 is kept as 0 by the reader, and 4294967295 is the largest uint32_t.
  const Case cases[] = {
      {"never", R"("Never")", {}},
      {"daily", R"("Daily")", {RepeatKind::Daily, 0}},
      {"weekdays", R"("Weekdays")", {RepeatKind::Weekdays, 0}},
      {"weekends", R"("Weekends")", {RepeatKind::Weekends, 0}},
      {"weekly", R"("Weekly")", {RepeatKind::Weekly, 0}},
      {"daily as object", R"({"Daily": null})", {RepeatKind::Daily, 0}},
      {"hours", R"({"Hours": 3})", Repeat::every_hours(3)},
      {"zero hours", R"({"Hours": 0})", Repeat::every_hours(0)},
      {"largest hours", R"({"Hours": 4294967295})", Repeat::every_hours(4294967295u)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = json::read_text<Repeat>(c.text);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(*r, c.want);
  }
}

TEST(Repeat, RejectsMalformedRules) {
  struct Case { const char* name; const char* text; };
  // Names are matched by exact case. Hours needs an object with a whole count that fits uint32_t,
  // so 4294967296 is one too many. The object must hold exactly one key, which rules out both the
  // empty object and the one with a second member, even though its Hours part is good.
  const Case cases[] = {
      {"lower case", R"("daily")"},
      {"bare Hours", R"("Hours")"},
      {"unknown name", R"("Monthly")"},
      {"hours as null", R"({"Hours": null})"},
      {"negative hours", R"({"Hours": -1})"},
      {"fractional hours", R"({"Hours": 1.5})"},
      {"hours beyond u32", R"({"Hours": 4294967296})"},
      {"second member", R"({"Hours": 3, "Daily": null})"},
      {"empty object", "{}"},
      {"unit with a value", R"({"Daily": 1})"},
      {"number", "1"},
      {"null", "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(json::read_text<Repeat>(c.text).ok());
  }
}

TEST(Notice, MinimalNoticeReadsAsOneOffAndWritesRepeatButNoSnooze) {
  auto n = json::read_text<Notice>(R"({"id": 7, "text": "Call mum", "at": 1700000000})");
  ASSERT_TRUE(n.ok()) << n.error();
  EXPECT_EQ(n->repeat, Repeat{});
  EXPECT_FALSE(n->snoozed.has_value());
  // The two optional fields differ when written: a default repeat still appears as "Never", while
  // an empty snooze leaves its key out. The text ends at the brace, with no newline after it.
  EXPECT_EQ(json::write_text(*n),
            "{\n"
            "  \"id\": 7,\n"
            "  \"text\": \"Call mum\",\n"
            "  \"at\": 1700000000,\n"
            "  \"repeat\": \"Never\"\n"
            "}");
}

TEST(Notice, RoundTrips) {
  struct Case { const char* name; Notice notice; const char* repeat_text; };
  // The largest uint64_t and int64_t values show that id and `at` keep every digit, which a trip
  // through a double would lose. A snooze of 0 is a real value and must not be taken for none. The
  // Hours text is indented by four spaces because its object sits one level inside the notice.
  const Case cases[] = {
      {"hours and snoozed", {18446744073709551615u, "Drink \"water\"\n", -5, Repeat::every_hours(3), 40},
       "{\n    \"Hours\": 3\n  }"},
      {"weekly, not snoozed", {1, "", 9223372036854775807, {RepeatKind::Weekly, 0}, std::nullopt},
       "\"Weekly\""},
      {"snoozed to zero", {3, "x", 0, {}, 0}, "\"Never\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = json::write_text(c.notice);
    EXPECT_NE(text.find(std::string("\"repeat\": ") + c.repeat_text), std::string::npos) << text;
    // The search covers the whole document, so no notice text in the table may contain the word
    // "snoozed".
    EXPECT_EQ(text.find("snoozed") != std::string::npos, c.notice.snoozed.has_value());
    auto back = json::read_text<Notice>(text);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->id, c.notice.id);
    EXPECT_EQ(back->text, c.notice.text);
    EXPECT_EQ(back->at, c.notice.at);
    EXPECT_EQ(back->repeat, c.notice.repeat);
    EXPECT_EQ(back->snoozed, c.notice.snoozed);
  }
}

TEST(Notice, ReadsOtherForms) {
  // Keys may come in any order, the unknown "note" is skipped, and a null snooze reads as none.
  // The object form of Daily is then written back as the bare name.
  auto n = json::read_text<Notice>(
      R"({"snoozed": null, "repeat": {"Daily": null}, "at": 5, "text": "t", "id": 1, "note": 2})");
  ASSERT_TRUE(n.ok()) << n.error();
  EXPECT_FALSE(n->snoozed.has_value());
  EXPECT_EQ(n->repeat.kind, RepeatKind::Daily);
  EXPECT_NE(json::write_text(*n).find("\"repeat\": \"Daily\""), std::string::npos);

  // The array form takes the values in field order: id, text, at, repeat, snoozed.
  auto a = json::read_text<Notice>(R"([1, "t", 5, {"Hours": 2}, 9])");
  ASSERT_TRUE(a.ok()) << a.error();
  EXPECT_EQ(a->repeat, Repeat::every_hours(2));
  EXPECT_EQ(a->snoozed, 9);
}

TEST(Notice, RejectsBadNotices) {
  struct Case { const char* name; const char* text; };
  // A time of 5.0 is refused although it is whole, because an integer field does not accept a
  // fraction part. The short array stops before the required `at`, and the long one has six values
  // for five fields.
  const Case cases[] = {
      {"no id", R"({"text": "t", "at": 5})"},
      {"no at", R"({"id": 1, "text": "t"})"},
      {"negative id", R"({"id": -1, "text": "t", "at": 5})"},
      {"fractional at", R"({"id": 1, "text": "t", "at": 5.0})"},
      {"lower-case repeat", R"({"id": 1, "text": "t", "at": 5, "repeat": "daily"})"},
      {"repeated key", R"({"id": 1, "id": 2, "text": "t", "at": 5})"},
      {"short array", R"([1, "t"])"},
      {"long array", R"([1, "t", 5, "Never", null, 0])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(json::read_text<Notice>(c.text).ok());
  }
}

TEST(Notice, SortsByDueTimeAndKeepsTies) {
  auto make = [](uint64_t id, int64_t at, std::optional<int64_t> snoozed) {
    return Notice{id, "", at, {}, snoozed};
  };
  // The due times are 40, 50, 70, 70 and -20 for ids 1 to 5. Notice 4 is due at 70 through its
  // snooze and not at 10, so it ties with notice 3 and must stay behind it.
  std::vector<Notice> list = {make(1, 100, 40), make(2, 50, std::nullopt), make(3, 70, std::nullopt),
                              make(4, 10, 70), make(5, -20, std::nullopt)};
  sort_notices(list);
  std::vector<uint64_t> order;
  for (const Notice& n : list) order.push_back(n.id);
  EXPECT_EQ(order, (std::vector<uint64_t>{5, 1, 2, 3, 4}));
}

TEST(Mess, RoundTripsAndNeedsBothKeys) {
  // A whole number is accepted for the float and comes back with a decimal point, as 512.0. Null
  // is not a number and fails.
  auto m = json::read_text<Mess>(R"({"x": 512, "puddle": true})");
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_EQ(m->x, 512.0f);
  EXPECT_TRUE(m->puddle);
  EXPECT_EQ(json::write_text(*m), "{\n  \"x\": 512.0,\n  \"puddle\": true\n}");
  EXPECT_FALSE(json::read_text<Mess>(R"({"x": 512})").ok());
  EXPECT_FALSE(json::read_text<Mess>(R"({"x": null, "puddle": false})").ok());
}

}  // namespace
}  // namespace tavlin

namespace tavlin {
namespace {

TEST(MemorialEntry, WithoutAdultTypeReadsAsNoneAndWritesNull) {
  auto m = json::read_text<MemorialEntry>(
      R"({"name": "Mishka", "breed": "tabby", "born_unix": -86400, "died_unix": 1700000000, "age_days": 20})");
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_FALSE(m->adult_type.has_value());
  EXPECT_EQ(m->age_days, 20.0f);
  // Unlike a notice's snooze, an absent adult type is written as null. The negative birth is one
  // day before the Unix epoch.
  EXPECT_EQ(json::write_text(*m),
            "{\n"
            "  \"name\": \"Mishka\",\n"
            "  \"breed\": \"tabby\",\n"
            "  \"born_unix\": -86400,\n"
            "  \"died_unix\": 1700000000,\n"
            "  \"age_days\": 20.0,\n"
            "  \"adult_type\": null\n"
            "}");
}

TEST(MemorialEntry, RoundTripsEveryAdultType) {
  for (AdultType type : {AdultType::Balanced, AdultType::Cuddly, AdultType::Chubby,
                         AdultType::Independent, AdultType::Grumpy}) {
    SCOPED_TRACE(int(type));
    // The age is the lifetime in days: 100000000 seconds / 86400 is about 1157.4074. It is
    // compared exactly below, so the written text must carry enough digits to give the same float
    // again.
    MemorialEntry entry{"Ñu \"el gris\"", "siamese", 1600000000, 1700000000, 1157.4074f, type};
    auto back = json::read_text<MemorialEntry>(json::write_text(entry));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->name, entry.name);
    EXPECT_EQ(back->breed, entry.breed);
    EXPECT_EQ(back->born_unix, entry.born_unix);
    EXPECT_EQ(back->died_unix, entry.died_unix);
    EXPECT_EQ(back->age_days, entry.age_days);
    EXPECT_EQ(back->adult_type, type);
  }
}

TEST(MemorialEntry, RejectsBadEntries) {
  struct Case { const char* name; const char* text; };
  // Adult types are lower case in JSON, unlike the repeat kinds, so "Cuddly" fails here while the
  // object form of "cuddly" is accepted below.
  const Case cases[] = {
      {"unknown adult type", R"(["a", "b", 1, 2, 3.5, "lazy"])"},
      {"adult type in capitals", R"(["a", "b", 1, 2, 3.5, "Cuddly"])"},
      {"missing age", R"({"name": "a", "breed": "b", "born_unix": 1, "died_unix": 2})"},
      {"fractional birth", R"({"name": "a", "breed": "b", "born_unix": 1.5, "died_unix": 2, "age_days": 1})"},
      {"number for a name", R"({"name": 1, "breed": "b", "born_unix": 1, "died_unix": 2, "age_days": 1})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(json::read_text<MemorialEntry>(c.text).ok());
  }
  auto cuddly = json::read_text<MemorialEntry>(R"(["a", "b", 1, 2, 3.5, {"cuddly": null}])");
  ASSERT_TRUE(cuddly.ok()) << cuddly.error();
  EXPECT_EQ(cuddly->adult_type, AdultType::Cuddly);
}

}  // namespace
}  // namespace tavlin
