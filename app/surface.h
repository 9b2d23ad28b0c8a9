#pragma once
// Layered windows and their pixels: a memory bitmap that a window's picture
// is pushed from, and a window that shows one sprite.

#include <cstdint>
#include <optional>
#include <span>

#include "app/logic/frames.h"
#include "app/panels/gdi.h"
#include "app/win32.h"
#include "core/art/sprite.h"

namespace tavlin {

// A memory drawing context holding a 32-bit top-down DIB section.
class Surface {
 public:
  Surface(int32_t width, int32_t height);  // fatal when the bitmap cannot be made
  // None when the bitmap cannot be made.
  static std::optional<Surface> make(int32_t width, int32_t height);
  Surface(Surface&& other) noexcept;
  Surface& operator=(Surface&& other) noexcept;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  HDC dc() const { return dc_.get(); }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  // 0xAARRGGBB premultiplied, rows from the top.
  std::span<uint32_t> pixels() { return {pixels_, size_t(width_) * size_t(height_)}; }

 private:
  Surface() = default;
  bool create(int32_t width, int32_t height);

  // Dropped in reverse order: the bitmap leaves the context, then goes, then
  // the context.
  UniqueMemoryDc dc_;
  UniqueBitmap bitmap_;
  SelectGuard selected_;
  uint32_t* pixels_ = nullptr;  // the bitmap's bits
  int32_t width_ = 0;
  int32_t height_ = 0;
};

// Copies the sprite into the surface at a whole-pixel factor (see blit_scaled).
void blit_scaled(Surface& surface, const Sprite& sprite, int32_t factor);

// Moves and resizes the layered window and pushes the surface's pixels to it.
void update_layered(Surface& surface, HWND window, int32_t x, int32_t y);
// How many pictures have been sent to layered windows (uploads and moves),
// for the trace: what the idle benchmark weighs the program's CPU against.
uint64_t layered_sends();

// Only moves the layered window; it keeps the picture it was last sent.
void move_layered(HWND window, int32_t x, int32_t y);
// Sends the window what window_send says it needs.
void send_layered(WindowSend send, Surface& surface, HWND window, int32_t x, int32_t y);

// One layered window with one sprite, re-uploaded only when its key changes.
struct Overlay {
  std::optional<Surface> surface;  // absent until the first sprite
  bool drawn = false;              // the surface holds the sprite of key
  uint64_t key = 0;                // the caller's identity of the sprite (equal key, same pixels)
  bool clickable = false;
  HWND click_target = nullptr;     // where a click is reported
  UniqueHwnd window;
  bool shown = false;
  // Where the picture was last pushed to; an unchanged picture at the same
  // place is not sent again.
  std::optional<PixelPoint> placed;
};

// A layered, non-activating, topmost popup of the class; fatal on failure.
Overlay create_overlay(HINSTANCE module, const wchar_t* class_name, DWORD extra_ex_style);

// Shows the sprite magnified by factor with its bottom centre at (x, y);
// true when this call made the window visible. The window is sent a new
// picture only when the key or the size changed, and only moved when just
// the place changed. A sprite without pixels (0 x 0) hides the overlay.
bool place_sprite(Overlay& overlay, uint64_t key, const Sprite& sprite, int32_t factor, int32_t x,
                  int32_t y);

void hide_overlay(Overlay& overlay);
void raise_overlay(HWND window, bool shown);
void show_topmost(HWND window);
void set_clickable(Overlay& overlay, bool clickable, HWND target);

LRESULT CALLBACK overlay_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace tavlin
