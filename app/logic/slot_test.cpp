#include "app/logic/slot.h"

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
  show_pending_message(slot, [&](const std::string& text) {
    EXPECT_FALSE(slot.borrowed());
    // The message box's own loop lets timers borrow the state meanwhile.
    EXPECT_TRUE(slot.with([](State& s) { ++s.ticks; }));
    shown.push_back(text);
  });
  show_pending_message(slot, [&](const std::string& text) { shown.push_back(text); });
  EXPECT_EQ(shown, std::vector<std::string>{"second"});
}

TEST(Slot, PendingMessageWaitsWhileBorrowed) {
  Slot<State> slot;
  slot.put(std::make_unique<State>());
  int shown = 0;
  slot.with([&](State& s) {
    s.pending_message = "later";
    show_pending_message(slot, [&](const std::string&) { ++shown; });
  });
  EXPECT_EQ(shown, 0);
  show_pending_message(slot, [&](const std::string&) { ++shown; });
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace tavlin
