#include "core/nav/path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/rng.h"

namespace tavlin {
namespace {

Reach reach_for(float scale, float half_width) {
  return Reach{140.0f * scale, 120.0f * scale, 0.6f * half_width, half_width};
}

World floors_world(std::vector<WorkArea> areas) { return build_world(areas); }

constexpr PlatformId kWindow{42};

// One monitor 1000 wide with its floor at 800.
World one_monitor() { return floors_world({{0.0f, 0.0f, 1000.0f, 800.0f}}); }

TEST(FindPath, JoinsTwoMonitorsOfDifferentHeights) {
  struct Case {
    const char* name;
    float right_bottom;  // the right monitor's floor; the left one's is 800
    float gap;           // between the two work areas
    float scale;
    float from_x;  // on the left floor
    float to_x;
    StepKind want;
    float want_x;
  };
  const Case cases[] = {
      // Up: the take-off is the right span's centre clamped into the left one.
      {"up 140, touching, at take-off", 660.0f, 0.0f, 1.0f, 994.0f, 1500.0f, StepKind::Jump,
       1009.6f},
      {"up 140, walks to take-off first", 660.0f, 0.0f, 1.0f, 500.0f, 1500.0f, StepKind::Walk,
       990.4f},
      {"up 141 is too high", 659.0f, 0.0f, 1.0f, 994.0f, 1500.0f, StepKind::None, 0.0f},
      {"up over a gap of 120", 700.0f, 120.0f, 1.0f, 994.0f, 1500.0f, StepKind::Jump, 1129.6f},
      {"up over a gap of 121", 700.0f, 121.0f, 1.0f, 994.0f, 1500.0f, StepKind::None, 0.0f},
      {"scale 2 doubles the reach", 560.0f, 200.0f, 2.0f, 984.0f, 1500.0f, StepKind::Jump, 1219.2f},
      // Down: a drop off the left floor's right end.
      {"drop from the higher floor", 900.0f, 0.0f, 1.0f, 994.0f, 1500.0f, StepKind::Jump, 1009.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float hw = 16.0f * c.scale;
    const float r0 = 1000.0f + c.gap;
    World w =
        floors_world({{0.0f, 0.0f, 1000.0f, 800.0f}, {r0, 0.0f, r0 + 1000.0f, c.right_bottom}});
    ASSERT_EQ(w.floors.size(), 2u);
    const PathStep step = find_path(w, c.from_x, 800.0f, Support::floor(), c.to_x, Support::floor(),
                                    reach_for(c.scale, hw));
    EXPECT_EQ(step.kind, c.want);
    if (c.want == StepKind::None) continue;
    EXPECT_FLOAT_EQ(step.x, c.want_x);
    EXPECT_EQ(step.hops, 1);
    EXPECT_EQ(step.climbs, 0);
    if (c.want == StepKind::Jump) {
      EXPECT_FLOAT_EQ(step.y, c.right_bottom);
    }
  }
}

TEST(FindPath, MirroredMonitorsJoinTheOtherWay) {
  // The lower floor on the left: from the higher right floor the drop is off
  // its left end, and from the lower one the jump goes up.
  World w = floors_world({{0.0f, 0.0f, 1000.0f, 900.0f}, {1000.0f, 0.0f, 2000.0f, 800.0f}});
  const Reach r = reach_for(1.0f, 16.0f);
  const PathStep down =
      find_path(w, 1009.6f, 800.0f, Support::floor(), 300.0f, Support::floor(), r);
  EXPECT_EQ(down.kind, StepKind::Jump);
  EXPECT_FLOAT_EQ(down.x, 990.4f);
  EXPECT_FLOAT_EQ(down.y, 900.0f);
  const PathStep up = find_path(w, 990.0f, 900.0f, Support::floor(), 1500.0f, Support::floor(), r);
  EXPECT_EQ(up.kind, StepKind::Jump);
  EXPECT_FLOAT_EQ(up.y, 800.0f);
}

TEST(FindPath, ClimbsAWallOntoAHighWindow) {
  World w = one_monitor();
  // A window whose top is 200 above the floor, too high to jump, with its
  // left side standing on the floor and leading onto the top.
  w.platforms.push_back({kWindow, 300.0f, 700.0f, 600.0f});
  w.walls.push_back({kWindow, 42, 300.0f, 300.0f, 600.0f, 900.0f, true, WallKind::Side});
  const Reach r = reach_for(1.0f, 16.0f);
  const PathStep at_wall =
      find_path(w, 302.0f, 800.0f, Support::floor(), 500.0f, Support::on(kWindow), r);
  ASSERT_EQ(at_wall.kind, StepKind::Climb);
  EXPECT_EQ(at_wall.hops, 1);
  EXPECT_EQ(at_wall.climbs, 1);
  EXPECT_EQ(at_wall.target.mode, ClimbMode::Over);
  EXPECT_EQ(at_wall.target.platform, kWindow);
  EXPECT_FLOAT_EQ(at_wall.target.x, 300.0f + 2.2f * 9.6f);
  EXPECT_EQ(at_wall.wall.id, 42u);

  const PathStep away =
      find_path(w, 100.0f, 800.0f, Support::floor(), 500.0f, Support::on(kWindow), r);
  EXPECT_EQ(away.kind, StepKind::Walk);
  EXPECT_FLOAT_EQ(away.x, 300.0f);
  EXPECT_EQ(away.climbs, 1);
}

TEST(FindPath, CurtainCarriesOntoAPlatformOverIt) {
  World w = one_monitor();
  const PlatformId kHammock = hammock_id(0);
  w.platforms.push_back({kHammock, 400.0f, 550.0f, 500.0f});
  w.walls.push_back({std::nullopt, 7, 200.0f, 900.0f, 300.0f, 800.0f, false, WallKind::Curtain});
  const Reach r = reach_for(1.0f, 16.0f);
  // The target is the middle of the hammock's part over the curtain.
  const float x = ((400.0f + 9.6f) + (550.0f - 9.6f)) * 0.5f;
  const PathStep step = find_path(w, x, 800.0f, Support::floor(), 475.0f, Support::on(kHammock), r);
  ASSERT_EQ(step.kind, StepKind::Climb);
  EXPECT_EQ(step.target.mode, ClimbMode::Over);
  EXPECT_FLOAT_EQ(step.target.x, x);
  EXPECT_EQ(step.wall.kind, WallKind::Curtain);
}

TEST(FindPath, TakeOffTolerance) {
  struct Case {
    const char* name;
    float half_width;
    float off;  // the body's distance from the take-off point
    StepKind want;
  };
  const Case cases[] = {
      {"hw 20, 10 px away walks", 20.0f, 10.0f, StepKind::Walk},
      {"hw 20, 5 px away jumps", 20.0f, 5.0f, StepKind::Jump},
      {"hw 20, 6 px away jumps", 20.0f, 6.0f, StepKind::Jump},
      // A small cat would be told to walk 2.5 px, which walk_to turns into a
      // sit: it would sit there for ever.
      {"hw 4, 2.5 px away jumps", 4.0f, 2.5f, StepKind::Jump},
      {"hw 4, 3.5 px away walks", 4.0f, 3.5f, StepKind::Walk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w = one_monitor();
    w.platforms.push_back({kWindow, 400.0f, 600.0f, 700.0f});
    const PathStep step = find_path(w, 500.0f + c.off, 800.0f, Support::floor(), 500.0f,
                                    Support::on(kWindow), reach_for(1.0f, c.half_width));
    EXPECT_EQ(step.kind, c.want);
    EXPECT_FLOAT_EQ(step.x, 500.0f);
  }
}

TEST(FindPath, TakeOffBeyondTheBodysReachCountsFromWhereItCanStand) {
  // A window hanging off the left screen edge: the take-off x0 + margin lies
  // closer to the side than the body (kept hw from it) can go. Sent to walk
  // there, walk_to would stop it where it stands and sit it down, every time.
  World w = one_monitor();
  w.platforms.push_back({kWindow, -200.0f, 10.0f, 700.0f});
  const Reach r = reach_for(1.0f, 16.0f);
  const PathStep step =
      find_path(w, 16.0f, 800.0f, Support::floor(), 0.0f, Support::on(kWindow), r);
  EXPECT_EQ(step.kind, StepKind::Jump);
  const PathStep away =
      find_path(w, 30.0f, 800.0f, Support::floor(), 0.0f, Support::on(kWindow), r);
  EXPECT_EQ(away.kind, StepKind::Walk);
  // Sent where a walk can end (hw from the side), not to the raw take-off at 9.6.
  EXPECT_FLOAT_EQ(away.x, 16.0f);
}

TEST(FindPath, NarrowPlatformIsNeverJoinedByJumps) {
  World w = one_monitor();
  // 15 px wide, under 2 * margin (19.2), only 60 above the floor, and a wide
  // window higher up over a curtain.
  w.platforms.push_back({kWindow, 500.0f, 515.0f, 740.0f});
  w.platforms.push_back({PlatformId{43}, 480.0f, 560.0f, 560.0f});
  w.walls.push_back({std::nullopt, 9, 300.0f, 800.0f, 400.0f, 800.0f, false, WallKind::Curtain});
  const Reach r = reach_for(1.0f, 16.0f);
  const std::vector<PathNode> n = path_nodes(w);
  ASSERT_EQ(n.size(), 3u);
  EXPECT_EQ(hop_between(n[0], n[1], w.walls, r).kind, HopKind::None);
  EXPECT_EQ(hop_between(n[1], n[0], w.walls, r).kind, HopKind::None);
  EXPECT_EQ(hop_between(n[2], n[1], w.walls, r).kind, HopKind::None);
  // It can still be left upwards by a climb.
  const Hop climb = hop_between(n[1], n[2], w.walls, r);
  EXPECT_EQ(climb.kind, HopKind::Climb);
  EXPECT_EQ(climb.target.mode, ClimbMode::Over);
  EXPECT_FLOAT_EQ(climb.target.x, 520.0f);
  EXPECT_FLOAT_EQ(climb.start_x, 515.0f);
}

TEST(FindPath, SideWallBesideAPlatformGivesALeap) {
  World w = one_monitor();
  w.platforms.push_back({PlatformId{43}, 480.0f, 540.0f, 600.0f});
  struct Case {
    const char* name;
    Wall wall;
    HopKind want;
    float want_x;
  };
  const Case cases[] = {
      {"facing right, 10 past the right end",
       {std::nullopt, 10, 550.0f, 550.0f, 550.0f, 800.0f, true, WallKind::Side},
       HopKind::Climb,
       530.4f},
      {"facing left, 10 before the left end",
       {std::nullopt, 10, 470.0f, 470.0f, 550.0f, 800.0f, false, WallKind::Side},
       HopKind::Climb,
       489.6f},
      {"facing right, too far (0.6 * gap = 72)",
       {std::nullopt, 10, 613.0f, 613.0f, 550.0f, 800.0f, true, WallKind::Side},
       HopKind::None,
       0.0f},
      {"top not 10 above the platform",
       {std::nullopt, 10, 550.0f, 550.0f, 595.0f, 800.0f, true, WallKind::Side},
       HopKind::None,
       0.0f},
      {"bottom too high to reach",
       {std::nullopt, 10, 550.0f, 550.0f, 550.0f, 687.0f, true, WallKind::Side},
       HopKind::None,
       0.0f},
  };
  const Reach r = reach_for(1.0f, 16.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.walls = {c.wall};
    const std::vector<PathNode> n = path_nodes(w);
    const Hop hop = hop_between(n[0], n[1], w.walls, r);
    EXPECT_EQ(hop.kind, c.want);
    if (c.want == HopKind::Climb) {
      EXPECT_EQ(hop.target.mode, ClimbMode::LeapTo);
      EXPECT_FLOAT_EQ(hop.target.x, c.want_x);
      EXPECT_FLOAT_EQ(hop.target.y, 600.0f);
      EXPECT_FLOAT_EQ(hop.start_x, c.wall.x0);
    }
  }
}

TEST(FindPath, NoWayWithoutStartOrGoal) {
  World w = one_monitor();
  w.platforms.push_back({kWindow, 400.0f, 600.0f, 700.0f});
  const Reach r = reach_for(1.0f, 16.0f);
  struct Case {
    const char* name;
    Support from;
    Support to;
    float to_x;
  };
  const Case cases[] = {
      {"from the air", Support::air(), Support::on(kWindow), 500.0f},
      {"to the air", Support::floor(), Support::air(), 500.0f},
      {"to a platform that is gone", Support::floor(), Support::on(PlatformId{7}), 500.0f},
      {"to a floor x off every span", Support::floor(), Support::floor(), 1200.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(find_path(w, 500.0f, 800.0f, c.from, c.to_x, c.to, r).kind, StepKind::None);
  }
  const PathStep same =
      find_path(w, 450.0f, 700.0f, Support::on(kWindow), 580.0f, Support::on(kWindow), r);
  EXPECT_EQ(same.kind, StepKind::Walk);
  EXPECT_FLOAT_EQ(same.x, 580.0f);
  EXPECT_EQ(same.hops, 0);
}

TEST(FindPath, StackedMonitorsUseTheFloorUnderTheBody) {
  // The upper monitor's floor comes first in the list; a cat on the lower
  // floor must not be routed as if it stood on the upper one, nor a cat on a
  // window be sent to the upper floor when it asks for the way down.
  World w = floors_world({{0.0f, -1080.0f, 1920.0f, -40.0f}, {0.0f, 0.0f, 1920.0f, 1040.0f}});
  ASSERT_EQ(w.floors.size(), 2u);
  w.platforms.push_back({kWindow, 800.0f, 1200.0f, 950.0f});
  const PathStep step = find_path(w, 1000.0f, 1040.0f, Support::floor(), 1000.0f,
                                  Support::on(kWindow), reach_for(1.0f, 16.0f));
  EXPECT_EQ(step.kind, StepKind::Jump);
  EXPECT_FLOAT_EQ(step.y, 950.0f);
  const PathStep down = find_path(w, 800.0f + 9.6f, 950.0f, Support::on(kWindow), 300.0f,
                                  Support::floor(), reach_for(1.0f, 16.0f));
  EXPECT_EQ(down.kind, StepKind::Jump);
  EXPECT_FLOAT_EQ(down.y, 1040.0f);
  // A window top just under the upper monitor is nearer the upper floor, yet
  // the way down goes to the floor below it.
  w.platforms.push_back({PlatformId{43}, 300.0f, 1100.0f, 60.0f});
  const PathStep off_top = find_path(w, 300.0f + 9.6f, 60.0f, Support::on(PlatformId{43}), 640.0f,
                                     Support::floor(), reach_for(1.0f, 16.0f));
  EXPECT_EQ(off_top.kind, StepKind::Jump);
  EXPECT_FLOAT_EQ(off_top.y, 1040.0f);
}

// Random desktops: windows with tops, sides and a few curtains over two
// monitors, and two hammocks.
World random_world(Rng& rng) {
  // Side by side at different heights, or a small monitor over a wide one.
  World w =
      rng.next_f32() < 0.5f
          ? floors_world({{0.0f, 0.0f, 1920.0f, 1040.0f}, {1920.0f, 200.0f, 3200.0f, 1000.0f}})
          : floors_world({{0.0f, -1024.0f, 1280.0f, -40.0f}, {200.0f, 0.0f, 3200.0f, 1040.0f}});
  const int count = int(rng.next_u64() % 40);
  for (int i = 0; i < count; ++i) {
    const uint64_t id = 100 + uint64_t(i);
    const float left = rng.range(-100.0f, 3000.0f);
    const float right = left + rng.range(10.0f, 900.0f);
    const float top = rng.range(-900.0f, 1000.0f);
    const float bottom = top + rng.range(50.0f, 800.0f);
    if (rng.next_f32() < 0.1f) {
      w.walls.push_back({std::nullopt, id, left, right, top, bottom, false, WallKind::Curtain});
      continue;
    }
    w.platforms.push_back({PlatformId{id}, left, right, top});
    w.walls.push_back({PlatformId{id}, id, left, left, top, bottom, true, WallKind::Side});
    w.walls.push_back({PlatformId{id}, id, right, right, top, bottom, false, WallKind::Side});
  }
  for (uint32_t h = 0; h < 2; ++h) {
    const float x = rng.range(0.0f, 3000.0f);
    w.platforms.push_back({hammock_id(h), x, x + 150.0f, rng.range(300.0f, 900.0f)});
  }
  return w;
}

Support random_support(const World& w, Rng& rng) {
  const uint64_t pick = rng.next_u64() % (w.platforms.size() + 2);
  if (pick == 0) return Support::air();
  if (pick == 1) return Support::floor();
  return Support::on(w.platforms[pick - 2].id);
}

std::string describe(const PathStep& s) {
  return std::to_string(int(s.kind)) + " x=" + std::to_string(s.x) + " y=" + std::to_string(s.y) +
         " hops=" + std::to_string(s.hops) + " climbs=" + std::to_string(s.climbs) +
         " wall=" + std::to_string(s.wall.id) + " mode=" + std::to_string(int(s.target.mode)) +
         " tx=" + std::to_string(s.target.x) + " ty=" + std::to_string(s.target.y);
}

TEST(HopGraph, SearchAgreesWithThePlainAlgorithmOnRandomWorlds) {
  Rng rng{20261219};
  PathCache cache;
  int found = 0;
  int climbs = 0;
  for (int world_no = 0; world_no < 60; ++world_no) {
    const World w = random_world(rng);
    const float hw = rng.range(4.0f, 30.0f);
    const float s = hw / 16.0f;
    const Reach r = reach_for(s, hw);
    for (int q = 0; q < 20; ++q) {
      const Support from = random_support(w, rng);
      const float from_x = rng.range(-50.0f, 3250.0f);
      const float from_y = rng.range(-1000.0f, 1100.0f);
      const PathSearch search = search_paths(cache, w, r, from_x, from_y, from);
      for (int g = 0; g < 10; ++g) {
        const Support to = random_support(w, rng);
        const float to_x = rng.range(-50.0f, 3250.0f);
        const PathStep plain = find_path(w, from_x, from_y, from, to_x, to, r);
        const PathStep cached = path_to(search, to_x, to);
        SCOPED_TRACE("world " + std::to_string(world_no) + " query " + std::to_string(q));
        ASSERT_EQ(describe(plain), describe(cached));
        if (plain.kind != StepKind::None && plain.hops > 0) ++found;
        climbs += plain.climbs;
      }
    }
  }
  // The comparison means something only if many ways were found.
  EXPECT_GT(found, 1000);
  EXPECT_GT(climbs, 100);
  EXPECT_EQ(cache.builds, 60u);
}

TEST(HopGraph, CacheRebuildsOnlyWhenTheWorldOrTheReachChanges) {
  PathCache cache;
  World w = one_monitor();
  w.platforms.push_back({kWindow, 400.0f, 600.0f, 700.0f});
  const Reach small = reach_for(0.5f, 8.0f);
  const Reach big = reach_for(1.0f, 16.0f);
  hop_graph(cache, w, small);
  hop_graph(cache, w, big);
  hop_graph(cache, w, small);
  EXPECT_EQ(cache.builds, 2u);
  w.platforms[0].y = 690.0f;  // the window moved
  const auto g = hop_graph(cache, w, big);
  EXPECT_EQ(cache.builds, 3u);
  EXPECT_FLOAT_EQ(g->nodes[1].y, 690.0f);
  // Only the edge keeps no graph apart: it plays no part in the hops.
  Reach edged = big;
  edged.edge = 3.0f;
  hop_graph(cache, w, edged);
  EXPECT_EQ(cache.builds, 3u);
}

}  // namespace
}  // namespace tavlin
