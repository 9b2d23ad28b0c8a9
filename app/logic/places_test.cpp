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

}  // namespace
}  // namespace tavlin
