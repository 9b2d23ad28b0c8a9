#pragma once
// The program's one window onto the Windows headers, with the small RAII
// owners and text conversions the rest of app/ shares.

#include <windows.h>
// NOTE: the Windows headers still define the 16-bit `near` and `far` as empty
// macros, which breaks any C++ name spelled that way.
#undef near
#undef far

#include <string>
#include <string_view>
#include <utility>

namespace tavlin {

// A move-only owner of one handle, released by Close when dropped.
template <class H, auto Close, H Empty = H{}>
class Unique {
 public:
  Unique() = default;
  explicit Unique(H h) : h_(h) {}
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
  H release() { return std::exchange(h_, Empty); }
  void reset(H h = Empty) {
    if (h_ != Empty) Close(h_);
    h_ = h;
  }

 private:
  H h_ = Empty;
};

using UniqueHandle = Unique<HANDLE, &CloseHandle>;
using UniqueHwnd = Unique<HWND, &DestroyWindow>;

// Ends the program through the crash path, naming what failed and the
// system's error code.
[[noreturn]] void fatal_with_code(const char* what);

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace tavlin
