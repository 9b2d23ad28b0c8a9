#include "app/logic/host/monitors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace tavlin {
namespace {

Monitor bare(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t dpi = 96) {
  return Monitor{{left, top, right, bottom}, {left, top, right, bottom}, dpi};
}

// 1280x800 with a shorter 1024x768 monitor to its right.
const std::vector<Monitor> kTwo = {bare(0, 0, 1280, 800), bare(1280, 0, 2304, 768)};
const std::vector<Monitor> kLeftOnly = {bare(0, 0, 1280, 800)};
// What Wine reports once the right one is turned off: the left one twice.
const std::vector<Monitor> kLeftTwice = {bare(0, 0, 1280, 800), bare(0, 0, 1280, 800)};

TEST(Monitors, ChangedWhenAnyDisplayDiffers) {
  Monitor taskbar = bare(0, 0, 1280, 800);
  taskbar.work.bottom = 760;
  struct Case {
    const char* name;
    std::vector<Monitor> held, now;
    bool changed;
  };
  const Case cases[] = {
      {"the same displays", kTwo, kTwo, false},
      {"none before and none now", {}, {}, false},
      {"one taken away", kTwo, kLeftOnly, true},
      {"one added", kLeftOnly, kTwo, true},
      {"turned off: the same rectangle twice", kTwo, kLeftTwice, true},
      {"moved to the other side", kTwo, {bare(0, 0, 1280, 800), bare(-1024, 0, 0, 768)}, true},
      {"a taskbar appeared", kLeftOnly, {taskbar}, true},
      {"another DPI", kLeftOnly, {bare(0, 0, 1280, 800, 144)}, true},
      {"the same displays in another order", kTwo, {kTwo[1], kTwo[0]}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(monitors_changed(c.held, c.now), c.changed);
  }
}

TEST(Monitors, CatsOnNoMonitorComeBack) {
  constexpr float kHalf = 20.0f;
  struct Case {
    const char* name;
    std::vector<Monitor> monitors;
    float x, y;
    std::optional<Point> want;
  };
  const Case cases[] = {
      {"on the left monitor's floor", kTwo, 600, 800, std::nullopt},
      {"on the right monitor's floor", kTwo, 1800, 768, std::nullopt},
      {"just left of the seam", kLeftOnly, 1279, 800, std::nullopt},
      // Its monitor went away: back onto the nearest one, in the air at the
      // same height, from where it falls to the floor.
      {"the right monitor went away", kLeftOnly, 1800, 768, Point{1260, 768}},
      {"turned off, as Wine reports it", kLeftTwice, 2290, 300, Point{1260, 300}},
      {"a monitor on the left went away", kLeftOnly, -500, 768, Point{20, 768}},
      {"a monitor above went away", kLeftOnly, 600, -300, Point{600, 0}},
      {"a monitor below went away", kLeftOnly, 600, 1500, Point{600, 800}},
      {"in the gap below the shorter monitor", kTwo, 1500, 790, Point{1500, 768}},
      {"a monitor narrower than the cat: its middle", {bare(0, 0, 30, 800)}, 200, 800, Point{15, 800}},
      {"no monitors: left where it is", {}, 1800, 768, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<Point> got = return_point(c.monitors, c.x, c.y, kHalf);
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (!got) continue;
    EXPECT_EQ(got->x, c.want->x);
    EXPECT_EQ(got->y, c.want->y);
  }
  // A position that is not a number comes back to the top of the first monitor.
  for (Point lost : {Point{NAN, 300}, Point{600, INFINITY}}) {
    std::optional<Point> got = return_point(kTwo, lost.x, lost.y, kHalf);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->x, 640.0f);
    EXPECT_EQ(got->y, 0.0f);
  }
}

}  // namespace
}  // namespace tavlin
