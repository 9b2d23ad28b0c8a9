#include "app/logic/panels/focus.h"

#include <algorithm>

namespace tavlin {

void FocusMemory::deactivated(uint64_t window, uint64_t focused, bool focused_is_child) {
  if (window == 0 || focused == 0 || !focused_is_child) return;
  for (Entry& e : entries_) {
    if (e.window == window) {
      e.control = focused;
      return;
    }
  }
  entries_.push_back({window, focused});
}

void FocusMemory::forget(uint64_t window) {
  std::erase_if(entries_, [window](const Entry& e) { return e.window == window; });
}

uint64_t FocusMemory::remembered(uint64_t window) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [window](const Entry& e) { return e.window == window; });
  return it == entries_.end() ? 0 : it->control;
}

}  // namespace tavlin
