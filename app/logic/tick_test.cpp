/*
 * Checks the tick's decisions at their limits, with literal times instead of a clock. Case tables
 * cover the break counters, the timer period, the wake window and the choice to keep a running
 * timer; the reminder and absence tests make direct calls. In the absence test one flag is carried
 * from call to call, so the order of its lines matters.
 */
#include "app/logic/tick.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace tavlin {
namespace {

Breaks both_on(uint32_t eyes_minutes, uint32_t stretch_minutes) {
  Breaks b;
  b.eyes = {true, eyes_minutes};
  b.stretch = {true, stretch_minutes};
  return b;
}

TEST(Breaks, CountActiveTimeAndFireOnePerTick) {
  struct Case {
    const char* name;
    Breaks breaks;
    BreakCounters start;
    double dt, idle;
    bool fast;
    PendingBubble pending;
    std::optional<BreakKind> want;
    // The counters are compared in every row, also where no break is returned, because a blocked
    // break is reset without any other sign.
    BreakCounters after;
  };
  // In the fast row 0.2 s counts as 12 s: eyes reaches 1202, passes 1200 and returns to 0, while
  // stretch keeps its 12. With a stretch bubble waiting and both counters full, eyes is handled
  // first and ends the call, so stretch stays at 60.
  const Case cases[] = {
      {"counts dt", both_on(20, 50), {10, 20}, 5, 0, false, PendingBubble::None, {}, {15, 25}},
      {"fast mode: a 20-minute break after 20 s", both_on(20, 50), {1190, 0}, 0.2, 0, true,
       PendingBubble::None, BreakKind::Eyes, {0, 12}},
      {"idle 300 s resets both", both_on(20, 50), {100, 200}, 5, 300, false, PendingBubble::None, {},
       {0, 0}},
      {"zero minutes counts as one", both_on(0, 50), {59, 0}, 1, 0, false, PendingBubble::None,
       BreakKind::Eyes, {0, 1}},
      {"stretch bubble waiting: eyes reset silently, stretch untouched", both_on(1, 1), {60, 60}, 0,
       0, false, PendingBubble::StretchBreak, {}, {0, 60}},
      {"eyes bubble waiting does not block", both_on(1, 1), {0, 60}, 0, 0, false,
       PendingBubble::EyesBreak, BreakKind::Stretch, {0, 0}},
      {"negative dt counts nothing", both_on(20, 50), {10, 10}, -4, 0, false, PendingBubble::None, {},
       {10, 10}},
      {"the longest gap between ticks counts", both_on(20, 50), {10, 10}, kLongestTickGapSecs, 0, false,
       PendingBubble::None, {}, {10 + kLongestTickGapSecs, 10 + kLongestTickGapSecs}},
      // The whole night of a suspended machine counted as active time when
      // the key that woke it came before the first tick.
      {"a sleep of the machine counts nothing", both_on(20, 50), {10, 10}, 8 * 3600, 0, false,
       PendingBubble::None, {}, {10, 10}},
      {"nor in fast mode", both_on(20, 50), {10, 10}, kLongestTickGapSecs + 1, 0, true, PendingBubble::None, {},
       {10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // step_breaks changes the counters in place, so each row works on a copy.
    BreakCounters counters = c.start;
    EXPECT_EQ(step_breaks(counters, c.breaks, c.dt, c.idle, c.fast, c.pending), c.want);
    EXPECT_DOUBLE_EQ(counters.eyes, c.after.eyes);
    EXPECT_DOUBLE_EQ(counters.stretch, c.after.stretch);
  }
  Breaks off;  // breaks that are off keep no time
  BreakCounters counters{100, 100};
  EXPECT_FALSE(step_breaks(counters, off, 5, 0, false, PendingBubble::None));
  // Time gathered earlier is dropped too, so a break that is turned on again starts from zero.
  EXPECT_EQ(counters.eyes, 0.0);
}

TEST(Reminders, EarliestDueAndDelay) {
  std::vector<Notice> notices(3);
  notices[0].id = 1;
  notices[0].at = 1000;
  notices[1].id = 3;
  notices[1].at = 900;
  notices[1].snoozed = 1100;  // snoozed past the first
  notices[2].id = 5;
  notices[2].at = 1000;       // ties with the first, which wins
  // 998.7 is cut to 998 and the earliest reminder is at 1000, since the snooze moves the second
  // one to 1100: 2 s plus the 0.05 s margin.
  ReminderCheck wait = check_reminders(notices, 998.7, false);
  EXPECT_DOUBLE_EQ(wait.delay, 2.05);
  EXPECT_EQ(timer_period_ms(wait.delay), 2050u);
  EXPECT_FALSE(wait.due);
  // 1000.2 is cut to 1000, which equals the due time and counts as due.
  ReminderCheck due = check_reminders(notices, 1000.2, false);
  EXPECT_EQ(due.due, 1u);
  // A reminder that is handed out leaves the delay at its default of a minute.
  EXPECT_EQ(due.delay, 60.0);
  EXPECT_FALSE(check_reminders(notices, 1000.2, true).due);
  EXPECT_EQ(check_reminders({}, 5.0, false).delay, 60.0);
}

TEST(Away, NeedsMoreThan300sAndReturnsUnder3s) {
  bool away = false;
  // Exactly 300 s is not yet away, although the same idle time already resets the break counters.
  EXPECT_FALSE(step_away(away, 300.0));
  EXPECT_FALSE(away);
  EXPECT_FALSE(step_away(away, 300.5));
  EXPECT_TRUE(away);
  // Exactly 3 s is not yet back; the flag stays set until the idle time is shorter.
  EXPECT_FALSE(step_away(away, 3.0));
  EXPECT_TRUE(away);
  EXPECT_TRUE(step_away(away, 2.9));
  EXPECT_FALSE(away);
  // The return was reported by the call before, so a still active user gives false.
  EXPECT_FALSE(step_away(away, 0.0));
  EXPECT_EQ(idle_secs(500, 4294967000u), 0.796);  // across the tick counter's wrap
}

TEST(TickTiming, RescanSaveAndDelay) {
  // The airborne flag alone asks for nothing; it only shortens the period of a wanted rescan.
  EXPECT_FALSE(rescan_due({false, true}, 10.0, 0.0));
  EXPECT_TRUE(rescan_due({true, true}, 10.08, 10.0));
  // 0.2 s would be enough for the 0.08 s period but not for the 0.25 s one.
  EXPECT_FALSE(rescan_due({true, false}, 10.2, 10.0));
  EXPECT_TRUE(rescan_due({true, false}, 10.25, 10.0));
  // A save needs more than the full period, so exactly 300 s is still too early.
  EXPECT_FALSE(autosave_due(300.0, 0.0, false));
  EXPECT_TRUE(autosave_due(300.1, 0.0, false));
  EXPECT_TRUE(autosave_due(20.1, 0.0, true));

  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN stands first and last, so the result may depend neither on the starting value nor on the
  // final comparison.
  const double requests[] = {nan, 5.0, 0.5, nan};
  EXPECT_EQ(smallest_delay(requests), 0.5);
  EXPECT_EQ(smallest_delay({}), 60.0);
  struct Case { double delay; uint32_t ms; };
  // 0.0101 s is 10.1 ms and rounds up to 11, so the timer does not fire before the delay is over.
  // Infinity ends at the upper limit, while NaN and negative delays end at the lower one.
  const Case cases[] = {{0.001, 10}, {0.0101, 11}, {2.05, 2050}, {61.0, 60000},
                        {nan, 10}, {-1.0, 10}, {std::numeric_limits<double>::infinity(), 60000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    EXPECT_EQ(timer_period_ms(c.delay), c.ms);
  }
}

TEST(TickTiming, RequestsCloseAfterTheEarliestShareItsWake) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<double> requests;
    double at, by;
  };
  // In the breathing row the window runs from 0.906 to 0.916, so 0.91 moves the wake and 2.0 does
  // not. In the row with four requests 0.514 lies within 10 ms of 0.509 but past the fixed end of
  // 0.51, so it waits for another tick.
  const Case cases[] = {
      {"nothing asks: a minute", {}, 60.0, 60.01},
      {"one request", {0.9}, 0.9, 0.91},
      {"a cat breathing 4 ms before the letters change waits for them", {0.906, 0.91, 2.0}, 0.91, 0.916},
      {"a request 11 ms later wakes on its own", {0.5, 0.511}, 0.5, 0.51},
      {"no request is put off by more than 10 ms", {0.5, 0.505, 0.509, 0.514}, 0.509, 0.51},
      {"neither NaN nor an open end counts", {nan, 0.3, inf, nan}, 0.3, 0.31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NextWake wake = next_wake(c.requests);
    // The end of the window is a floating-point sum, which may differ from the literal in its last
    // bits.
    EXPECT_DOUBLE_EQ(wake.at, c.at);
    EXPECT_DOUBLE_EQ(wake.by, c.by);
  }
}

TEST(TickTiming, TheRunningTimerIsKeptOnlyWhenItWakesInTime) {
  struct Case {
    const char* name;
    std::optional<uint32_t> running;
    // The window is written out instead of taken from next_wake, so a fault there cannot hide one
    // in timer_serves.
    NextWake wake;
    bool from_timer;
    bool kept;
  };
  // A window of 0.9 to 0.91 s accepts periods from 900 to 910 ms, both ends included. In the row
  // at rest both ends are capped at 60000. In the last row the start of 2 ms is raised to 10 and
  // the end is 12, so a 10 ms timer fits.
  const Case cases[] = {
      {"the same period, from the timer", 900, {0.9, 0.91}, true, true},
      {"a few ms later than asked, within the window", 905, {0.9, 0.91}, true, true},
      {"sooner than asked would wake for nothing", 899, {0.9, 0.91}, true, false},
      {"more than 10 ms late", 911, {0.9, 0.9100}, true, false},
      {"a direct tick replaces the pending firing", 900, {0.9, 0.91}, false, false},
      {"a stopped timer", std::nullopt, {0.9, 0.91}, true, false},
      {"a minute at rest", 60000, {60.0, 60.01}, true, true},
      {"the 10 ms floor", 10, {0.002, 0.012}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(timer_serves(c.running, c.wake, c.from_timer), c.kept);
  }
}

}  // namespace
}  // namespace tavlin
