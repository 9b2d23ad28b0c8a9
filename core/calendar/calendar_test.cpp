#include "core/calendar/calendar.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavlin {
namespace {

// The Gregorian rule in full, since the walk below covers several centuries: 1600 and 2000 are
// leap years, 1700 and 2100 are not.
bool leap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m runs from 1 to 12 and is not checked; it indexes the table directly. The leap day is added on
// top of the 28 days stored for February.
int month_length(int64_t y, int m) {
  static const int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kLengths[m - 1] + (m == 2 && leap(y) ? 1 : 0);
}

// Day number by counting whole years and months, independent of the era arithmetic.
int64_t naive_day(int64_t y, int m, int d) {
  // At most one of the two year loops runs: the first for years after 1970, the second for years
  // before it. For 1969-12-31 the second takes off 365, the months January to November add 334,
  // and d - 1 adds 30, which gives -1.
  int64_t n = 0;
  for (int64_t k = 1970; k < y; ++k) n += leap(k) ? 366 : 365;
  for (int64_t k = y; k < 1970; ++k) n -= leap(k) ? 366 : 365;
  for (int i = 1; i < m; ++i) n += month_length(y, i);
  return n + d - 1;
}

// Unix seconds of a local date and time under offset off.
int64_t local(int64_t y, int m, int d, int h, int mi, int64_t off, int s = 0) {
  // The offset is local minus UTC, so it is subtracted to get back to UTC: 01:00 on 1970-01-01 at
  // offset 3600 is Unix time 0. The seconds come last, after the offset, so that cases on a whole
  // minute can leave them out.
  return naive_day(y, m, d) * 86400 + h * 3600 + mi * 60 + s - off;
}

// A default Repeat is expected to be Never; the "never" case below would fail otherwise. The 0 in
// the others is the hour count, which next_occurrence reads for Hours alone.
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
  // The expected values follow the field order of LocalTime, with the day before the month: {0,
  // 2023, 14, 11, 23, 13} is 14 November, 23:13. In the first row the local time is 1700003600,
  // which is 19675 whole days and 83600 seconds, or 23:13 and some seconds that are dropped. One
  // more hour of offset makes it 87200 seconds, past midnight, so the second row shows 00:13 on
  // the 15th.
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
    // The plain offset converts to a TimeZone without rules, so both t and ref are read with it.
    LocalTime got = split_local_time(c.t, c.ref, c.off);
    // The fields are compared separately so that a failure names the one that is wrong.
    EXPECT_EQ(got.days, c.want.days);
    EXPECT_EQ(got.year, c.want.year);
    EXPECT_EQ(got.month, c.want.month);
    EXPECT_EQ(got.day, c.want.day);
    EXPECT_EQ(got.hour, c.want.hour);
    EXPECT_EQ(got.minute, c.want.minute);
  }
}

TEST(Calendar, DayNumbersAndWeekdays) {
  // Fixed numbers, independent of the helpers above. They anchor the long walk in the next test,
  // which takes its first weekday from the function it checks.
  EXPECT_EQ(days_from_civil(1970, 1, 1), 0);
  EXPECT_EQ(days_from_civil(2000, 3, 1), 11017);
  EXPECT_EQ(days_from_civil(2024, 2, 29), 19782);
  EXPECT_EQ(weekday(0), 3);                              // 1970-01-01 was a Thursday
  EXPECT_EQ(weekday(-1), 2);                             // 1969-12-31, a Wednesday
  EXPECT_EQ(weekday(days_from_civil(2024, 3, 4)), 0);    // Monday
  EXPECT_EQ(weekday(days_from_civil(2024, 3, 10)), 6);   // Sunday
  // This instant is -5400, and -1800 once the offset is added. Division that rounds towards zero
  // would put it on day 0; rounding down puts it on day -1.
  EXPECT_EQ(local_day(local(1969, 12, 31, 23, 30, 3600), 3600), -1);
  // One second before the start of day -1, so it belongs to day -2, where plain integer division
  // would give -1.
  EXPECT_EQ(local_day(-86401, 0), -2);
}

TEST(Calendar, EveryDayOfEightCenturiesSplitsAndJoinsBack) {
  // Walks the calendar day by day, so every month end, leap day and century
  // rule between 1600 and 2400 is met once.
  int64_t y = 1600;
  int m = 1, d = 1;
  int64_t n = naive_day(y, m, d);
  // The starting weekday comes from weekday() itself, so the loop proves that it advances by one a
  // day, across the whole range, rather than that it starts right.
  int wd = weekday(n);
  for (; y < 2400; ++n) {
    // Noon UTC keeps the time well away from both midnights, so the walk tests the date alone. The
    // edges of a day are covered by the cases above.
    LocalTime lt = split_local_time(n * 86400 + 43200, 0, 0);
    // Tests both directions at once: the day number must split into y, m, d, and these must join
    // back into the same number. FAIL leaves the test at the first wrong day; the walk has 292194
    // days, and an error would otherwise be reported for a great many of them.
    if (lt.year != y || lt.month != uint32_t(m) || lt.day != uint32_t(d) ||
        days_from_civil(y, uint32_t(m), uint32_t(d)) != n || weekday(n) != wd) {
      FAIL() << "day " << n << " should be " << y << "-" << m << "-" << d;
    }
    wd = (wd + 1) % 7;
    // Moves the expected date on by counting alone, without the code under test. After 31 January
    // d becomes 32, which exceeds the length of the month, so d returns to 1 and m becomes 2. The
    // year changes in the same way after month 12.
    if (++d > month_length(y, m)) {
      d = 1;
      if (++m > 12) {
        m = 1;
        ++y;
      }
    }
  }
}

// One call of next_occurrence and its expected result, shared by the tests with a fixed offset and
// those with summer time. The latter leave off at 0 and pass their own zone.
struct NextCase {
  const char* name;
  int64_t start;
  Repeat repeat;
  int64_t now;
  int64_t off;
  std::optional<int64_t> want;
};

// Compares the optionals whole, so a missing result where a time is expected is a plain failure,
// with no dereference needed.
void check(const NextCase& c) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(next_occurrence(c.start, c.repeat, c.now, c.off), c.want);
}

TEST(Calendar, NextOccurrence) {
  const int64_t h = 3600;
  const int64_t mon = local(2024, 3, 4, 8, 0, h);
  const int64_t fri = local(2024, 3, 8, 18, 0, h);
  // The result must lie strictly after now, so an answer at the very hour moves on: from 10:00 in
  // steps of three hours, now at 16:00 is two steps on, and the third gives 19:00. A start later
  // than now replaces it, hence 11 March for a daily start on the 10th. Day rules drop the seconds
  // of start, while Hours keeps them. Before 1970, start -10 h, step 4 h and now -3 h make one
  // whole step, and the next lands on -2 h.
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
  // The first times fall on days the rule fires on, so the rows test the gaps: 31 January 2024 is
  // a Wednesday, and after Thursday and Friday the next weekday is Monday the 5th.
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
      // Each result becomes both the start and the moment of the next call, so an hour or a day
      // lost at one step would show in all the later ones.
      auto next = next_occurrence(t, c.repeat, t, off);
      // Fatal, since the value is read next and serves as the following start.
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
  // A Wednesday at noon UTC. It is the present for all but one of the rows, so 09:00 that day is
  // already gone and 15:00 is still to come.
  const int64_t wed = local(2024, 3, 6, 12, 0, 0);
  // A time equal to now counts as passed, so 12:00 chosen at 12:00 moves to the next day. Hours
  // goes on from the chosen time: 10:30 with a step of four hours gives 14:30, not four hours
  // after noon. Weekly takes the weekday of the chosen date, 1 March, a Friday, so the next fire
  // is on the 8th. One row sets days to 5 to show that the field has no effect.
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
  // Never is left out because it returns no time, and the loop needs one. The last entry is the
  // largest hour count a uint32_t can hold.
  const Repeat kinds[] = {kDaily, kWeekdays, kWeekends, kWeekly, Repeat::every_hours(1),
                          Repeat::every_hours(4294967295u)};
  for (const Repeat& r : kinds) {
    SCOPED_TRACE(int(r.kind));
    // The expected side passes the limits themselves, so what is checked is that values beyond
    // them give the same result as the limits. The offset goes through the same test, once at each
    // end.
    EXPECT_EQ(next_occurrence(kMin, r, kMax, kMax),
              next_occurrence(kEarliestTime, r, kLatestTime, kMaxUtcOffset));
    EXPECT_EQ(next_occurrence(kMax, r, kMin, kMin),
              next_occurrence(kLatestTime, r, kEarliestTime, -kMaxUtcOffset));
    // The inputs are clamped but the result is not: the next fire after the latest time still lies
    // beyond it. A clamp on the result would break the promise that it comes strictly after now.
    auto next = next_occurrence(kMax, r, kMax, 0);
    ASSERT_TRUE(next.has_value());
    EXPECT_GT(*next, kLatestTime);
  }
  // The largest hour count steps far past now without wrapping.
  EXPECT_EQ(next_occurrence(0, Repeat::every_hours(4294967295u), 1700000000, 0),
            int64_t(4294967295u) * 3600);

  // Fields that are too large come down to the last valid value, here 31 December 9999, 23:59. For
  // early, a month and day of 0 rise to 1, giving 1 January of year 1. A day of 31 is not cut to
  // the length of the month, which makes no difference in these two months.
  LocalTime absurd{0, kMax, 4000000000u, 4000000000u, 4000000000u, 4000000000u};
  EXPECT_EQ(first_occurrence(absurd, kDaily, kMin, kMax),
            first_occurrence({0, 9999, 31, 12, 23, 59}, kDaily, kEarliestTime, kMaxUtcOffset));
  LocalTime early{0, kMin, 0, 0, 0, 0};
  EXPECT_EQ(first_occurrence(early, kNever, kMax, kMin),
            first_occurrence({0, 1, 1, 1, 0, 0}, kNever, kLatestTime, -kMaxUtcOffset));

  // The earliest time is midnight at the start of year 1 in UTC; eighteen hours earlier on the
  // local clock it is 06:00 on 31 December of year 0. The clamp applies to the time, not to the
  // local year that comes out.
  LocalTime split = split_local_time(kMin, kMax, kMin);
  EXPECT_EQ(split.year, 0);  // year 1 at UTC-18
  EXPECT_EQ(split.month, 12u);
}


// ---- daylight saving ----------------------------------------------------------

// Central European time under the EU's rules: summer time (UTC+2) from 01:00
// UTC on the last Sunday of March to 01:00 UTC on the last Sunday of October,
// UTC+1 the rest of the year.
constexpr int64_t kWinter = 3600, kSummer = 7200;

// Starts on the 31st and goes back to the nearest Sunday, at most six days. In 2025, 31 March is a
// Monday, so one step gives the 30th; 31 October is a Friday, so five steps give the 26th. Months
// with fewer than 31 days would start from a day of the next month.
int64_t last_sunday_utc_1am(int64_t year, int month) {
  int64_t day = naive_day(year, month, 31);  // March and October have 31 days
  while (weekday(day) != 6) --day;
  return day * 86400 + 3600;
}

// The year is read at offset 0, which keeps this function from calling itself through the zone.
// Near New Year the UTC year can differ from the local one, but both changes are months away, so
// the answer is winter either way.
const TimeZone kBerlin([](int64_t t) {
  int64_t year = split_local_time(t, t, 0).year;
  // The range includes its start and excludes its end, so the offset is already the new one at the
  // instant of each change. from_local searches for exactly that first instant in spring.
  bool summer = t >= last_sunday_utc_1am(year, 3) && t < last_sunday_utc_1am(year, 10);
  return summer ? kSummer : kWinter;
});

TEST(Calendar, TheZoneRulesOfTheTests) {
  // 2025: summer time from 30 March to 26 October.
  EXPECT_EQ(offset_at(kBerlin, local(2025, 3, 30, 1, 59, kWinter, 59)), kWinter);
  // One second after the time in the check above: 01:59:59 in winter time is 00:59:59 UTC, and
  // 03:00 in summer time is 01:00 UTC.
  EXPECT_EQ(offset_at(kBerlin, local(2025, 3, 30, 3, 0, kSummer)), kSummer);
  EXPECT_EQ(offset_at(kBerlin, local(2025, 10, 26, 2, 59, kSummer, 59)), kSummer);
  // Also one second after the check before it, though the local clock goes back from 02:59:59 to
  // 02:00.
  EXPECT_EQ(offset_at(kBerlin, local(2025, 10, 26, 2, 0, kWinter)), kWinter);
}

TEST(Calendar, LocalTimesOnTheDaysOfChange) {
  struct Case {
    const char* name;
    int64_t day, secs;
    int64_t want;
  };
  const int64_t spring = naive_day(2025, 3, 30), autumn = naive_day(2025, 10, 26);
  // For the skipped 02:30, the two offsets give 00:30 and 01:30 UTC. The zone is at +1 in the
  // first and at +2 in the second, so neither reads 02:30, and the search between them ends at
  // 01:00 UTC, shown as 03:00. For the doubled 02:30 the earlier reading, 00:30 UTC, is valid at
  // +2 and is taken, although 01:30 UTC would fit at +1.
  const Case cases[] = {
      {"before the spring change", spring, 3600, local(2025, 3, 30, 1, 0, kWinter)},
      {"a skipped time becomes the change", spring, 2 * 3600 + 30 * 60, local(2025, 3, 30, 3, 0, kSummer)},
      {"the first skipped minute too", spring, 2 * 3600, local(2025, 3, 30, 3, 0, kSummer)},
      {"after the spring change", spring, 3 * 3600, local(2025, 3, 30, 3, 0, kSummer)},
      {"a time that happens twice is the first", autumn, 2 * 3600 + 30 * 60, local(2025, 10, 26, 2, 30, kSummer)},
      {"after the autumn change", autumn, 3 * 3600, local(2025, 10, 26, 3, 0, kWinter)},
      {"a day with no change", naive_day(2025, 7, 1), 8 * 3600, local(2025, 7, 1, 8, 0, kSummer)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(from_local(c.day, c.secs, kBerlin), c.want);
  }
}

// Each fault these rows caught: the fire time was placed with the offset of
// the moment of answering, so a reminder kept its UTC time, not its local one.
TEST(Calendar, NextOccurrenceKeepsTheLocalTimeAcrossDaylightSaving) {
  const int64_t s = kSummer, w = kWinter;
  // The 0 in each row fills off, which this test does not use. In the row that fires once, 02:30
  // has already passed in summer time when the answer comes at 02:40, and its repetition an hour
  // later is not taken, so the next is the day after. Every three hours from 22:00 UTC, answered
  // at 01:30 UTC, has one whole step behind it and fires at 04:00 UTC, which is 06:00 on the
  // summer clock.
  const NextCase cases[] = {
      {"daily, last fired in summer, answered in winter", local(2025, 10, 24, 8, 0, s), kDaily,
       local(2025, 12, 10, 12, 0, w), 0, local(2025, 12, 11, 8, 0, w)},
      {"daily, into summer time", local(2025, 3, 29, 8, 0, w), kDaily, local(2025, 3, 29, 8, 1, w), 0,
       local(2025, 3, 30, 8, 0, s)},
      {"daily, into winter time", local(2025, 10, 25, 8, 0, s), kDaily, local(2025, 10, 25, 8, 1, s), 0,
       local(2025, 10, 26, 8, 0, w)},
      {"daily, answered the day after the change", local(2025, 3, 30, 8, 0, s), kDaily,
       local(2025, 3, 31, 7, 0, s), 0, local(2025, 3, 31, 8, 0, s)},
      {"daily at a skipped time fires at the change", local(2025, 3, 29, 2, 30, w), kDaily,
       local(2025, 3, 29, 2, 31, w), 0, local(2025, 3, 30, 3, 0, s)},
      {"daily at a doubled time fires at the first", local(2025, 10, 25, 2, 30, s), kDaily,
       local(2025, 10, 25, 2, 31, s), 0, local(2025, 10, 26, 2, 30, s)},
      {"daily at a doubled time fires once", local(2025, 10, 26, 2, 30, s), kDaily,
       local(2025, 10, 26, 2, 40, s), 0, local(2025, 10, 27, 2, 30, w)},
      {"weekdays over the spring weekend", local(2025, 3, 28, 18, 0, w), kWeekdays,
       local(2025, 3, 28, 18, 5, w), 0, local(2025, 3, 31, 18, 0, s)},
      {"weekdays over the autumn weekend", local(2025, 10, 24, 18, 0, s), kWeekdays,
       local(2025, 10, 24, 18, 5, s), 0, local(2025, 10, 27, 18, 0, w)},
      {"weekends, Saturday to the Sunday of change", local(2025, 3, 29, 9, 0, w), kWeekends,
       local(2025, 3, 29, 9, 0, w), 0, local(2025, 3, 30, 9, 0, s)},
      {"weekly onto the spring Sunday", local(2025, 3, 23, 10, 0, w), kWeekly, local(2025, 3, 23, 10, 0, w),
       0, local(2025, 3, 30, 10, 0, s)},
      {"weekly onto the autumn Sunday", local(2025, 10, 19, 10, 0, s), kWeekly,
       local(2025, 10, 19, 10, 0, s), 0, local(2025, 10, 26, 10, 0, w)},
      {"weekly, answered weeks later in winter", local(2025, 10, 1, 7, 15, s), kWeekly,
       local(2025, 11, 20, 12, 0, w), 0, local(2025, 11, 26, 7, 15, w)},
      // Every n hours counts real hours: 22:00 UTC, 01:00, 04:00 in spring;
      // 21:00 UTC, 00:00, 03:00 in autumn.
      {"every three hours over the spring change", local(2025, 3, 29, 23, 0, w), Repeat::every_hours(3),
       local(2025, 3, 30, 3, 30, s), 0, local(2025, 3, 30, 6, 0, s)},
      {"every three hours over the autumn change", local(2025, 10, 25, 23, 0, s), Repeat::every_hours(3),
       local(2025, 10, 26, 2, 30, w), 0, local(2025, 10, 26, 4, 0, w)},
  };
  for (NextCase c : cases) {
    SCOPED_TRACE(c.name);
    // Passes kBerlin where check() would pass the fixed offset of the row, so check() cannot be
    // used here.
    EXPECT_EQ(next_occurrence(c.start, c.repeat, c.now, kBerlin), c.want);
  }
}

TEST(Calendar, AYearOfAnsweredRemindersStaysOnItsHour) {
  struct Case {
    const char* name;
    Repeat repeat;
    int fires;  // in 2025, from 1 January on
  };
  // The fire on 1 January is the start and is not counted. That leaves 364 of 365 days, and 260 of
  // 261 weekdays. 2025 has 53 Wednesdays, the first and last days of the year among them, so
  // weekly gives 52. The 104 weekend days all count.
  const Case cases[] = {
      {"daily", kDaily, 364},
      {"weekdays", kWeekdays, 260},
      {"weekends", kWeekends, 104},
      {"weekly", kWeekly, 52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int64_t t = local(2025, 1, 1, 8, 0, kWinter);  // a Wednesday
    int fires = 0;
    for (;;) {
      // Answered a few minutes after each fire.
      std::optional<int64_t> next = next_occurrence(t, c.repeat, t + 300, kBerlin);
      ASSERT_TRUE(next.has_value());
      LocalTime lt = split_local_time(*next, t, kBerlin);
      // Leaves before the checks below, as the first fire in 2026 belongs to none of the counts.
      // Since every fire is later than the one before, the loop comes to an end.
      if (lt.year != 2025) break;
      ASSERT_EQ(lt.hour, 8u) << lt.day << "/" << lt.month;
      ASSERT_EQ(lt.minute, 0u) << lt.day << "/" << lt.month;
      // days is counted from the previous fire, so this catches a skipped week, which the hour and
      // minute would not show.
      ASSERT_LE(lt.days, 7);
      // The next round starts from this fire, so an hour gained or lost at one change would stay
      // for the rest of the year instead of cancelling out.
      t = *next;
      ++fires;
    }
    EXPECT_EQ(fires, c.fires);
  }
}

TEST(Calendar, FirstOccurrenceUsesTheOffsetOfTheChosenDay) {
  struct Case {
    const char* name;
    LocalTime when;  // days ignored
    Repeat repeat;
    int64_t now;
    int64_t want;
  };
  // A moment in summer time. Taking off 120 days gives 18 February, in winter time, so the rows
  // that use it still have the March dates ahead of them.
  const int64_t june = local(2025, 6, 18, 12, 0, kSummer);
  // For the past daily at 02:30, the chosen day has no such time and gives 03:00. The next fire is
  // still built from the chosen 02:30, so on 1 April it comes at 02:30 and not at 03:00. In the
  // row across the change, now is 01:30 in winter time and 09:00 the same day lies in summer time,
  // so the wait is six and a half hours, not seven and a half.
  const Case cases[] = {
      {"a winter date chosen in summer", {0, 2025, 10, 12, 8, 0}, kNever, june, local(2025, 12, 10, 8, 0, kWinter)},
      {"the 31st after the autumn change", {0, 2025, 31, 10, 8, 0}, kDaily, june,
       local(2025, 10, 31, 8, 0, kWinter)},
      {"a summer date chosen in winter", {0, 2026, 1, 7, 8, 0}, kWeekly, local(2026, 1, 10, 9, 0, kWinter),
       local(2026, 7, 1, 8, 0, kSummer)},
      {"a skipped time fires at the change", {0, 2025, 30, 3, 2, 30}, kNever, june - 120 * 86400,
       local(2025, 3, 30, 3, 0, kSummer)},
      {"a doubled time fires at the first", {0, 2025, 26, 10, 2, 30}, kNever, june,
       local(2025, 10, 26, 2, 30, kSummer)},
      {"weekdays roll over the spring weekend", {0, 2025, 29, 3, 9, 0}, kWeekdays, june - 120 * 86400,
       local(2025, 3, 31, 9, 0, kSummer)},
      {"a past daily at a skipped time keeps its minute", {0, 2025, 30, 3, 2, 30}, kDaily,
       local(2025, 3, 31, 12, 0, kSummer), local(2025, 4, 1, 2, 30, kSummer)},
      {"a past one-off today, across the change", {0, 2025, 1, 3, 9, 0}, kNever,
       local(2025, 3, 30, 1, 30, kWinter), local(2025, 3, 30, 9, 0, kSummer)},
      {"a past one-off today at a skipped time", {0, 2025, 1, 3, 2, 30}, kNever,
       local(2025, 3, 30, 1, 30, kWinter), local(2025, 3, 30, 3, 0, kSummer)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(first_occurrence(c.when, c.repeat, c.now, kBerlin), c.want);
  }
}

TEST(Calendar, SplitReadsEachTimeWithItsOwnOffset) {
  // Seen from summer, a winter reminder shows its winter hour (it showed 09:00).
  LocalTime lt = split_local_time(local(2025, 12, 10, 8, 0, kWinter), local(2025, 6, 18, 12, 0, kSummer), kBerlin);
  // The reference serves the day difference alone; its summer offset must not reach the hour of
  // the reminder.
  EXPECT_EQ(lt.hour, 8u);
  EXPECT_EQ(lt.minute, 0u);
  EXPECT_EQ(lt.day, 10u);
  EXPECT_EQ(lt.month, 12u);
  // Seen from the winter evening before, it is tomorrow.
  lt = split_local_time(local(2025, 12, 10, 8, 0, kWinter), local(2025, 12, 9, 23, 30, kWinter), kBerlin);
  // The two times are eight and a half hours apart, yet the difference is 1, because it counts
  // local midnights passed and not periods of 24 hours.
  EXPECT_EQ(lt.days, 1);
}

// ---- a clock put back ---------------------------------------------------------

// The faults these rows caught: a machine whose clock ran ahead and was put
// right kept every reminder made meanwhile as far ahead, so a daily one did
// not fire for ten years and one a day ahead skipped today.
TEST(Calendar, RemindersComeBackWhenTheClockIsPutBack) {
  struct Case {
    const char* name;
    int64_t saved;  // the household's last save
    Repeat repeat;
    int64_t at;
    std::optional<int64_t> snoozed;
    int64_t want_at;
    std::optional<int64_t> want_snoozed;
  };
  const int64_t s = kSummer, w = kWinter;
  const int64_t now = local(2025, 4, 4, 20, 0, s);  // a Friday evening in Berlin
  const int64_t day_ahead = local(2025, 4, 5, 20, 0, s);
  const int64_t years_ahead = local(2035, 4, 4, 20, 0, s);  // 3652 days
  const int64_t past = local(2025, 4, 1, 20, 0, s);
  const int64_t next_month = local(2025, 5, 10, 8, 0, s);
  const Repeat every4 = Repeat::every_hours(4), every5 = Repeat::every_hours(5);
  const Case cases[] = {
      {"daily, a day ahead", day_ahead, kDaily, local(2025, 4, 6, 17, 0, s), {},
       local(2025, 4, 5, 17, 0, s), {}},
      {"weekdays, a day ahead, on its next day already", day_ahead, kWeekdays, local(2025, 4, 7, 8, 30, s), {},
       local(2025, 4, 7, 8, 30, s), {}},
      {"weekends, a day ahead: Saturday is not skipped", day_ahead, kWeekends, local(2025, 4, 6, 9, 0, s), {},
       local(2025, 4, 5, 9, 0, s), {}},
      {"weekly, a day ahead, a week too late", day_ahead, kWeekly, local(2025, 4, 11, 21, 0, s), {},
       local(2025, 4, 4, 21, 0, s), {}},
      {"every four hours, a day ahead", day_ahead, every4, local(2025, 4, 5, 22, 0, s), {},
       local(2025, 4, 4, 22, 0, s), {}},
      {"one-time, a day ahead", day_ahead, kNever, local(2025, 4, 5, 21, 0, s), {},
       local(2025, 4, 4, 21, 0, s), {}},
      {"daily, due already", day_ahead, kDaily, local(2025, 4, 4, 19, 0, s), {},
       local(2025, 4, 4, 19, 0, s), {}},

      {"daily, ten years ahead", years_ahead, kDaily, local(2035, 4, 5, 17, 0, s), {},
       local(2025, 4, 5, 17, 0, s), {}},
      {"daily set in winter keeps its hour in summer", years_ahead, kDaily, local(2035, 1, 10, 7, 0, w), {},
       local(2025, 4, 5, 7, 0, s), {}},
      {"weekdays, ten years ahead", years_ahead, kWeekdays, local(2035, 4, 6, 8, 30, s), {},
       local(2025, 4, 7, 8, 30, s), {}},
      {"weekends, ten years ahead", years_ahead, kWeekends, local(2035, 4, 7, 9, 0, s), {},
       local(2025, 4, 5, 9, 0, s), {}},
      {"weekly on Tuesdays, ten years ahead", years_ahead, kWeekly, local(2035, 4, 10, 10, 0, s), {},
       local(2025, 4, 8, 10, 0, s), {}},
      {"every four hours, ten years ahead", years_ahead, every4, local(2035, 4, 4, 22, 0, s), {},
       local(2025, 4, 4, 22, 0, s), {}},
      // 87648 hours back from 23:00 is 23:00, three hours off the grid.
      {"every five hours keeps its grid", years_ahead, every5, local(2035, 4, 4, 23, 0, s), {},
       local(2025, 4, 4, 21, 0, s), {}},
      {"one-time, ten years ahead", years_ahead, kNever, local(2035, 4, 5, 9, 0, s), {},
       local(2025, 4, 5, 9, 0, s), {}},
      {"a snooze moves back with the clock", years_ahead, kDaily, local(2035, 4, 5, 17, 0, s),
       local(2035, 4, 4, 20, 10, s), local(2025, 4, 5, 17, 0, s), local(2025, 4, 4, 20, 10, s)},

      {"a saved time in the past changes nothing", past, kDaily, next_month, {}, next_month, {}},
      {"nor for a weekly one", past, kWeekly, next_month, {}, next_month, {}},
      {"nor every four hours", past, every4, next_month, {}, next_month, {}},
      {"nor for a one-time one", past, kNever, next_month, {}, next_month, {}},
      {"a minute ahead is the clock's fine tuning", now + 60, kDaily, next_month, {}, next_month, {}},
      {"a minute and a second ahead is a clock put back", now + 61, kDaily, next_month, {},
       local(2025, 4, 5, 8, 0, s), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Notice notice{7, "Tea", c.at, c.repeat, c.snoozed};
    Notice after = after_clock_set_back(notice, c.saved, now, kBerlin);
    EXPECT_EQ(after.at, c.want_at);
    EXPECT_EQ(after.snoozed, c.want_snoozed);
    EXPECT_EQ(after.repeat, c.repeat);
  }
}

TEST(Calendar, RemindersComeBackOverTheSpringChange) {
  // Put back from the Sunday of the change to the Saturday before it.
  const int64_t now = local(2025, 3, 29, 20, 0, kWinter);
  Notice daily{7, "Tea", local(2025, 3, 31, 8, 0, kSummer), kDaily, {}};
  EXPECT_EQ(after_clock_set_back(daily, local(2025, 3, 30, 20, 0, kSummer), now, kBerlin).at,
            local(2025, 3, 30, 8, 0, kSummer));
  Notice hourly{8, "Water", local(2025, 3, 31, 8, 0, kSummer), Repeat::every_hours(3), {}};
  // Real hours: 06:00 UTC on the Monday, back by whole steps of three to
  // 21:00 UTC on the Saturday, the first after now (19:00 UTC).
  EXPECT_EQ(after_clock_set_back(hourly, local(2025, 3, 30, 20, 0, kSummer), now, kBerlin).at,
            local(2025, 3, 29, 22, 0, kWinter));
}

}  // namespace
}  // namespace tavlin
