/*
 * Works out a bubble's layout, with f as the side of one cell in pixels. Measured runs go through
 * stacked_height into note_size, place_note takes that size to find the corner and the tail
 * column, and note_cell answers for single cells. f must not be zero, since sizes are rounded to
 * it and divided by it.
 */
#include "app/logic/scene/note_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/art/props.h"

namespace tavlin {

namespace {

// Indexed by the number of a NoteStyle, so the rows must stay in the order Title, Tip, Hint.
constexpr std::array<NoteStyleLook, 3> kStyles = {{
    {14.0f, 600, false, rgb(0x2A2630)},
    {12.5f, 400, false, rgb(0x4A4250)},
    {11.0f, 400, true, rgb(0x7A7088)},
}};

bool continuation(char c) { return (uint8_t(c) & 0xC0u) == 0x80u; }

int32_t lower_to(int32_t v, int32_t f) { return v - v % f; }

}  // namespace

const NoteStyleLook& note_style_look(NoteStyle style) { return kStyles[size_t(style) % kStyles.size()]; }

std::string bound_note_text(std::string_view text, size_t max_chars) {
  size_t chars = 0;
  size_t cut = text.size();  // the byte where character max_chars - 1 ends
  for (size_t i = 0; i < text.size(); ++i) {
    if (continuation(text[i])) continue;
    // Notes the cut before it is known to be needed. For "abcdefg" with 6, cut becomes 5, which
    // leaves five letters plus the ellipsis.
    if (chars + 1 == max_chars) cut = i;
    ++chars;
  }
  if (chars <= max_chars) return std::string(text);
  // With 0 the loop never sets cut, so without this return the whole text would come back with an
  // ellipsis.
  if (max_chars == 0) return std::string();
  return std::string(text.substr(0, cut)) + "\xE2\x80\xA6";  // an ellipsis
}

int32_t note_pixel(uint32_t dpi) {
  return std::max<int32_t>(2, int32_t(std::lround(2.0 * double(dpi) / 96.0)));
}

int32_t stacked_height(const std::vector<NoteRun>& runs, int32_t f, bool titles_only) {
  int32_t sum = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (titles_only && runs[i].style == NoteStyle::Hint) continue;
    if (i > 0) sum += int32_t(runs[i].style) * f;
    sum += runs[i].height;
  }
  return sum;
}

NoteSize note_size(const std::vector<NoteRun>& runs, int32_t f, int32_t max_height) {
  int32_t widest = 0;
  for (const NoteRun& r : runs) widest = std::max(widest, r.width);
  int32_t stacked = stacked_height(runs, f);
  NoteSize size;
  // Adding f - 1 before lowering rounds up: widest 101 with f 2 makes 148.
  size.width = lower_to((f - 1) + widest + 23 * f, f);
  size.height = lower_to((f - 1) + std::max(stacked, 8 * f) + 7 * f, f);
  // A bubble taller than its work area is cut; it keeps at least its frame.
  size.height = std::max(std::min(size.height, lower_to(max_height, f)), 15 * f);
  return size;
}

NotePlace place_note(NoteSize size, int32_t f, int32_t hx, int32_t hy, bool facing_right, float scale,
                     int32_t left, int32_t right, int32_t top) {
  int32_t lean = int32_t(std::trunc(4.0f * scale));
  int32_t ax = facing_right ? hx + lean : hx - lean;
  NotePlace place;
  place.x = std::clamp(ax - size.width / 2, left, std::max(left, right - size.width));
  int32_t columns = size.width / f;
  // The max keeps the bounds in the order std::clamp requires. With 60 columns, a head far to the
  // right asking for column 61 gets 55.
  place.tail = std::clamp((ax - place.x) / f, 3, std::max(3, columns - 5));
  place.y = std::max(hy - (size.height + 2 * f), top);
  return place;
}

bool note_cell(int32_t c, int32_t r, int32_t columns, int32_t rows, int32_t tail) {
  if (c < 0 || r < 0) return false;
  if (r < rows) {
    int32_t inset = (r == 0 || r == rows - 1) ? 2 : (r == 1 || r == rows - 2) ? 1 : 0;
    return inset <= c && c < columns - inset;
  }
  if (r == rows) return tail <= c && c < tail + 3;
  if (r == rows + 1) return tail <= c && c < tail + 2;
  return false;
}

int32_t paw_row(int32_t text_top, int32_t titles_height, int32_t f) {
  return (text_top + titles_height / 2) / f - 4;
}

}  // namespace tavlin
