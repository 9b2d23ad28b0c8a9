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

// Moves t on by whole days until its local day is one the rule fires on; a
// week always holds one.
int64_t roll_to_rule(int64_t t, RepeatKind kind, int start_day_of_week, int64_t off) {
  for (int i = 0; i < 7 && !fires_on(kind, weekday(local_day(t, off)), start_day_of_week); ++i) {
    t += kSecsPerDay;
  }
  return t;
}

}  // namespace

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

LocalTime split_local_time(int64_t t, int64_t ref, int64_t off) {
  t = sane_time(t);
  ref = sane_time(ref);
  off = sane_offset(off);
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
  out.days = d - local_day(ref, off);
  out.year = era * 400 + yoe + (month <= 2 ? 1 : 0);
  out.day = uint32_t(doy - (153 * mp + 2) / 5 + 1);
  out.month = uint32_t(month);
  out.hour = uint32_t(secs / 3600);
  out.minute = uint32_t(secs % 3600 / 60);
  return out;
}

std::optional<int64_t> next_occurrence(int64_t start, Repeat repeat, int64_t now, int64_t off) {
  start = sane_time(start);
  now = std::max(sane_time(now), start);
  off = sane_offset(off);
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
  LocalTime at = split_local_time(start, start, off);
  int64_t c = local_day(now, off) * kSecsPerDay + int64_t(at.hour) * 3600 +
              int64_t(at.minute) * 60 - off;
  if (c <= now) c += kSecsPerDay;
  return roll_to_rule(c, repeat.kind, weekday(local_day(start, off)), off);
}

int64_t first_occurrence(const LocalTime& when, Repeat repeat, int64_t now, int64_t off) {
  now = sane_time(now);
  off = sane_offset(off);
  int64_t year = std::clamp<int64_t>(when.year, 1, 9999);
  uint32_t month = std::clamp<uint32_t>(when.month, 1, 12);
  uint32_t day = std::clamp<uint32_t>(when.day, 1, 31);
  int64_t hm = int64_t(std::min<uint32_t>(when.hour, 23)) * 3600 +
               int64_t(std::min<uint32_t>(when.minute, 59)) * 60;

  int64_t t = days_from_civil(year, month, day) * kSecsPerDay + hm - off;
  if (repeat.kind == RepeatKind::Weekdays || repeat.kind == RepeatKind::Weekends) {
    t = roll_to_rule(t, repeat.kind, 0, off);
  }
  if (t > now) return t;
  if (repeat.kind != RepeatKind::Never) return *next_occurrence(t, repeat, now, off);
  int64_t today = local_day(now, off) * kSecsPerDay + hm - off;
  return now < today ? today : today + kSecsPerDay;
}

}  // namespace tavlin
