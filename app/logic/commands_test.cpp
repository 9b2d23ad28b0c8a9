#include "app/logic/commands.h"

#include <gtest/gtest.h>

namespace tavlin::command {
namespace {

TEST(CommandNumbers, PerCatNumbersNameTheirCatAndAction) {
  struct Case {
    int number;
    std::optional<size_t> index;
    int action;
  };
  const Case cases[] = {
      {999, std::nullopt, 0},  // the last fixed number
      {1000, 0, 0},
      {1004, 0, 4},
      {1023, 2, 3},
      {1059, 5, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    auto target = decode_cat_command(c.number);
    ASSERT_EQ(target.has_value(), c.index.has_value());
    if (!target) continue;
    EXPECT_EQ(target->index, *c.index);
    EXPECT_EQ(target->action, c.action);
  }
  EXPECT_EQ(for_cat(2, CatAction::Call), 1023);
}

TEST(CommandNumbers, OnlyTheAdoptionRangeAdopts) {
  // A breed list of a thousand entries must not turn per-cat numbers into adoptions.
  EXPECT_EQ(adopted_breed(99), std::nullopt);
  EXPECT_EQ(adopted_breed(100), 0u);
  EXPECT_EQ(adopted_breed(999), 899u);
  EXPECT_EQ(adopted_breed(1000), std::nullopt);
  EXPECT_EQ(adopted_breed(1004), std::nullopt);
}

}  // namespace
}  // namespace tavlin::command
