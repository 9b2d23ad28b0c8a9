#pragma once
// The tick's decisions over plain data: break time and which break is due,
// the next reminder, the user's absence and return, when the desktop is
// scanned again, when the household is saved, and how long the tick sleeps.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/record/notice.h"
#include "core/record/settings.h"

namespace tavlin {

inline constexpr double kAwayIdleSecs = 300.0;    // idle longer than this: the user is away
inline constexpr double kReturnIdleSecs = 3.0;    // idle shorter than this: back again
inline constexpr double kMaxTickDelaySecs = 60.0;
// More time than this between two ticks is no active time: the machine slept
// (the monotonic clock runs on through a suspend) or the tick was stopped.
// Twice the longest delay leaves room for a late timer.
inline constexpr double kLongestTickGapSecs = 2.0 * kMaxTickDelaySecs;

// ---- breaks -----------------------------------------------------------------

enum class BreakKind : uint8_t { Eyes, Stretch };

// What kind of speech bubble is waiting to be delivered, if any.
enum class PendingBubble : uint8_t { None, EyesBreak, StretchBreak, Reminder, Update };

struct BreakCounters {
  double eyes = 0.0;     // active seconds towards the eyes break
  double stretch = 0.0;  // active seconds towards the stretch break
};

// Counts dt of active time (60 times faster in fast mode) towards the breaks
// that are on, unless dt is longer than a tick can be; an idle user of 300 s
// or more resets both. At most one break is
// due per call; it is returned only when no bubble other than an eyes break
// is waiting (its counter is reset either way).
std::optional<BreakKind> step_breaks(BreakCounters& counters, const Breaks& breaks, double dt,
                                     double idle_secs, bool fast, PendingBubble pending);

// ---- reminders --------------------------------------------------------------

struct ReminderCheck {
  double delay = kMaxTickDelaySecs;  // seconds until the tick should look again
  std::optional<uint64_t> due;       // the reminder to deliver now
};

// The earliest due reminder (its snooze, else its time; the first on ties)
// against the wall clock in whole seconds. A due one is handed out only when
// no reminder bubble is waiting already.
ReminderCheck check_reminders(std::span<const Notice> notices, double unix_now,
                              bool reminder_pending);

// ---- absence ----------------------------------------------------------------

// Sets the away flag after more than 300 s idle; returns true once when the
// user comes back (idle under 3 s while away), clearing it.
bool step_away(bool& away, double idle_secs);

// The idle time from GetTickCount and the last input's tick, in seconds,
// with the unsigned 32-bit wrap of the tick counter.
double idle_secs(uint32_t tick_now, uint32_t last_input_tick);

// ---- rescans, saves and the next wake-up -------------------------------------

// The desktop is rescanned only while some cat is off the floor or between
// actions, every 0.08 s while one flies free, else every 0.25 s.
struct RescanNeed {
  bool wanted = false;
  bool airborne = false;  // a cat jumps or falls without holding a wall
};
bool rescan_due(const RescanNeed& need, double now, double last_rescan);

// 300 s between saves, 20 s while tracing.
bool autosave_due(double now, double last_save, bool tracing);

// The smallest of the requests; NaN never wins over a number; 60 s when
// nothing asks for less.
double smallest_delay(std::span<const double> requests);

// The timer period for a delay: ceil(delay x 1000) ms within 10..60000.
uint32_t timer_period_ms(double delay_secs);

// ---- the next wake-up and the tick timer ---------------------------------------

// NOTE: a wake may come this much after the earliest request: it is the
// tick's own floor, and finer than the system timer fires on Windows (every
// 15.6 ms by default).
inline constexpr double kWakeSlackSecs = 0.010;

// When the tick wakes next, in seconds from now: no sooner than `at`, which
// serves every request made up to 10 ms after the earliest on one tick (cats
// breathing and the letters over them, on their own beats), and no later
// than `by`, 10 ms after the earliest.
struct NextWake {
  double at = kMaxTickDelaySecs;
  double by = kMaxTickDelaySecs + kWakeSlackSecs;
};
NextWake next_wake(std::span<const double> requests);

// Whether the tick timer already running at `running_ms` (none: stopped)
// wakes the tick in time. A running timer fires again one period after it
// last fired, so a tick that the timer itself started keeps it when its
// period falls within the wake's window; a tick run directly, between two
// firings, always sets it anew.
bool timer_serves(std::optional<uint32_t> running_ms, const NextWake& wake, bool from_timer);

}  // namespace tavlin
