#pragma once
// A coat: the painted surface of a cat or breed. A pattern, eight colours and
// a fur length, with their JSON forms.

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

#include "core/base/result.h"
#include "core/json/codec.h"

namespace tavlin {

// Written in JSON as "#rrggbb"; drawing code holds it as 0x00BBGGRR.
struct Color {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;

  friend bool operator==(const Color&, const Color&) = default;
};

constexpr uint32_t to_bgr(Color c) { return uint32_t(c.b) << 16 | uint32_t(c.g) << 8 | c.r; }
constexpr Color from_bgr(uint32_t v) {
  return Color{uint8_t(v & 0xFF), uint8_t((v >> 8) & 0xFF), uint8_t((v >> 16) & 0xFF)};
}

enum class Pattern : uint8_t { Solid, Tabby, Tuxedo, Calico, Point, TabbyPatches, Locket, Bicolor, Count };

enum class FurLength : uint8_t { Short, Medium, Long, Count };

struct Coat {
  Pattern pattern = Pattern::Solid;
  Color base;       // the main fur colour
  Color stripe;     // stripes and markings
  Color accent;     // the secondary fur colour
  Color patch;      // patches and points
  Color outline;    // the outline around the cat
  Color inner_ear;  // inside the ears
  Color nose;
  Color eye;
  FurLength fur = FurLength::Short;

  friend bool operator==(const Coat&, const Coat&) = default;
};

// The fur value as it may stand in JSON: a boolean (true long, false short)
// or a fur length name. It exists only while reading.
using Any = std::variant<bool, FurLength>;

Result<Color> parse_color(const json::Value& v);
std::string color_text(Color c);

Result<Any> read_any(const json::Value& v);
Result<FurLength> read_fur(const json::Value& v);
Result<Coat> read_coat(const json::Value& v);

// Codec hooks: a colour reads and writes as its text, a fur length reads as an Any.
Status read(const json::Value& v, Color& out);
void write(json::Writer& w, Color c);
Status read(const json::Value& v, FurLength& out);

}  // namespace tavlin

namespace tavlin::json {

template <>
struct EnumNames<Pattern> {
  static constexpr std::array<std::string_view, 8> names = {
      "solid", "tabby", "tuxedo", "calico", "point", "tabby_patches", "locket", "bicolor"};
  static_assert(names.size() == size_t(Pattern::Count));
};

template <>
struct EnumNames<FurLength> {
  static constexpr std::array<std::string_view, 3> names = {"short", "medium", "long"};
  static_assert(names.size() == size_t(FurLength::Count));
};

template <>
struct Record<Coat> {
  static constexpr std::string_view name = "Coat";
  static constexpr auto fields = std::tuple{
      req("pattern", &Coat::pattern),   req("base", &Coat::base),
      req("stripe", &Coat::stripe),     req("accent", &Coat::accent),
      req("patch", &Coat::patch),       req("outline", &Coat::outline),
      req("inner_ear", &Coat::inner_ear), req("nose", &Coat::nose),
      req("eye", &Coat::eye),           opt("fur", &Coat::fur, "long_hair"),
  };
};

}  // namespace tavlin::json
