#include "app/logic/slot.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavlin {
namespace {

struct State {
  int ticks = 0;
  std::optional<std::string> pending_message;
};

TEST(Slot, ReentrantAndAbsentBorrowsAreDropped) {
  Slot<State> slot;
  EXPECT_FALSE(slot.with([](State&) { FAIL() << "no state yet"; }));
  slot.put(std::make_unique<State>());
  bool inner_ran = true;
  EXPECT_TRUE(slot.with([&](State& s) {
    ++s.ticks;
    // A timer dispatched from inside a handler finds the state borrowed.
    inner_ran = slot.with([](State& again) { ++again.ticks; });
  }));
  EXPECT_FALSE(inner_ran);
  EXPECT_FALSE(slot.borrowed());
  EXPECT_TRUE(slot.with([](State& s) { ++s.ticks; }));
  auto state = slot.take();
  EXPECT_EQ(state->ticks, 2);
  EXPECT_FALSE(slot.present());
}

TEST(Slot, PendingMessageShownOnceWithTheBorrowReleased) {
  Slot<State> slot;
  slot.put(std::make_unique<State>());
  slot.with([](State& s) {
    s.pending_message = "first";
    s.pending_message = "second";  // a newer message replaces an unshown one
  });
  std::vector<std::string> shown;
  MessageQueue queue;
  show_pending_message(slot, queue, [&](const std::string& text) {
    EXPECT_FALSE(slot.borrowed());
    // The message box's own loop lets timers borrow the state meanwhile.
    EXPECT_TRUE(slot.with([](State& s) { ++s.ticks; }));
    shown.push_back(text);
  });
  show_pending_message(slot, queue, [&](const std::string& text) { shown.push_back(text); });
  EXPECT_EQ(shown, std::vector<std::string>{"second"});
}

TEST(Slot, PendingMessageWaitsWhileBorrowed) {
  Slot<State> slot;
  slot.put(std::make_unique<State>());
  int shown = 0;
  MessageQueue queue;
  slot.with([&](State& s) {
    s.pending_message = "later";
    show_pending_message(slot, queue, [&](const std::string&) { ++shown; });
  });
  EXPECT_EQ(shown, 0);
  show_pending_message(slot, queue, [&](const std::string&) { ++shown; });
  EXPECT_EQ(shown, 1);
}

// 300 refused adoptions stacked 299 message boxes inside each other's
// loops; each OK closed only the innermost.
TEST(Slot, MessagesRaisedWhileABoxIsUpWaitAndAreJoined) {
  struct Case {
    const char* name;
    std::vector<std::string> raised_meanwhile;  // one handler each, run inside the first box
    std::vector<std::string> shown;             // the boxes, in order
  };
  const Case cases[] = {
      {"nothing more", {}, {"first"}},
      {"one more waits for the first", {"full"}, {"first", "full"}},
      {"a burst of one text is shown once", std::vector<std::string>(300, "full"),
       {"first", "full"}},
      {"different texts share one box", {"full", "died", "full"}, {"first", "full\n\ndied"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Slot<State> slot;
    slot.put(std::make_unique<State>());
    MessageQueue queue;
    std::vector<std::string> shown;
    int deepest = 0;
    std::function<void(const std::string&)> show = [&](const std::string& text) {
      shown.push_back(text);
      deepest = std::max(deepest, queue.open);
      if (shown.size() > 1) return;
      // The box's loop dispatches the handlers; each raises its message and
      // asks for it to be shown, as every window procedure does.
      for (const std::string& raised : c.raised_meanwhile) {
        slot.with([&](State& s) { s.pending_message = raised; });
        show_pending_message(slot, queue, show);
      }
    };
    slot.with([](State& s) { s.pending_message = "first"; });
    show_pending_message(slot, queue, show);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(deepest, 1) << "a box was shown inside another";
    EXPECT_EQ(queue.open, 0);
    EXPECT_TRUE(queue.waiting.empty());
  }
}

// Quitting while a box is up destroys its owner: what waited is not shown.
TEST(Slot, NothingIsShownOnceTheOwnerIsGone) {
  Slot<State> slot;
  slot.put(std::make_unique<State>());
  MessageQueue queue;
  bool owner = true;
  std::vector<std::string> shown;
  std::function<void(const std::string&)> show = [&](const std::string& text) {
    shown.push_back(text);
    slot.with([](State& s) { s.pending_message = "full"; });
    show_pending_message(slot, queue, show, [&] { return owner; });
    owner = false;  // the quit command, dispatched by the box's loop
  };
  slot.with([](State& s) { s.pending_message = "first"; });
  show_pending_message(slot, queue, show, [&] { return owner; });
  EXPECT_EQ(shown, std::vector<std::string>{"first"});
  EXPECT_EQ(queue.waiting, std::vector<std::string>{"full"});
}

}  // namespace
}  // namespace tavlin
