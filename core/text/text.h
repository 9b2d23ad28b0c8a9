#pragma once
// The catalogue of every text the user reads, in four languages, and the
// filling of its placeholders ("{n}", "{v}", "{e}", "{name}", "{days}",
// "{file}"). The rows themselves are data in assets/texts/ui_texts.inc.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/record/settings.h"

namespace tavlin {

struct TextRow {
  std::string_view key;                 // prefix.name, lower case
  std::array<std::string_view, 4> text; // by `Lang`: es, ca, en, de
};

inline constexpr size_t kTextCount = 167;

extern const std::array<TextRow, kTextCount> UI_TEXTS;

// The text of key in lang, or "???" for a key the catalogue lacks. The key is
// matched exactly, case included. The text lives as long as the program and
// keeps its placeholders.
std::string_view tr(Lang lang, std::string_view key);

struct Placeholder {
  std::string_view name;   // with its braces: "{name}"
  std::string_view value;
};

// The text with every placeholder replaced by its value in one pass: a value
// is copied as it is, so a cat named "{days}" stays "{days}". Texts are never
// used as a format string.
std::string fill(std::string_view text, std::initializer_list<Placeholder> values);

}  // namespace tavlin
