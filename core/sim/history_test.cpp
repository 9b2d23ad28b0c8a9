/*
 * Checks one logged entry field by field, then the trimming at sizes around kMaxHistory. The
 * helper numbers its entries by index, so the time in slot 1 tells how many were dropped.
 */
#include "core/sim/history.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

Cat cat_with_history(size_t entries) {
  Cat cat;
  for (size_t i = 0; i < entries; ++i) {
    cat.history.push_back({int64_t(i), 0.0f, {i == 0 ? HistoryTag::Born : HistoryTag::Sick, 0}});
  }
  return cat;
}

TEST(History, EntryCarriesTimeAgeAndKind) {
  Cat cat;
  // A day and a half is exact in a float, so the age can be compared with plain equality below.
  cat.age = 1.5 * 86400.0;
  log_history(cat, 1'700'000'000, HistoryTag::Evolved, uint8_t(AdultType::Chubby));
  ASSERT_EQ(cat.history.size(), 1u);
  EXPECT_EQ(cat.history[0].unix, 1'700'000'000);
  EXPECT_EQ(cat.history[0].age_days, 1.5f);
  EXPECT_EQ(cat.history[0].kind, (HistoryKind{HistoryTag::Evolved, uint8_t(AdultType::Chubby)}));
}

TEST(History, KeepsTheBirthAndTheNewest) {
  struct Case { const char* name; size_t before; size_t after; int64_t second; };
  const Case cases[] = {
      {"room left", 10, 11, 1},
      {"one short of full", kMaxHistory - 1, kMaxHistory, 1},
      {"full drops the second-oldest", kMaxHistory, kMaxHistory, 2},
      {"loaded longer is trimmed to the cap", kMaxHistory + 5, kMaxHistory, 7},
  };
  // In the last row one append makes kMaxHistory + 6 entries; six erasures remove times 1 to 6,
  // which leaves 7 second.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = cat_with_history(c.before);
    log_history(cat, 9999, HistoryTag::Died);
    ASSERT_EQ(cat.history.size(), c.after);
    EXPECT_EQ(cat.history.front().kind.tag, HistoryTag::Born);
    EXPECT_EQ(cat.history[1].unix, c.second);
    EXPECT_EQ(cat.history.back().unix, 9999);
  }
}

}  // namespace
}  // namespace tavlin
