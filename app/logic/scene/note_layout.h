#pragma once
// The speech bubble's geometry: its pixel size, the box round the measured
// text lines, where it stands beside its cat, the tail under it, the cells
// of its outline and where the paw goes. The text itself is measured and
// drawn by app/scene.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlin {

// What a bubble says: its title, and while the pointer is over it the tip
// and the hint (empty texts are left out).
struct NoteTexts {
  std::string title;
  std::string tip;
  std::string hint;
  friend bool operator==(const NoteTexts&, const NoteTexts&) = default;
};

// The three lines of a bubble: the title, the tip and the hint (the last two
// only while the pointer is over it).
enum class NoteStyle : uint8_t { Title = 0, Tip = 1, Hint = 2 };

struct NoteStyleLook {
  float size = 0.0f;  // pixels at 96 dpi
  int32_t weight = 400;
  bool italic = false;
  uint32_t color = 0;  // 0x00BBGGRR
};
const NoteStyleLook& note_style_look(NoteStyle style);

// Longest text a bubble line carries, in characters; a longer one is cut at
// a whole character and ends in an ellipsis.
inline constexpr size_t kNoteTextChars = 300;
std::string bound_note_text(std::string_view utf8, size_t max_chars = kNoteTextChars);

// The bubble's pixel: max(2, round(2 x dpi / 96)).
int32_t note_pixel(uint32_t dpi);

// One measured text line.
struct NoteRun {
  NoteStyle style = NoteStyle::Title;
  int32_t width = 0;
  int32_t height = 0;
};

// The height of the runs stacked with their gaps (style x f above every run
// but the first); with titles_only, only the title and tip runs count.
int32_t stacked_height(const std::vector<NoteRun>& runs, int32_t f, bool titles_only = false);

struct NoteSize {
  int32_t width = 0;
  int32_t height = 0;
};
// The body round the runs, both sides multiples of f; never taller than
// max_height (a work area's height; the text is cut at the bubble's edge).
NoteSize note_size(const std::vector<NoteRun>& runs, int32_t f, int32_t max_height);

struct NotePlace {
  int32_t x = 0;
  int32_t y = 0;
  int32_t tail = 0;  // the tail's first column, in cells
};
// Beside the cat's head (hx, hy), pointing the way it faces, kept inside the
// work area [left, right] and below its top.
NotePlace place_note(NoteSize size, int32_t f, int32_t hx, int32_t hy, bool facing_right, float scale,
                     int32_t left, int32_t right, int32_t top);

// Whether cell (c, r) belongs to the bubble of columns x rows cells with the
// tail at column t (rows up to rows + 1 hold the tail).
bool note_cell(int32_t c, int32_t r, int32_t columns, int32_t rows, int32_t tail);

// The first cell row of the paw, centred on the title and tip lines.
int32_t paw_row(int32_t text_top, int32_t titles_height, int32_t f);

}  // namespace tavlin
