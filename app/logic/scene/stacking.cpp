/*
 * Looks windows up by linear search in a top-first list, where an earlier position means higher,
 * and builds the raise checks on that pairwise test.
 */
#include "app/logic/scene/stacking.h"

#include <algorithm>

namespace tavlin {

bool StackingOrder::above(uint64_t upper, uint64_t lower) const {
  auto u = std::find(top_first_.begin(), top_first_.end(), upper);
  auto l = std::find(top_first_.begin(), top_first_.end(), lower);
  return u != top_first_.end() && l != top_first_.end() && u < l;
}

void StackingOrder::raise(uint64_t window) {
  auto w = std::find(top_first_.begin(), top_first_.end(), window);
  if (w == top_first_.end()) {
    top_first_.insert(top_first_.begin(), window);
    return;
  }
  // Brings the window to the front and shifts those before it down one place, keeping their order:
  // raising 1 in {9, 2, 1, 3} gives {1, 9, 2, 3}.
  std::rotate(top_first_.begin(), w, w + 1);
}

bool needs_raise(const StackingOrder& order, uint64_t front, std::span<const uint64_t> behind) {
  // An unlisted window makes above() false and so asks for a raise; an empty behind never does.
  return std::any_of(behind.begin(), behind.end(), [&](uint64_t w) { return !order.above(front, w); });
}

bool hammock_order_wrong(const StackingOrder& order, uint64_t cloth, std::span<const uint64_t> lying,
                         std::span<const uint64_t> on_edge) {
  return needs_raise(order, cloth, lying) ||
         std::any_of(on_edge.begin(), on_edge.end(), [&](uint64_t w) { return !order.above(w, cloth); });
}

}  // namespace tavlin
