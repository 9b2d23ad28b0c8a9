/*
 * Converts between nodes of a parsed JSON tree and C++ scalars, strings and enumeration names, and
 * builds the error texts for values that do not fit. The read overloads check the kind of the node
 * first and assign the output only after the conversion has succeeded, so a failed read leaves it
 * unchanged. Numbers are converted from their stored text straight into the target width. The
 * write overloads hand the value to a Writer, which takes care of separators and layout. The
 * container and record templates in codec.h end up in these overloads for their leaves.
 */
#include "core/json/codec.h"

#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <system_error>

namespace tavlin::json {

// ---- errors -----------------------------------------------------------------

std::string describe(const Value& v) {
  switch (v.kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return v.boolean ? "boolean `true`" : "boolean `false`";
    case Kind::Number:
      return (v.integer ? "integer `" : "floating point `") + v.text + "`";
    // Going through quote escapes quotes and control characters, so the message stays on one line
    // even if the string holds a newline.
    case Kind::String: return "string " + quote(v.text);
    case Kind::Array: return "sequence";
    case Kind::Object: return "map";
  }
  return "value";
}

Error type_error(const Value& v, std::string_view expected) {
  return fail("invalid type: " + describe(v) + ", expected " + std::string(expected));
}

Error missing_field(std::string_view key) { return fail("missing field `" + std::string(key) + "`"); }

Error duplicate_field(std::string_view key) {
  return fail("duplicate field `" + std::string(key) + "`");
}

Error invalid_length(size_t n, std::string_view expected) {
  return fail("invalid length " + std::to_string(n) + ", expected " + std::string(expected));
}

Error unknown_variant(std::string_view name, std::string_view expected) {
  return fail("unknown variant `" + std::string(name) + "`, expected " + std::string(expected));
}

// ---- scalars ----------------------------------------------------------------

namespace {

// Parses a number's text in the width of F. Every JSON number is taken: one
// too large for F saturates to F's largest value of its sign (1e308 in an f32
// is 3.4e38), one too small becomes the nearest F, as zero or a subnormal.
// A saved record is never refused for a number it holds.
template <class F>
Status read_float(const Value& v, F& out, std::string_view type) {
  if (v.kind != Kind::Number) return type_error(v, type);
  const char* first = v.text.data();
  const char* last = first + v.text.size();
  F parsed{};
  auto [ptr, ec] = std::from_chars(first, last, parsed);
  if (ec == std::errc::result_out_of_range) {
    // Tell overflow from underflow by the decimal exponent of the text.
    double wide = std::strtod(v.text.c_str(), nullptr);
    // from_chars reports the same error at both ends of the range and leaves parsed untouched, so
    // the size of the value read as a double decides. For an f32, 1e39 is at least 1 and becomes
    // the largest f32, while 1e-50 takes the other branch and is rounded to 0.
    if (std::fabs(wide) >= 1.0) {
      parsed = std::copysign(std::numeric_limits<F>::max(), F(wide < 0.0 ? -1 : 1));
    } else {
      parsed = F(wide);
    }
  } else if (ec != std::errc() || ptr != last) {
    return fail("invalid number " + v.text);
  }
  if (!std::isfinite(parsed)) {
    parsed = std::copysign(std::numeric_limits<F>::max(), parsed);
  }
  out = parsed;
  return {};
}

template <class I>
Status read_int(const Value& v, I& out, std::string_view type) {
  // The literal must be written as an integer: 5.0 and 1e3 are type errors here, even though their
  // values are whole.
  if (v.kind != Kind::Number || !v.integer) return type_error(v, type);
  const char* first = v.text.data();
  const char* last = first + v.text.size();
  I parsed{};
  auto [ptr, ec] = std::from_chars(first, last, parsed);
  // Covers values outside the range of I, such as 300 for a u8, and a minus sign on an unsigned
  // type, which from_chars does not accept.
  if (ec != std::errc() || ptr != last) {
    return fail("invalid value: integer `" + v.text + "`, expected " + std::string(type));
  }
  out = parsed;
  return {};
}

}  // namespace

Status read(const Value& v, bool& out) {
  if (v.kind != Kind::Bool) return type_error(v, "a boolean");
  out = v.boolean;
  return {};
}

Status read(const Value& v, float& out) { return read_float(v, out, "f32"); }
Status read(const Value& v, double& out) { return read_float(v, out, "f64"); }
Status read(const Value& v, int64_t& out) { return read_int(v, out, "i64"); }
Status read(const Value& v, uint64_t& out) { return read_int(v, out, "u64"); }
Status read(const Value& v, uint32_t& out) { return read_int(v, out, "u32"); }
Status read(const Value& v, int32_t& out) { return read_int(v, out, "i32"); }
Status read(const Value& v, uint8_t& out) { return read_int(v, out, "u8"); }

Status read(const Value& v, std::string& out) {
  if (v.kind != Kind::String) return type_error(v, "a string");
  out = v.text;
  return {};
}

void write(Writer& w, bool v) { w.boolean(v); }
void write(Writer& w, float v) { w.number(std::isfinite(v) ? v : 0.0f); }
void write(Writer& w, double v) { w.number(std::isfinite(v) ? v : 0.0); }
void write(Writer& w, int64_t v) { w.integer(v); }
void write(Writer& w, uint64_t v) { w.integer(v); }
// Writer::integer takes int64_t or uint64_t, and a narrower argument would be ambiguous between
// them. The casts below widen by signedness, so a negative int32_t keeps its value.
void write(Writer& w, uint32_t v) { w.integer(uint64_t(v)); }
void write(Writer& w, int32_t v) { w.integer(int64_t(v)); }
void write(Writer& w, uint8_t v) { w.integer(uint64_t(v)); }
void write(Writer& w, const std::string& v) { w.string(v); }

// ---- enumerations -----------------------------------------------------------

Result<size_t> read_variant(const Value& v, const std::string_view* names, size_t count) {
  std::string expected = "one of ";
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) expected += ", ";
    expected += "`" + std::string(names[i]) + "`";
  }
  const std::string* name = nullptr;
  if (v.kind == Kind::String) {
    name = &v.text;
  } else if (v.kind == Kind::Object && v.keys.size() == 1 && v.items[0].is_null()) {
    name = &v.keys[0];
  } else if (v.kind == Kind::Object && v.keys.size() == 1) {
    // The error describes the inner value, not the object: {"a": 5} gives "invalid type: integer
    // `5`, expected unit variant".
    return type_error(v.items[0], "unit variant");
  } else {
    return type_error(v, "enum");
  }
  // The match is exact and the position found is the result. The enum read in codec.h casts it to
  // E, so names must be listed in the order of the enumerator values, counting from 0.
  for (size_t i = 0; i < count; ++i) {
    if (*name == names[i]) return i;
  }
  return unknown_variant(*name, expected);
}

}  // namespace tavlin::json
