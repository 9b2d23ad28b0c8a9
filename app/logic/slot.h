#pragma once
// The one owner of the application state on the UI thread. Every window
// procedure, timer and hook borrows the state for one call; an event that
// finds it already borrowed (a message re-entering from inside a handler) or
// absent is dropped. Message boxes are never shown while it is borrowed:
// code writes a pending message, shown once the borrow has ended.

#include <algorithm>
#include <functional>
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

// A yes/no question to the user; on_yes runs, with no box up, when the
// answer is Yes.
struct Question {
  std::string text;
  std::function<void()> on_yes;
};

// Adds a message to the one waiting to be shown, the only way code under the
// borrow raises one: a death is never hidden by another message (an update
// check's answer, a refusal) raised in the same tick, and two deaths in one
// tick are both announced.
inline void add_message(std::optional<std::string>& pending, const std::string& text) {
  if (pending && !pending->empty()) {
    *pending += "\n\n" + text;
  } else {
    pending = text;
  }
}

// Message boxes are shown one at a time. A message raised while a box is up
// waits; the messages that waited together are shown in one box, each text
// once, as soon as the open box is closed. A question waits the same way and
// is asked on its own, after the messages that waited with it. So a burst of
// refusals cannot stack boxes inside each other's loops, and quitting still
// works.
struct MessageQueue {
  int open = 0;                      // message boxes up now, questions included
  std::vector<std::string> waiting;  // oldest first, no text twice
  std::vector<Question> questions;   // oldest first, no text twice

  void add(std::string text) {
    if (std::find(waiting.begin(), waiting.end(), text) == waiting.end()) {
      waiting.push_back(std::move(text));
    }
  }
  void ask(Question question) {
    auto same = [&](const Question& q) { return q.text == question.text; };
    if (std::none_of(questions.begin(), questions.end(), same)) questions.push_back(std::move(question));
  }
  // What waits goes with the program: nothing more is shown or asked.
  void clear() {
    waiting.clear();
    questions.clear();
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
// Waiting questions follow, one box each: ask(text) says whether the answer
// was Yes. can_show() is asked before every box (the owner may have gone
// meanwhile).
template <class T, class Show, class Ask, class CanShow>
void show_pending_message(Slot<T>& slot, MessageQueue& queue, Show&& show, Ask&& ask, CanShow&& can_show) {
  take_pending_message(slot, queue);
  while (queue.open == 0 && !slot.borrowed() && (!queue.waiting.empty() || !queue.questions.empty()) &&
         can_show()) {
    if (!queue.waiting.empty()) {
      std::string text = queue.take_joined();
      BoxShown box(queue);
      show(text);
    } else {
      Question question = std::move(queue.questions.front());
      queue.questions.erase(queue.questions.begin());
      bool yes = false;
      {
        BoxShown box(queue);
        yes = ask(question.text);
      }
      if (yes && question.on_yes) question.on_yes();
    }
    // A message raised while the box was up and not taken since.
    take_pending_message(slot, queue);
  }
}

template <class T, class Show, class CanShow>
void show_pending_message(Slot<T>& slot, MessageQueue& queue, Show&& show, CanShow&& can_show) {
  // Without a way to ask, a question counts as answered No.
  show_pending_message(slot, queue, std::forward<Show>(show), [](const std::string&) { return false; },
                       std::forward<CanShow>(can_show));
}

template <class T, class Show>
void show_pending_message(Slot<T>& slot, MessageQueue& queue, Show&& show) {
  show_pending_message(slot, queue, std::forward<Show>(show), [] { return true; });
}

}  // namespace tavlin
