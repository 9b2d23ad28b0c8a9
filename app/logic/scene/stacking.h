#pragma once
// Which of the program's windows stands above which: the screen's order of
// windows, read once when a drawing of the scene first needs it, and the
// drawing's own raises written into it, so that a prop or a cat is raised
// only when the order is wrong.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace tavlin {

class StackingOrder {
 public:
  // The top-level windows from the top of the screen's order down.
  explicit StackingOrder(std::vector<uint64_t> top_first) : top_first_(std::move(top_first)) {}

  // Whether `upper` stands above `lower`; false when either is not listed.
  bool above(uint64_t upper, uint64_t lower) const;
  // `window` was put above every other window.
  void raise(uint64_t window);

 private:
  std::vector<uint64_t> top_first_;
};

// Whether `front` must be raised to stand above every window of `behind`.
bool needs_raise(const StackingOrder& order, uint64_t front, std::span<const uint64_t> behind);

// A hammock's cloth hangs in front of the cats lying in it, and a cat asleep
// on its edge lies in front of the cloth: whether that order is broken
// (then the cloth and after it the cats on the edge are raised).
bool hammock_order_wrong(const StackingOrder& order, uint64_t cloth, std::span<const uint64_t> lying,
                         std::span<const uint64_t> on_edge);

}  // namespace tavlin
