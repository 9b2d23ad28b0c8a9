/*
 * Pins how a window's movement reaches the cats on it: which events count, when a move carries a
 * cat or throws it, and how platforms and speed records keep up. The table tests call single
 * functions on small hand-built worlds. The Ride struct strings the functions together, passing a
 * moved frame through queued events or the tick's refresh into the world, the records and then the
 * cat. A record's frame and time are the base from which the next move is measured.
 */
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
  // An unreadable frame counts as gone, and so does one parked near -32000; a left edge of -29999
  // does not.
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
  // Both the action and the wall's id must fit: a climb on wall 8 or on no wall does not count,
  // nor does a sitting cat that still has wall 7.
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
  // One of the two walls with id 7 becomes a curtain to show that removal goes by id, whatever the
  // kind.
  walls[2].kind = WallKind::Curtain;
  EXPECT_EQ(remove_walls_of(walls, 7), 2u);
  ASSERT_EQ(walls.size(), 1u);
  EXPECT_EQ(walls[0].id, 8u);
}

// The expected speeds are 0.6 times the recorded speed plus 0.4 times the new one. In the fling
// row 200 px in 0.02 s is 10000 px/s, so 0.6 * 4000 + 0.4 * 10000 = 6400. That is over the limit
// of 5000 at 96 DPI but not over the one at 192 DPI.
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
  // The velocity in want comes from the unsmoothed speed: 15 % of it per axis, held to 600
  // sideways and 400 upwards, and never downwards when thrown. The slow drag gives 100 * 0.15 =
  // 15. Less than 16 ms counts as 16 ms, so 1 px at the same instant is 62.5 px/s, which makes 25
  // smoothed and 9.375 for vx.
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
    // Platform 99 is a bystander that must stay put. The window's platform starts at the same
    // place in each row, even where the record lies elsewhere, so the checks show it is shifted by
    // the move and not rebuilt from the frame. The row without a record measures 480 against the
    // height of 500 here and gets dy = -20.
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
    // The tolerance is relative because the expected speeds run from 25 to about 16000 px/s.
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
  // An id without a platform must not leave a record behind.
  EXPECT_EQ(speeds.size(), 1u);
  // Without a record the first event has no sideways distance to go by.
  speeds.clear();
  // The top still equals the platform's height of 500, so there is no vertical move to report
  // either.
  EXPECT_FALSE(move_window(world, speeds, w, {400, 500, 1100, 900}, 2.0, 96));
  EXPECT_TRUE(speeds.empty());
}

TEST(WindowMoves, CatsRideOrFly) {
  Motion m;
  m.support = Support::on(PlatformId{5});
  m.x = 300.0f;
  m.y = 500.0f;
  Motion carried = m;
  // The 99 and -99 are there to be ignored: a carried cat shifts by dx and dy but gains no
  // velocity.
  carry_or_throw(carried, WindowMove{12, -3, false, 99.0f, -99.0f});
  EXPECT_FLOAT_EQ(carried.x, 312.0f);
  EXPECT_FLOAT_EQ(carried.y, 497.0f);
  EXPECT_EQ(carried.support, m.support);
  EXPECT_FLOAT_EQ(carried.vx, 0.0f);
  Motion thrown = m;
  // A thrown cat does the reverse: it takes the velocity, and the 400 px are not added to its x.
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
  // Window 2 is not listed, so its record goes. Window 4 is new and starts at speed 0. Window 5 is
  // new but unreadable, so there is no frame to start a record from.
  const SeenWindow seen[] = {{1, ScreenRect{20, 30, 40, 50}}, {3, std::nullopt}, {4, ScreenRect{1, 2, 3, 4}},
                             {5, std::nullopt}};
  World world;
  std::vector<MoveSeen> events;
  // Without platforms no steps come back, yet window 1's record takes the new frame and time and
  // keeps its speed.
  EXPECT_TRUE(refresh_window_speeds(world, speeds, seen, events, 9.0, 96).empty());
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

// A cat standing on a window while the window moves and the program follows
// it by the hook's events and by the tick's refresh, in some order.
struct Ride {
  static constexpr uint64_t kWindow = 0x20020;
  World world;
  std::vector<WindowSpeed> speeds;
  std::vector<MoveSeen> queued;  // events reported, not yet handled
  ScreenRect frame{100, 500, 800, 900};
  Motion cat;
  double clock = 0.0;

  // Record, platform and cat start from the same frame at time 0, so the first move does not take
  // the path without a record.
  Ride() {
    world.platforms = {{PlatformId{kWindow}, 100.0f, 800.0f, 500.0f}};
    speeds.push_back(WindowSpeed{kWindow, frame, 0.0, 0.0f});
    cat.support = Support::on(PlatformId{kWindow});
    cat.x = 300.0f;
    cat.y = 500.0f;
  }
  void apply(std::span<const WindowMove> steps) {
    for (const WindowMove& m : steps) {
      // Once a step has thrown the cat, later steps must not touch it, or they would alter its
      // flight.
      if (cat.support == Support::on(PlatformId{kWindow})) carry_or_throw(cat, m);
    }
  }
  // The window is moved by (dx, dy) at time t; its event waits in the queue.
  void move(double t, int32_t dx, int32_t dy) {
    clock = t;
    frame = ScreenRect{frame.left + dx, frame.top + dy, frame.right + dx, frame.bottom + dy};
    // Only the time is queued, so events handled late share the latest frame.
    queued.push_back(MoveSeen{kWindow, t});
  }
  // The queued events are handled together, 1 ms after the last move.
  void handle() {
    clock += 0.001;
    std::vector<double> times = take_seen(queued, kWindow);
    if (times.empty()) return;
    // Six fling events handled at the end come with one frame 600 px away. Taken as one move, 600
    // px in 0.096 s is 6250 px/s, smoothed from 0 to 2500, which would carry; the throw expected
    // below needs the separate times.
    apply(follow_window(world, speeds, kWindow, frame, times, clock, 96));
  }
  // The tick's refresh runs 1 ms after the last move, before its events are handled.
  void refresh() {
    clock += 0.001;
    const SeenWindow seen[] = {{kWindow, frame}};
    // This list stays empty, so the refresh sees the new frame without event times while the
    // events wait for handle().
    std::vector<MoveSeen> received;
    std::vector<WindowMove> steps;
    for (const WindowStep& s : refresh_window_speeds(world, speeds, seen, received, clock, 96)) {
      steps.push_back(s.move);
    }
    apply(steps);
  }
};

enum class Order { EventFirst, RefreshFirst, AllEventsAfterTheMoves };

TEST(WindowMoves, TheRideDoesNotDependOnWhatComesFirst) {
  struct Case {
    const char* name;
    int steps;
    int32_t dx, dy;   // per step
    double interval;  // seconds between steps
    Order order;
    bool thrown;
  };
  // Each fling step is 100 px in 16 ms, or 6250 px/s, so the smoothed speed goes 2500, 4000, 4900,
  // 5440 and passes 5000 on the fourth step. The jump covers about 539 px in 2 s, far below the
  // limit.
  const Case cases[] = {
      // A slow drag up by 150 px, 5 px every 100 ms: the cat rides it exactly.
      {"slow drag, events first", 30, 0, -5, 0.1, Order::EventFirst, false},
      {"slow drag, the tick's refresh first", 30, 0, -5, 0.1, Order::RefreshFirst, false},
      {"slow drag, its events queued to the end", 30, 0, -5, 0.1, Order::AllEventsAfterTheMoves,
       false},
      // A fling of six 100 px steps 16 ms apart, about 6000 px/s: the cat flies.
      {"fling, events first", 6, 100, 0, 0.016, Order::EventFirst, true},
      {"fling, the tick's refresh first", 6, 100, 0, 0.016, Order::RefreshFirst, true},
      {"fling, its events queued to the end", 6, 100, 0, 0.016, Order::AllEventsAfterTheMoves, true},
      // A window put elsewhere in one jump, long after it last moved: carried.
      {"one jump, its event first", 1, 500, -200, 2.0, Order::EventFirst, false},
      {"one jump, the tick's refresh first", 1, 500, -200, 2.0, Order::RefreshFirst, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ride ride;
    for (int i = 1; i <= c.steps; ++i) {
      ride.move(c.interval * i, c.dx, c.dy);
      if (c.order == Order::RefreshFirst) ride.refresh();
      // After a refresh the event still waits although its frame is already applied; handling it
      // must not move anything twice.
      if (c.order != Order::AllEventsAfterTheMoves) ride.handle();
    }
    // Drains the queue where events were held back; in the other orders it is already empty. The
    // refresh that follows must add no further distance.
    ride.handle();
    ride.refresh();
    const float total_x = float(c.dx * c.steps), total_y = float(c.dy * c.steps);
    const Platform& p = ride.world.platforms[0];
    EXPECT_FLOAT_EQ(p.x0, 100.0f + total_x);
    EXPECT_FLOAT_EQ(p.y, 500.0f + total_y);
    // Where a thrown cat is depends on the step at which it flew off, so its position is not
    // compared.
    if (c.thrown) {
      EXPECT_EQ(ride.cat.support, Support::air());
      EXPECT_GT(ride.cat.vx, 0.0f);
    } else {
      EXPECT_EQ(ride.cat.support, Support::on(PlatformId{Ride::kWindow}));
      EXPECT_FLOAT_EQ(ride.cat.x, 300.0f + total_x);
      EXPECT_FLOAT_EQ(ride.cat.y, 500.0f + total_y);
    }
  }
}

TEST(WindowMoves, HookTimesOnTheProgramsClock) {
  struct Case {
    const char* name;
    uint32_t tick_now, event_ms;
    double want;
  };
  // The event's age is subtracted from the program's time. 0xFFFFFFEC lies 20 ms before the wrap,
  // so a reading of 20 makes the age 40 ms and 10.0 - 0.04 = 9.96. An event stamped after the
  // reading counts as now, not as the future.
  const Case cases[] = {
      {"40 ms ago", 10040, 10000, 9.96},
      {"across the tick count's wrap", 20, 0xFFFFFFECu, 9.96},
      {"stamped a tick after the reading", 10000, 10016, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(event_secs(10.0, c.tick_now, c.event_ms), c.want);
  }
  std::vector<MoveSeen> seen{{1, 3.0}, {2, 1.0}, {1, 2.0}};
  // The times come back in ascending order although 3.0 was queued before 2.0.
  EXPECT_EQ(take_seen(seen, 1), (std::vector<double>{2.0, 3.0}));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].window, 2u);
}

TEST(WindowMoves, AGoneWindowTakesItsPlatformAndRecord) {
  World world;
  world.platforms = {{PlatformId{1}, 0, 10, 5}, {PlatformId{2}, 0, 10, 5}};
  // The records are in the opposite order to the platforms, so removal by position would take the
  // wrong one.
  std::vector<WindowSpeed> speeds{{2, {}, 0.0, 1.0f}, {1, {}, 0.0, 1.0f}};
  forget_window(world, speeds, 2);
  ASSERT_EQ(world.platforms.size(), 1u);
  EXPECT_EQ(world.platforms[0].id, PlatformId{1});
  ASSERT_EQ(speeds.size(), 1u);
  EXPECT_EQ(speeds[0].window, 1u);
}

}  // namespace
}  // namespace tavlin
