/*
 * Decides what a tick has to do and how long it may sleep. The lasting state belongs to the
 * caller: step_breaks and step_away change the counters and the flag passed by reference, and the
 * other functions only compute from their arguments. For the sleep, next_wake widens the result of
 * smallest_delay into a window, and timer_serves tests a running timer against that window.
 */
#include "app/logic/tick.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/convert.h"

namespace tavlin {

std::optional<BreakKind> step_breaks(BreakCounters& counters, const Breaks& breaks, double dt,
                                     double idle_secs, bool fast, PendingBubble pending) {
  if (idle_secs >= kAwayIdleSecs) {
    counters = {};
    return std::nullopt;
  }
  // The negated test also catches NaN. A dt of 0 still reaches the thresholds below, so a counter
  // that is already full can fire.
  if (!(dt > 0.0 && dt <= kLongestTickGapSecs)) dt = 0.0;
  double step = fast ? dt * 60.0 : dt;
  counters.eyes = breaks.eyes.on ? counters.eyes + step : 0.0;
  counters.stretch = breaks.stretch.on ? counters.stretch + step : 0.0;
  struct Slot {
    BreakKind kind;
    double& counter;
    const Break& setting;
  };
  Slot slots[] = {{BreakKind::Eyes, counters.eyes, breaks.eyes},
                  {BreakKind::Stretch, counters.stretch, breaks.stretch}};
  for (Slot& slot : slots) {
    // A threshold of 0 would be met on every call, even by a break that is off and held at 0.
    double threshold = double(std::max<uint32_t>(slot.setting.minutes, 1)) * 60.0;
    if (slot.counter < threshold) continue;
    // The reset comes before the bubble check, so a blocked break is dropped and counts from zero
    // again. Either return leaves a later slot untouched for the next call.
    slot.counter = 0.0;
    bool free = pending == PendingBubble::None || pending == PendingBubble::EyesBreak;
    if (free) return slot.kind;
    return std::nullopt;
  }
  return std::nullopt;
}

ReminderCheck check_reminders(std::span<const Notice> notices, double unix_now,
                              bool reminder_pending) {
  ReminderCheck out;
  if (notices.empty()) return out;
  int64_t now = trunc_to<int64_t>(unix_now);
  const Notice* earliest = &notices.front();
  for (const Notice& n : notices) {
    if (due_time(n) < due_time(*earliest)) earliest = &n;
  }
  int64_t due = due_time(*earliest);
  if (due > now) {
    // The extra 0.05 s puts the wake past the turn of the second: at 998.7 with a reminder at 1000
    // the delay is 2.05.
    out.delay = double(due - now) + 0.05;
    return out;
  }
  if (!reminder_pending) out.due = earliest->id;
  return out;
}

bool step_away(bool& away, double idle) {
  if (idle > kAwayIdleSecs) {
    away = true;
    return false;
  }
  // Between 3 and 300 s idle neither branch applies and the flag keeps its value.
  if (idle < kReturnIdleSecs && away) {
    away = false;
    return true;
  }
  return false;
}

double idle_secs(uint32_t tick_now, uint32_t last_input_tick) {
  // The subtraction wraps with the counter: 500 - 4294967000 gives 796, so 0.796 s.
  return double(uint32_t(tick_now - last_input_tick)) / 1000.0;
}

bool rescan_due(const RescanNeed& need, double now, double last_rescan) {
  if (!need.wanted) return false;
  double period = need.airborne ? 0.08 : 0.25;
  return now - last_rescan >= period;
}

bool autosave_due(double now, double last_save, bool tracing) {
  return now - last_save > (tracing ? 20.0 : 300.0);
}

double smallest_delay(std::span<const double> requests) {
  double next = kMaxTickDelaySecs;
  for (double r : requests) {
    if (r < next) next = r;  // false for NaN
  }
  return next;
}

uint32_t timer_period_ms(double delay_secs) {
  double ms = std::ceil(delay_secs * 1000.0);
  // NaN and delays under 10 ms both wait the shortest period.
  if (!(ms >= 10.0)) return 10u;
  if (ms > 60000.0) return 60000u;
  return uint32_t(ms);
}

NextWake next_wake(std::span<const double> requests) {
  const double earliest = smallest_delay(requests);
  NextWake wake{earliest, earliest + kWakeSlackSecs};
  for (double r : requests) {
    // The limit `by` stays fixed while `at` moves, so close requests cannot push the wake on and
    // on.
    if (r > wake.at && r <= wake.by) wake.at = r;  // false for NaN
  }
  return wake;
}

bool timer_serves(std::optional<uint32_t> running_ms, const NextWake& wake, bool from_timer) {
  if (!from_timer || !running_ms) return false;
  // The latest period in whole ms, not past `by` (the small allowance keeps
  // 0.9 + 0.01 from coming out as 910.0000000000001 ms).
  const double latest = std::floor(wake.by * 1000.0 + 1e-6);
  // The value is brought into range before the cast, because converting a double that uint32_t
  // cannot hold is undefined.
  const uint32_t latest_ms = latest >= 60000.0 ? 60000u : std::max(10u, uint32_t(std::max(latest, 0.0)));
  return *running_ms >= timer_period_ms(wake.at) && *running_ms <= latest_ms;
}

}  // namespace tavlin
