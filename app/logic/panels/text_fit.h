#pragma once
// How the panels keep every text whole: a text that a control would read as
// a mnemonic, a name cut in the middle of a surrogate pair, a line wider
// than its box, and buttons whose words need more room than the layout
// gives. The widths are measured by the caller in device pixels, with the
// font the text is drawn in.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/logic/panels/layout.h"

namespace tavlin {

// Controls that read "&x" as a mnemonic (tab strips, buttons, static texts,
// menus) show the text as it is once every "&" is doubled.
std::string escape_mnemonics(std::string_view text);

// The text without a high surrogate at its end: an edit box's length limit
// can cut a pasted pair in half, and the half alone is no character.
std::u16string without_half_pair(std::u16string text);

// U+2026, the end of a text that did not fit.
inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// The width of a text as drawn, in device pixels.
using TextWidth = std::function<int32_t(std::string_view)>;

// The text when it is no wider than room; else its longest start that ends
// on a whole character (never inside a pair, before a joiner or a combining
// mark) with the blanks and commas before the cut dropped, followed by the
// ellipsis.
// With no room even for the ellipsis: empty.
std::string fit_with_ellipsis(std::string_view text, int32_t room, const TextWidth& width);

// The room a button's frame and margins take beside its words, at 96 DPI.
inline constexpr int32_t kButtonPadding = 16;

// A row of buttons, left to right as laid out (device pixels), sized for
// words that need needed[i] pixels each (padding included):
// - when every button holds its words, the layout stays;
// - else each is as wide as the wider of its layout and its words, the row
//   packed against its right edge with the layout's gaps, when that reaches
//   no further left than left_limit;
// - else each gets its words' width and an equal share of what is left
//   between left_limit and the right edge;
// - and when even the words do not fit, that room shared in proportion.
// A column of buttons sharing one x is a row of one, with the widest words.
std::vector<PanelBox> fit_button_row(std::span<const PanelBox> row, std::span<const int32_t> needed,
                                     int32_t left_limit);

}  // namespace tavlin
