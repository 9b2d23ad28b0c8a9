/*
 * Checks the panel geometry and the choice of face with tables of named cases, each holding its
 * input and the exact result. Everything is in whole pixels, so the cases fix how fractions are
 * dropped as well as the plain sums.
 */
#include "app/logic/panels/layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tavlin {
namespace {

TEST(PanelLayout, ScalesByDpiTruncating) {
  struct Case {
    const char* name;
    int32_t v;
    uint32_t dpi;
    int32_t want;
  };
  const Case cases[] = {
      {"96 keeps the layout", 600, 96, 600},
      {"150 %", 600, 144, 900},
      {"125 % truncates", 13, 120, 16},   // 16.25
      {"175 % truncates", 7, 168, 12},    // 12.25
      {"below 96", 12, 72, 9},
      {"negative toward zero", -13, 120, -16},
      // A large layout at a high DPI must not overflow on the way.
      {"large", 2000000, 480, 10000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dpi_scale(c.v, c.dpi), c.want);
  }
  // At 120 DPI each value grows by a quarter on its own: 10 gives 12.5 and is cut to 12, while 20,
  // 600 and 440 come out whole.
  EXPECT_EQ(dpi_scale(PanelBox{10, 20, 600, 440}, 120), (PanelBox{12, 25, 750, 550}));
}

TEST(PanelLayout, CentresInTheWorkArea) {
  struct Case {
    const char* name;
    ScreenRect work;
    int32_t w, h;
    PanelBox want;
  };
  // On the primary, the free height is 1040 - 479 = 561, and half of it is cut to 280. On the left
  // monitor, half of the 1320 free pixels is added to -1920, giving -1260.
  const Case cases[] = {
      {"primary", {0, 0, 1920, 1040}, 616, 479, {652, 280, 616, 479}},
      {"odd room rounds toward zero", {0, 0, 101, 101}, 50, 50, {25, 25, 50, 50}},
      {"monitor left of the primary", {-1920, 0, 0, 1040}, 600, 400, {-1260, 320, 600, 400}},
      {"work area below a top taskbar", {0, 40, 800, 600}, 200, 100, {300, 270, 200, 100}},
      // The caption must stay reachable when the window is larger than the screen.
      {"too wide", {100, 0, 700, 1000}, 800, 200, {100, 400, 800, 200}},
      {"too tall", {0, 50, 1000, 650}, 200, 900, {400, 50, 200, 900}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(centred_in(c.work, c.w, c.h), c.want);
  }
}

TEST(PanelLayout, PicksTheFirstInstalledFace) {
  struct Case {
    const char* name;
    std::set<std::string> installed;
    std::string want;
  };
  // The installed faces are a sorted set, so the order of preference can only come from kUiFaces.
  const Case cases[] = {
      {"Windows", {"Arial", "Segoe UI", "Tahoma"}, "Segoe UI"},
      {"Wine", {"Tahoma", "Arial"}, "Tahoma"},
      {"only Arial", {"Arial"}, "Arial"},
      {"none: the preferred one for the mapper", {}, "Segoe UI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto has = [&](std::string_view face) { return c.installed.count(std::string(face)) > 0; };
    EXPECT_EQ(pick_face(kUiFaces, has), c.want);
  }
}

}  // namespace
}  // namespace tavlin
