#include "app/logic/places.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

Monitor monitor(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Monitor m;
  m.bounds = {left, top, right, bottom};
  m.work = {left, top, right, bottom - 40};
  return m;
}

TEST(Places, PrimaryMonitorHoldsTheOrigin) {
  const std::vector<Monitor> left_first{monitor(-1280, 0, 0, 1024), monitor(0, 0, 1920, 1080)};
  EXPECT_EQ(primary_monitor(left_first), &left_first[1]);
  EXPECT_EQ(work_fraction_x(left_first, 0.5f), 960.0f);
  // Nothing holds (0, 0): the first monitor stands in.
  const std::vector<Monitor> away{monitor(100, 0, 300, 100), monitor(300, 0, 500, 100)};
  EXPECT_EQ(primary_monitor(away), &away[0]);
  EXPECT_EQ(work_fraction_x({}, 0.5f), 0.0f);
}

TEST(Places, DefaultProps) {
  const std::vector<Monitor> monitors{monitor(0, 0, 1000, 800)};
  SaveFile household;
  place_default_props(household, monitors);
  EXPECT_EQ(household.litter_x, 0.0f);
  EXPECT_EQ(household.water_x, 0.0f);
  EXPECT_FALSE(household.scratch_post_x.has_value());

  SaveFile with_cat;
  with_cat.cats.emplace_back();
  with_cat.cats[0].memory.litter_x = 0.9f;
  place_default_props(with_cat, monitors);
  EXPECT_EQ(with_cat.litter_x, 900.0f);
  EXPECT_EQ(with_cat.water_x, 400.0f);

  // Places the user chose are kept.
  with_cat.litter_x = 12.0f;
  with_cat.water_x = 34.0f;
  place_default_props(with_cat, monitors);
  EXPECT_EQ(with_cat.litter_x, 12.0f);
  EXPECT_EQ(with_cat.water_x, 34.0f);
}

TEST(Places, BowlsKeepTheirDistance) {
  const std::vector<Monitor> monitors{monitor(0, 0, 1000, 800)};
  std::vector<Cat> cats(3);
  cats[0].memory.bowl_x = 0.1f;   // 100
  cats[1].memory.bowl_spot = 300.0f;
  cats[2].memory.bowl_spot = 300.0f;  // same spot: moved 70 px right
  std::vector<float> xs = home_xs(cats, monitors, 1.0f);
  EXPECT_EQ(xs[1], 300.0f);
  EXPECT_EQ(xs[2], 370.0f);
  EXPECT_EQ(xs[0], 100.0f);
  cats[0].memory.bowl_x = 0.33f;  // 330, between two placed bowls: past the largest
  xs = home_xs(cats, monitors, 1.0f);
  EXPECT_EQ(xs[0], 440.0f);
}

TEST(Places, HammockPlatforms) {
  World world;
  world.platforms.push_back(Platform{PlatformId{77}, 0, 10, 5});
  world.platforms.push_back(Platform{PlatformId{kHammockIdBase + 2}, 0, 10, 5});
  rebuild_hammock_platforms(world, {Hammock{500.0f, 300.0f}}, 1.7f);
  ASSERT_EQ(world.platforms.size(), 2u);
  EXPECT_EQ(world.platforms[0].id, PlatformId{77});
  EXPECT_EQ(world.platforms[1].id, PlatformId{kHammockIdBase});
  EXPECT_EQ(world.platforms[1].x0, 462.0f);
  EXPECT_EQ(world.platforms[1].x1, 538.0f);
  // Only the hammocks the user can hang; rebuilding again adds nothing.
  const std::vector<Hammock> many(5, Hammock{500.0f, 300.0f});
  rebuild_hammock_platforms(world, many, 1.0f);
  rebuild_hammock_platforms(world, many, 1.0f);
  EXPECT_EQ(world.platforms.size(), 1 + kMaxHammocks);
}

TEST(Places, FriendshipFallsBackToTemperament) {
  Cat cat;
  cat.traits.affectionate = 1.0f;
  cat.traits.grumpy = 0.4f;
  cat.memory.friends = {{9, 0.9f}};
  EXPECT_EQ(friendship_towards(cat, 9), 0.9f);
  EXPECT_FLOAT_EQ(friendship_towards(cat, 4), 0.6f);
}

}  // namespace
}  // namespace tavlin
