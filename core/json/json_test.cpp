/*
 * Exercises the JSON code through parse, format_number and Writer, with no look inside them. The
 * parser tests assert success before they read the value tree, so a failed parse ends the test
 * with its error text. The table tests name each row with SCOPED_TRACE, so a failure tells which
 * case broke. The writer test compares one complete document byte for byte.
 */
#include "core/json/json.h"

#include <gtest/gtest.h>

namespace tavlin::json {
namespace {

TEST(JsonParse, KeepsOrderRepeatedKeysAndNumberText) {
  auto v = parse(R"({"b": 1, "a": 2.50, "b": -3e2})");
  ASSERT_TRUE(v.ok()) << v.error();
  ASSERT_EQ(v->keys.size(), 3u);
  EXPECT_EQ(v->keys[0], "b");
  EXPECT_EQ(v->keys[2], "b");
  // The flag follows the spelling and not the value; 2.50 also keeps its last zero, which a double
  // would lose.
  EXPECT_TRUE(v->items[0].integer);
  EXPECT_EQ(v->items[1].text, "2.50");
  EXPECT_FALSE(v->items[1].integer);
  EXPECT_EQ(v->items[2].text, "-3e2");
}

TEST(JsonParse, AcceptsByteOrderMarkAndTrailingWhitespace) {
  // Hand-edited files often start with a UTF-8 byte-order mark.
  auto v = parse("\xEF\xBB\xBF{\"a\": true} \r\n\t");
  ASSERT_TRUE(v.ok()) << v.error();
  EXPECT_TRUE(v->items[0].boolean);
}

TEST(JsonParse, RejectsMalformedDocuments) {
  struct Case { const char* name; std::string text; };
  const Case cases[] = {
      {"trailing garbage", "{} x"},
      {"two documents", "{} {}"},
      {"trailing comma", "[1,]"},
      {"comment", "[1] // no"},
      {"empty", ""},
      {"invalid utf-8 in string", "\"\xff\""},
      {"unterminated", "{\"a\": 1"},
      {"number beyond f64", "[1e400]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(parse(c.text).ok());
  }
}

TEST(JsonParse, NestingDepthIsLimited) {
  // A hostile file must fail cleanly instead of exhausting the stack.
  std::string ok(kMaxDepth, '[');
  ok += std::string(kMaxDepth, ']');
  EXPECT_TRUE(parse(ok).ok());
  // Together with the case above this pins the limit as inclusive: 128 nested arrays parse, 129 do
  // not.
  std::string deep(kMaxDepth + 1, '[');
  deep += std::string(kMaxDepth + 1, ']');
  EXPECT_FALSE(parse(deep).ok());
  // These brackets are unclosed and would be refused anyway; what counts is that the call returns.
  std::string huge(100000, '[');
  EXPECT_FALSE(parse(huge).ok());
}

TEST(JsonNumbers, ShortestFormInOwnWidth) {
  struct Case { const char* name; std::string got; const char* want; };
  // The literal's suffix picks the overload. Widened to double, 0.1f would print as
  // 0.10000000149011612.
  const Case cases[] = {
      {"f32 tenth", format_number(0.1f), "0.1"},
      {"f64 tenth", format_number(0.1), "0.1"},
      {"whole", format_number(80.0f), "80.0"},
      {"zero", format_number(0.0f), "0.0"},
      {"negative", format_number(-2.5f), "-2.5"},
      {"small", format_number(0.001234), "0.001234"},
      {"tiny", format_number(1e-7f), "1e-7"},
      {"tiny digits", format_number(1.5e-7), "1.5e-7"},
      {"large f64", format_number(1e20), "1e20"},
      {"sixteen digits", format_number(1e15), "1000000000000000.0"},
      {"huge f64", format_number(1.5e300), "1.5e300"},
      {"huge f32", format_number(3.0e30f), "3e30"},
      {"unix time", format_number(1767225600.0), "1767225600.0"},
      {"f32 max", format_number(3.4028235e38f), "3.4028235e38"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(JsonWriter, PrettyLayout) {
  Writer w;
  w.begin_object();
  w.key("a");
  w.integer(int64_t(1));
  w.key("list");
  w.begin_array();
  w.number(0.5f);
  // The \x01 escape ends at é, which is no hex digit; a letter a to f there would be swallowed.
  w.string("x\"\n\x01é");
  w.end_array();
  w.key("empty");
  w.begin_array();
  w.end_array();
  w.key("obj");
  w.begin_object();
  w.end_object();
  w.key("n");
  w.null();
  w.end_object();
  EXPECT_EQ(w.text(),
            "{\n"
            "  \"a\": 1,\n"
            "  \"list\": [\n"
            "    0.5,\n"
            "    \"x\\\"\\n\\u0001é\"\n"
            "  ],\n"
            "  \"empty\": [],\n"
            "  \"obj\": {},\n"
            "  \"n\": null\n"
            "}");
}

}  // namespace
}  // namespace tavlin::json
