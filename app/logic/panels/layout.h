#pragma once
// The geometry every panel shares: layouts are written in pixels at 96 DPI
// and scaled to the display the window opens on, and a window opens centred
// in that display's work area. Also the choice of the interface's face when
// the preferred one is not installed.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "app/logic/screen_rect.h"

namespace tavlin {

// v x dpi / 96 in whole pixels, truncated toward zero.
constexpr int32_t dpi_scale(int32_t v, uint32_t dpi) {
  return int32_t(int64_t(v) * int64_t(dpi) / 96);
}

// A 96-DPI rectangle (x, y, width, height) scaled to dpi, each value on its own.
struct PanelBox {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const PanelBox&, const PanelBox&) = default;
};
constexpr PanelBox dpi_scale(PanelBox box, uint32_t dpi) {
  return {dpi_scale(box.x, dpi), dpi_scale(box.y, dpi), dpi_scale(box.width, dpi),
          dpi_scale(box.height, dpi)};
}

// A window of the outer size width x height centred in the work area
// (halves toward zero). A window larger than the work area starts at its
// left or top edge, so its caption stays on the screen.
PanelBox centred_in(const ScreenRect& work, int32_t width, int32_t height);

// The room a tab strip leaves round each tab's words, in device pixels at
// dpi for words text_height pixels tall: the strip's own padding at 96 DPI
// (6 either side, 3 above and below) scaled, and a tab as tall as its words,
// that padding and a line either side. Left alone, the strip keeps the
// 96-DPI padding at every DPI, and its words touch the tab's borders.
struct TabRoom {
  int32_t pad_x = 0;
  int32_t pad_y = 0;
  int32_t height = 0;
};
constexpr TabRoom tab_room(uint32_t dpi, int32_t text_height) {
  int32_t pad_y = dpi_scale(3, dpi);
  return {dpi_scale(6, dpi), pad_y, text_height + 2 * pad_y + 2 * dpi_scale(1, dpi)};
}

// A date picker standing among combo boxes shows a drop button as wide as
// theirs. Given its own button (in its client pixels; empty when it has
// none), the wider one to draw over the picker's right end, inside the same
// top and bottom; none when its own is wide enough already. (Wine draws the
// picker's button 15 pixels wide at every DPI.)
std::optional<ScreenRect> wider_picker_button(const ScreenRect& own, int32_t combo_button_width);

// The picker's own drop button: as it reports it, or where it reports none
// (a comctl32 without DTM_GETDATETIMEPICKERINFO, such as Wine's) where that
// one draws it: 15 pixels wide at the right of its client area. An up-down
// picker has no drop button.
ScreenRect picker_own_button(const ScreenRect& reported, const ScreenRect& client, bool up_down);

// Where a press at x on the picker lands: a press on the wider button but
// beside the picker's own goes to the middle of its own.
int32_t picker_press_x(int32_t x, const ScreenRect& wider, const ScreenRect& own);

// The interface's faces in order of preference: the system's own, then the
// faces that stand in for it where it is missing (Wine ships Tahoma).
inline constexpr std::string_view kUiFaces[] = {"Segoe UI", "Tahoma", "Microsoft Sans Serif",
                                                "Arial"};
// The interface's text height at 96 DPI, in pixels.
inline constexpr int32_t kUiFontPx = 12;

// The first of the faces that is installed; the first of all when none is,
// so the font mapper picks its nearest.
template <class Installed>
std::string_view pick_face(std::span<const std::string_view> faces, Installed&& installed) {
  for (std::string_view face : faces) {
    if (installed(face)) return face;
  }
  return faces.empty() ? std::string_view() : faces.front();
}

}  // namespace tavlin
