#include "core/calendar/calendar.h"

#include <algorithm>

namespace tavlin {

namespace {

int64_t floor_div(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t floor_mod(int64_t a, int64_t b) { return a - floor_div(a, b) * b; }

int64_t sane_time(int64_t t) { return std::clamp(t, kEarliestTime, kLatestTime); }
int64_t sane_offset(int64_t off) { return std::clamp(off, -kMaxUtcOffset, kMaxUtcOffset); }

bool fires_on(RepeatKind kind, int day_of_week, int start_day_of_week) {
  switch (kind) {
    case RepeatKind::Weekdays: return day_of_week <= 4;
    case RepeatKind::Weekends: return day_of_week >= 5;
    case RepeatKind::Weekly: return day_of_week == start_day_of_week;
    default: return true;
  }
}

// Moves a local day on until it is one the rule fires on; a week always holds one.
int64_t roll_to_rule(int64_t day, RepeatKind kind, int start_day_of_week) {
  for (int i = 0; i < 7 && !fires_on(kind, weekday(day), start_day_of_week); ++i) ++day;
  return day;
}

// The first time strictly after now at local time secs on a day the rule fires on.
int64_t next_local(int64_t secs, RepeatKind kind, int start_day_of_week, int64_t now, const TimeZone& zone) {
  // Each day's candidate lies at most 18 hours from its local midnight, so
  // this ends within nine days.
  for (int64_t day = local_day(now, offset_at(zone, now));; ++day) {
    if (!fires_on(kind, weekday(day), start_day_of_week)) continue;
    int64_t c = from_local(day, secs, zone);
    if (c > now) return c;
  }
}

// Seconds of the local day at t, whole minutes only.
int64_t minute_of_day(int64_t t, int64_t off) {
  int64_t secs = t + off - local_day(t, off) * kSecsPerDay;
  return secs - secs % 60;
}

}  // namespace

int64_t offset_at(const TimeZone& zone, int64_t t) {
  return sane_offset(zone.rules ? zone.rules(t) : zone.fixed);
}

int64_t days_from_civil(int64_t year, uint32_t month, uint32_t day) {
  int64_t y = month <= 2 ? year - 1 : year;
  int64_t era = floor_div(y, 400);
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * ((int64_t(month) + 9) % 12) + 2) / 5 + int64_t(day) - 1;
  int64_t doe = 365 * yoe + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int64_t local_day(int64_t t, int64_t off) { return floor_div(t + off, kSecsPerDay); }

int weekday(int64_t local_day_number) { return int(floor_mod(local_day_number + 3, 7)); }

int64_t from_local(int64_t day, int64_t secs, const TimeZone& zone) {
  int64_t wall = day * kSecsPerDay + secs;
  // The offsets in force a day either side: on a day of change they differ.
  int64_t before = offset_at(zone, wall - kSecsPerDay);
  int64_t after = offset_at(zone, wall + kSecsPerDay);
  int64_t first = wall - std::max(before, after);
  int64_t second = wall - std::min(before, after);
  if (offset_at(zone, first) == wall - first) return first;
  if (offset_at(zone, second) == wall - second) return second;
  if (before >= after) return wall - before;  // no change here after all
  // The clock skipped this time: find the change between the two readings.
  int64_t lo = first, hi = second;  // lo still before the change, hi after it
  while (hi - lo > 1) {
    int64_t mid = lo + (hi - lo) / 2;
    (offset_at(zone, mid) == before ? lo : hi) = mid;
  }
  return floor_div(hi + 59, 60) * 60;
}

LocalTime split_local_time(int64_t t, int64_t ref, const TimeZone& zone) {
  t = sane_time(t);
  ref = sane_time(ref);
  int64_t off = offset_at(zone, t);
  int64_t d = local_day(t, off);
  int64_t secs = t + off - d * kSecsPerDay;

  // Civil date of day d, counted in 400-year eras of 146097 days from 0000-03-01.
  int64_t z = d + 719468;
  int64_t era = floor_div(z, 146097);
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t month = mp < 10 ? mp + 3 : mp - 9;

  LocalTime out;
  out.days = d - local_day(ref, offset_at(zone, ref));
  out.year = era * 400 + yoe + (month <= 2 ? 1 : 0);
  out.day = uint32_t(doy - (153 * mp + 2) / 5 + 1);
  out.month = uint32_t(month);
  out.hour = uint32_t(secs / 3600);
  out.minute = uint32_t(secs % 3600 / 60);
  return out;
}

std::optional<int64_t> next_occurrence(int64_t start, Repeat repeat, int64_t now, const TimeZone& zone) {
  start = sane_time(start);
  now = std::max(sane_time(now), start);
  switch (repeat.kind) {
    case RepeatKind::Never:
      return std::nullopt;
    case RepeatKind::Hours: {
      int64_t step = int64_t(std::max<uint32_t>(repeat.hours, 1)) * 3600;
      return start + ((now - start) / step + 1) * step;
    }
    case RepeatKind::Daily:
    case RepeatKind::Weekdays:
    case RepeatKind::Weekends:
    case RepeatKind::Weekly:
      break;
  }
  // The hour and minute the reminder had on the clock when it last fired.
  int64_t off = offset_at(zone, start);
  return next_local(minute_of_day(start, off), repeat.kind, weekday(local_day(start, off)), now, zone);
}

int64_t first_occurrence(const LocalTime& when, Repeat repeat, int64_t now, const TimeZone& zone) {
  now = sane_time(now);
  int64_t year = std::clamp<int64_t>(when.year, 1, 9999);
  uint32_t month = std::clamp<uint32_t>(when.month, 1, 12);
  uint32_t day = std::clamp<uint32_t>(when.day, 1, 31);
  int64_t hm = int64_t(std::min<uint32_t>(when.hour, 23)) * 3600 +
               int64_t(std::min<uint32_t>(when.minute, 59)) * 60;

  int64_t n = days_from_civil(year, month, day);
  if (repeat.kind == RepeatKind::Weekdays || repeat.kind == RepeatKind::Weekends) {
    n = roll_to_rule(n, repeat.kind, 0);
  }
  int64_t t = from_local(n, hm, zone);
  if (t > now) return t;
  switch (repeat.kind) {
    case RepeatKind::Never: {
      int64_t today = local_day(now, offset_at(zone, now));
      int64_t c = from_local(today, hm, zone);
      return now < c ? c : from_local(today + 1, hm, zone);
    }
    case RepeatKind::Hours:
      return *next_occurrence(t, repeat, now, zone);
    default:
      // The chosen hour and minute, not those of t: t may have been moved
      // out of an hour the clock skipped.
      return next_local(hm, repeat.kind, weekday(n), now, zone);
  }
}

Notice after_clock_set_back(Notice notice, int64_t saved_unix, int64_t now, const TimeZone& zone) {
  now = sane_time(now);
  const int64_t setback = sane_time(saved_unix) - now;
  if (setback <= kClockTuningSecs) return notice;
  if (notice.snoozed && *notice.snoozed > now) *notice.snoozed -= setback;
  if (notice.at <= now) return notice;  // due already: it fires, then moves on from now
  if (notice.repeat.kind == RepeatKind::Never) {
    notice.at -= setback;
    return notice;
  }
  const int64_t at = std::min(notice.at, kLatestTime);
  int64_t first = at;
  if (notice.repeat.kind == RepeatKind::Hours) {
    const int64_t step = int64_t(std::max<uint32_t>(notice.repeat.hours, 1)) * 3600;
    first = at - (at - now - 1) / step * step;  // the first point of at's grid after now
  } else {
    const int64_t off = offset_at(zone, at);
    const int64_t day = local_day(at, off);
    first = next_local(at + off - day * kSecsPerDay, notice.repeat.kind, weekday(day), now, zone);
  }
  notice.at = std::min(notice.at, first);
  return notice;
}

}  // namespace tavlin
