#pragma once
// The one owner of the application state on the UI thread. Every window
// procedure, timer and hook borrows the state for one call; an event that
// finds it already borrowed (a message re-entering from inside a handler) or
// absent is dropped. Message boxes are never shown while it is borrowed:
// code writes a pending message, shown once the borrow has ended.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/base/check.h"

namespace tavlin {

template <class T>
class Slot {
 public:
  ~Slot() {
    destroyed_ = true;
    value_.reset();
  }

  // Runs op(T&) unless the state is borrowed or absent; says whether it ran.
  template <class Op>
  bool with(Op&& op) {
    TAVLIN_CHECK(!destroyed_, "application state used after its thread ended");
    if (borrowed_ || !value_) return false;
    borrowed_ = true;
    struct Release {
      bool& flag;
      ~Release() { flag = false; }
    } release{borrowed_};
    op(*value_);
    return true;
  }

  void put(std::unique_ptr<T> value) {
    TAVLIN_CHECK(!destroyed_ && !borrowed_, "application state placed while in use");
    value_ = std::move(value);
  }

  std::unique_ptr<T> take() {
    TAVLIN_CHECK(!borrowed_, "application state taken while borrowed");
    return std::move(value_);
  }

  bool borrowed() const { return borrowed_; }
  bool present() const { return value_ != nullptr; }

 private:
  std::unique_ptr<T> value_;
  bool borrowed_ = false;
  bool destroyed_ = false;
};

// Shows the state's pending message, if any, with the borrow already ended:
// the message box runs its own loop, in which timers borrow the state again.
// T has a member `std::optional<std::string> pending_message`.
template <class T, class Show>
void show_pending_message(Slot<T>& slot, Show&& show) {
  std::optional<std::string> text;
  slot.with([&](T& state) { text = std::exchange(state.pending_message, std::nullopt); });
  if (text) show(*text);
}

}  // namespace tavlin
