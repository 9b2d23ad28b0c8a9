#pragma once
// JSON text to a small value tree and back. The lexer is nlohmann/json's SAX
// interface in strict mode; the tree keeps what the typed readers need and a
// DOM would lose: member order, repeated keys, and each number as written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"

namespace tavlin::json {

enum class Kind : uint8_t { Null, Bool, Number, String, Array, Object };

struct Value {
  Kind kind = Kind::Null;
  bool boolean = false;
  bool integer = false;            // a number written without fraction or exponent
  std::string text;                // a string's contents, or a number as written
  std::vector<Value> items;        // array elements, or object member values
  std::vector<std::string> keys;   // object member keys, parallel to items

  bool is_null() const { return kind == Kind::Null; }
  // The value of the first member named key, or nullptr.
  const Value* find(std::string_view key) const;
};

// Deeper documents fail: a hostile file must not exhaust the stack.
inline constexpr int kMaxDepth = 128;

// Parses one whole document. A leading UTF-8 byte-order mark is accepted;
// after the value only blanks, tabs, carriage returns and line feeds may follow.
Result<Value> parse(std::string_view text);

// Pretty output with two spaces per level, every member and element on its own
// line, ": " after keys, [] and {} for empty containers, no final line break.
class Writer {
 public:
  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  void key(std::string_view name);

  void null();
  void boolean(bool v);
  void integer(int64_t v);
  void integer(uint64_t v);
  // Shortest text that reads back to the same value in the value's own width;
  // whole values get ".0". Callers keep non-finite values away (see codec.h).
  void number(float v);
  void number(double v);
  void string(std::string_view v);

  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void before_value();
  void close(char bracket);

  struct Level {
    bool object = false;
    int count = 0;
    bool after_key = false;
  };
  std::string out_;
  std::vector<Level> stack_;
};

// The shortest round-trip text of a finite float or double, as Writer::number
// writes it (80.0, 0.1, 1e-7, 1.5e30).
std::string format_number(float v);
std::string format_number(double v);

// A JSON string literal with its quotes: \" \\ \b \f \n \r \t escaped, other
// control characters as \u00XX, everything else raw UTF-8.
std::string quote(std::string_view s);

}  // namespace tavlin::json
