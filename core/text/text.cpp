#include "core/text/text.h"

namespace tavlin {

namespace {

constexpr TextRow kRows[] = {
#include "assets/texts/ui_texts.inc"
};
static_assert(std::size(kRows) == kTextCount, "the text catalogue must hold exactly 167 rows");

}  // namespace

const std::array<TextRow, kTextCount> UI_TEXTS = std::to_array(kRows);

std::string_view tr(Lang lang, std::string_view key) {
  // The automatic choice is resolved before any lookup; anything that is not
  // a real language reads the English column rather than past the row.
  size_t column = size_t(lang) < 4 ? size_t(lang) : size_t(Lang::En);
  for (const TextRow& row : UI_TEXTS) {
    if (row.key == key) return row.text[column];
  }
  return "???";
}

std::string fill(std::string_view text, std::initializer_list<Placeholder> values) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const Placeholder* hit = nullptr;
    if (text[i] == '{') {
      for (const Placeholder& p : values) {
        if (!p.name.empty() && text.substr(i, p.name.size()) == p.name) {
          hit = &p;
          break;
        }
      }
    }
    if (hit) {
      out += hit->value;
      i += hit->name.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace tavlin
