#pragma once
// The geometry every panel shares: layouts are written in pixels at 96 DPI
// and scaled to the display the window opens on, and a window opens centred
// in that display's work area. Also the choice of the interface's face when
// the preferred one is not installed.

#include <cstdint>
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
