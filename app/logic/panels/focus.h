#pragma once
// Which control of a panel window has the keyboard focus when the window
// becomes active: as in every dialog, a window that loses activation to
// another one (a question, a message box, another program) remembers its
// focused control and gives the focus back to it when it is active again. A
// window that was never left, or whose control is gone, hidden or disabled
// by then, starts on its first control. The window procedures hand in
// their handles as numbers; 0 is no window.

#include <cstdint>
#include <vector>

namespace tavlin {

class FocusMemory {
 public:
  // The window lost activation while `focused` had the focus; a focus that
  // is not one of the window's own controls leaves the memory as it was.
  void deactivated(uint64_t window, uint64_t focused, bool focused_is_child);

  // The control to focus as the window becomes active: the remembered one
  // while usable(it) holds (it is still a shown, enabled control of the
  // window), else `first` (0: none).
  template <class Usable>
  uint64_t on_activated(uint64_t window, uint64_t first, Usable&& usable) const {
    uint64_t saved = remembered(window);
    return saved != 0 && usable(saved) ? saved : first;
  }

  // The window is destroyed: a later window with the same handle starts afresh.
  void forget(uint64_t window);

  uint64_t remembered(uint64_t window) const;

 private:
  struct Entry {
    uint64_t window = 0;
    uint64_t control = 0;
  };
  std::vector<Entry> entries_;  // a handful of panels at most
};

}  // namespace tavlin
