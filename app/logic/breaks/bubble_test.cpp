#include "app/logic/breaks/bubble.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

// A default Bubble counts as an eyes break. The break kind matters only while the subject is a
// break: Stretch stays set in the last two checks, yet Reminder and Update are reported.
TEST(Bubble, PendingKind) {
  EXPECT_EQ(pending_kind(std::nullopt), PendingBubble::None);
  Bubble b;
  EXPECT_EQ(pending_kind(b), PendingBubble::EyesBreak);
  b.subject.break_kind = BreakKind::Stretch;
  EXPECT_EQ(pending_kind(b), PendingBubble::StretchBreak);
  b.subject.kind = BubbleKind::Reminder;
  EXPECT_EQ(pending_kind(b), PendingBubble::Reminder);
  b.subject.kind = BubbleKind::Update;
  EXPECT_EQ(pending_kind(b), PendingBubble::Update);
}

// A break came due, the user stepped away for six minutes: on return the old
// bubble still asked for the break just taken, and no new one came.
TEST(Bubble, AnAbsenceTakesBackAnUnseenBreakOnly) {
  struct Case {
    const char* name;
    PendingBubble pending;  // up when the user leaves
    bool taken_back;
  };
  const Case cases[] = {
      {"eyes break", PendingBubble::EyesBreak, true},
      {"stretch break", PendingBubble::StretchBreak, true},
      {"a reminder of the user's waits", PendingBubble::Reminder, false},
      {"an update offer waits", PendingBubble::Update, false},
  };
  Breaks breaks;
  breaks.eyes = {true, 20};
  breaks.stretch = {true, 45};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BreakCounters counters{600, 600};
    bool away = false;
    PendingBubble pending = c.pending;
    // The user leaves: idle time grows by the second, past five minutes.
    double left_at = -1;
    for (double idle = 1.0; idle <= 310.0; idle += 1.0) {
      EXPECT_FALSE(step_breaks(counters, breaks, 1.0, idle, false, pending).has_value());
      EXPECT_FALSE(step_away(away, idle));
      if (taken_back_when_away(pending, away)) {
        pending = PendingBubble::None;
        left_at = idle;
      }
    }
    EXPECT_EQ(pending == PendingBubble::None, c.taken_back);
    EXPECT_EQ(left_at, c.taken_back ? 301.0 : -1.0);  // once away, not at five minutes sharp
    EXPECT_EQ(counters.eyes, 0.0);
    // Back: a whole break's time of use before the next bubble.
    EXPECT_TRUE(step_away(away, 0.5));
    EXPECT_FALSE(taken_back_when_away(PendingBubble::EyesBreak, away));
    int seconds = 1;
    while (!step_breaks(counters, breaks, 1.0, 0.5, false, pending) && seconds < 3600) ++seconds;
    EXPECT_EQ(seconds, c.taken_back ? 20 * 60 : 3600);  // a reminder still up holds the break back
  }
}

// Visibility comes first, then being awake, then the bond. That is why an awake cat with bond 10
// beats a resting one with 90, and why a hidden cat with 90 loses even to a resting cat with 10.
TEST(Bubble, MessengerChoice) {
  using C = MessengerCandidate;
  struct Case {
    const char* name;
    std::vector<C> cats;
    std::optional<uint64_t> winner;
  };
  const Case cases[] = {
      {"no cats", {}, std::nullopt},
      {"equal bonds: the later one", {{1, true, false, 60}, {2, true, false, 60}}, 2},
      {"highest bond wins", {{1, true, false, 70}, {2, true, false, 60}}, 1},
      {"a sleeper is passed over", {{1, true, true, 90}, {2, true, false, 10}}, 2},
      {"all resting: the best of them", {{1, true, true, 90}, {2, true, true, 10}}, 1},
      {"a hidden cat never carries", {{1, false, false, 90}, {2, true, true, 10}}, 2},
      {"nobody visible", {{1, false, false, 90}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pick_messenger(c.cats), c.winner);
  }
}

// Walks a carrier through its stages with a fake clock.
struct Walk : ::testing::Test {
  Bubble bubble;
  CarrierBody body;
  // The tests move this clock by hand. It starts away from zero, so a time stamped from it can be
  // told from an untouched zero.
  double now = 100.0;
  // With scale 2 the distances double: arrival is nearer than 50 x 2 = 100 px, and a begging cat
  // lets the pointer get up to 150 x 2 = 300 px away.
  float scale = 2.0f;

  // The call updates the bubble in place but only returns the plan. Nothing here carries the plan
  // out, so each test must set the body's action and x itself before the next step.
  WalkStep step(float cursor_x) { return step_carrier_walk(bubble, body, cursor_x, scale, now); }
  void act(ActionKind kind) { body.action = Action::of(kind); }
};

// Follows one bubble through all its stages in order: walk, arrive and stretch, beg, then meow
// once a minute. Every block depends on the stage and the clock left by the block before it.
TEST_F(Walk, StretchBreakWalksStretchesThenBegs) {
  bubble.subject = {BubbleKind::Break, BreakKind::Stretch, 0};
  body.x = 0.0f;
  WalkStep s = step(500.0f);
  ASSERT_TRUE(s.forced);
  EXPECT_EQ(s.forced->kind, PlanKind::WalkTo);
  EXPECT_FLOAT_EQ(s.forced->x, 500.0f);
  EXPECT_TRUE(s.forced->run);
  EXPECT_TRUE(s.forced->leave);
  // On its way to a target near enough: left alone.
  body.action = Action::walk(470.0f, true);
  // The walk ends at 470, 30 px from the pointer at 500, so it is not forced anew. A new plan on
  // each step would keep restarting the walk.
  EXPECT_FALSE(step(500.0f).forced);
  // The pointer moved: a walk that ends 90 px away is not good enough.
  EXPECT_TRUE(step(560.0f).forced);
  body.action = Action::walk(560.0f, true);
  body.x = 470.0f;
  // Moving the clock to 103 shows that arrived_at is taken at the arrival and not when the walk
  // began.
  now += 3.0;
  s = step(560.0f);  // d = 90 < 100
  ASSERT_TRUE(s.forced);
  EXPECT_EQ(s.forced->kind, PlanKind::Stretch);
  EXPECT_EQ(bubble.stage, WalkStage::Arrived);
  EXPECT_EQ(bubble.arrived_at, now);
  act(ActionKind::Stretch);
  // The stretch is still running two seconds after the arrival, so no plan may cut it short. Only
  // when the action has changed to Sit does the begging start.
  now += 2.0;
  EXPECT_FALSE(step(560.0f).forced);
  act(ActionKind::Sit);
  s = step(560.0f);
  ASSERT_TRUE(s.forced);
  EXPECT_EQ(s.forced->kind, PlanKind::Beg);
  EXPECT_EQ(s.forced->seconds, kBegSecs);
  EXPECT_EQ(bubble.stage, WalkStage::Begging);
  act(ActionKind::Beg);
  // The first step with the cat really begging meows at once and sets the next meow to 105 + 60 =
  // 165. At 164 it is silent and at 165 it meows, so the limit itself counts as due.
  s = step(560.0f);
  EXPECT_TRUE(s.meow);
  EXPECT_EQ(bubble.next_meow, now + 60.0);
  now += 59.0;
  EXPECT_FALSE(step(560.0f).meow);
  now += 1.0;
  EXPECT_TRUE(step(560.0f).meow);
}

TEST_F(Walk, EyesBreakGroomsAndWaitsHalfASecond) {
  bubble.subject = {BubbleKind::Break, BreakKind::Eyes, 0};
  body.x = 10.0f;
  // The cat is only 10 px from the pointer, so the very first step skips the walk and gives the
  // arrival plan.
  WalkStep s = step(20.0f);
  ASSERT_TRUE(s.forced);
  EXPECT_EQ(s.forced->kind, PlanKind::Groom);
  EXPECT_EQ(s.forced->seconds, kEyesGroomSecs);
  act(ActionKind::Sit);  // the groom has not started yet
  now += 0.3;
  EXPECT_FALSE(step(20.0f).forced);
  // Now 0.6 s have passed since the arrival. During the first half second a cat that is not
  // grooming may just not have begun; after that the groom counts as over.
  now += 0.3;
  EXPECT_EQ(step(20.0f).forced->kind, PlanKind::Beg);
}

TEST_F(Walk, ReminderBegsAsSoonAsItArrives) {
  bubble.subject = {BubbleKind::Reminder, BreakKind::Eyes, 7};
  body.x = 99.0f;  // within 50 x 2 of the pointer
  WalkStep s = step(0.0f);
  ASSERT_TRUE(s.forced);
  EXPECT_EQ(s.forced->kind, PlanKind::Beg);
  EXPECT_EQ(bubble.stage, WalkStage::Begging);
  // The first meow is due from the moment the begging starts, not a minute later.
  EXPECT_EQ(bubble.next_meow, now);
}

// The distance that ends begging is wider than the one that counts as arrival, so small pointer
// moves do not send the cat back and forth.
TEST_F(Walk, BeggingCarrierFollowsAMovedPointer) {
  bubble.subject = {BubbleKind::Update, BreakKind::Eyes, 0};
  bubble.stage = WalkStage::Begging;
  act(ActionKind::Beg);
  body.x = 0.0f;
  EXPECT_FALSE(step(300.0f).forced);  // 150 x 2 is not more than 300
  WalkStep s = step(400.0f);          // 200 x scale away
  ASSERT_TRUE(s.forced);
  EXPECT_EQ(s.forced->kind, PlanKind::WalkTo);
  EXPECT_EQ(bubble.stage, WalkStage::Walking);
}

// A beg that has run out is forced again while the stage stays Begging. The step that restarts it
// does not meow.
TEST_F(Walk, BegsAgainWhenTheBegEnded) {
  bubble.subject = {BubbleKind::Reminder, BreakKind::Eyes, 1};
  bubble.stage = WalkStage::Begging;
  act(ActionKind::Idle);
  WalkStep s = step(0.0f);
  ASSERT_TRUE(s.forced);
  EXPECT_EQ(s.forced->kind, PlanKind::Beg);
  EXPECT_FALSE(s.meow);
}

// The pointer is 1000 px away, which would force a walk for a free cat. Being in the air is enough
// by itself, as the last row shows with a plain Walk action.
TEST_F(Walk, NothingWhileBusy) {
  struct Case {
    const char* name;
    ActionKind action;
    bool in_air;
    bool wall;
  };
  const Case cases[] = {
      {"jump", ActionKind::Jump, true, false},   {"fall", ActionKind::Fall, true, false},
      {"land", ActionKind::Land, false, false},  {"held", ActionKind::Dragged, true, false},
      {"litter", ActionKind::Litter, false, false}, {"climb", ActionKind::Climb, false, true},
      {"in the air", ActionKind::Walk, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bubble before;
    // Each row starts from a fresh bubble, so a stage reached in one row cannot hide a failure in
    // the next.
    bubble = before;
    body.action = Action::of(c.action);
    body.in_air = c.in_air;
    body.holding_wall = c.wall;
    body.x = 0.0f;
    WalkStep s = step(1000.0f);
    EXPECT_FALSE(s.forced);
    EXPECT_FALSE(s.meow);
    EXPECT_EQ(bubble.stage, WalkStage::Walking);
  }
}

TEST(Bubble, CarrierGone) {
  Bubble b = carried_bubble({BubbleKind::Reminder, BreakKind::Eyes, 4}, 1, 10.0);
  b.stage = WalkStage::Begging;
  b.next_meow = 70.0;
  // The new carrier takes over the subject but starts from the walk. Both times restart at 30; the
  // old next_meow of 70 would otherwise keep the second cat quiet after it arrives.
  auto handed = hand_over(b, 2, 30.0);
  ASSERT_TRUE(handed);
  EXPECT_EQ(handed->carrier, 2u);
  EXPECT_EQ(handed->subject.notice_id, 4u);
  EXPECT_EQ(handed->stage, WalkStage::Walking);
  EXPECT_EQ(handed->arrived_at, 30.0);
  EXPECT_EQ(handed->next_meow, 30.0);

  // Nobody to carry it: dropped, and nothing waits in the way of the next
  // reminder or break.
  std::optional<Bubble> dropped = hand_over(b, std::nullopt, 30.0);
  EXPECT_FALSE(dropped);
  std::vector<Notice> notices = {{4, "tea", 100, {}, {}}};
  ReminderCheck check = check_reminders(notices, 200.0, pending_kind(dropped) == PendingBubble::Reminder);
  EXPECT_EQ(check.due, 4u);
  // The eyes break comes every 2 minutes, so 119 s plus this step of 1 s reaches 120 and it falls
  // due, provided the dropped stretch bubble no longer counts as pending.
  BreakCounters counters{119, 0};
  Breaks breaks;
  breaks.eyes = {true, 2};
  b.subject = {BubbleKind::Break, BreakKind::Stretch, 0};
  EXPECT_EQ(step_breaks(counters, breaks, 1.0, 0.0, false, pending_kind(hand_over(b, std::nullopt, 1.0))),
            BreakKind::Eyes);
}

// A break that is done sets its counter to zero. One put off gets its period less 600 s, but not
// below zero: 20 x 60 - 600 = 600 for the eyes, and 5 x 60 - 600 becomes 0 for the stretch. The
// start values 33 and 77 differ so that an untouched counter is easy to recognise.
TEST(Bubble, AnswerBreak) {
  Breaks breaks;
  breaks.eyes = {true, 20};
  breaks.stretch = {true, 5};
  struct Case {
    const char* name;
    BreakKind kind;
    bool later;
    BreakCounters after;
  };
  const Case cases[] = {
      {"eyes done", BreakKind::Eyes, false, {0, 77}},
      {"eyes later: 10 more minutes", BreakKind::Eyes, true, {600, 77}},
      {"stretch done rests the eyes too", BreakKind::Stretch, false, {0, 0}},
      {"a 5-minute break later: the full 5 minutes", BreakKind::Stretch, true, {33, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BreakCounters counters{33, 77};
    answer_break(counters, breaks, c.kind, c.later);
    EXPECT_EQ(counters.eyes, c.after.eyes);
    EXPECT_EQ(counters.stretch, c.after.stretch);
  }
}

TEST(Bubble, AnswerReminder) {
  // Monday 2024-03-04 08:00 UTC.
  const int64_t monday8 = 1709539200;
  // The answer comes 30 s after the due time. A repeat is counted from the planned time and so
  // stays on the full hour, while a snooze is counted from the answer.
  const int64_t now = monday8 + 30;
  struct Case {
    const char* name;
    Repeat repeat;
    bool later;
    std::optional<int64_t> at;  // none: removed
    std::optional<int64_t> snoozed;
  };
  const Case cases[] = {
      {"later snoozes 600 s", Repeat{RepeatKind::Daily}, true, monday8, now + 600},
      {"daily done: the next day", Repeat{RepeatKind::Daily}, false, monday8 + 86400, {}},
      {"hourly done: the next hour", Repeat::every_hours(1), false, monday8 + 3600, {}},
      {"one-time done: removed", Repeat{RepeatKind::Never}, false, std::nullopt, {}},
      {"one-time later: kept", Repeat{RepeatKind::Never}, true, monday8, now + 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list starts out of order, with a stale snooze on the call and a second entry under the
    // same id. The call must therefore be found, have its old snooze replaced or cleared, and be
    // sorted into its new place.
    std::vector<Notice> notices = {{3, "tea", monday8 + 5000, {}, {}},
                                   {9, "call", monday8, c.repeat, monday8 - 10},
                                   {9, "twin", monday8 + 9000, c.repeat, {}}};
    answer_reminder(notices, 9, c.later, now, 0);
    auto it = std::find_if(notices.begin(), notices.end(),
                           [](const Notice& n) { return n.text == "call"; });
    if (!c.at) {
      EXPECT_EQ(it, notices.end());
      EXPECT_EQ(notices.size(), 1u) << "every entry with the id goes";
      continue;
    }
    ASSERT_NE(it, notices.end());
    EXPECT_EQ(it->at, *c.at);
    EXPECT_EQ(it->snoozed, c.snoozed);
    // The order follows due_time and not the field at, since a snoozed entry keeps its planned
    // time.
    EXPECT_TRUE(std::is_sorted(notices.begin(), notices.end(), [](const Notice& a, const Notice& b) {
      return due_time(a) < due_time(b);
    }));
  }
}

// With an unknown id even the order stays as it was: the entry for 50 is still ahead of the one
// for 10, so no sorting takes place either.
TEST(Bubble, AnswerToAGoneReminderChangesNothing) {
  std::vector<Notice> notices = {{3, "tea", 50, {}, {}}, {5, "call", 10, {}, {}}};
  answer_reminder(notices, 4, false, 100, 0);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].id, 3u);
}

}  // namespace
}  // namespace tavlin
