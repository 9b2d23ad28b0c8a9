/*
 * Checks places on the desktop with made-up monitors and cats, mostly with round widths so that
 * fractions turn into easy numbers. The first half covers monitors, default props, bowls and
 * hammocks; the rest covers friendship and the lookups over cat positions. Small helpers build
 * monitors and cat places, and the larger tables name each case in a failure through SCOPED_TRACE.
 */
#include "app/logic/places.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

// The work area is 40 shorter at the bottom only, so the full and the work rectangle share the
// same x range.
Monitor monitor(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Monitor m;
  m.bounds = {left, top, right, bottom};
  m.work = {left, top, right, bottom - 40};
  return m;
}

TEST(Places, PrimaryMonitorHoldsTheOrigin) {
  // The left monitor is listed first but ends at x = 0, which doesn't count as inside, so the
  // second one must be chosen.
  const std::vector<Monitor> left_first{monitor(-1280, 0, 0, 1024), monitor(0, 0, 1920, 1080)};
  // Compares addresses: the result must point into the caller's list, not to a copy.
  EXPECT_EQ(primary_monitor(left_first), &left_first[1]);
  EXPECT_EQ(work_fraction_x(left_first, 0.5f), 960.0f);
  // Nothing holds (0, 0): the first monitor stands in.
  const std::vector<Monitor> away{monitor(100, 0, 300, 100), monitor(300, 0, 500, 100)};
  EXPECT_EQ(primary_monitor(away), &away[0]);
  EXPECT_EQ(work_fraction_x({}, 0.5f), 0.0f);
}

TEST(Places, WithoutMonitorsTheFirstCatsMonitorServes) {
  const std::vector<Monitor> known{monitor(0, 0, 1000, 800)};
  const Monitor cats = monitor(2000, 0, 3000, 800);
  EXPECT_EQ(work_fraction_x(monitors_for_places(known, &cats), 0.5f), 500.0f);
  // The fallback monitor starts at 2000, so 2000 + 0.5 * 1000 = 2500 shows that its left edge is
  // added in.
  EXPECT_EQ(work_fraction_x(monitors_for_places({}, &cats), 0.5f), 2500.0f);
  // Neither monitors nor cats: the left edge of nothing.
  EXPECT_EQ(work_fraction_x(monitors_for_places({}, nullptr), 0.5f), 0.0f);
}

TEST(Places, DefaultProps) {
  const std::vector<Monitor> monitors{monitor(0, 0, 1000, 800)};
  // Without cats both props go to 0 even though a monitor is known.
  SaveFile household;
  place_default_props(household, monitors);
  EXPECT_EQ(household.litter_x, 0.0f);
  EXPECT_EQ(household.water_x, 0.0f);
  // The scratching post gets no default; only the user gives it a place.
  EXPECT_FALSE(household.scratch_post_x.has_value());

  SaveFile with_cat;
  with_cat.cats.emplace_back();
  with_cat.cats[0].memory.litter_x = 0.9f;
  place_default_props(with_cat, monitors);
  // 0.9 of the 1000 wide work area for the litter box, and the fixed 0.4 of it for the water bowl.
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
  // A bowl with a spot ignores its fraction, which is why those rows carry 0.
  struct Bowl {
    std::optional<float> spot;
    float fraction;
  };
  struct Case {
    const char* name;
    std::vector<Bowl> bowls;
    float scale;
    std::vector<float> xs;
  };
  // The expected x values are in cat order, not in the order of placing. In "spots first" the bowl
  // at 520 is placed first; the other starts at 500, only 20 away, and moves to 520 + 70 = 590. At
  // scale 1.7 the gap is 119, so the second bowl lands on 419.
  const Case cases[] = {
      {"apart already", {{std::nullopt, 0.1f}, {std::nullopt, 0.5f}}, 1.0f, {100.0f, 500.0f}},
      // The earlier cat in the order keeps the spot.
      {"same spot", {{std::nullopt, 0.1f}, {300.0f, 0.0f}, {300.0f, 0.0f}}, 1.0f, {100.0f, 300.0f, 370.0f}},
      {"same spot, scaled", {{300.0f, 0.0f}, {300.0f, 0.0f}}, 1.7f, {300.0f, 419.0f}},
      // Between two placed bowls: moved past the largest one too close.
      {"between two", {{std::nullopt, 0.33f}, {300.0f, 0.0f}, {300.0f, 0.0f}}, 1.0f,
       {440.0f, 300.0f, 370.0f}},
      // Cats with a spot go first, whatever their x.
      {"spots first", {{std::nullopt, 0.5f}, {520.0f, 0.0f}}, 1.0f, {590.0f, 520.0f}},
      {"equal fractions keep list order", {{std::nullopt, 0.2f}, {std::nullopt, 0.2f}}, 1.0f,
       {200.0f, 270.0f}},
      {"exactly 70 apart", {{std::nullopt, 0.2f}, {std::nullopt, 0.27f}}, 1.0f, {200.0f, 270.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Cat> cats(c.bowls.size());
    for (size_t i = 0; i < cats.size(); ++i) {
      cats[i].memory.bowl_spot = c.bowls[i].spot;
      cats[i].memory.bowl_x = c.bowls[i].fraction;
    }
    std::vector<float> xs = home_xs(cats, monitors, c.scale);
    ASSERT_EQ(xs.size(), c.xs.size());
    for (size_t i = 0; i < xs.size(); ++i) {
      // Fractions such as 0.33 have no exact float value, hence the tolerance. The single-bowl
      // call below repeats the same calculation and must match exactly.
      EXPECT_NEAR(xs[i], c.xs[i], 0.001f) << i;
      EXPECT_EQ(home_x(cats, monitors, c.scale, i), xs[i]);
    }
  }
  // The cat listed second has a spot and so comes first. A cat compared with itself must give
  // false, or the sort's rules would be broken.
  std::vector<Cat> two(2);
  two[1].memory.bowl_spot = 900.0f;
  EXPECT_TRUE(order_cats(two, monitors, 1, 0));
  EXPECT_FALSE(order_cats(two, monitors, 0, 1));
  EXPECT_FALSE(order_cats(two, monitors, 0, 0));
}

// The last bowl keeps its index 2 although it is now second in the list, so a caller can still
// tell whose bowl it is.
TEST(Places, BowlListsForPlacingOne) {
  const std::vector<float> xs{100.0f, 170.0f, 400.0f};
  auto others = other_bowls(xs, 1);
  ASSERT_EQ(others.size(), 2u);
  EXPECT_EQ(others[0], (std::pair<size_t, float>{0, 100.0f}));
  EXPECT_EQ(others[1], (std::pair<size_t, float>{2, 400.0f}));
  EXPECT_EQ(bowl_xs(others), (std::vector<float>{100.0f, 400.0f}));
  EXPECT_TRUE(other_bowls(std::vector<float>{5.0f}, 0).empty());
}

TEST(Places, HammockPlatforms) {
  World world;
  // One platform with an ordinary id, which must survive, and one left from a hammock at index 2,
  // which must go since only one hammock is passed.
  world.platforms.push_back(Platform{PlatformId{77}, 0, 10, 5});
  world.platforms.push_back(Platform{PlatformId{kHammockIdBase + 2}, 0, 10, 5});
  rebuild_hammock_platforms(world, {Hammock{500.0f, 300.0f}}, 1.7f);
  ASSERT_EQ(world.platforms.size(), 2u);
  EXPECT_EQ(world.platforms[0].id, PlatformId{77});
  EXPECT_EQ(world.platforms[1].id, PlatformId{kHammockIdBase});
  // Scale 1.7 rounds to 2, so half the width is 19 * 2 = 38 on either side of 500.
  EXPECT_EQ(world.platforms[1].x0, 462.0f);
  EXPECT_EQ(world.platforms[1].x1, 538.0f);
  // Only the hammocks the user can hang; rebuilding again adds nothing.
  const std::vector<Hammock> many(5, Hammock{500.0f, 300.0f});
  // The second call must first remove what this one added; otherwise the count would grow beyond
  // the ordinary platform plus kMaxHammocks.
  rebuild_hammock_platforms(world, many, 1.0f);
  rebuild_hammock_platforms(world, many, 1.0f);
  EXPECT_EQ(world.platforms.size(), 1 + kMaxHammocks);
}

// Cat 9 has a stored value, which wins over temperament. Cat 4 has none and gets 0.5 + 0.2 * 1 -
// 0.25 * 0.4 = 0.6.
TEST(Places, FriendshipFallsBackToTemperament) {
  Cat cat;
  cat.traits.affectionate = 1.0f;
  cat.traits.grumpy = 0.4f;
  cat.memory.friends = {{9, 0.9f}};
  EXPECT_EQ(friendship_towards(cat, 9), 0.9f);
  EXPECT_FLOAT_EQ(friendship_towards(cat, 4), 0.6f);
}

// Leaves every other field of CatPlace at its default; tests that need a hidden cat set that
// themselves.
CatPlace place(Support support, float x, float y = 800.0f, bool dragged = false) {
  CatPlace p;
  p.support = support;
  p.x = x;
  p.y = y;
  p.dragged = dragged;
  return p;
}

// Two cats on platform 7 give it twice, and cats on the floor or in the air add nothing.
TEST(OtherCats, WindowsThatCarryCats) {
  const std::vector<CatPlace> places{place(Support::on(PlatformId{7}), 1.0f), place(Support::floor(), 2.0f),
                                     place(Support::air(), 3.0f), place(Support::on(PlatformId{7}), 4.0f),
                                     place(Support::on(PlatformId{9}), 5.0f)};
  EXPECT_EQ(platform_windows(places), (std::vector<PlatformId>{PlatformId{7}, PlatformId{7}, PlatformId{9}}));
}

TEST(OtherCats, CatNearAPoint) {
  // Half width 20: within 18 along x; within 20 x scale along y.
  const Support floor = Support::floor();
  // The second cat is held and stands exactly on the point of one case, so only skipping it can
  // lead to index 2.
  const std::vector<CatPlace> places{place(floor, 100.0f, 800.0f), place(floor, 500.0f, 800.0f, true),
                                     place(floor, 510.0f, 790.0f), place(floor, 520.0f, 800.0f)};
  const std::vector<float> half_widths(places.size(), 20.0f);
  struct Case {
    const char* name;
    size_t start;
    Point point;
    std::optional<size_t> found;
  };
  // At x = 118 the distance equals the limit of 18 and no longer counts. From start 3 the cat at
  // 520 is found, although the one at 510 is nearer. A start of 4 equals the list's size and finds
  // nothing.
  const Case cases[] = {
      {"on it", 0, {100.0f, 800.0f}, 0},
      {"just inside along x", 0, {117.9f, 800.0f}, 0},
      {"just outside along x", 0, {118.0f, 800.0f}, std::nullopt},
      {"too high", 0, {100.0f, 770.0f}, std::nullopt},
      {"held cats are skipped", 0, {500.0f, 800.0f}, 2},
      {"the search resumes after the last one", 3, {510.0f, 800.0f}, 3},
      {"nothing after the last", 4, {510.0f, 800.0f}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cat_near_point(c.start, places, half_widths, c.point, 1.0f), c.found);
  }
  // A cat hidden in a fight's cloud or the covered litter box bats no ball.
  std::vector<CatPlace> hidden = places;
  // The other cats stand at 500 and beyond, so with this one hidden nobody is near x = 100.
  hidden[0].hidden = true;
  EXPECT_FALSE(cat_near_point(0, hidden, half_widths, {100.0f, 800.0f}, 1.0f));
  // A wider cat is found further off.
  const std::vector<float> wide{40.0f, 20.0f, 20.0f, 20.0f};
  // 0.9 * 40 gives a reach of 36, enough for a point 30 away; the usual half width of 20 reaches
  // only 18.
  EXPECT_EQ(cat_near_point(0, places, wide, {130.0f, 800.0f}, 1.0f), 0u);
}

}  // namespace
}  // namespace tavlin
