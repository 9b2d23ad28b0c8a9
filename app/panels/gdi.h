#pragma once
// Owners of the drawing objects the panels, menus, surfaces and the speech
// bubble create: fonts, brushes, bitmaps, icons, memory and window device
// contexts, popup menus, and a guard that puts back what a selection
// replaced. Each counts itself while it holds a handle (see Tally).

#include <utility>

#include "app/win32.h"

namespace tavlin {

inline void delete_gdi_object(HGDIOBJ h) { DeleteObject(h); }
inline void delete_dc(HDC dc) { DeleteDC(dc); }
inline void destroy_icon(HICON icon) { DestroyIcon(icon); }
inline void destroy_menu(HMENU menu) { DestroyMenu(menu); }

template <class H, auto Free>
using Drawing = Unique<H, Free, Tally::DrawingObject>;

using UniqueFont = Drawing<HFONT, &delete_gdi_object>;
using UniqueBrush = Drawing<HBRUSH, &delete_gdi_object>;
using UniqueBitmap = Drawing<HBITMAP, &delete_gdi_object>;
using UniqueMemoryDc = Drawing<HDC, &delete_dc>;  // from CreateCompatibleDC
using UniqueIcon = Drawing<HICON, &destroy_icon>;
using UniqueMenu = Drawing<HMENU, &destroy_menu>;

// A window's device context (GetDC), given back by ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {
    if (dc_) note_made(Tally::DrawingObject);
  }
  ~WindowDc() {
    if (dc_) {
      ReleaseDC(window_, dc_);
      note_released(Tally::DrawingObject);
    }
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects an object into a device context and puts the previous one back
// when dropped, before the object's own owner deletes it.
class SelectGuard {
 public:
  SelectGuard() = default;
  SelectGuard(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(dc && object ? SelectObject(dc, object) : nullptr) {}
  ~SelectGuard() { reset(); }
  SelectGuard(SelectGuard&& o) noexcept
      : dc_(std::exchange(o.dc_, nullptr)), previous_(std::exchange(o.previous_, nullptr)) {}
  SelectGuard& operator=(SelectGuard&& o) noexcept {
    if (this != &o) {
      reset();
      dc_ = std::exchange(o.dc_, nullptr);
      previous_ = std::exchange(o.previous_, nullptr);
    }
    return *this;
  }
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;

  // Puts the previous object back now.
  void reset() {
    if (previous_) SelectObject(dc_, previous_);
    dc_ = nullptr;
    previous_ = nullptr;
  }

 private:
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace tavlin
