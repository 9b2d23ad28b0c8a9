#include "app/logic/panels/radial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace tavlin {
namespace {

constexpr ScreenRect kWork{0, 0, 1920, 1040};

// A tiny cat (scale 1.2 at 96 DPI) whose head is 30 px above its feet.
RadialAnchor cat_at(int32_t x, int32_t feet) { return {x, feet, feet - 30, kWork}; }

// A label line as a UI font draws it: a fifth taller than the font's pixel height.
int32_t label_line(int32_t px) { return radial_label_font(px) * 6 / 5 + 1; }
constexpr int32_t kLine = 17;  // at art pixel 2

std::string commands(const std::vector<RadialItem>& items, size_t cat) {
  std::string out;
  for (const RadialItem& item : items) {
    out += item.label + "[" + std::to_string(radial_command(item, cat)) + " i" +
           std::to_string(item.icon) + "] ";
  }
  return out;
}

TEST(RadialMenu, RingsAndTheirCommands) {
  EXPECT_EQ(commands(radial_items(Lang::En, RadialRing::Main), 2),
            "Treat[1020 i0] Play[70 i2] Place its bed[1025 i14] Status[1022 i5] ");
  EXPECT_EQ(commands(radial_items(Lang::En, RadialRing::Play), 0),
            "Feather[12 i7] Laser pointer[61 i8] Ball[62 i9] Fish up high[63 i10] "
            "Follow me (a cat trails the cursor)[1006 i11] Back[71 i12] ");
  for (Lang lang : {Lang::Es, Lang::Ca, Lang::De}) {
    for (RadialRing ring : {RadialRing::Main, RadialRing::Play}) {
      EXPECT_EQ(commands(radial_items(lang, ring), 0).find("???"), std::string::npos);
    }
  }
}

TEST(RadialMenu, LayoutOverTheCat) {
  struct Case {
    const char* name;
    RadialAnchor cat;
    size_t count, longest;
    RadialLayout want;
    int32_t line = kLine;
  };
  const Case cases[] = {
      // On the taskbar the window is pulled up into the work area; the fan
      // keeps its place in the window.
      {"four on the floor", cat_at(500, 1040), 4, 13, {2, 34, 46, 4, 428, 914, 144, 126, 72, 97}},
      // At the top the window is pushed down and the fan moves up inside it
      // towards the cat, as far as the label pill over it stays in the window.
      {"four at the top", cat_at(500, 60), 4, 13, {2, 34, 46, 4, 428, 0, 144, 126, 72, 90}},
      // A label font too tall for the usual room over the fan makes the
      // window taller.
      {"a tall label font at the top", cat_at(500, 60), 4, 13, {2, 34, 46, 4, 428, 0, 144, 142, 72, 113}, 40},
      // At a side the window is clamped into the work area and the fan moves
      // inward inside it until its outer button is on the screen.
      {"four at the left edge", cat_at(20, 1040), 4, 13, {2, 34, 46, 4, 0, 914, 144, 126, 62, 97}},
      {"four at the right edge", cat_at(1910, 1040), 4, 13, {2, 34, 46, 4, 1776, 914, 144, 126, 82, 97}},
      // Six buttons need a wider radius to stay apart; a long label makes
      // the window wider than the fan.
      {"six with a long label", cat_at(500, 1040), 6, 35, {2, 34, 53, 6, 325, 906, 350, 134, 175, 104}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RadialLayout l = radial_layout(1.2f, c.cat, c.count, c.longest, c.line);
    const RadialLayout& w = c.want;
    EXPECT_EQ(l.px, w.px);
    EXPECT_EQ(l.item, w.item);
    EXPECT_EQ(l.radius, w.radius);
    EXPECT_EQ(l.count, w.count);
    EXPECT_EQ((PixelPoint{l.x, l.y}), (PixelPoint{w.x, w.y}));
    EXPECT_EQ((PixelPoint{l.width, l.height}), (PixelPoint{w.width, w.height}));
    EXPECT_EQ((PixelPoint{l.centre_x, l.centre_y}), (PixelPoint{w.centre_x, w.centre_y}));
  }
  // Larger cats draw their art in larger pixels.
  EXPECT_EQ(radial_layout(2.0f, cat_at(500, 1040), 4, 5, kLine).px, 3);
  EXPECT_EQ(radial_layout(0.5f, cat_at(500, 1040), 4, 5, kLine).px, 2);
}

TEST(RadialMenu, ButtonsSpreadOverTheTop) {
  for (size_t n : {size_t(4), size_t(6)}) {
    SCOPED_TRACE(n);
    RadialLayout l = radial_layout(1.2f, cat_at(500, 1040), n, 13, kLine);
    double step = 3.5415928 / double(n - 1);
    for (size_t i = 0; i < n; ++i) {
      double a = double(i) * step - 3.3415928;
      PixelPoint p = radial_item_pos(l, i, 1.0);
      EXPECT_EQ(p.x, l.centre_x + std::lround(l.radius * std::cos(a)));
      EXPECT_EQ(p.y, l.centre_y + std::lround(l.radius * std::sin(a)));
      // Mirrored about the centre line.
      PixelPoint m = radial_item_pos(l, n - 1 - i, 1.0);
      EXPECT_EQ(m.x - l.centre_x, l.centre_x - p.x);
      EXPECT_EQ(m.y, p.y);
      if (i + 1 < n) {
        PixelPoint q = radial_item_pos(l, i + 1, 1.0);
        EXPECT_GE(std::hypot(q.x - p.x, q.y - p.y), double(l.item)) << "neighbours overlap";
      }
    }
  }
  RadialLayout four = radial_layout(1.2f, cat_at(500, 1040), 4, 13, kLine);
  // The first button 0.2 rad below the left horizontal, the second up and left.
  EXPECT_EQ(radial_item_pos(four, 0, 1.0), (PixelPoint{27, 106}));
  EXPECT_EQ(radial_item_pos(four, 1, 1.0), (PixelPoint{46, 59}));
  EXPECT_EQ(radial_item_pos(four, 3, 1.0), (PixelPoint{117, 106}));
  // While opening the fan starts at 35 % of its radius.
  EXPECT_EQ(radial_item_pos(four, 0, radial_opening(0.0).f), (PixelPoint{56, 100}));
}

// Over a cat at an edge of the work area the window was clamped into it but
// the fan stayed centred on the cat, leaving the outer buttons half or wholly
// off the screen; in the middle the fan centres on the cat. At the top the
// label pill, pinned to the window's top, covered the top buttons.
TEST(RadialMenu, ButtonsStayOnTheScreen) {
  enum class Where { Middle, Left, Right, Top, TopLeft, TopRight };
  struct Case {
    const char* name;
    ScreenRect work;
    int32_t x;
    int32_t feet;
    Where where;
  };
  // The second monitor's work area is right of the first, below a bar at the top.
  constexpr ScreenRect kRight{1280, 32, 2304, 800};
  const Case cases[] = {
      {"middle, on the floor", kWork, 900, 1040, Where::Middle},
      {"middle, on a window", kWork, 900, 500, Where::Middle},
      {"middle of the right monitor", kRight, 1800, 800, Where::Middle},
      {"at the left edge", kWork, 3, 1040, Where::Left},
      {"at the right edge", kWork, 1917, 1040, Where::Right},
      {"at the left edge of the right monitor", kRight, 1283, 800, Where::Left},
      {"at the right edge of the right monitor", kRight, 2300, 800, Where::Right},
      {"on a window at the top", kWork, 900, 22, Where::Top},
      {"under the top bar of the right monitor", kRight, 1800, 60, Where::Top},
      {"in the top left corner", kWork, 3, 22, Where::TopLeft},
      {"in the top right corner", kWork, 1917, 22, Where::TopRight},
      {"in the top left corner of the right monitor", kRight, 1283, 40, Where::TopLeft},
      {"in the top right corner of the right monitor", kRight, 2300, 40, Where::TopRight},
  };
  // Tiny to large cats at 96 and at 192 DPI: art pixels of 2, 3, 4, 5 and 8.
  const float scales[] = {1.2f, 2.0f, 3.0f, 4.0f, 6.0f};
  for (const Case& c : cases) {
    for (float scale : scales) {
      for (size_t n : {size_t(4), size_t(6)}) {
        SCOPED_TRACE(std::string(c.name) + ", scale " + std::to_string(scale) + ", " + std::to_string(n) +
                     " buttons");
        int32_t head = c.feet - int32_t(25.0f * scale);
        RadialAnchor cat{c.x, c.feet, head, c.work};
        const int32_t line = label_line(radial_pixel(scale));
        RadialLayout l = radial_layout(scale, cat, n, 13, line);
        // The pill of a label of six wide letters.
        RadialPill pill = radial_pill(l, 12 * l.px * 6, line);
        const int32_t disc = (l.item + 1) / 2;  // the pixels a disc covers from its centre
        int32_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX;
        for (size_t i = 0; i < n; ++i) {
          PixelPoint p = radial_item_pos(l, i, 1.0);
          EXPECT_GE(p.x - disc, 0) << "button " << i << " leaves the window";
          EXPECT_LE(p.x + disc, l.width) << "button " << i << " leaves the window";
          EXPECT_GE(p.y - disc, 0) << "button " << i << " leaves the window";
          EXPECT_LE(p.y + disc, l.height) << "button " << i << " leaves the window";
          left = std::min(left, l.x + p.x - disc);
          right = std::max(right, l.x + p.x + disc);
          top = std::min(top, l.y + p.y - disc);
          // Every button can be clicked at its centre.
          EXPECT_EQ(radial_hit_test(l, p.x, p.y), i);
          // The pill covers no button: the nearest pixel of its box lies off the disc.
          int32_t dx = std::max({pill.x - p.x, 0, p.x - (pill.x + pill.width)});
          int32_t dy = std::max({pill.top - p.y, 0, p.y - pill.bottom});
          EXPECT_GE(dx * dx + dy * dy, disc * disc) << "the pill covers button " << i;
        }
        EXPECT_GE(left, c.work.left);
        EXPECT_LE(right, c.work.right);
        EXPECT_GE(top, c.work.top);
        EXPECT_GE(l.x, c.work.left);
        EXPECT_LE(l.x + l.width, c.work.right);
        EXPECT_GE(l.y, c.work.top);
        EXPECT_LE(l.y + l.height, c.work.bottom);
        // The label pill stays in the window, so on the screen too.
        EXPECT_GE(pill.x, 0);
        EXPECT_LE(pill.x + pill.width, l.width);
        EXPECT_GE(pill.top, 0);
        EXPECT_LE(pill.bottom, l.height);
        EXPECT_EQ(pill.bottom - pill.top, line + 3 * l.px) << "the pill is cut short";
        int32_t centre_x = l.x + l.centre_x;
        int32_t centre_y = l.y + l.centre_y;
        int32_t cat_middle = (c.feet + std::min(c.feet - 8 * l.px, head)) / 2;
        // Moved inward no further than it takes: the outer button touches the edge.
        switch (c.where) {
          case Where::Middle:
            EXPECT_EQ(centre_x, c.x);
            EXPECT_EQ(l.centre_x, l.width / 2);
            EXPECT_EQ(l.centre_y, l.radius + l.item / 2 + 2 + 16 * l.px) << "the room for the pill above";
            break;
          case Where::Left: EXPECT_EQ(left, c.work.left); break;
          case Where::Right: EXPECT_EQ(right, c.work.right); break;
          // Near the top the fan goes no lower than the pill over it needs.
          case Where::Top: EXPECT_EQ(l.y + pill.top, c.work.top); EXPECT_EQ(centre_x, c.x); break;
          case Where::TopLeft: EXPECT_EQ(l.y + pill.top, c.work.top); EXPECT_EQ(left, c.work.left); break;
          case Where::TopRight: EXPECT_EQ(l.y + pill.top, c.work.top); EXPECT_EQ(right, c.work.right); break;
        }
        bool at_top = c.where == Where::Top || c.where == Where::TopLeft || c.where == Where::TopRight;
        if (!at_top && c.feet > 100) {
          EXPECT_EQ(centre_y, std::min(cat_middle, c.work.bottom - l.height + l.centre_y));
        }
      }
    }
  }
}

// A single button must not divide by zero.
TEST(RadialMenu, OneButtonSitsLeft) {
  RadialLayout one = radial_layout(1.2f, cat_at(500, 1040), 1, 5, kLine);
  EXPECT_GT(one.radius, 0);
  PixelPoint p = radial_item_pos(one, 0, 1.0);
  EXPECT_LT(p.x, one.centre_x);
  EXPECT_EQ(radial_hit_test(one, p.x, p.y), 0u);
}

TEST(RadialMenu, HitTest) {
  RadialLayout l = radial_layout(1.2f, cat_at(500, 1040), 4, 13, kLine);
  struct Case {
    const char* name;
    int32_t x, y;
    std::optional<size_t> want;
  };
  const Case cases[] = {
      {"first button's centre", 27, 106, 0},
      {"on its rim", 27 + 17, 106, 0},
      {"just past its rim", 27 - 18, 106, std::nullopt},
      {"last button", 117, 100, 3},
      {"second button", 46, 59, 1},
      {"between the buttons, at the centre", 72, 97, std::nullopt},
      {"outside the window", -5, -5, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(radial_hit_test(l, c.x, c.y), c.want);
  }
}

TEST(RadialMenu, OpeningEasesOut) {
  struct Case {
    double elapsed, s, f;
  };
  const Case cases[] = {
      {0.0, 0.0, 0.35}, {0.07, 0.5, 0.35 + 0.65 * 0.875}, {0.14, 1.0, 1.0},
      {5.0, 1.0, 1.0},  {-1.0, 0.0, 0.35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    RadialOpening o = radial_opening(c.elapsed);
    EXPECT_NEAR(o.s, c.s, 1e-9);
    EXPECT_NEAR(o.f, c.f, 1e-9);
    EXPECT_EQ(o.done(), c.s == 1.0);
  }
  EXPECT_TRUE(radial_opening(NAN).done());
}

struct Drawn {
  RadialLayout layout = radial_layout(1.2f, cat_at(500, 1040), 4, 13, kLine);
  std::vector<RadialItem> items = radial_items(Lang::En, RadialRing::Main);
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(layout.width) * size_t(layout.height), 7u);
  uint32_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(layout.width) + size_t(x)]; }
};

TEST(RadialMenu, DrawsButtonsOverAnInvisibleDisc) {
  Drawn d;
  draw_radial(d.pixels, d.layout, d.items, 1, 1.0);
  EXPECT_EQ(d.at(0, 0), 0u) << "outside the fan";
  EXPECT_EQ(d.at(72, 97), 0x01000000u) << "between the buttons: keeps the mouse";
  struct Case {
    size_t item;
    uint32_t fill;
  };
  for (Case c : {Case{0, 0xFFFFFCF4u}, Case{1, 0xFFFFE49Au}, Case{3, 0xFFFFFCF4u}}) {
    SCOPED_TRACE(c.item);
    PixelPoint p = radial_item_pos(d.layout, c.item, 1.0);
    EXPECT_EQ(d.at(p.x, p.y - 14), c.fill) << "fill above the icon";
    EXPECT_EQ(d.at(p.x, p.y - 16), 0xFF2A2630u) << "border";
    uint32_t edge = d.at(p.x, p.y - 17);
    EXPECT_LT(edge >> 24, 255u) << "a soft edge";
    // Premultiplied: no channel above the alpha.
    EXPECT_LE(edge & 0xFFu, edge >> 24);
  }
  // The treat's icon is drawn in two-pixel blocks.
  PixelPoint treat = radial_item_pos(d.layout, 0, 1.0);
  int32_t left = treat.x - 17, top = treat.y - 17;
  EXPECT_EQ(d.at(left + 2 * 4, top + 2 * 6), 0xFF2A2630u);  // the art's "#" at row 1 + 5, column 0 + 4
  EXPECT_EQ(d.at(left + 2 * 4 + 1, top + 2 * 6 + 1), 0xFF2A2630u);

  // Too small a buffer is left alone.
  std::vector<uint32_t> small(10, 7u);
  draw_radial(small, d.layout, d.items, std::nullopt, 1.0);
  EXPECT_EQ(small, std::vector<uint32_t>(10, 7u));
}

TEST(RadialMenu, LabelPill) {
  Drawn d;
  struct Case {
    const char* name;
    int32_t text_width, text_height;
    RadialPill want;
  };
  const Case cases[] = {
      {"above the fan, centred", 40, 15, {44, 9, 56, 30}},
      // The pill never leaves the window.
      {"wider than the window", 400, 15, {0, 9, 144, 30}},
      {"taller than the room above", 40, 90, {44, 0, 56, 96}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RadialPill p = radial_pill(d.layout, c.text_width, c.text_height);
    EXPECT_EQ((PixelPoint{p.x, p.top}), (PixelPoint{c.want.x, c.want.top}));
    EXPECT_EQ((PixelPoint{p.width, p.bottom}), (PixelPoint{c.want.width, c.want.bottom}));
  }

  RadialPill pill = radial_pill(d.layout, 40, 15);
  draw_radial(d.pixels, d.layout, d.items, 1, 1.0);
  draw_pill(d.pixels, d.layout, pill);
  EXPECT_EQ(d.at(44, 9), 0u) << "cut corner";
  EXPECT_EQ(d.at(44 + 55, 9 + 20), 0u) << "cut corner";
  EXPECT_EQ(d.at(46, 11), 0xFF2A2630u) << "outline round the corner";
  EXPECT_EQ(d.at(60, 9), 0xFF2A2630u) << "outline along the top";
  EXPECT_EQ(d.at(49, 13), 0xFFFFFCF4u) << "fill";
  // The text leaves its pixels without alpha; sealing makes them opaque again.
  d.pixels[size_t(15) * size_t(d.layout.width) + 60] = 0x00123456u;
  seal_pill(d.pixels, d.layout, pill);
  EXPECT_EQ(d.at(60, 15), 0xFF123456u);
  EXPECT_EQ(d.at(44, 9), 0u) << "cut corners stay";
}

}  // namespace
}  // namespace tavlin
