#pragma once
// The status window's card: what it says about one cat, in the interface
// language, and where each bar and text of it is painted. The window itself
// is app/panels/status.cpp.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/breed/breed.h"
#include "core/record/cat.h"
#include "core/record/notice.h"
#include "core/record/settings.h"

namespace tavlin {

struct CardRelation {
  std::string name;   // the other cat's
  float value = 0.0f; // nominally 0..1
  std::string word;
};

struct StatusCard {
  std::string name;
  std::string subtitle;            // breed and stage, or the stage alone
  std::vector<std::string> lines;  // age and weight, care mistakes, sickness, the memorial
  std::string needs_title;
  std::vector<std::pair<std::string, float>> needs;   // eight, 0..100
  std::string personality_title;
  std::vector<std::pair<std::string, float>> traits;  // nine, 0..100
  std::string relations_title;
  std::vector<CardRelation> relations;  // one per other cat
  std::vector<std::string> relation_words;  // every word a relation can have, for the layout
  bool sick = false;
};

// The tab the card shows: the selected one, or the last cat when cats were
// removed since; 0 with no cat.
size_t shown_tab(size_t selected, size_t cat_count);

std::string_view relation_word_key(float value);
std::string_view weight_word_key(float weight);

// The card of cats[index] (index < cats.size()).
StatusCard build_status_card(std::span<const Cat> cats, size_t index,
                             std::span<const MemorialEntry> memorial, std::span<const Breed> breeds,
                             Lang lang);

// The window's title while it shows the card: "name · subtitle".
std::string status_window_title(const StatusCard& card);

// ---- painting ---------------------------------------------------------------------

// Colours are 0xRRGGBB.
inline constexpr uint32_t kCardBackground = 0xFFF8EC;
inline constexpr uint32_t kCardText = 0x3A2E28;
inline constexpr uint32_t kCardMuted = 0x786858;  // 5.1 : 1 on the background
inline constexpr uint32_t kCardTrack = 0xE8DCCB;
inline constexpr uint32_t kTraitColour = 0x8A78D0;

// Green from 60, amber from 30, red below.
uint32_t bar_colour(float value);

struct CardBox {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const CardBox&, const CardBox&) = default;
};

struct CardFill {
  CardBox box;
  uint32_t colour = 0;
};

struct CardText {
  std::string text;
  CardBox box;
  uint32_t colour = 0;
  bool bold = false;
};

// The canvas of the card at a DPI: what to fill, in order, then what to write.
struct CardPaint {
  int32_t width = 0;
  int32_t height = 0;
  int32_t text_px = 0;  // the height of the card's font
  std::vector<CardFill> fills;
  std::vector<CardText> texts;
};

// The scale of one painting: s = dpi / 96 and the measures taken from it.
struct CardMetrics {
  float s = 1.0f;
  int32_t line = 0;
  int32_t margin = 0;
  int32_t column = 0;  // width of each of the two columns
  int32_t scaled(float v) const;  // v x s, halves away from zero
};
CardMetrics card_metrics(uint32_t dpi);

struct NeedRow {
  std::string label;
  float value = 0.0f;             // 0..100
  std::optional<uint32_t> colour; // none: coloured by the value
};

// Appends the label, bar and value of each row at column x from y, and
// moves y below them.
void layout_need_rows(std::span<const NeedRow> rows, int32_t x, int32_t& y, const CardMetrics& m,
                      CardPaint& out);

// The relation rows' name column: 96 pixels at 96 DPI, narrower when the
// language's widest relation word (in device pixels) needs the room in a
// relation row `column` pixels wide, but never below 40.
int32_t relation_name_width(const CardMetrics& m, int32_t widest_word, int32_t column);

// The whole card, the relation words given widest_word pixels when they
// need more than the layout's; without a card, only the empty canvas. Every
// text ends the card's margin before its right edge, or before shown_width
// when the window shows less of the card than its width.
CardPaint lay_out_card(const StatusCard* card, uint32_t dpi, int32_t widest_word = 0,
                       int32_t shown_width = std::numeric_limits<int32_t>::max());

}  // namespace tavlin
