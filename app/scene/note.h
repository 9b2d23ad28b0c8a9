#pragma once
// The speech bubble window: the bubble's frame, paw and text lines drawn
// into its own surface and shown above the cat that carries it.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "app/logic/frames.h"
#include "app/logic/scene/note_layout.h"
#include "app/logic/screen_rect.h"
#include "app/surface.h"
#include "app/win32.h"

namespace tavlin {

struct NoteWindow {
  UniqueHwnd window;               // class "TavlinNote"
  std::optional<Surface> surface;  // the last drawing
  bool shown = false;
  // The layout measured for these texts at this dpi.
  std::optional<std::pair<NoteTexts, uint32_t>> measured;
  NoteSize size;
  // The texts, dpi and tail column of the picture in the surface.
  std::optional<std::pair<NoteTexts, uint32_t>> drawn;
  int32_t drawn_tail = 0;
  std::optional<PixelPoint> placed;  // where the picture was last sent
};

// A hidden layered, non-activating, topmost popup; fatal when it cannot be made.
NoteWindow create_note_window(HINSTANCE module);

struct NoteCarrier {
  PixelPoint head;         // the top of the cat's head on the screen
  bool facing_right = true;
  ScreenRect work;         // its monitor's work area
};

// Draws (only when the texts, the dpi or the tail changed), moves and shows
// the bubble; false, with the bubble hidden, when its picture cannot be made.
bool show_note(NoteWindow& note, const NoteTexts& texts, uint32_t dpi, float scale,
               const NoteCarrier& carrier);
void hide_note(NoteWindow& note);

}  // namespace tavlin
