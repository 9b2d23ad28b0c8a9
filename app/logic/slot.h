#pragma once
// The one owner of the application state on the UI thread. Every window
// procedure, timer and hook borrows the state for one call; an event that
// finds it already borrowed (a message re-entering from inside a handler) or
// absent is dropped. Message boxes are never shown while it is borrowed:
// code writes a pending message, shown once the borrow has ended.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// Message boxes are shown one at a time. A message raised while a box is up
// waits; the messages that waited together are shown in one box, each text
// once, as soon as the open box is closed. So a burst of refusals cannot
// stack boxes inside each other's loops, and quitting still works.
struct MessageQueue {
  int open = 0;                      // message boxes up now, questions included
  std::vector<std::string> waiting;  // oldest first, no text twice

  void add(std::string text) {
    if (std::find(waiting.begin(), waiting.end(), text) == waiting.end()) {
      waiting.push_back(std::move(text));
    }
  }
  std::string take_joined() {
    std::string out;
    for (const std::string& text : waiting) out += (out.empty() ? "" : "\n\n") + text;
    waiting.clear();
    return out;
  }
};

// Counts a message box as up for its lifetime.
class BoxShown {
 public:
  explicit BoxShown(MessageQueue& queue) : queue_(queue) { ++queue_.open; }
  ~BoxShown() { --queue_.open; }
  BoxShown(const BoxShown&) = delete;
  BoxShown& operator=(const BoxShown&) = delete;

 private:
  MessageQueue& queue_;
};

// Moves the state's pending message, if any, into the queue; nothing while
// the state is borrowed.
// T has a member `std::optional<std::string> pending_message`.
template <class T>
void take_pending_message(Slot<T>& slot, MessageQueue& queue) {
  slot.with([&](T& state) {
    if (auto text = std::exchange(state.pending_message, std::nullopt)) queue.add(std::move(*text));
  });
}

// Shows the state's pending message, and whatever waits with it, with the
// borrow already ended: the message box runs its own loop, in which timers
// borrow the state again. While another box is up it only joins the queue.
// can_show() is asked before every box (the owner may have gone meanwhile).
template <class T, class Show, class CanShow>
void show_pending_message(Slot<T>& slot, MessageQueue& queue, Show&& show, CanShow&& can_show) {
  take_pending_message(slot, queue);
  while (queue.open == 0 && !slot.borrowed() && !queue.waiting.empty() && can_show()) {
    std::string text = queue.take_joined();
    {
      BoxShown box(queue);
      show(text);
    }
    // A message raised while the box was up and not taken since.
    take_pending_message(slot, queue);
  }
}

template <class T, class Show>
void show_pending_message(Slot<T>& slot, MessageQueue& queue, Show&& show) {
  show_pending_message(slot, queue, std::forward<Show>(show), [] { return true; });
}

}  // namespace tavlin
