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

// At 192 DPI Wine's picker kept a 15-pixel button beside 32-pixel combo buttons.
TEST(PanelLayout, PickerButtonAsWideAsTheCombos) {
  struct Case {
    const char* name;
    ScreenRect own;
    int32_t combo;
    std::optional<ScreenRect> wider;
  };
  const Case cases[] = {
      {"Wine at 192 DPI", {371, 2, 386, 46}, 32, ScreenRect{354, 2, 386, 46}},
      {"Wine at 96 DPI", {177, 2, 192, 22}, 16, ScreenRect{176, 2, 192, 22}},
      {"as wide already", {160, 2, 192, 22}, 32, std::nullopt},
      {"wider than the combos", {150, 2, 192, 22}, 32, std::nullopt},
      {"no drop button (up-down picker)", {0, 0, 0, 0}, 32, std::nullopt},
      {"a button without height", {177, 2, 192, 2}, 32, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wider_picker_button(c.own, c.combo), c.wider);
  }
}

// Wine's picker answers DTM_GETDATETIMEPICKERINFO with an empty button.
TEST(PanelLayout, PickerOwnButton) {
  const ScreenRect client{0, 0, 384, 30};
  struct Case {
    const char* name;
    ScreenRect reported;
    ScreenRect client;
    bool up_down;
    ScreenRect own;
  };
  const Case cases[] = {
      {"as reported", {350, 0, 384, 30}, client, false, {350, 0, 384, 30}},
      {"reported empty: where Wine draws it", {}, client, false, {369, 0, 384, 30}},
      {"an up-down picker has none", {350, 0, 384, 30}, client, true, {}},
      {"too narrow for a button", {}, {0, 0, 15, 30}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(picker_own_button(c.reported, c.client, c.up_down), c.own);
  }
}

TEST(PanelLayout, PressOnTheWiderPickerButton) {
  const ScreenRect own{371, 2, 386, 46}, wider{354, 2, 386, 46};
  struct Case {
    const char* name;
    int32_t x;
    int32_t lands;
  };
  const Case cases[] = {
      {"on the date", 100, 100},
      {"just left of the wider button", 353, 353},
      {"on its left edge", 354, 378},
      {"beside the own button", 370, 378},
      {"on the own button", 380, 380},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(picker_press_x(c.x, wider, own), c.lands);
  }
}

}  // namespace
}  // namespace tavlin
