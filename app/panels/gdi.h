#pragma once
// Owners of the drawing objects the panels, menus and surfaces create:
// fonts, brushes, bitmaps, icons, memory and window device contexts, popup
// menus, and a guard that puts back what a selection replaced. Each owner
// counts itself while it holds a handle, so a test can see that opening and
// closing a window leaves no object behind.
// NOTE: GetGuiResources reports 0 under Wine, so the program counts its
// own owners instead.

#include <cstdint>
#include <utility>

#include "app/win32.h"

namespace tavlin {

// Drawing objects held by the owners below (and by Surface) right now.
int64_t live_gdi_objects();
// For owners of their own kind (Surface): one object made, one released.
void note_gdi_made();
void note_gdi_released();

// A move-only owner of one handle that counts itself while it holds one.
template <class H, auto Free>
class Counted {
 public:
  Counted() = default;
  explicit Counted(H h) : h_(h) {
    if (h_) note_gdi_made();
  }
  ~Counted() { reset(); }
  Counted(Counted&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  Counted& operator=(Counted&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, nullptr);
    }
    return *this;
  }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

  H get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  // Hands the handle to a new owner outside the count (a submenu to its menu).
  H release() {
    if (h_) note_gdi_released();
    return std::exchange(h_, nullptr);
  }
  void reset(H h = nullptr) {
    if (h == h_) return;
    if (h_) {
      Free(h_);
      note_gdi_released();
    }
    h_ = h;
    if (h_) note_gdi_made();
  }

 private:
  H h_ = nullptr;
};

inline void delete_gdi_object(HGDIOBJ h) { DeleteObject(h); }
inline void delete_dc(HDC dc) { DeleteDC(dc); }
inline void destroy_icon(HICON icon) { DestroyIcon(icon); }
inline void destroy_menu(HMENU menu) { DestroyMenu(menu); }

using UniqueFont = Counted<HFONT, &delete_gdi_object>;
using UniqueBrush = Counted<HBRUSH, &delete_gdi_object>;
using UniqueBitmap = Counted<HBITMAP, &delete_gdi_object>;
using UniqueMemoryDc = Counted<HDC, &delete_dc>;  // from CreateCompatibleDC
using UniqueIcon = Counted<HICON, &destroy_icon>;
using UniqueMenu = Counted<HMENU, &destroy_menu>;

// A window's device context (GetDC), given back by ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {
    if (dc_) note_gdi_made();
  }
  ~WindowDc() {
    if (dc_) {
      ReleaseDC(window_, dc_);
      note_gdi_released();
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
  SelectGuard(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(dc && object ? SelectObject(dc, object) : nullptr) {}
  ~SelectGuard() {
    if (previous_) SelectObject(dc_, previous_);
  }
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace tavlin
