#include "app/logic/desktop_scan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

// Index: window classification · scan_geometry (platforms, window walls,
// monitor edges, curtains) · world and curtain test · the dump's lines.

namespace tavlin {

namespace {

// Platforms must be this far below the work area's top (room for a cat's
// head) and above its bottom (the floor is already there).
constexpr int32_t kPlatformTopMargin = 20;
constexpr int32_t kPlatformBottomMargin = 10;
// The narrowest free piece of a window top a cat stands on.
constexpr int32_t kPlatformMinWidth = 40;
// A window lower than this has sides too short to climb.
constexpr int32_t kWallMinHeight = 120;
// A side is probed just outside it, and must have floor 30 px further out.
constexpr int32_t kWallProbeOffset = 3;
constexpr int32_t kWallFloorOffset = 30;
constexpr int32_t kWallProbeInset = 20;
// A side leads onto the window's own top when the top extends 40 px past it.
constexpr int32_t kWallOntoReach = 40;
// A window within 4 px of the work area's sides and top fills the screen.
constexpr int32_t kFillSlack = 4;
constexpr int32_t kCurtainWallInset = 30;
constexpr int32_t kCurtainInset = 20;
constexpr int32_t kCurtainMinHeight = 60;
constexpr int32_t kCurtainMinWidth = 80;
// Where across a face the free spots are looked for, left to right.
constexpr std::array<double, 5> kProbeFractions = {0.1, 0.3, 0.5, 0.7, 0.9};

int32_t mid(int32_t a, int32_t b) { return int32_t((int64_t(a) + b) / 2); }

bool covers(const ScreenRect& r, int32_t x, int32_t y) {
  return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

// Whether any of the windows above (nearer the top of the Z order) covers the point.
bool covered(std::span<const ScannedWindow> above, int32_t x, int32_t y) {
  return std::any_of(above.begin(), above.end(),
                     [&](const ScannedWindow& w) { return covers(w.rect, x, y); });
}

bool in_some_work_area(std::span<const Monitor> monitors, int32_t x, int32_t y) {
  return std::any_of(monitors.begin(), monitors.end(),
                     [&](const Monitor& m) { return covers(m.work, x, y); });
}

struct Piece {
  int32_t a = 0;
  int32_t b = 0;
};

bool room_for_platform(const ScreenRect& work, int32_t t) {
  return work.top + kPlatformTopMargin < t && t < work.bottom - kPlatformBottomMargin;
}

// The x spans where a monitor shows a window top at height t with room to
// stand on it, merged where monitors meet: below a shorter monitor's bottom
// nothing is shown, so there is no ground.
std::vector<Piece> shown_at(std::span<const Monitor> monitors, int32_t t) {
  std::vector<Piece> spans;
  for (const Monitor& m : monitors) {
    if (room_for_platform(m.work, t)) spans.push_back({m.work.left, m.work.right});
  }
  std::sort(spans.begin(), spans.end(), [](const Piece& a, const Piece& b) { return a.a < b.a; });
  std::vector<Piece> merged;
  for (const Piece& s : spans) {
    if (!merged.empty() && s.a <= merged.back().b) {
      merged.back().b = std::max(merged.back().b, s.b);
    } else {
      merged.push_back(s);
    }
  }
  return merged;
}

// The free part of a window top at height t: its span where the monitors
// show it, less the spans of the windows above that reach across that
// height. The widest piece of at least 40 px; the right-hand one on ties.
std::optional<Piece> free_top(std::span<const ScannedWindow> above, const ScreenRect& r,
                              std::span<const Piece> shown) {
  std::vector<Piece> pieces;
  for (const Piece& s : shown) {
    Piece p{std::max(r.left, s.a), std::min(r.right, s.b)};
    if (p.a < p.b) pieces.push_back(p);
  }
  std::vector<Piece> next;
  for (const ScannedWindow& w : above) {
    if (!(w.rect.top <= r.top && r.top < w.rect.bottom)) continue;
    next.clear();
    for (const Piece& p : pieces) {
      if (!(p.a < w.rect.right && w.rect.left < p.b)) {
        next.push_back(p);
        continue;
      }
      if (p.a < w.rect.left) next.push_back({p.a, w.rect.left});
      if (w.rect.right < p.b) next.push_back({w.rect.right, p.b});
    }
    pieces.swap(next);
  }
  std::optional<Piece> best;
  for (const Piece& p : pieces) {
    int32_t width = p.b - p.a;
    if (width >= kPlatformMinWidth && (!best || width >= best->b - best->a)) best = p;
  }
  return best;
}

// A face clipped to [x0, x1] × [y0, y1] is a curtain when one of fifteen spots
// across it is not hidden by a window above: five columns, each probed at
// the inset from the top, the middle and the inset from the bottom.
std::optional<Wall> free_face(std::span<const ScannedWindow> above, uint64_t id,
                              const ScreenRect& face, int32_t inset) {
  for (double f : kProbeFractions) {
    int32_t x = face.left + int32_t(f * double(face.right - face.left));
    for (int32_t y : {face.top + inset, mid(face.top, face.bottom), face.bottom - inset}) {
      if (covered(above, x, y)) continue;
      return Wall{std::nullopt,      id,   float(face.left), float(face.right), float(face.top),
                  float(face.bottom), true, WallKind::Curtain};
    }
  }
  return std::nullopt;
}

ScreenRect clip(const ScreenRect& r, const ScreenRect& to) {
  return {std::max(r.left, to.left), std::max(r.top, to.top), std::min(r.right, to.right),
          std::min(r.bottom, to.bottom)};
}

const Platform* platform_of(const std::vector<Platform>& platforms, uint64_t window) {
  for (const Platform& p : platforms) {
    if (p.id.v == window) return &p;
  }
  return nullptr;
}

void add_platforms(std::span<const Monitor> monitors, std::span<const ScannedWindow> windows,
                   DesktopScan& out) {
  for (size_t j = 0; j < windows.size(); ++j) {
    const ScannedWindow& w = windows[j];
    int32_t cx = mid(w.rect.left, w.rect.right);
    int32_t t = w.rect.top;
    auto m = std::find_if(monitors.begin(), monitors.end(), [&](const Monitor& m) {
      return m.work.left <= cx && cx < m.work.right && m.bounds.top <= t && t < m.bounds.bottom;
    });
    if (m == monitors.end()) continue;
    if (!w.surface) continue;
    if (!room_for_platform(m->work, t)) continue;
    auto piece = free_top(windows.first(j), w.rect, shown_at(monitors, t));
    if (!piece) continue;
    out.platforms.push_back(Platform{PlatformId{w.window}, float(piece->a), float(piece->b), float(t)});
  }
}

void add_window_walls(std::span<const Monitor> monitors, std::span<const ScannedWindow> windows,
                      DesktopScan& out) {
  for (size_t j = 0; j < windows.size(); ++j) {
    const ScannedWindow& w = windows[j];
    if (!w.titled) continue;
    const ScreenRect& r = w.rect;
    int32_t cx = mid(r.left, r.right);
    int32_t cy = mid(r.top, r.bottom);
    auto m = std::find_if(monitors.begin(), monitors.end(),
                          [&](const Monitor& m) { return covers(m.bounds, cx, cy); });
    if (m == monitors.end()) continue;
    const ScreenRect& work = m->work;
    std::span<const ScannedWindow> above = windows.first(j);

    bool fills_work_area = work.left + kFillSlack >= r.left && r.right >= work.right - kFillSlack &&
                           work.top + kFillSlack >= r.top;
    if (fills_work_area || w.zoomed) {
      if (auto wall = free_face(above, w.window, clip(r, work), kCurtainWallInset)) {
        out.walls.push_back(*wall);
      }
      continue;
    }
    if (r.bottom - r.top < kWallMinHeight) continue;

    struct Side {
      int32_t x;
      int32_t outward;  // -1 for the left side, +1 for the right
      bool facing_right;
    };
    const Platform* own = platform_of(out.platforms, w.window);
    for (Side side : {Side{r.left, -1, true}, Side{r.right, +1, false}}) {
      int32_t p = side.x + side.outward * kWallProbeOffset;
      int32_t q = side.x + side.outward * kWallFloorOffset;
      if (covered(above, p, r.bottom - kWallProbeInset) || covered(above, p, r.top + kWallProbeInset)) {
        continue;
      }
      if (!in_some_work_area(monitors, q, r.bottom - kWallProbeInset)) continue;
      std::optional<PlatformId> onto;
      float top_x = float(side.x - side.outward * kWallOntoReach);
      if (own && own->x0 <= top_x && top_x <= own->x1) onto = own->id;
      out.walls.push_back(Wall{onto, w.window, float(side.x), float(side.x), float(r.top),
                               float(r.bottom), side.facing_right, WallKind::Side});
    }
  }
}

// The outer edges of the desktop stop a cat; an edge another monitor
// continues does not.
void add_monitor_edges(std::span<const Monitor> monitors, DesktopScan& out) {
  for (const Monitor& m : monitors) {
    const ScreenRect& a = m.work;
    auto shared = [&](int32_t x) {
      return std::any_of(monitors.begin(), monitors.end(), [&](const Monitor& o) {
        const ScreenRect& b = o.work;
        return !(b == a) && (b.left == x || b.right == x) && b.top < a.bottom && a.top < b.bottom;
      });
    };
    for (bool right : {false, true}) {
      float x = float(right ? a.right : a.left);
      if (shared(right ? a.right : a.left)) continue;
      out.walls.push_back(Wall{std::nullopt, 0, x, x, float(a.top), float(a.bottom), right,
                               WallKind::Side});
    }
  }
}

void add_curtains(std::span<const Monitor> monitors, std::span<const ScannedWindow> windows,
                  DesktopScan& out) {
  for (size_t j = 0; j < windows.size(); ++j) {
    const ScannedWindow& w = windows[j];
    const ScreenRect& r = w.rect;
    int32_t cx = mid(r.left, r.right);
    auto m = std::find_if(monitors.begin(), monitors.end(), [&](const Monitor& m) {
      return m.work.left <= cx && cx < m.work.right && r.top < m.work.bottom && m.work.top < r.bottom;
    });
    if (m == monitors.end()) continue;
    ScreenRect face = clip(r, m->work);
    if (face.bottom - face.top < kCurtainMinHeight) continue;
    if (face.right - face.left < kCurtainMinWidth || !w.titled) continue;
    if (auto wall = free_face(windows.first(j), w.window, face, kCurtainInset)) {
      out.curtains.push_back(*wall);
    }
  }
}

}  // namespace

ScannedWindow scanned_window(const ScreenRect& rect, uint64_t window, const WindowTraits& traits) {
  ScannedWindow w{rect, window, false, false, traits.zoomed};
  if (traits.tool_or_no_activate) return w;
  w.titled = traits.has_title;
  w.surface = w.titled && !w.zoomed && rect.right - rect.left >= kSurfaceMinWidth &&
              rect.bottom - rect.top >= kSurfaceMinHeight;
  return w;
}

bool is_shell_class(std::string_view class_name) {
  return class_name == "Progman" || class_name == "WorkerW" ||
         class_name == "Shell_SecondaryTrayWnd" || class_name == "Shell_TrayWnd";
}

DesktopScan scan_geometry(std::span<const Monitor> monitors, std::span<const ScannedWindow> windows) {
  DesktopScan out;
  add_platforms(monitors, windows, out);
  add_window_walls(monitors, windows, out);
  add_monitor_edges(monitors, out);
  add_curtains(monitors, windows, out);
  return out;
}

World rebuild_world(std::span<const Monitor> monitors) {
  std::vector<WorkArea> areas;
  areas.reserve(monitors.size());
  for (const Monitor& m : monitors) {
    areas.push_back(
        WorkArea{float(m.work.left), float(m.work.top), float(m.work.right), float(m.work.bottom)});
  }
  return build_world(areas);
}

bool in_curtain(const Wall& wall, float point_x, float point_y, float cat_x, float cat_y,
                float scale) {
  return wall.kind == WallKind::Curtain && wall.x0 < point_x && point_x < wall.x1 &&
         wall.y1 > point_y && wall.x0 < cat_x && cat_x < wall.x1 && wall.y0 <= cat_y + 5.0f * scale;
}

// ---- the dump's lines -------------------------------------------------------

std::string dump_number(float v) {
  // Fixed notation of the shortest round-trip digits: no exponent, no ".0".
  std::array<char, 64> buf;  // the largest float needs 39 digits and a sign
  char* end = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed).ptr;
  return std::string(buf.data(), end);
}

namespace {

const char* truth(bool b) { return b ? "true" : "false"; }

std::string dump_rect(const ScreenRect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// Characters, not bytes, so a class name outside ASCII lines up too.
size_t utf8_length(std::string_view s) {
  return size_t(std::count_if(s.begin(), s.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string dump_platform(const Platform& p) {
  return "platform y=" + dump_number(p.y) + " x=" + dump_number(p.x0) + ".." + dump_number(p.x1) +
         " id=" + std::to_string(p.id.v) + "\n";
}

std::string dump_wall(const Wall& w) {
  std::string onto = w.onto ? "Some(\"" + std::to_string(w.onto->v) + "\")" : "None";
  return std::string("wall ") + (w.kind == WallKind::Curtain ? "curtain" : "side") +
         " x=" + dump_number(w.x0) + ".." + dump_number(w.x1) + " y=" + dump_number(w.y0) + ".." +
         dump_number(w.y1) + " facing_right=" + truth(w.facing_right) + " onto=" + onto +
         " id=" + std::to_string(w.id) + "\n";
}

std::string dump_monitor(const Monitor& m) {
  return "monitor work " + dump_rect(m.work) + " dpi " + std::to_string(m.dpi) + "\n";
}

std::string dump_window(std::string_view class_name, const ScreenRect& rect, bool surface,
                        bool zoomed) {
  std::string name(class_name);
  size_t length = utf8_length(class_name);
  if (length < 28) name.append(28 - length, ' ');
  return "  window " + name + " " + dump_rect(rect) + " surface=" + truth(surface) +
         " zoomed=" + truth(zoomed) + "\n";
}

bool dump_window_on(const Monitor& m, const ScreenRect& rect) {
  return rect.left < m.work.right && m.work.left < rect.right;
}

}  // namespace tavlin

namespace tavlin {

bool covers_monitor(const ScreenRect& frame, const ScreenRect& monitor) {
  return frame.left <= monitor.left && frame.top <= monitor.top && frame.right >= monitor.right &&
         frame.bottom >= monitor.bottom;
}

}  // namespace tavlin
