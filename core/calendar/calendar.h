#pragma once
// The calendar under the user's reminders: a Unix time split into local date
// and time, the first fire time of a reminder entered in the editor, and the
// next fire time of a repeating one. Local time comes from a TimeZone, the
// offset from UTC in force at each instant, so a reminder set for 08:00 stays
// at 08:00 local time on both sides of a daylight-saving change.
//
// All arithmetic is in 64-bit seconds with floor division, so times before
// 1970 and negative offsets work like any other. Times outside the years
// 1..9999 and offsets beyond 18 hours come only from a hand-edited save file
// or a broken zone; they are clamped into that range first so nothing can
// overflow.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "core/record/notice.h"

namespace tavlin {

inline constexpr int64_t kSecsPerDay = 86400;
inline constexpr int64_t kEarliestTime = -62135596800;  // 0001-01-01 00:00:00 UTC
inline constexpr int64_t kLatestTime = 253402300799;    // 9999-12-31 23:59:59 UTC
inline constexpr int64_t kMaxUtcOffset = 18 * 3600;

// The user's time zone: the offset from UTC (local minus UTC, seconds) in
// force at a Unix time. A plain number is a zone that keeps one offset all
// year round, so callers and tests with a known offset pass just that.
struct TimeZone {
  TimeZone(int64_t fixed_offset = 0) : fixed(fixed_offset) {}
  explicit TimeZone(std::function<int64_t(int64_t)> rules) : rules(std::move(rules)) {}
  int64_t fixed = 0;
  std::function<int64_t(int64_t)> rules;  // empty: the fixed offset
};

// The zone's offset at t, clamped to +-18 hours.
int64_t offset_at(const TimeZone& zone, int64_t t);

struct LocalTime {
  int64_t days = 0;     // local day of the time minus local day of the reference (1 = next day)
  int64_t year = 1970;  // proleptic Gregorian
  uint32_t day = 1;     // 1..31
  uint32_t month = 1;   // 1..12
  uint32_t hour = 0;    // 0..23
  uint32_t minute = 0;  // 0..59; seconds are dropped
};

// Day number of a proleptic Gregorian date; 1970-01-01 is day 0.
int64_t days_from_civil(int64_t year, uint32_t month, uint32_t day);

// Local day number of Unix time t under offset off (local minus UTC, seconds).
int64_t local_day(int64_t t, int64_t off);

// 0 Monday .. 4 Friday, 5 Saturday, 6 Sunday.
int weekday(int64_t local_day_number);

// The Unix time of a local wall-clock time: second secs of local day number
// day. A time the clock passes twice (when it is put back) is the first of
// the two; a time it skips (when it is put forward) becomes the first whole
// minute that exists after it, the moment of the change.
int64_t from_local(int64_t day, int64_t secs, const TimeZone& zone);

// The local date and time of t, with its day difference to ref; each is read
// with the offset in force at it.
LocalTime split_local_time(int64_t t, int64_t ref, const TimeZone& zone);

// The fire time after an answered reminder: the first time of the rule that is
// strictly after the later of now and start. None only for Never. Day rules
// fire on the local hour and minute that start had; Hours keeps start's grid
// of whole hours of real time, across daylight-saving changes too.
std::optional<int64_t> next_occurrence(int64_t start, Repeat repeat, int64_t now, const TimeZone& zone);

// The fire time of a reminder set for a local date and time (`when.days` is
// ignored). Weekdays and Weekends first move to the next day of their kind.
// A chosen moment that has passed moves on by the rule; a one-off that has
// passed fires at its hour and minute today, or tomorrow when that is gone too.
int64_t first_occurrence(const LocalTime& when, Repeat repeat, int64_t now, const TimeZone& zone);

// A clock that was put back: the household was last saved at saved_unix, and
// now lies before that. Reminders made or answered while the clock ran ahead
// lie as far ahead as it did. A repeating one later than the first time its
// rule gives after now comes back to that time, on its own local hour and
// minute (a weekly one on its weekday, every n hours on its grid of real
// hours); a one-time reminder and a snooze move back by as much as the clock
// did, the time between the last save and now. A saved time at most a minute
// ahead is the clock's own fine tuning and changes nothing, and neither does
// one that is not ahead at all: a reminder set to start next month still
// starts next month.
inline constexpr int64_t kClockTuningSecs = 60;
Notice after_clock_set_back(Notice notice, int64_t saved_unix, int64_t now, const TimeZone& zone);

}  // namespace tavlin
