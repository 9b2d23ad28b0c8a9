#include "core/calendar/calendar.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavlin {
namespace {

bool leap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int month_length(int64_t y, int m) {
  static const int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kLengths[m - 1] + (m == 2 && leap(y) ? 1 : 0);
}

// Day number by counting whole years and months, independent of the era arithmetic.
int64_t naive_day(int64_t y, int m, int d) {
  int64_t n = 0;
  for (int64_t k = 1970; k < y; ++k) n += leap(k) ? 366 : 365;
  for (int64_t k = y; k < 1970; ++k) n -= leap(k) ? 366 : 365;
  for (int i = 1; i < m; ++i) n += month_length(y, i);
  return n + d - 1;
}

// Unix seconds of a local date and time under offset off.
int64_t local(int64_t y, int m, int d, int h, int mi, int64_t off, int s = 0) {
  return naive_day(y, m, d) * 86400 + h * 3600 + mi * 60 + s - off;
}

constexpr Repeat kNever{};
constexpr Repeat kDaily{RepeatKind::Daily, 0};
constexpr Repeat kWeekdays{RepeatKind::Weekdays, 0};
constexpr Repeat kWeekends{RepeatKind::Weekends, 0};
constexpr Repeat kWeekly{RepeatKind::Weekly, 0};

TEST(Calendar, SplitsLocalTime) {
  struct Case {
    const char* name;
    int64_t t, ref, off;
    LocalTime want;
  };
  const Case cases[] = {
      {"evening", 1700000000, 1700000000, 3600, {0, 2023, 14, 11, 23, 13}},
      {"past midnight with a larger offset", 1700000000, 1700000000, 7200, {0, 2023, 15, 11, 0, 13}},
      {"a second before the epoch", -1, 0, 0, {-1, 1969, 31, 12, 23, 59}},
      {"tomorrow", local(2024, 3, 1, 0, 5, 3600), local(2024, 2, 29, 23, 55, 3600), 3600,
       {1, 2024, 1, 3, 0, 5}},
      // At UTC-5 the reference instant 0 is still local 1969-12-31, day -1.
      {"leap day, negative offset", local(2024, 2, 29, 6, 30, -18000, 59), 0, -18000,
       {19783, 2024, 29, 2, 6, 30}},
      {"before 1970, negative offset", local(1969, 12, 31, 23, 30, -3600), 0, -3600,
       {0, 1969, 31, 12, 23, 30}},
      {"before 1970, positive offset", local(1969, 12, 31, 23, 30, 3600), 0, 3600,
       {-1, 1969, 31, 12, 23, 30}},
      {"year 1600", local(1600, 2, 29, 12, 0, 0), local(1600, 3, 1, 0, 0, 0), 0,
       {-1, 1600, 29, 2, 12, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalTime got = split_local_time(c.t, c.ref, c.off);
    EXPECT_EQ(got.days, c.want.days);
    EXPECT_EQ(got.year, c.want.year);
    EXPECT_EQ(got.month, c.want.month);
    EXPECT_EQ(got.day, c.want.day);
    EXPECT_EQ(got.hour, c.want.hour);
    EXPECT_EQ(got.minute, c.want.minute);
  }
}

TEST(Calendar, DayNumbersAndWeekdays) {
  EXPECT_EQ(days_from_civil(1970, 1, 1), 0);
  EXPECT_EQ(days_from_civil(2000, 3, 1), 11017);
  EXPECT_EQ(days_from_civil(2024, 2, 29), 19782);
  EXPECT_EQ(weekday(0), 3);                              // 1970-01-01 was a Thursday
  EXPECT_EQ(weekday(-1), 2);                             // 1969-12-31, a Wednesday
  EXPECT_EQ(weekday(days_from_civil(2024, 3, 4)), 0);    // Monday
  EXPECT_EQ(weekday(days_from_civil(2024, 3, 10)), 6);   // Sunday
  EXPECT_EQ(local_day(local(1969, 12, 31, 23, 30, 3600), 3600), -1);
  EXPECT_EQ(local_day(-86401, 0), -2);
}

TEST(Calendar, EveryDayOfEightCenturiesSplitsAndJoinsBack) {
  // Walks the calendar day by day, so every month end, leap day and century
  // rule between 1600 and 2400 is met once.
  int64_t y = 1600;
  int m = 1, d = 1;
  int64_t n = naive_day(y, m, d);
  int wd = weekday(n);
  for (; y < 2400; ++n) {
    LocalTime lt = split_local_time(n * 86400 + 43200, 0, 0);
    if (lt.year != y || lt.month != uint32_t(m) || lt.day != uint32_t(d) ||
        days_from_civil(y, uint32_t(m), uint32_t(d)) != n || weekday(n) != wd) {
      FAIL() << "day " << n << " should be " << y << "-" << m << "-" << d;
    }
    wd = (wd + 1) % 7;
    if (++d > month_length(y, m)) {
      d = 1;
      if (++m > 12) {
        m = 1;
        ++y;
      }
    }
  }
}

struct NextCase {
  const char* name;
  int64_t start;
  Repeat repeat;
  int64_t now;
  int64_t off;
  std::optional<int64_t> want;
};

void check(const NextCase& c) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(next_occurrence(c.start, c.repeat, c.now, c.off), c.want);
}

TEST(Calendar, NextOccurrence) {
  const int64_t h = 3600;
  const int64_t mon = local(2024, 3, 4, 8, 0, h);
  const int64_t fri = local(2024, 3, 8, 18, 0, h);
  const NextCase cases[] = {
      {"never", mon, kNever, mon, h, std::nullopt},
      {"daily before the hour", mon, kDaily, local(2024, 3, 5, 7, 59, h, 59), h,
       local(2024, 3, 5, 8, 0, h)},
      {"daily at the hour moves on a day", mon, kDaily, local(2024, 3, 5, 8, 0, h), h,
       local(2024, 3, 6, 8, 0, h)},
      {"daily drops the seconds of start", mon + 45, kDaily, mon + 45, h, local(2024, 3, 5, 8, 0, h)},
      {"daily start in the future", local(2024, 3, 10, 8, 0, h), kDaily, mon, h,
       local(2024, 3, 11, 8, 0, h)},
      {"weekdays from Friday", fri, kWeekdays, fri, h, local(2024, 3, 11, 18, 0, h)},
      {"weekends from Friday", fri, kWeekends, fri, h, local(2024, 3, 9, 18, 0, h)},
      {"weekly", mon, kWeekly, mon, h, local(2024, 3, 11, 8, 0, h)},
      {"weekly long after, across a month end", mon, kWeekly, local(2024, 3, 27, 9, 0, h), h,
       local(2024, 4, 1, 8, 0, h)},
      {"hours", local(2024, 3, 4, 10, 0, 0), Repeat::every_hours(3), local(2024, 3, 4, 16, 0, 0), 0,
       local(2024, 3, 4, 19, 0, 0)},
      {"zero hours count as one", local(2024, 3, 4, 10, 0, 0), Repeat::every_hours(0),
       local(2024, 3, 4, 16, 0, 0), 0, local(2024, 3, 4, 17, 0, 0)},
      {"hours keep the seconds of start", local(2024, 3, 4, 10, 0, 0, 30), Repeat::every_hours(3),
       local(2024, 3, 4, 16, 0, 0, 30), 0, local(2024, 3, 4, 19, 0, 0, 30)},
      {"hours start in the future", 1000, Repeat::every_hours(2), 0, 0, 1000 + 7200},
      {"hours before 1970", -10 * h, Repeat::every_hours(4), -3 * h, 0, -2 * h},
      // The local day decides the weekday: Friday 22:00 at UTC-5 is Saturday in UTC.
      {"weekdays, negative offset", local(2024, 3, 8, 22, 0, -5 * h), kWeekdays,
       local(2024, 3, 8, 22, 0, -5 * h), -5 * h, local(2024, 3, 11, 22, 0, -5 * h)},
      {"weekly, negative offset", local(2024, 3, 8, 22, 0, -5 * h), kWeekly,
       local(2024, 3, 8, 22, 0, -5 * h), -5 * h, local(2024, 3, 15, 22, 0, -5 * h)},
      {"weekly before 1970", local(1969, 12, 31, 23, 30, h), kWeekly, local(1969, 12, 31, 23, 30, h), h,
       local(1970, 1, 7, 23, 30, h)},
  };
  for (const NextCase& c : cases) check(c);
}

TEST(Calendar, WeekdayAndWeekendRollsAcrossWeeksAndMonthEnds) {
  struct Case {
    const char* name;
    Repeat repeat;
    int64_t first;
    std::vector<int64_t> want;  // each answered as soon as it fires
  };
  const int64_t off = 7200;
  const Case cases[] = {
      {"weekdays over a month end", kWeekdays, local(2024, 1, 31, 9, 0, off),
       {local(2024, 2, 1, 9, 0, off), local(2024, 2, 2, 9, 0, off), local(2024, 2, 5, 9, 0, off),
        local(2024, 2, 6, 9, 0, off)}},
      {"weekends over a leap-year month end", kWeekends, local(2024, 2, 23, 20, 15, off),
       {local(2024, 2, 24, 20, 15, off), local(2024, 2, 25, 20, 15, off), local(2024, 3, 2, 20, 15, off),
        local(2024, 3, 3, 20, 15, off)}},
      {"weekdays over a year end", kWeekdays, local(2021, 12, 30, 7, 0, off),
       {local(2021, 12, 31, 7, 0, off), local(2022, 1, 3, 7, 0, off), local(2022, 1, 4, 7, 0, off)}},
      {"weekly over a month end", kWeekly, local(2023, 2, 22, 8, 0, off),
       {local(2023, 3, 1, 8, 0, off), local(2023, 3, 8, 8, 0, off)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int64_t t = c.first;
    for (int64_t want : c.want) {
      auto next = next_occurrence(t, c.repeat, t, off);
      ASSERT_TRUE(next.has_value());
      EXPECT_EQ(*next, want);
      t = *next;
    }
  }
}

TEST(Calendar, FirstOccurrence) {
  struct Case {
    const char* name;
    LocalTime when;  // days ignored
    Repeat repeat;
    int64_t now;
    int64_t off;
    int64_t want;
  };
  const int64_t wed = local(2024, 3, 6, 12, 0, 0);
  const Case cases[] = {
      {"future one-off as chosen", {0, 2024, 7, 3, 9, 0}, kNever, wed, 0, local(2024, 3, 7, 9, 0, 0)},
      {"weekends move a Monday to Saturday", {0, 2024, 11, 3, 9, 0}, kWeekends, wed, 0,
       local(2024, 3, 16, 9, 0, 0)},
      {"weekdays move a Saturday to Monday", {0, 2024, 9, 3, 9, 0}, kWeekdays, wed, 0,
       local(2024, 3, 11, 9, 0, 0)},
      {"past one-off fires today", {0, 2024, 1, 3, 15, 0}, kNever, wed, 0, local(2024, 3, 6, 15, 0, 0)},
      {"past one-off fires tomorrow", {0, 2024, 1, 3, 9, 0}, kNever, wed, 0, local(2024, 3, 7, 9, 0, 0)},
      {"past one-off at exactly now moves to tomorrow", {0, 2024, 6, 3, 12, 0}, kNever, wed, 0,
       local(2024, 3, 7, 12, 0, 0)},
      {"past daily", {0, 2024, 1, 3, 9, 0}, kDaily, wed, 0, local(2024, 3, 7, 9, 0, 0)},
      {"past hours keep the grid", {0, 2024, 6, 3, 10, 30}, Repeat::every_hours(4), wed, 0,
       local(2024, 3, 6, 14, 30, 0)},
      {"past weekly keeps its weekday", {0, 2024, 1, 3, 9, 0}, kWeekly, wed, 0,
       local(2024, 3, 8, 9, 0, 0)},
      {"local date under a negative offset", {5, 2024, 29, 2, 23, 0}, kNever, wed - 30 * 86400, -4 * 3600,
       local(2024, 2, 29, 23, 0, -4 * 3600)},
      {"weekdays under a negative offset", {0, 2024, 9, 3, 21, 0}, kWeekdays, wed, -5 * 3600,
       local(2024, 3, 11, 21, 0, -5 * 3600)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(first_occurrence(c.when, c.repeat, c.now, c.off), c.want);
  }
}

TEST(Calendar, AbsurdStoredTimesAreClampedInsteadOfOverflowing) {
  // A hand-edited save file can hold any 64-bit time; the sums below would
  // overflow without the clamp (and the sanitizer build checks they do not).
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const Repeat kinds[] = {kDaily, kWeekdays, kWeekends, kWeekly, Repeat::every_hours(1),
                          Repeat::every_hours(4294967295u)};
  for (const Repeat& r : kinds) {
    SCOPED_TRACE(int(r.kind));
    EXPECT_EQ(next_occurrence(kMin, r, kMax, kMax),
              next_occurrence(kEarliestTime, r, kLatestTime, kMaxUtcOffset));
    EXPECT_EQ(next_occurrence(kMax, r, kMin, kMin),
              next_occurrence(kLatestTime, r, kEarliestTime, -kMaxUtcOffset));
    auto next = next_occurrence(kMax, r, kMax, 0);
    ASSERT_TRUE(next.has_value());
    EXPECT_GT(*next, kLatestTime);
  }
  // The largest hour count steps far past now without wrapping.
  EXPECT_EQ(next_occurrence(0, Repeat::every_hours(4294967295u), 1700000000, 0),
            int64_t(4294967295u) * 3600);

  LocalTime absurd{0, kMax, 4000000000u, 4000000000u, 4000000000u, 4000000000u};
  EXPECT_EQ(first_occurrence(absurd, kDaily, kMin, kMax),
            first_occurrence({0, 9999, 31, 12, 23, 59}, kDaily, kEarliestTime, kMaxUtcOffset));
  LocalTime early{0, kMin, 0, 0, 0, 0};
  EXPECT_EQ(first_occurrence(early, kNever, kMax, kMin),
            first_occurrence({0, 1, 1, 1, 0, 0}, kNever, kLatestTime, -kMaxUtcOffset));

  LocalTime split = split_local_time(kMin, kMax, kMin);
  EXPECT_EQ(split.year, 0);  // year 1 at UTC-18
  EXPECT_EQ(split.month, 12u);
}

}  // namespace
}  // namespace tavlin
