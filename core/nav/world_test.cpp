/*
 * Checks the geometry that bodies move by, from turning monitor work areas into floors and seams
 * to choosing floors, walk ends, wall feet and landings. Tests that need a platform call
 * build_world for the floors and bounds and then write the platform in themselves, as the host
 * does. Table rows run under a SCOPED_TRACE with their name, so a failure says which row broke.
 * Floats are compared exactly except for walk ends.
 */
#include "core/nav/world.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace tavlin {
namespace {

struct SpanRow {
  float x0, x1, y;
};

// The size check comes first because the loop indexes w.floors by the expected rows. A failed
// ASSERT_EQ leaves only this helper, so the caller still goes on to compare seams and bounds.
void expect_spans(const World& w, const std::vector<SpanRow>& want) {
  ASSERT_EQ(w.floors.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(w.floors[i].x0, want[i].x0);
    EXPECT_EQ(w.floors[i].x1, want[i].x1);
    EXPECT_EQ(w.floors[i].y, want[i].y);
  }
}

// Floors join when their bottoms differ by half a pixel, keeping the height 1040 rather than
// 1040.5, and stay apart at a whole pixel. Seams follow another rule: the side edges must meet and
// the areas must share some height. So bottoms at 1040 and 1041 still give a seam at 1920, while
// areas from 0 to 100 and from 200 to 400 touch at x = 100 without one.
TEST(BuildWorldTest, FloorsSeamsAndBounds) {
  struct Case {
    const char* name;
    std::vector<WorkArea> areas;
    std::vector<SpanRow> floors;
    std::vector<float> seams;
    float min_x, min_y, max_x;
  } cases[] = {
      {"one monitor", {{0, 0, 1920, 1040}}, {{0, 1920, 1040}}, {}, 0, 0, 1920},
      {"side by side, equal bottoms merge with a seam",
       {{0, 0, 1920, 1040}, {1920, 0, 3840, 1040}}, {{0, 3840, 1040}}, {1920}, 0, 0, 3840},
      {"bottoms half a pixel apart still merge",
       {{0, 0, 1920, 1040}, {1920, 0, 3840, 1040.5f}}, {{0, 3840, 1040}}, {1920}, 0, 0, 3840},
      {"bottoms a pixel apart stay two spans but keep the seam",
       {{0, 0, 1920, 1040}, {1920, 0, 3840, 1041}},
       {{0, 1920, 1040}, {1920, 3840, 1041}}, {1920}, 0, 0, 3840},
      {"given right to left, sorted by x0",
       {{1920, 100, 3200, 1000}, {0, 0, 1920, 1040}},
       {{0, 1920, 1040}, {1920, 3200, 1000}}, {1920}, 0, 0, 3200},
      {"stacked: two spans, no seam",
       {{0, 0, 1920, 1040}, {200, 1080, 1566, 1848}},
       {{0, 1920, 1040}, {200, 1566, 1848}}, {}, 0, 0, 1920},
      {"side by side without vertical overlap gives no seam",
       {{0, 0, 100, 100}, {100, 200, 300, 400}}, {{0, 100, 100}, {100, 300, 400}}, {}, 0, 0, 300},
      {"a gap of more than a pixel keeps spans apart",
       {{0, 0, 100, 100}, {102, 0, 200, 100}}, {{0, 100, 100}, {102, 200, 100}}, {}, 0, 0, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w = build_world(c.areas);
    expect_spans(w, c.floors);
    EXPECT_EQ(w.seams, c.seams);
    EXPECT_EQ(w.min_x, c.min_x);
    EXPECT_EQ(w.min_y, c.min_y);
    EXPECT_EQ(w.max_x, c.max_x);
    EXPECT_TRUE(w.platforms.empty() && w.walls.empty() && w.curtains.empty());
  }
}

TEST(BuildWorldTest, NoMonitorsGiveAnEmptyWorldWithInfiniteBounds) {
  World w = build_world({});
  EXPECT_TRUE(w.floors.empty());
  EXPECT_TRUE(w.seams.empty());
  // isinf accepts either sign, hence the sign checks: with no area to widen them the bounds stay
  // inside out, min_x above max_x.
  EXPECT_TRUE(std::isinf(w.min_x) && w.min_x > 0);
  EXPECT_TRUE(std::isinf(w.min_y) && w.min_y > 0);
  EXPECT_TRUE(std::isinf(w.max_x) && w.max_x < 0);
}

// The 6 pixel allowance is inclusive: from y = 506 the limit is 500 and the upper span counts,
// from 506.5 it is 500.5 and that span drops out. At x = 300 the span at 900 is then found; at x =
// 100 nothing is, since that span starts at 200.
TEST(FloorLookupTest, FindFloorUnder) {
  // Two overlapping spans, the upper one first: a laptop below a screen.
  const std::vector<FloorSpan> floors = {{0, 1000, 500}, {200, 800, 900}};
  struct Case {
    const char* name;
    float x, y;
    bool found;
    float y_found;
  } cases[] = {
      {"above both gives the higher", 300, 100, true, 500},
      {"exactly 6 below still finds it", 300, 506, true, 500},
      {"6.5 below finds the lower one", 300, 506.5f, true, 900},
      {"6.5 below with nothing lower", 100, 506.5f, false, 0},
      {"below everything", 300, 1000, false, 0},
      {"outside every span", 1200, 100, false, 0},
      {"on the span's end", 1000, 100, true, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = find_floor_under(floors, c.x, c.y);
    ASSERT_EQ(f.has_value(), c.found);
    if (f) {
      EXPECT_EQ(f->y, c.y_found);
    }
  }
}

TEST(FloorLookupTest, StackedFloorsByHeightAndByOrder) {
  World w = build_world(std::vector<WorkArea>{{0, 0, 1920, 1040}, {200, 1080, 1566, 1848}});
  // The documented lookup gives the first span even for a cat on the lower one.
  auto plain = span_of_support(w, Support::floor(), 500);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->x1, 1920);
  // The body's lookup keeps the floor it stands on.
  auto near = span_under_body(w, Support::floor(), 500, 1848);
  ASSERT_TRUE(near);
  EXPECT_EQ(near->x0, 200);
  EXPECT_EQ(near->x1, 1566);
  ASSERT_NE(floor_near(w.floors, 500, 1040), nullptr);
  EXPECT_EQ(floor_near(w.floors, 500, 1040)->y, 1040);
  // Equally near both: the first in list order.
  EXPECT_EQ(floor_near(w.floors, 500, 1444)->y, 1040);
  // Height only ranks the spans and never rules one out: x = 1700 is past the lower span's end at
  // 1566, so the floor at 1040 is returned although it is 808 pixels away.
  EXPECT_EQ(floor_near(w.floors, 1700, 1848)->y, 1040);
  EXPECT_EQ(floor_near(w.floors, 2000, 1040), nullptr);
}

TEST(SupportTest, SpanOfSupport) {
  World w = build_world(std::vector<WorkArea>{{0, 0, 1000, 800}});
  w.platforms = {{PlatformId{7}, 100, 300, 400}};
  EXPECT_FALSE(span_of_support(w, Support::air(), 150));
  auto p = span_of_support(w, Support::on(PlatformId{7}), 150);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->x0, 100);
  EXPECT_EQ(p->x1, 300);
  // A support holds only an id and can outlast its platform; the lookup then gives no range.
  EXPECT_FALSE(span_of_support(w, Support::on(PlatformId{8}), 150)) << "a vanished platform";
  EXPECT_EQ(to_string(Support::on(PlatformId{7})), "Platform(7)");
  EXPECT_EQ(to_string(Support::floor()), "Floor");
  EXPECT_EQ(Support::on(PlatformId{7}) == Support::on(PlatformId{8}), false);
}

// Any id with the top 32 bits set counted as a hammock, a window handle
// written with its sign extended among them.
TEST(SupportTest, OnlyTheHammockIdsAreHammocks) {
  struct Case {
    const char* name;
    uint64_t id;
    bool hammock;
  };
  // Counted from kHammockIdBase, the accepted offsets are 0 to 2. The sign-extended handle shares
  // the top half but has the offset 0x80012345, so it fails the upper limit.
  const Case cases[] = {
      {"the first hammock", kHammockIdBase, true},
      {"the last one the user can hang", kHammockIdBase + kMaxHammocks - 1, true},
      {"one past them", kHammockIdBase + kMaxHammocks, false},
      {"a sign-extended window handle", 0xFFFFFFFF80012345ull, false},
      {"all bits set", ~uint64_t(0), false},
      {"the top bits but one", 0xFFFFFFFEull << 32, false},
      {"an ordinary window handle", 0x000A01B4ull, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_hammock(PlatformId{c.id}), c.hammock);
  }
  EXPECT_TRUE(is_hammock(hammock_id(2)));
}

// The margin on a surface is 0.3 * 20 = 6, at the world's sides the full 20. Both apply: the
// surface from -200 would allow -5, but the world moves it to 20. On the ledge from 90 to 100 the
// limits cross, 96 on the left and 94 on the right, and the left one wins.
TEST(WalkEndTest, WhereAWalkCanEnd) {
  struct Case {
    const char* name;
    float x;
    std::optional<XRange> surface;
    float want;
  };
  // A world from 0 to 1000 and a body 20 px wide on each side.
  const Case cases[] = {
      {"inside everything", 500.0f, XRange{100.0f, 900.0f}, 500.0f},
      {"0.3 hw inside the surface's right end", 900.0f, XRange{100.0f, 900.0f}, 894.0f},
      {"0.3 hw inside its left end", 50.0f, XRange{100.0f, 900.0f}, 106.0f},
      {"free to leave: only the world's side", 990.0f, std::nullopt, 980.0f},
      {"hw from the world's side, also on the surface", -5.0f, XRange{-200.0f, 300.0f}, 20.0f},
      {"a ledge narrower than 0.6 hw: its left end", 95.0f, XRange{90.0f, 100.0f}, 96.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Needs a tolerance, as 0.3 has no exact float value.
    EXPECT_FLOAT_EQ(walk_end_x(c.x, 0.0f, 1000.0f, c.surface, 20.0f), c.want);
  }
}

TEST(WallTest, FootAndReach) {
  Wall curtain{std::nullopt, 5, 100, 120, 100, 700, false, WallKind::Curtain};
  // A margin of 4 leaves 104 to 116 of the curtain, so 50 and 200 are pulled to the ends and 110
  // stays.
  EXPECT_EQ(wall_foot_x(curtain, 50, 4), 104);
  EXPECT_EQ(wall_foot_x(curtain, 110, 4), 110);
  EXPECT_EQ(wall_foot_x(curtain, 200, 4), 116);
  // Narrower than two margins: the single point x0 + margin.
  EXPECT_EQ(wall_foot_x(curtain, 200, 16), 116);
  EXPECT_EQ(wall_foot_x(curtain, 0, 16), 116);
  Wall side{PlatformId{5}, 5, 400, 400, 300, 800, true, WallKind::Side};
  EXPECT_EQ(wall_foot_x(side, 0, 16), 400);

  World w = build_world(std::vector<WorkArea>{{0, 0, 1000, 800}, {1000, 0, 2000, 900}});
  w.platforms = {{PlatformId{9}, 300, 500, 600}};
  // Wall heights are judged from the cat's feet: at y = 800 a top at 770 leaves only 30 pixels to
  // climb, and a bottom at 730 hangs 70 pixels up. The foot must also lie on what the cat stands
  // on, so x = 1100 fails from the floor at 800 and works from the one at 900.
  struct Case {
    const char* name;
    Wall wall;
    Support support;
    float x, y;
    bool reach;
  } cases[] = {
      {"on the floor near a side wall", side, Support::floor(), 300, 800, true},
      {"too far away", side, Support::floor(), 1200, 900, false},
      {"wall too short above the cat", {PlatformId{5}, 5, 400, 400, 770, 800, true, WallKind::Side},
       Support::floor(), 300, 800, false},
      {"wall ends too high", {PlatformId{5}, 5, 400, 400, 100, 730, true, WallKind::Side},
       Support::floor(), 300, 800, false},
      {"wall top above the world", {PlatformId{5}, 5, 400, 400, -2, 800, true, WallKind::Side},
       Support::floor(), 300, 800, false},
      {"foot within 2 pixels of the platform's end",
       {PlatformId{5}, 5, 499, 499, 300, 600, true, WallKind::Side}, Support::on(PlatformId{9}), 450,
       600, false},
      {"foot inside the platform", {PlatformId{5}, 5, 450, 450, 300, 600, true, WallKind::Side},
       Support::on(PlatformId{9}), 350, 600, true},
      {"foot on the next floor at another height",
       {PlatformId{5}, 5, 1100, 1100, 300, 900, true, WallKind::Side}, Support::floor(), 900, 800,
       false},
      {"foot on a neighbouring floor at the same height",
       {PlatformId{5}, 5, 1100, 1100, 300, 900, true, WallKind::Side}, Support::floor(), 1050, 900,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(can_reach_wall(c.wall, w, c.support, c.x, c.y, 1.0f, 16.0f), c.reach);
  }
}

// Landings keep 1.5 * 16 = 24 pixels from each end, so this platform offers 124 to 376. The
// distance runs from the wanted x to the point chosen and must stay below the maximum: 90 moves 34
// pixels and passes, 4 would move exactly 120 and fails.
TEST(LandingTest, FindLanding) {
  Platform p{PlatformId{1}, 100, 400, 300};
  struct Case {
    const char* name;
    float wanted, max_distance;
    bool found;
    float x;
  } cases[] = {
      {"inside", 200, 120, true, 200},
      {"kept 1.5 half widths from the edge", 90, 120, true, 124},
      {"too far from the wanted x", -100, 120, false, 0},
      {"exactly max distance away is too far", 4, 120, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto l = find_landing(c.wanted, p, 16, c.max_distance);
    ASSERT_EQ(l.has_value(), c.found);
    if (l) {
      EXPECT_EQ(l->x, c.x);
      EXPECT_EQ(l->y, 300);
    }
  }
}

}  // namespace
}  // namespace tavlin
