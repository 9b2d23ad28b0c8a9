// The speech bubble window: text measured and laid out with GDI, the frame
// and paw painted cell by cell, the picture pushed to the layered window.

#include "app/scene/note.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/logic/scene/note_layout.h"
#include "app/panels/gdi.h"
#include "app/panels/panel.h"
#include "app/surface.h"
#include "app/win32.h"
#include "core/art/color.h"
#include "core/art/props.h"

namespace tavlin {

namespace {

// One text line with its font, measured at a width.
struct TextRun {
  std::wstring text;
  // Kept with the text because draw_note selects the same font again when it draws the line.
  UniqueFont font;
  // The style with the wrapped width and height in pixels.
  NoteRun size;
};

std::vector<TextRun> layout_note_text(HDC dc, const NoteTexts& texts, double k, int32_t max_width) {
  std::vector<TextRun> runs;
  // The order here is the order of the lines from top to bottom.
  const std::pair<NoteStyle, const std::string*> items[] = {
      {NoteStyle::Title, &texts.title}, {NoteStyle::Tip, &texts.tip}, {NoteStyle::Hint, &texts.hint}};
  for (const auto& [style, text] : items) {
    // An empty text makes no run, so it takes neither height nor a gap.
    if (text->empty()) continue;
    const NoteStyleLook& look = note_style_look(style);
    TextRun run;
    run.text = widen(bound_note_text(*text));
    // A negative height asks GDI for the character height without internal leading. At 144 dpi k
    // is 1.5, so a look size of 12 becomes -18.
    run.font.reset(CreateFontW(-int(std::lround(k * double(look.size))), 0, 0, 0, look.weight, look.italic, 0, 0,
                               DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               CLEARTYPE_QUALITY, 0, ui_face()));
    RECT rect{0, 0, max_width, 0};
    {
      SelectGuard selected(dc, run.font.get());
      // DT_CALCRECT draws nothing: it sets the rectangle's height and fits its width to the
      // wrapped text. DT_NOPREFIX keeps an ampersand as a plain character, and the drawing call
      // must use the same flags to wrap alike.
      DrawTextW(dc, run.text.c_str(), int(run.text.size()), &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    }
    run.size = {style, int32_t(rect.right), int32_t(rect.bottom)};
    runs.push_back(std::move(run));
  }
  return runs;
}

std::vector<NoteRun> sizes(const std::vector<TextRun>& runs) {
  std::vector<NoteRun> out;
  for (const TextRun& r : runs) out.push_back(r.size);
  return out;
}

// Cell (c, r) covers f by f pixels: with f = 2, cell (3, 1) is x 6 to 7 and y 2 to 3. Whatever
// falls outside the surface is cut off.
void fill_cell(Surface& surface, int32_t c, int32_t r, int32_t f, uint32_t pixel) {
  auto pixels = surface.pixels();
  for (int32_t y = r * f; y < (r + 1) * f && y < surface.height(); ++y) {
    for (int32_t x = c * f; x < (c + 1) * f && x < surface.width(); ++x) {
      if (x >= 0 && y >= 0) pixels[size_t(y) * size_t(surface.width()) + size_t(x)] = pixel;
    }
  }
}

// The bubble's picture: frame, tail, text lines and paw. False when its
// surface cannot be made.
bool draw_note(NoteWindow& note, const NoteTexts& texts, double k, int32_t f, int32_t tail) {
  const int32_t w = note.size.width;
  const int32_t h = note.size.height;
  // The surface is two cells taller than the note's size, which leaves room for the tail rows
  // under the frame.
  if (!note.surface || note.surface->width() != w || note.surface->height() != h + 2 * f) {
    note.surface.reset();
    note.surface = Surface::make(w, h + 2 * f);
    if (!note.surface) return false;
  }
  Surface& surface = *note.surface;
  // A reused surface still holds the last bubble; zero makes every pixel fully transparent again.
  std::fill(surface.pixels().begin(), surface.pixels().end(), 0u);
  const int32_t columns = w / f;
  const int32_t rows = h / f;
  const uint32_t cream = opaque_pixel(rgb(0xFFFCF4));
  const uint32_t outline = opaque_pixel(kArtOutline);
  for (int32_t r = 0; r < rows + 2; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      if (!note_cell(c, r, columns, rows, tail)) continue;
      // A cell with all four direct neighbours in the shape is filling; any other is outline. That
      // makes the border one cell, or f pixels, thick.
      bool inner = note_cell(c - 1, r, columns, rows, tail) && note_cell(c + 1, r, columns, rows, tail) &&
                   note_cell(c, r - 1, columns, rows, tail) && note_cell(c, r + 1, columns, rows, tail);
      fill_cell(surface, c, r, f, inner ? cream : outline);
    }
  }

  // The width left for text is w less 17 cells on the left and 6 on the right, the same margins as
  // the rectangle below. The runs are made anew because show_note keeps only the size, not the
  // fonts.
  std::vector<TextRun> runs = layout_note_text(surface.dc(), texts, k, w - 23 * f);
  std::vector<NoteRun> measured = sizes(runs);
  const int32_t stacked = stacked_height(measured, f);
  // Centred, but at least two cells from the top. With h = 60 and f = 2, text 40 high starts at
  // 10, and text 58 high starts at 4.
  const int32_t top = std::max(2 * f, (h - stacked) / 2);
  SetBkMode(surface.dc(), TRANSPARENT);
  int32_t y = top;
  for (size_t i = 0; i < runs.size(); ++i) {
    // The gap above a line is its style's enum value in cells, so renumbering NoteStyle changes
    // the spacing.
    if (i > 0) y += int32_t(runs[i].size.style) * f;
    // The last lines of a bubble cut at its work area's height are left out.
    RECT rect{17 * f, y, w - 6 * f, std::min(y + runs[i].size.height, h - 2 * f)};
    if (rect.bottom > rect.top) {
      SelectGuard selected(surface.dc(), runs[i].font.get());
      SetTextColor(surface.dc(), note_style_look(runs[i].size.style).color);
      DrawTextW(surface.dc(), runs[i].text.c_str(), int(runs[i].text.size()), &rect, DT_WORDBREAK | DT_NOPREFIX);
    }
    // Advances by the full height even when the line was cut, so the lines after it fall below the
    // limit and are skipped.
    y += runs[i].size.height;
  }
  // GDI may batch its drawing; it must be finished before the pixels are written directly again.
  GdiFlush();

  const uint32_t paw = opaque_pixel(rgb(0x6A60C8));
  const int32_t first = paw_row(top, stacked_height(measured, f, true), f);
  for (size_t r = 0; r < kPawArt.size(); ++r) {
    for (size_t c = 0; c < kPawArt[r].size(); ++c) {
      if (kPawArt[r][c] == '#') fill_cell(surface, 5 + int32_t(c), first + int32_t(r), f, paw);
    }
  }

  // NOTE: DrawTextW leaves the alpha byte alone; every shape cell is opaque.
  auto pixels = surface.pixels();
  for (int32_t r = 0; r < rows + 2; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      if (!note_cell(c, r, columns, rows, tail)) continue;
      for (int32_t py = r * f; py < (r + 1) * f && py < surface.height(); ++py) {
        for (int32_t px = c * f; px < (c + 1) * f && px < w; ++px) {
          // Sets only the alpha byte, so the text colours stay. Pixels outside the shape are
          // skipped and remain transparent.
          pixels[size_t(py) * size_t(w) + size_t(px)] |= 0xFF000000u;
        }
      }
    }
  }
  return true;
}

}  // namespace

NoteWindow create_note_window(HINSTANCE module) {
  NoteWindow note;
  note.window.reset(CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
                                    L"TavlinNote", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, module,
                                    nullptr));
  if (!note.window) fatal_with_code("create note window");
  return note;
}

bool show_note(NoteWindow& note, const NoteTexts& texts, uint32_t dpi, float scale,
               const NoteCarrier& carrier) {
  const double k = double(dpi) / 96.0;
  const int32_t f = note_pixel(dpi);
  const std::pair<NoteTexts, uint32_t> wanted{texts, dpi};
  const int32_t work_height = carrier.work.bottom - carrier.work.top;
  // The work goes in three steps, each skipped while its result still holds: measuring for texts
  // and dpi, drawing for those and the tail, and sending for a new picture or corner.
  if (note.measured != wanted) {
    // A one-pixel surface is enough here, as only its device context is needed to measure text.
    std::optional<Surface> probe = Surface::make(1, 1);
    if (!probe) {
      hide_note(note);
      return false;
    }
    std::vector<TextRun> runs = layout_note_text(probe->dc(), texts, k, int32_t(240.0 * k));
    note.size = note_size(sizes(runs), f, work_height - 2 * f);
    note.measured = wanted;
  }
  // Worked out on every call because the head moves; the move can also shift the tail and so force
  // a new drawing.
  NotePlace place = place_note(note.size, f, carrier.head.x, carrier.head.y, carrier.facing_right, scale,
                               carrier.work.left, carrier.work.right, carrier.work.top);
  bool redrawn = false;
  if (!note.surface || note.drawn != wanted || note.drawn_tail != place.tail) {
    if (!draw_note(note, texts, k, f, place.tail)) {
      // Forgetting the drawn state makes the next call try the drawing again.
      note.drawn.reset();
      hide_note(note);
      return false;
    }
    note.drawn = wanted;
    note.drawn_tail = place.tail;
    redrawn = true;
  }
  PixelPoint corner{place.x, place.y};
  if (redrawn || note.placed != corner) {
    update_layered(*note.surface, note.window.get(), place.x, place.y);
    note.placed = corner;
  }
  // Shown only after the picture was sent, so the window does not appear with an old one.
  if (!note.shown) {
    show_topmost(note.window.get());
    note.shown = true;
  }
  return true;
}

void hide_note(NoteWindow& note) {
  // Surface and cached state are kept, so showing the same bubble again needs no new drawing.
  if (!note.shown) return;
  ShowWindow(note.window.get(), SW_HIDE);
  note.shown = false;
}

}  // namespace tavlin
