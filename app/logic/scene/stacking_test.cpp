#include "app/logic/scene/stacking.h"

#include <vector>

#include <gtest/gtest.h>

namespace tavlin {
namespace {

// Window numbers: 1 the bowl, 2 and 3 cats, 4 the hammock's cloth, 9 a window
// of another program.
TEST(Stacking, RaisedOnlyWhenTheOrderIsWrong) {
  struct Case {
    const char* name;
    std::vector<uint64_t> top_first;
    uint64_t front;
    std::vector<uint64_t> behind;
    bool raise;
  };
  const Case cases[] = {
      // The fault: a cat eating at its bowl had the bowl raised over it on every tick.
      {"the bowl already over its eater", {9, 1, 2, 3}, 1, {2}, false},
      {"the eater came up over the bowl", {2, 1, 3}, 1, {2}, true},
      {"one of two eaters above", {3, 1, 2}, 1, {2, 3}, true},
      {"no one behind", {2, 1}, 1, {}, false},
      {"a window the order does not list is raised over", {1, 2}, 1, {7}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(needs_raise(StackingOrder(c.top_first), c.front, c.behind), c.raise);
  }
}

TEST(Stacking, TheHammockClothBetweenItsCats) {
  struct Case {
    const char* name;
    std::vector<uint64_t> top_first;
    std::vector<uint64_t> lying, on_edge;
    bool wrong;
  };
  const Case cases[] = {
      {"cloth over the cat lying in it", {4, 2}, {2}, {}, false},
      {"the cat lying in it came up over the cloth", {2, 4}, {2}, {}, true},
      {"a cat asleep on the edge over the cloth, one lying under it", {3, 4, 2}, {2}, {3}, false},
      {"the cat on the edge went under the cloth", {4, 3, 2}, {2}, {3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(hammock_order_wrong(StackingOrder(c.top_first), 4, c.lying, c.on_edge), c.wrong);
  }
}

TEST(Stacking, ARaiseIsWrittenIntoTheOrder) {
  StackingOrder order({9, 2, 1, 3});
  EXPECT_TRUE(needs_raise(order, 1, std::vector<uint64_t>{2, 3}));
  order.raise(1);
  EXPECT_FALSE(needs_raise(order, 1, std::vector<uint64_t>{2, 3}));
  EXPECT_TRUE(order.above(1, 9));
  EXPECT_TRUE(order.above(2, 3));  // the others keep their order
  order.raise(5);                  // a window made since the order was read
  EXPECT_TRUE(order.above(5, 1));
}

}  // namespace
}  // namespace tavlin
