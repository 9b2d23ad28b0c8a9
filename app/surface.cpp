/*
 * Keeps pictures in memory bitmaps and pushes them to layered windows, sending as little as
 * possible. place_sprite compares the wanted key, size and corner with what the Overlay remembers
 * of its last picture, then uploads, moves or leaves the window alone, and shows it last if it was
 * hidden. A Surface owns the context, the bitmap and the selection that ties them, so it must be
 * whole before anything is drawn or sent. Clicks take the other way: set_clickable stores a target
 * in the window's user data, and overlay_wnd_proc posts to it.
 */
#include "app/surface.h"

#include <string>
#include <utility>

#include "app/app.h"
#include "app/logic/frames.h"
#include "app/logic/scene/refresh.h"
#include "app/panels/gdi.h"
#include "app/win32.h"
#include "core/art/sprite.h"

namespace tavlin {

Surface::Surface(int32_t width, int32_t height) {
  if (!create(width, height)) fatal_with_code("CreateDIBSection");
}

std::optional<Surface> Surface::make(int32_t width, int32_t height) {
  Surface surface;
  if (!surface.create(width, height)) return std::nullopt;
  return surface;
}

bool Surface::create(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  {
    WindowDc screen(nullptr);
    dc_.reset(CreateCompatibleDC(screen.get()));
  }
  if (!dc_) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // NOTE: a negative height makes the DIB top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap_ || !bits) {
    // The resets delete GDI objects and may overwrite the thread's last error, so the code is
    // saved first and put back for the caller to report.
    DWORD code = GetLastError();
    bitmap_.reset();
    dc_.reset();
    SetLastError(code);
    return false;
  }
  pixels_ = static_cast<uint32_t*>(bits);
  // UpdateLayeredWindow reads the picture through the context, so the bitmap must stay selected in
  // it for as long as the Surface is used.
  selected_ = SelectGuard(dc_.get(), bitmap_.get());
  return true;
}

// The bits belong to the bitmap, so the pointer stays valid when the handle changes owner. The
// source is left with no pixels and a 0 x 0 size, which makes its pixels() an empty span.
Surface::Surface(Surface&& o) noexcept
    : dc_(std::move(o.dc_)),
      bitmap_(std::move(o.bitmap_)),
      selected_(std::move(o.selected_)),
      pixels_(std::exchange(o.pixels_, nullptr)),
      width_(std::exchange(o.width_, 0)),
      height_(std::exchange(o.height_, 0)) {}

Surface& Surface::operator=(Surface&& o) noexcept {
  if (this != &o) {
    // The old bitmap leaves its context before either is freed.
    selected_ = std::move(o.selected_);
    bitmap_ = std::move(o.bitmap_);
    dc_ = std::move(o.dc_);
    pixels_ = std::exchange(o.pixels_, nullptr);
    width_ = std::exchange(o.width_, 0);
    height_ = std::exchange(o.height_, 0);
  }
  return *this;
}

void blit_scaled(Surface& surface, const Sprite& sprite, int32_t factor) {
  blit_scaled(surface.pixels(), surface.width(), surface.height(), sprite, factor);
}

namespace {
uint64_t g_layered_sends = 0;  // UI thread only
}  // namespace

uint64_t layered_sends() { return g_layered_sends; }

void update_layered(Surface& surface, HWND window, int32_t x, int32_t y) {
  // Counted before the call, so a failed upload counts too; move_layered does the same.
  ++g_layered_sends;
  POINT position{x, y};
  SIZE size{surface.width(), surface.height()};
  POINT origin{0, 0};
  // NOTE: layered windows take premultiplied alpha; blit_scaled prepared it.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Place, size and picture change in one call, so the window is not seen with the new size and
  // the old picture.
  UpdateLayeredWindow(window, nullptr, &position, &size, surface.dc(), &origin, 0, &blend, ULW_ALPHA);
}

void move_layered(HWND window, int32_t x, int32_t y) {
  // NOTE: a layered window keeps the picture of its last UpdateLayeredWindow
  // through a plain move, under Wine too, and a move costs far less than
  // sending the same pixels again.
  ++g_layered_sends;
  SetWindowPos(window, nullptr, x, y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

void send_layered(WindowSend send, Surface& surface, HWND window, int32_t x, int32_t y) {
  switch (send) {
    case WindowSend::Upload:
      update_layered(surface, window, x, y);
      break;
    case WindowSend::Move:
      move_layered(window, x, y);
      break;
    case WindowSend::Nothing:
      break;
  }
}

// The window starts hidden at 1 x 1, and the first upload gives it its real size. A new Overlay
// already has clickable false, so set_clickable(false) changes nothing on it: a window that should
// let clicks through from the start needs WS_EX_TRANSPARENT in extra_ex_style.
Overlay create_overlay(HINSTANCE module, const wchar_t* class_name, DWORD extra_ex_style) {
  Overlay overlay;
  overlay.window.reset(CreateWindowExW(
      extra_ex_style | WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, class_name,
      L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, module, nullptr));
  if (!overlay.window) fatal_with_code("create overlay");
  return overlay;
}

bool place_sprite(Overlay& overlay, uint64_t key, const Sprite& sprite, int32_t factor, int32_t x,
                  int32_t y) {
  int32_t w = factor * int32_t(sprite.width);
  int32_t h = factor * int32_t(sprite.height);
  // No bitmap can be made for an empty picture: nothing to show.
  if (w <= 0 || h <= 0) {
    hide_overlay(overlay);
    return false;
  }
  // A 16 x 12 sprite at factor 3 is 48 x 36; with its bottom centre at (100, 200) its top left
  // corner is (76, 164).
  PixelPoint corner{x - w / 2, y - h};
  ShownPicture shown{std::nullopt, std::nullopt, overlay.placed};
  // Size and key stay unset until there is a surface and a finished drawing, so a first call
  // cannot pass for an unchanged picture.
  if (overlay.surface) shown.size = PixelPoint{overlay.surface->width(), overlay.surface->height()};
  if (overlay.drawn) shown.key = overlay.key;
  // NOTE: a layered window keeps its last picture while hidden, so showing
  // it again needs no new upload.
  switch (picture_refresh(shown, key, {w, h}, corner)) {
    case Refresh::Nothing:
      break;
    case Refresh::Move:
      move_layered(overlay.window.get(), corner.x, corner.y);
      overlay.placed = corner;
      break;
    case Refresh::Remake:
      // The new bitmap does not hold the sprite yet, so this case goes on to draw and upload it.
      overlay.surface.emplace(w, h);
      [[fallthrough]];
    case Refresh::Redraw:
      blit_scaled(*overlay.surface, sprite, factor);
      overlay.drawn = true;
      overlay.key = key;
      update_layered(*overlay.surface, overlay.window.get(), corner.x, corner.y);
      overlay.placed = corner;
      break;
  }
  if (overlay.shown) return false;
  // Comes after the upload or move, so the window does not appear with its former picture or at
  // its former place.
  show_topmost(overlay.window.get());
  overlay.shown = true;
  return true;
}

void hide_overlay(Overlay& overlay) {
  if (!overlay.shown) return;
  ShowWindow(overlay.window.get(), SW_HIDE);
  // The surface, key and place are kept, so the same sprite can come back without an upload.
  overlay.shown = false;
}

void raise_overlay(HWND window, bool shown) {
  if (!shown) return;
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void show_topmost(HWND window) {
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOOWNERZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void set_clickable(Overlay& overlay, bool clickable, HWND target) {
  // A new target matters only while clickable; when clicks pass through, the stored target is 0
  // whatever the caller gave.
  bool changed = clickable != overlay.clickable || (clickable && target != overlay.click_target);
  if (!changed) return;
  overlay.clickable = clickable;
  overlay.click_target = target;
  LONG_PTR style = GetWindowLongPtrW(overlay.window.get(), GWL_EXSTYLE) & ~LONG_PTR(WS_EX_TRANSPARENT);
  if (!clickable) style |= WS_EX_TRANSPARENT;
  SetWindowLongPtrW(overlay.window.get(), GWL_EXSTYLE, style);
  SetWindowLongPtrW(overlay.window.get(), GWLP_USERDATA, clickable ? LONG_PTR(target) : 0);
}

LRESULT CALLBACK overlay_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Touches no application state, so it works while the App is borrowed.
  HWND target = reinterpret_cast<HWND>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_SETCURSOR:
      if (target) {
        if (HCURSOR hand = LoadCursorW(nullptr, IDC_HAND)) SetCursor(hand);
        return TRUE;
      }
      break;
    case WM_MOUSEACTIVATE:
      // Keeps the user's own window active, yet still lets the button message through to the case
      // below.
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
      if (target) {
        // Posted rather than sent, so the target handles it later from its own queue; the
        // overlay's handle tells it which window was clicked.
        PostMessageW(target, kMsgPropClicked, WPARAM(hwnd), 0);
        return 0;
      }
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace tavlin
