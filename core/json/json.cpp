/*
 * Parses JSON text into a tree of Value nodes and writes values back as indented JSON text. For
 * reading, parse runs nlohmann's SAX parser over a TreeBuilder, which puts each value into its
 * parent as soon as its event arrives and keeps a stack of the containers still open. Numbers stay
 * text in the tree, so their conversion is left to the caller who knows the target type. For
 * writing, Writer keeps its own stack of levels, and each key or value first passes through
 * before_value, which decides on comma, newline and indentation. Begin and end calls must
 * therefore be paired, and key needs an open object.
 */
#include "core/json/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

namespace tavlin::json {

// keys and items run in parallel, so the index of a key is also the index of its value. With a
// repeated key the first one wins. The pointer refers into this Value and lasts only as long as
// items is not changed.
const Value* Value::find(std::string_view key) const {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == key) return &items[i];
  }
  return nullptr;
}

// ---- parsing ----------------------------------------------------------------

namespace {

// Builds the value tree from nlohmann's SAX events.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  Value root;
  std::string error;

  bool null() override { return add(Value{}); }
  bool boolean(bool v) override {
    Value x;
    x.kind = Kind::Bool;
    x.boolean = v;
    return add(std::move(x));
  }
  bool number_integer(number_integer_t v) override { return add_number(std::to_string(v), true); }
  bool number_unsigned(number_unsigned_t v) override { return add_number(std::to_string(v), true); }
  // The converted double is ignored and the raw literal kept, so a later read into a float rounds
  // once from the text instead of first to a double and then again.
  bool number_float(number_float_t, const string_t& raw) override {
    // A literal without fraction or exponent lands here only when it does not
    // fit 64 bits; it is still an integer literal, just an unusable one.
    bool integer = raw.find_first_of(".eE") == std::string::npos;
    return add_number(raw, integer);
  }
  bool string(string_t& v) override {
    Value x;
    x.kind = Kind::String;
    x.text = std::move(v);
    return add(std::move(x));
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return open(Kind::Object); }
  bool key(string_t& k) override {
    // Held until the value arrives, since the key comes as an event of its own.
    pending_key_ = std::move(k);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Kind::Array); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    error = ex.what();
    (void)position;
    return false;
  }

 private:
  bool add_number(std::string text, bool integer) {
    Value x;
    x.kind = Kind::Number;
    x.integer = integer;
    x.text = std::move(text);
    return add(std::move(x));
  }

  // Places a finished value into its parent (or as the root) and returns
  // where it now lives.
  Value* place(Value&& v) {
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    Value& parent = *stack_.back();
    // The key is used up when the value is placed, for a container already when it opens. In {"a":
    // {"b": 1}}, "a" is stored before "b" overwrites pending_key_. Repeated keys are all kept,
    // which lets the record reader report duplicates.
    if (parent.kind == Kind::Object) parent.keys.push_back(std::move(pending_key_));
    parent.items.push_back(std::move(v));
    return &parent.items.back();
  }

  bool add(Value&& v) {
    place(std::move(v));
    return true;
  }

  bool open(Kind kind) {
    // Checked before pushing, so kMaxDepth containers may be open at once and the next one stops
    // the parse.
    if (int(stack_.size()) >= kMaxDepth) {
      error = "recursion limit exceeded";
      return false;
    }
    Value x;
    x.kind = kind;
    // The container goes into its parent while still empty and is then filled in place through the
    // stored pointer. That is why close only has to pop the stack.
    stack_.push_back(place(std::move(x)));
    return true;
  }

  bool close() {
    stack_.pop_back();
    return true;
  }

  // NOTE: pointers into parents' item vectors stay valid because a parent
  // receives no new item while one of its children is still open.
  std::vector<Value*> stack_;
  std::string pending_key_;
};

}  // namespace

Result<Value> parse(std::string_view text) {
  TreeBuilder builder;
  // The final true makes the parser demand the end of input after the value, so trailing text is
  // an error.
  bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                      nlohmann::json::input_format_t::json, true);
  if (!ok) return fail(builder.error.empty() ? "invalid JSON" : builder.error);
  // root is a member, not a local variable, so without the move the whole tree would be copied.
  return std::move(builder.root);
}

// ---- numbers ----------------------------------------------------------------

namespace {

// Lays out the shortest digits of a finite value the way the save files
// always have: plain decimals for moderate exponents (80.0, 0.001234), an
// exponent otherwise (1e-7, 1.5e30), never a "+" or leading zeros in it.
template <class F>
std::string format_float(F v, int max_plain_digits) {
  if (v == F(0)) return std::signbit(v) ? "-0.0" : "0.0";
  char buf[64];
  // Without a precision argument, to_chars gives the shortest digits that read back as the same F.
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view sci(buf, size_t(res.ptr - buf));
  std::string out;
  if (sci.front() == '-') {
    out.push_back('-');
    sci.remove_prefix(1);
  }
  size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (c != '.') digits.push_back(c);
  }
  // to_chars writes the exponent with a sign and at least two digits, as in 8e+01. Passing it
  // through an int drops the "+" and the leading zeros.
  int exp10 = std::stoi(std::string(sci.substr(e + 1)));
  int length = int(digits.size());
  int kk = exp10 + 1;     // position of the decimal point after the first kk digits
  int k = kk - length;    // value = digits × 10^k
  // Whole numbers: 80 arrives as 8e+01, so kk = 2 and k = 1, giving "8", one zero and ".0". The
  // ".0" makes the literal parse as a float again rather than as an integer.
  if (k >= 0 && kk <= max_plain_digits) {
    out += digits;
    out.append(size_t(k), '0');
    out += ".0";
  } else if (kk > 0 && kk <= max_plain_digits) {
    out += digits.substr(0, size_t(kk));
    out.push_back('.');
    out += digits.substr(size_t(kk));
  } else if (kk > -5 && kk <= 0) {
    out += "0.";
    out.append(size_t(-kk), '0');
    out += digits;
  } else {
    out.push_back(digits[0]);
    if (length > 1) {
      out.push_back('.');
      out += digits.substr(1);
    }
    out.push_back('e');
    out += std::to_string(kk - 1);
  }
  return out;
}

}  // namespace

// The limit counts digits before the point: for a float 1e12 is still written out and 1e13 gets an
// exponent. For a double the switch comes between 1e15 and 1e16.
std::string format_number(float v) { return format_float(v, 13); }
std::string format_number(double v) { return format_float(v, 16); }

// ---- writing ----------------------------------------------------------------

std::string quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out.push_back('"');
  for (char ch : s) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the c < 0x20 test below.
    // As unsigned they are copied unchanged, which keeps UTF-8 text intact.
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", unsigned(c));
          out += esc;
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
  return out;
}

// Runs before each key and value. A root value gets no separator, and a value after its key stays
// on the key's line and is not counted again, because the key was counted already. Anything else
// starts a new line, indented by two spaces per open level, with a comma first unless it is the
// first in its container.
void Writer::before_value() {
  if (stack_.empty()) return;
  Level& level = stack_.back();
  if (level.object && level.after_key) {
    level.after_key = false;
    return;
  }
  if (level.count > 0) out_.push_back(',');
  out_.push_back('\n');
  out_.append(stack_.size() * 2, ' ');
  ++level.count;
}

void Writer::key(std::string_view name) {
  before_value();
  out_ += quote(name);
  out_ += ": ";
  // Must be set after before_value, which would otherwise take the key itself for the value and
  // leave out the separator.
  stack_.back().after_key = true;
}

void Writer::begin_object() {
  // Called before the new level is pushed, so the bracket is placed and counted as a member of the
  // enclosing container.
  before_value();
  out_.push_back('{');
  stack_.push_back({true, 0, false});
}

void Writer::begin_array() {
  before_value();
  out_.push_back('[');
  stack_.push_back({false, 0, false});
}

void Writer::close(char bracket) {
  // An empty container closes on the same line, as {} or []. Otherwise the level is popped before
  // indenting, so the closing bracket lines up with the line that opened it.
  bool empty = stack_.back().count == 0;
  stack_.pop_back();
  if (!empty) {
    out_.push_back('\n');
    out_.append(stack_.size() * 2, ' ');
  }
  out_.push_back(bracket);
}

void Writer::end_object() { close('}'); }
void Writer::end_array() { close(']'); }

void Writer::null() {
  before_value();
  out_ += "null";
}

void Writer::boolean(bool v) {
  before_value();
  out_ += v ? "true" : "false";
}

void Writer::integer(int64_t v) {
  before_value();
  out_ += std::to_string(v);
}

void Writer::integer(uint64_t v) {
  before_value();
  out_ += std::to_string(v);
}

void Writer::number(float v) {
  before_value();
  // JSON has no literal for infinity or NaN, so a direct call with one writes null. The write
  // overloads in codec.cpp replace such values with 0 before they get here.
  out_ += std::isfinite(v) ? format_number(v) : "null";
}

void Writer::number(double v) {
  before_value();
  out_ += std::isfinite(v) ? format_number(v) : "null";
}

void Writer::string(std::string_view v) {
  before_value();
  out_ += quote(v);
}

}  // namespace tavlin::json
