#include "app/logic/panels/radial.h"

#include <algorithm>
#include <cmath>

#include "core/art/color.h"
#include "core/art/props.h"
#include "core/base/convert.h"
#include "core/text/text.h"

namespace tavlin {

namespace {

// The fan spans this many radians, starting this far past the left horizontal.
constexpr double kFanSpan = 3.5415928;
// This is -(pi + 0.2) and the span is pi + 0.4, so the last button ends at +0.2. With y growing
// downwards, both ends lie just below the horizontal and the angles between them pass over the
// top.
constexpr double kFanStart = -3.3415928;
constexpr double kOpeningSecs = 0.14;

constexpr uint32_t kBorder = rgb(0x2A2630);
constexpr uint32_t kFill = rgb(0xFFFCF4);
constexpr uint32_t kHoverFill = rgb(0xFFE49A);
constexpr uint32_t kDisabledFill = rgb(0xD6D4D0);
// Alpha 1: invisible, but the window keeps the mouse over the whole fan.
constexpr uint32_t kCatchMouse = 0x01000000u;

// Takes a colour with red in the low byte and returns alpha on top, then red, green, blue, each
// scaled by alpha (0..1). The fill FFFCF4 at alpha 0.5 becomes 0x80807E7A. Colour and alpha round
// the same way, so no channel exceeds the alpha.
uint32_t premultiplied(uint32_t bgr, double alpha) {
  auto channel = [&](int shift) { return uint32_t(std::lround(double(bgr >> shift & 0xFFu) * alpha)); };
  uint32_t a = uint32_t(std::lround(255.0 * alpha));
  return a << 24 | channel(0) << 16 | channel(8) << 8 | channel(16);
}

// command is a CatAction when per_cat is set, otherwise a complete command number. The text key is
// looked up when a ring is built, so the tables hold no language.
struct Item {
  const char* key;
  int command;
  bool per_cat;
  uint8_t icon;
};

using command::CatAction;
constexpr Item kMainRing[] = {
    {"radial.treat", int(CatAction::Treat), true, 0},
    {"menu.play", kRadialPlayRing, false, 2},
    {"radial.bed", int(CatAction::PlaceBed), true, 14},
    {"radial.status", int(CatAction::Status), true, 5},
};
// Table order is button order, from the left end of the fan to the right. Follow is the only entry
// here that needs a cat.
constexpr Item kPlayRing[] = {
    {"play.feather", command::kPlayFeather, false, 7},
    {"play.laser", command::kPlayLaser, false, 8},
    {"play.ball", command::kPlayBall, false, 9},
    {"radial.fish", command::kPlayFish, false, 10},
    {"play.follow", int(CatAction::Follow), true, 11},
    {"radial.back", kRadialMainRing, false, 12},
};

}  // namespace

std::vector<RadialItem> radial_items(Lang lang, RadialRing ring) {
  std::span<const Item> table = ring == RadialRing::Main ? std::span<const Item>(kMainRing)
                                                         : std::span<const Item>(kPlayRing);
  std::vector<RadialItem> items;
  for (const Item& it : table) {
    items.push_back({std::string(tr(lang, it.key)), it.command, it.per_cat, true, it.icon});
  }
  return items;
}

// Treat for the cat at index 2 gives 1020, while Play gives 70 whatever the index.
int radial_command(const RadialItem& item, size_t cat_index) {
  return item.per_cat ? command::for_cat(cat_index, CatAction(item.command)) : item.command;
}

// Counts the bytes that do not continue a UTF-8 sequence (10xxxxxx), so ñ with its two bytes
// counts once.
size_t char_count(const std::string& text) {
  return size_t(std::count_if(text.begin(), text.end(),
                              [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

namespace {

// How far the opened fan's button centres reach from its centre: left and
// up as negative offsets, right as a positive one.
struct FanReach {
  int32_t left = 0;
  int32_t right = 0;
  int32_t up = 0;
};

FanReach fan_reach(const RadialLayout& l) {
  FanReach reach;
  for (size_t i = 0; i < l.count; ++i) {
    PixelPoint p = radial_item_pos(l, i, 1.0);
    reach.left = std::min(reach.left, p.x - l.centre_x);
    reach.right = std::max(reach.right, p.x - l.centre_x);
    reach.up = std::min(reach.up, p.y - l.centre_y);
  }
  return reach;
}

}  // namespace

int32_t radial_pixel(float scale) { return std::max(2, round_to<int32_t>(1.25 * double(scale))); }

RadialLayout radial_layout(float scale, const RadialAnchor& cat, size_t count, size_t longest_label,
                           int32_t label_height) {
  RadialLayout l;
  l.px = radial_pixel(scale);
  l.item = 17 * l.px;
  l.count = count;
  int32_t top = std::min(cat.feet - 8 * l.px, cat.head);
  int32_t h = std::max(cat.feet - top, 8 * l.px);
  // Neighbouring buttons must not touch, however few there are.
  double step = kFanSpan / double(std::max<size_t>(count, 2) - 1);
  int32_t apart = int32_t(std::ceil(1.08 * l.item / (2.0 * std::sin(step / 2.0))));
  l.radius = std::max(6 * h / 10 + 14 * l.px, apart);

  int32_t half = l.item / 2;
  int32_t label = int32_t(std::min<size_t>(longest_label, 4096));
  l.width = 2 * std::max(l.radius + half + 2, ((12 * l.px + 4) * label / 3 + 12 * l.px) / 2);
  l.x = std::clamp(cat.x - l.width / 2, cat.work.left, std::max(cat.work.left, cat.work.right - l.width));

  int32_t centre = (cat.feet + top) / 2;
  // Over the fan: the label pill in its place (see radial_pill), so that it
  // lies in the window and off every button.
  int32_t pill = l.radius + half + 5 * l.px + std::clamp(label_height, 0, 4096);
  int32_t above = std::max(l.radius + half + 2 + 16 * l.px, pill);
  int32_t wanted_y = centre - above;
  l.height = int32_t(std::ceil(0.2 * l.radius)) + half + above + 2;
  l.y = std::clamp(wanted_y, cat.work.top, std::max(cat.work.top, cat.work.bottom - l.height));
  // Pushed down from the top of the work area, the fan moves up inside the
  // window so it still centres near the cat.
  int32_t centre_y = std::min(above, above + (wanted_y - l.y));
  // Over a cat at an edge of the work area the fan moves inward, inside the
  // window, until every button lies on the screen; in the middle it centres
  // on the cat.
  FanReach reach = fan_reach(l);
  int32_t disc = (l.item + 1) / 2;  // a disc's pixels reach this far from its centre
  int32_t left = disc - reach.left + std::max(0, cat.work.left - l.x);
  int32_t right = std::min(l.width, cat.work.right - l.x) - disc - reach.right;
  l.centre_x = std::min(std::max(cat.x - l.x, left), std::max(left, right));
  // Near the top the fan stays low enough for its top button and the pill
  // over it to lie inside the window.
  int32_t upper = std::max(disc - reach.up, pill) + std::max(0, cat.work.top - l.y);
  l.centre_y = std::min(std::max(centre_y, upper), std::max(upper, above));
  return l;
}

// Only the distance from the centre grows with f; the angle stays. Treating one button as two
// avoids a division by zero and puts it at the left end.
PixelPoint radial_item_pos(const RadialLayout& l, size_t i, double f) {
  double a = double(i) * kFanSpan / double(std::max<size_t>(l.count, 2) - 1) + kFanStart;
  double d = f * double(l.radius);
  return {l.centre_x + int32_t(std::lround(d * std::cos(a))),
          l.centre_y + int32_t(std::lround(d * std::sin(a)))};
}

// Tests against the fully opened fan, whatever the animation shows. The rim counts as a hit: with
// a diameter of 34, 17 pixels away hits and 18 misses.
std::optional<size_t> radial_hit_test(const RadialLayout& l, int32_t x, int32_t y) {
  int64_t reach = l.item / 2;
  for (size_t i = 0; i < l.count; ++i) {
    PixelPoint p = radial_item_pos(l, i, 1.0);
    int64_t dx = int64_t(x) - p.x;
    int64_t dy = int64_t(y) - p.y;
    if (dx * dx + dy * dy <= reach * reach) return i;
  }
  return std::nullopt;
}

RadialOpening radial_opening(double elapsed) {
  double s = std::clamp(elapsed / kOpeningSecs, 0.0, 1.0);
  // std::clamp lets NaN through. Treating it as finished makes done() true instead of leaving the
  // animation open.
  if (!(s == s)) s = 1.0;  // NaN
  double rest = 1.0 - s;
  // Cubic ease-out: halfway, rest is 0.5 and f is 0.35 + 0.65 * 0.875 = 0.91875.
  return {s, 0.35 + 0.65 * (1.0 - rest * rest * rest)};
}

void draw_radial(std::span<uint32_t> pixels, const RadialLayout& l, std::span<const RadialItem> items,
                 std::optional<size_t> hover, double f) {
  const int32_t w = l.width;
  const int32_t h = l.height;
  if (w <= 0 || h <= 0 || pixels.size() < size_t(w) * size_t(h)) return;
  std::fill(pixels.begin(), pixels.end(), 0u);
  // Reaches the outer rim of the opened buttons regardless of f, so the mouse is held from the
  // first frame.
  int64_t reach = l.radius + l.item / 2;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      int64_t dx = x - l.centre_x;
      int64_t dy = y - l.centre_y;
      if (dx * dx + dy * dy <= reach * reach) pixels[size_t(y) * size_t(w) + size_t(x)] = kCatchMouse;
    }
  }
  const double r = l.item / 2.0;
  const size_t n = std::min(items.size(), l.count);
  for (size_t i = 0; i < n; ++i) {
    PixelPoint c = radial_item_pos(l, i, f);
    // Disabled wins over hover. An empty hover equals no index.
    uint32_t fill = !items[i].enabled ? kDisabledFill : hover == i ? kHoverFill : kFill;
    int32_t span = int32_t(r) + 1;
    for (int32_t y = std::max(0, c.y - span); y < std::min(h, c.y + span + 1); ++y) {
      for (int32_t x = std::max(0, c.x - span); x < std::min(w, c.x + span + 1); ++x) {
        double d = std::hypot(x + 0.5 - c.x, y + 0.5 - c.y);
        // Distances are taken at pixel centres, so coverage fades over one pixel at the rim.
        // Pixels outside are skipped and keep the disc beneath.
        double alpha = std::clamp(r - d + 0.5, 0.0, 1.0);
        if (alpha <= 0.0) continue;
        // A border about one art pixel wide.
        double edge = std::clamp(d - (r - l.px) + 0.5, 0.0, 1.0);
        uint32_t colour = lerp_color(fill, kBorder, float(edge));
        pixels[size_t(y) * size_t(w) + size_t(x)] = premultiplied(colour, alpha);
      }
    }
    Sprite icon = radial_icon_sprite(items[i].icon, items[i].enabled);
    int32_t left = c.x - 17 * l.px / 2;
    int32_t top = c.y - 17 * l.px / 2;
    for (uint64_t iy = 0; iy < icon.height; ++iy) {
      for (uint64_t ix = 0; ix < icon.width; ++ix) {
        uint32_t p = icon.pixels[iy * icon.width + ix];
        // Zero marks a transparent art pixel, where the button's fill stays visible; others are
        // written as they are, in blocks of px by px.
        if (p == 0) continue;
        for (int32_t by = 0; by < l.px; ++by) {
          int32_t y = top + int32_t(iy) * l.px + by;
          if (y < 0 || y >= h) continue;
          for (int32_t bx = 0; bx < l.px; ++bx) {
            int32_t x = left + int32_t(ix) * l.px + bx;
            if (x >= 0 && x < w) pixels[size_t(y) * size_t(w) + size_t(x)] = p;
          }
        }
      }
    }
  }
}

RadialPill radial_pill(const RadialLayout& l, int32_t text_width, int32_t text_height) {
  RadialPill p;
  // Limiting the width first keeps the bounds for x in order. A text of 40 by 15 at px 2 gives
  // width 56, and in a 144-pixel window centred at 72 that puts x at 44.
  p.width = std::clamp(8 * l.px + text_width, 0, l.width);
  p.x = std::clamp(l.centre_x - p.width / 2, 0, l.width - p.width);
  p.top = std::max(0, l.centre_y - l.radius - l.item / 2 - 5 * l.px - text_height);
  p.bottom = std::min(p.top + text_height + 3 * l.px, l.height);
  return p;
}

namespace {

enum class PillPixel { Cut, Outline, Fill };

// u and v are the distances to the nearest side and to the nearest top or bottom edge, 0 on the
// edge itself. At px 2 a sum below 3 is cut and below 5 is outline, which draws a slanted corner.
PillPixel pill_pixel(const RadialPill& p, int32_t px, int32_t x, int32_t y) {
  int32_t u = std::min(x - p.x, p.x + p.width - 1 - x);
  int32_t v = std::min(y - p.top, p.bottom - 1 - y);
  if (u + v < 2 * px - 1) return PillPixel::Cut;
  if (u + v < 3 * px - 1 || u < px || v < px) return PillPixel::Outline;
  return PillPixel::Fill;
}

// Drawing and sealing share this walk, so both touch exactly the same pixels. A buffer too small
// for the window is left unpainted.
template <class Paint>
void each_pill_pixel(std::span<uint32_t> pixels, const RadialLayout& l, const RadialPill& p, Paint&& paint) {
  if (pixels.size() < size_t(std::max(l.width, 0)) * size_t(std::max(l.height, 0))) return;
  for (int32_t y = std::max(p.top, 0); y < std::min(p.bottom, l.height); ++y) {
    for (int32_t x = std::max(p.x, 0); x < std::min(p.x + p.width, l.width); ++x) {
      PillPixel kind = pill_pixel(p, l.px, x, y);
      if (kind != PillPixel::Cut) paint(pixels[size_t(y) * size_t(l.width) + size_t(x)], kind);
    }
  }
}

}  // namespace

void draw_pill(std::span<uint32_t> pixels, const RadialLayout& l, const RadialPill& p) {
  each_pill_pixel(pixels, l, p, [](uint32_t& pixel, PillPixel kind) {
    pixel = opaque_pixel(kind == PillPixel::Outline ? kBorder : kFill);
  });
}

// Setting only the alpha bits keeps the text's colours: 0x00123456 becomes 0xFF123456. It must run
// after the text is drawn.
void seal_pill(std::span<uint32_t> pixels, const RadialLayout& l, const RadialPill& p) {
  each_pill_pixel(pixels, l, p, [](uint32_t& pixel, PillPixel) { pixel |= 0xFF000000u; });
}

}  // namespace tavlin
