#pragma once
// The program's one window onto the Windows headers, with the owner every
// handle is held by and the text conversions the rest of app/ shares.

#include <windows.h>
// NOTE: the Windows headers still define the 16-bit `near` and `far` as empty
// macros, which breaks any C++ name spelled that way.
#undef near
#undef far

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace tavlin {

// What an owner counts itself as while it holds a handle, so that a test can
// see that opening and closing a window leaves nothing behind.
// NOTE: GetGuiResources reports 0 under Wine, so the program counts its own
// owners instead.
enum class Tally : uint8_t { None, DrawingObject, Window };

// The owners' count of drawing objects (fonts, brushes, bitmaps, icons,
// menus, device contexts) and windows. Only the UI thread makes them.
void note_made(Tally tally);
void note_released(Tally tally);
// "N drawing objects live, M windows live", for the trace.
std::string live_owners_text();

// A move-only owner of one handle, released by Free when dropped. Owners of
// drawing objects and windows count themselves while they hold one; kernel,
// WinHTTP and CNG handles, which worker threads open too, are not counted.
template <class H, auto Free, Tally kTally = Tally::None, H Empty = H{}>
class Unique {
 public:
  Unique() = default;
  explicit Unique(H h) : h_(h) { made(); }
  ~Unique() { reset(); }
  Unique(Unique&& o) noexcept : h_(std::exchange(o.h_, Empty)) {}
  Unique& operator=(Unique&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, Empty);
    }
    return *this;
  }
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;

  H get() const { return h_; }
  explicit operator bool() const { return h_ != Empty; }
  // Hands the handle to a new owner outside the count (a submenu to its menu).
  H release() {
    released();
    return std::exchange(h_, Empty);
  }
  void reset(H h = Empty) {
    if (h == h_) return;
    if (h_ != Empty) {
      Free(h_);
      released();
    }
    h_ = h;
    made();
  }

 private:
  void made() {
    if constexpr (kTally != Tally::None) {
      if (h_ != Empty) note_made(kTally);
    }
  }
  void released() {
    if constexpr (kTally != Tally::None) {
      if (h_ != Empty) note_released(kTally);
    }
  }

  H h_ = Empty;
};

using UniqueHandle = Unique<HANDLE, &CloseHandle>;
using UniqueHwnd = Unique<HWND, &DestroyWindow, Tally::Window>;

// Ends the program through the crash path, naming what failed and the
// system's error code.
[[noreturn]] void fatal_with_code(const char* what);

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace tavlin
