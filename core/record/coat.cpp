/*
 * Converts colors and fur lengths between JSON and their values, and reads whole coats through the
 * record codec. The read hooks wrap parse_color and read_fur, passing their errors on and setting
 * out only on success. A fur length may be a bool or a name: read_any tells the two apart and
 * read_fur reduces both to a FurLength.
 */
#include "core/record/coat.h"

#include <cstdio>

namespace tavlin {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Result<Color> parse_color(const json::Value& v) {
  if (v.kind != json::Kind::String) return json::type_error(v, "a color string");
  std::string_view text = v.text;
  Error invalid = fail("invalid color " + v.text);
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
  // The length is checked with a sign still in place, so "#+000ff" passes as six characters and
  // gives 0, 0, 255.
  if (digits.size() != 6) return invalid;
  // A leading "+" is read as the sign of a five-digit number, as it always was.
  if (digits.front() == '+') digits.remove_prefix(1);
  uint32_t value = 0;
  for (char c : digits) {
    int d = hex_digit(c);
    if (d < 0) return invalid;
    value = value * 16 + uint32_t(d);
  }
  // For "#c08040" value is 0xc08040, which splits into 192, 128 and 64.
  return Color{uint8_t(value >> 16), uint8_t((value >> 8) & 0xFF), uint8_t(value & 0xFF)};
}

std::string color_text(Color c) {
  // Exactly enough for "#", six digits and the closing zero.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", unsigned(c.r) << 16 | unsigned(c.g) << 8 | c.b);
  return buf;
}

Status read(const json::Value& v, Color& out) {
  auto c = parse_color(v);
  if (!c) return Error{c.error()};
  out = *c;
  return {};
}

void write(json::Writer& w, Color c) { w.string(color_text(c)); }

Result<Any> read_any(const json::Value& v) {
  if (v.kind == json::Kind::Bool) return Any{v.boolean};
  // The call below names the codec's own enum reader; the FurLength hook in this namespace would
  // lead back here without end.
  FurLength f{};
  // The name's own error is not reported: the value matched neither form.
  if (!json::read<FurLength>(v, f).ok()) {
    return fail("data did not match any variant of untagged enum Any");
  }
  return Any{f};
}

Result<FurLength> read_fur(const json::Value& v) {
  auto any = read_any(v);
  if (!any) return Error{any.error()};
  if (const bool* b = std::get_if<bool>(&*any)) return *b ? FurLength::Long : FurLength::Short;
  return std::get<FurLength>(*any);
}

Status read(const json::Value& v, FurLength& out) {
  auto f = read_fur(v);
  if (!f) return Error{f.error()};
  out = *f;
  return {};
}

Result<Coat> read_coat(const json::Value& v) {
  Coat c;
  TAVLIN_TRY(json::read(v, c));
  return c;
}

}  // namespace tavlin
