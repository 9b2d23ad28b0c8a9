#include "app/logic/host/window_moves.h"

#include <vector>

#include <gtest/gtest.h>

namespace tavlin {
namespace {

TEST(WindowEvents, WhatEachEventMeans) {
  struct Case {
    uint32_t event;
    WindowChange want;
  };
  const Case cases[] = {
      {kEventObjectLocationChange, WindowChange::Moved}, {kEventObjectDestroy, WindowChange::Gone},
      {kEventObjectHide, WindowChange::Gone},            {kEventObjectCloaked, WindowChange::Gone},
      {kEventMinimizeStart, WindowChange::Gone},         {0x8002 /* show */, WindowChange::None},
      {0x800C /* name change */, WindowChange::None},    {0x8018 /* uncloaked */, WindowChange::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    EXPECT_EQ(window_change(c.event), c.want);
  }
  EXPECT_TRUE(frame_gone(std::nullopt));
  EXPECT_TRUE(frame_gone(ScreenRect{-32000, -32000, -31840, -31970}));
  EXPECT_FALSE(frame_gone(ScreenRect{-29999, 0, 100, 100}));
  EXPECT_FALSE(frame_gone(ScreenRect{-500, 0, 100, 100}));
}

TEST(WindowEvents, ClimbersOfTheWindowLetGoAndItsWallsGo) {
  Wall side;
  side.id = 7;
  Wall other = side;
  other.id = 8;
  struct Case {
    const char* name;
    ActionKind action;
    std::optional<Wall> held;
    bool want;
  };
  const Case cases[] = {
      {"climbing it", ActionKind::Climb, side, true},
      {"perched on it", ActionKind::Perch, side, true},
      {"mantling over it", ActionKind::Mantle, side, true},
      {"dismounting from it", ActionKind::Dismount, side, true},
      {"climbing another window", ActionKind::Climb, other, false},
      {"a wall kept after the climb ended", ActionKind::Sit, side, false},
      {"climbing without a wall", ActionKind::Climb, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(holds_wall_of(c.action, c.held, 7), c.want);
  }
  std::vector<Wall> walls{side, other, side};
  walls[2].kind = WallKind::Curtain;
  EXPECT_EQ(remove_walls_of(walls, 7), 2u);
  ASSERT_EQ(walls.size(), 1u);
  EXPECT_EQ(walls[0].id, 8u);
}

TEST(WindowMoves, CarryOrThrowByTheSmoothedSpeed) {
  const uint64_t w = 0x10010;
  struct Case {
    const char* name;
    std::optional<WindowSpeed> record;
    ScreenRect frame;
    double now;
    uint32_t dpi;
    std::optional<WindowMove> want;
    float speed;  // of the record afterwards
  };
  auto rec = [&](int32_t left, int32_t top, double t, float speed) {
    return WindowSpeed{w, {left, top, left + 700, top + 400}, t, speed};
  };
  auto frame = [](int32_t left, int32_t top) { return ScreenRect{left, top, left + 700, top + 400}; };
  auto move = [](int32_t dx, int32_t dy, bool thrown, float vx, float vy) {
    return WindowMove{dx, dy, thrown, vx, vy};
  };
  const Case cases[] = {
      {"a slow drag carries", rec(100, 500, 1.0, 100.0f), frame(110, 500), 1.1, 96,
       move(10, 0, false, 15.0f, 0.0f), 100.0f},
      {"a fling throws at 96 DPI", rec(100, 500, 1.0, 4000.0f), frame(300, 500), 1.02, 96,
       move(200, 0, true, 600.0f, 0.0f), 6400.0f},
      {"the same fling carries at 192 DPI", rec(100, 500, 1.0, 4000.0f), frame(300, 500), 1.02, 192,
       move(200, 0, false, 600.0f, 0.0f), 6400.0f},
      {"exactly the threshold carries", rec(0, 500, 1.0, 0.0f), frame(3125, 500), 1.25, 96,
       move(3125, 0, false, 600.0f, 0.0f), 5000.0f},
      {"just over it throws", rec(0, 500, 1.0, 0.0f), frame(3126, 500), 1.25, 96,
       move(3126, 0, true, 600.0f, 0.0f), 5001.6f},
      {"thrown left and upwards, clamped", rec(1000, 500, 1.0, 9000.0f), frame(700, 200), 1.01, 96,
       move(-300, -300, true, -600.0f, -400.0f), 0.6f * 9000.0f + 424.26407f / 0.016f * 0.4f},
      {"a window flung downwards never throws downwards", rec(100, 200, 1.0, 9000.0f),
       frame(100, 400), 1.02, 96, move(0, 200, true, 0.0f, 0.0f), 0.6f * 9000.0f + 4000.0f},
      {"two events at the same time count 16 ms", rec(100, 500, 1.0, 0.0f), frame(101, 500), 1.0,
       96, move(1, 0, false, 9.375f, 0.0f), 25.0f},
      {"the first event without a record: from the platform's height", std::nullopt,
       frame(300, 480), 1.0, 96, move(0, -20, false, 0.0f, -187.5f), 500.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    world.platforms = {{PlatformId{99}, 0, 50, 40}, {PlatformId{w}, 100, 800, 500}};
    std::vector<WindowSpeed> speeds;
    if (c.record) speeds.push_back(*c.record);
    auto got = move_window(world, speeds, w, c.frame, c.now, c.dpi);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->dx, c.want->dx);
    EXPECT_EQ(got->dy, c.want->dy);
    EXPECT_EQ(got->thrown, c.want->thrown);
    EXPECT_FLOAT_EQ(got->vx, c.want->vx);
    EXPECT_FLOAT_EQ(got->vy, c.want->vy);
    const Platform& p = world.platforms[1];
    EXPECT_FLOAT_EQ(p.x0, 100.0f + float(got->dx));
    EXPECT_FLOAT_EQ(p.x1, 800.0f + float(got->dx));
    EXPECT_FLOAT_EQ(p.y, 500.0f + float(got->dy));
    EXPECT_FLOAT_EQ(world.platforms[0].x0, 0.0f);
    ASSERT_EQ(speeds.size(), 1u);
    EXPECT_EQ(speeds[0].frame, c.frame);
    EXPECT_DOUBLE_EQ(speeds[0].time, c.now);
    EXPECT_NEAR(speeds[0].speed, c.speed, c.speed * 1e-5f);
  }
}

TEST(WindowMoves, NothingWithoutAPlatformOrAMove) {
  const uint64_t w = 5;
  World world;
  world.platforms = {{PlatformId{w}, 100, 800, 500}};
  std::vector<WindowSpeed> speeds{{w, {100, 500, 800, 900}, 1.0, 300.0f}};
  // A resize that keeps the top-left corner is no move; the record keeps its time.
  EXPECT_FALSE(move_window(world, speeds, w, {100, 500, 900, 950}, 2.0, 96));
  EXPECT_DOUBLE_EQ(speeds[0].time, 1.0);
  // A window no cat can stand on.
  EXPECT_FALSE(move_window(world, speeds, 6, {0, 0, 10, 10}, 2.0, 96));
  EXPECT_EQ(speeds.size(), 1u);
  // Without a record the first event has no sideways distance to go by.
  speeds.clear();
  EXPECT_FALSE(move_window(world, speeds, w, {400, 500, 1100, 900}, 2.0, 96));
  EXPECT_TRUE(speeds.empty());
}

TEST(WindowMoves, CatsRideOrFly) {
  Motion m;
  m.support = Support::on(PlatformId{5});
  m.x = 300.0f;
  m.y = 500.0f;
  Motion carried = m;
  carry_or_throw(carried, WindowMove{12, -3, false, 99.0f, -99.0f});
  EXPECT_FLOAT_EQ(carried.x, 312.0f);
  EXPECT_FLOAT_EQ(carried.y, 497.0f);
  EXPECT_EQ(carried.support, m.support);
  EXPECT_FLOAT_EQ(carried.vx, 0.0f);
  Motion thrown = m;
  carry_or_throw(thrown, WindowMove{400, 0, true, 600.0f, -100.0f});
  EXPECT_FLOAT_EQ(thrown.x, 300.0f);
  EXPECT_EQ(thrown.support, Support::air());
  EXPECT_FLOAT_EQ(thrown.vx, 600.0f);
  EXPECT_FLOAT_EQ(thrown.vy, -100.0f);
}

TEST(WindowMoves, RecordsFollowTheWindowsCatsStandOn) {
  std::vector<WindowSpeed> speeds{
      {1, {0, 0, 10, 10}, 1.0, 50.0f},  // still carries a cat
      {2, {0, 0, 10, 10}, 1.0, 60.0f},  // no cat on it any more
      {3, {5, 5, 10, 10}, 1.0, 70.0f},  // its frame cannot be read now
  };
  const SeenWindow seen[] = {{1, ScreenRect{20, 30, 40, 50}}, {3, std::nullopt}, {4, ScreenRect{1, 2, 3, 4}},
                             {5, std::nullopt}};
  refresh_window_speeds(speeds, seen, 9.0);
  ASSERT_EQ(speeds.size(), 3u);
  EXPECT_EQ(speeds[0].window, 1u);
  EXPECT_EQ(speeds[0].frame, (ScreenRect{20, 30, 40, 50}));
  EXPECT_DOUBLE_EQ(speeds[0].time, 9.0);
  EXPECT_FLOAT_EQ(speeds[0].speed, 50.0f);
  EXPECT_EQ(speeds[1].window, 3u);
  EXPECT_EQ(speeds[1].frame, (ScreenRect{5, 5, 10, 10}));
  EXPECT_DOUBLE_EQ(speeds[1].time, 1.0);
  EXPECT_EQ(speeds[2].window, 4u);
  EXPECT_FLOAT_EQ(speeds[2].speed, 0.0f);
  EXPECT_DOUBLE_EQ(speeds[2].time, 9.0);
}

TEST(WindowMoves, AGoneWindowTakesItsPlatformAndRecord) {
  World world;
  world.platforms = {{PlatformId{1}, 0, 10, 5}, {PlatformId{2}, 0, 10, 5}};
  std::vector<WindowSpeed> speeds{{2, {}, 0.0, 1.0f}, {1, {}, 0.0, 1.0f}};
  forget_window(world, speeds, 2);
  ASSERT_EQ(world.platforms.size(), 1u);
  EXPECT_EQ(world.platforms[0].id, PlatformId{1});
  ASSERT_EQ(speeds.size(), 1u);
  EXPECT_EQ(speeds[0].window, 1u);
}

}  // namespace
}  // namespace tavlin
