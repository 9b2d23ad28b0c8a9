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
  // A death notice was replaced by the update check's answer of the same tick.
  slot.with([](State& s) {
    add_message(s.pending_message, "first");
    add_message(s.pending_message, "second");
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
  EXPECT_EQ(shown, std::vector<std::string>{"first\n\nsecond"});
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

// The rehome question of the options window was asked at once while the
// host's box (a death notice) was up: two boxes at a time.
TEST(Slot, QuestionsWaitForTheOpenBoxAndAreAskedOnTheirOwn) {
  struct Case {
    const char* name;
    bool box_up;                                 // a message is being shown when the question comes
    int asked;                                   // the question raised this many times
    std::vector<std::string> raised_meanwhile;   // messages raised with it
    bool answer;
    std::vector<std::string> boxes;              // in order; "?" marks a question
    int done;                                    // times the answer Yes was acted on
  };
  const Case cases[] = {
      {"no box up: asked at once", false, 1, {}, true, {"?rehome"}, 1},
      {"no box up, answered No", false, 1, {}, false, {"?rehome"}, 0},
      {"behind a box: asked once it closes", true, 1, {}, true, {"died", "?rehome"}, 1},
      {"behind a box, answered No", true, 1, {}, false, {"died", "?rehome"}, 0},
      {"asked twice behind a box: asked once", true, 2, {}, true, {"died", "?rehome"}, 1},
      {"messages that waited with it come first", true, 1, {"full", "none"}, true,
       {"died", "full\n\nnone", "?rehome"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Slot<State> slot;
    slot.put(std::make_unique<State>());
    MessageQueue queue;
    std::vector<std::string> boxes;
    int deepest = 0, done = 0, open_when_done = -1;
    std::function<bool(const std::string&)> ask;
    std::function<void(const std::string&)> show;
    auto raise = [&] {
      for (int i = 0; i < c.asked; ++i) {
        queue.ask({"rehome", [&] {
                     ++done;
                     open_when_done = queue.open;
                     EXPECT_FALSE(slot.borrowed());
                   }});
      }
      for (const std::string& text : c.raised_meanwhile) {
        slot.with([&](State& s) { add_message(s.pending_message, text); });
      }
      show_pending_message(slot, queue, show, ask, [] { return true; });
    };
    show = [&](const std::string& text) {
      boxes.push_back(text);
      deepest = std::max(deepest, queue.open);
      // The first box's loop dispatches the options window's click.
      if (boxes.size() == 1 && c.box_up) raise();
    };
    ask = [&](const std::string& text) {
      boxes.push_back("?" + text);
      deepest = std::max(deepest, queue.open);
      return c.answer;
    };
    if (c.box_up) {
      slot.with([](State& s) { s.pending_message = "died"; });
      show_pending_message(slot, queue, show, ask, [] { return true; });
    } else {
      raise();
    }
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(deepest, 1) << "a box was shown inside another";
    EXPECT_EQ(done, c.done);
    if (c.done) {
      EXPECT_EQ(open_when_done, 0) << "acted on with a box still up";
    }
    EXPECT_EQ(queue.open, 0);
    EXPECT_TRUE(queue.questions.empty());
  }
}

// Quitting while a question waits: it is never asked.
TEST(Slot, AQuestionThatWaitedIsNotAskedAfterTheQuit) {
  Slot<State> slot;
  slot.put(std::make_unique<State>());
  MessageQueue queue;
  int asked = 0;
  auto ask = [&](const std::string&) { return ++asked, true; };
  std::function<void(const std::string&)> show = [&](const std::string&) {
    queue.ask({"rehome", [] { FAIL() << "acted on after the quit"; }});
    show_pending_message(slot, queue, show, ask, [] { return true; });
    queue.clear();  // the quit command, dispatched by the box's loop
  };
  slot.with([](State& s) { s.pending_message = "died"; });
  show_pending_message(slot, queue, show, ask, [] { return true; });
  EXPECT_EQ(asked, 0);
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
