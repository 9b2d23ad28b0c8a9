#pragma once
// The desktop as the cats see it: the displays with their work areas, and the
// other programs' windows turned into platforms (free window tops), walls
// (climbable sides and the faces of maximised windows) and curtains (the
// faces of titled windows). Pure integer geometry over the top-level windows
// in Z order; app/desktop.cpp asks Windows for the windows and monitors and
// hands them here. All sizes are raw screen pixels, never scaled by DPI.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/logic/screen_rect.h"
#include "core/nav/world.h"

namespace tavlin {

// One display.
struct Monitor {
  ScreenRect work;    // the work area, without the taskbar
  ScreenRect bounds;  // the whole monitor
  uint32_t dpi = 96;  // effective DPI; 96 when it cannot be read
};

// One top-level window of another program, as the scan sees it.
struct ScannedWindow {
  ScreenRect rect;      // the visible frame, without invisible resize borders
  uint64_t window = 0;  // the window handle as an id
  bool surface = false;  // its top may be a platform
  bool titled = false;   // an ordinary window with a title
  bool zoomed = false;   // maximised
};

// What Windows says about a window besides its rectangle.
struct WindowTraits {
  bool tool_or_no_activate = false;  // WS_EX_TOOLWINDOW or WS_EX_NOACTIVATE
  bool has_title = false;            // its title text is not empty
  bool zoomed = false;               // IsZoomed
};

// Window tops narrower or lower than this are no place to stand.
inline constexpr int32_t kSurfaceMinWidth = 120;
inline constexpr int32_t kSurfaceMinHeight = 60;

// Tool windows and untitled windows are neither surfaces nor titled, but they
// stay in the list: they still cover the windows below them.
ScannedWindow scanned_window(const ScreenRect& rect, uint64_t window, const WindowTraits& traits);

// The shell's own windows (desktop, wallpaper, taskbars) are not scanned.
bool is_shell_class(std::string_view class_name);

struct DesktopScan {
  std::vector<Platform> platforms;
  std::vector<Wall> walls;     // side walls, maximised windows' faces, monitor edges
  std::vector<Wall> curtains;  // the faces of all titled windows
};

// windows are in Z order, topmost first.
DesktopScan scan_geometry(std::span<const Monitor> monitors, std::span<const ScannedWindow> windows);

// The world of the monitors' work areas, in list order; its platform, wall
// and curtain lists are empty until the tick copies a scan into them.
World rebuild_world(std::span<const Monitor> monitors);

// The tick's test for a curtain that spans both a target point and the cat.
bool in_curtain(const Wall& wall, float point_x, float point_y, float cat_x, float cat_y,
                float scale);

// ---- the "--platforms" dump -------------------------------------------------

// A float in its shortest decimal form without a trailing ".0": 1920, 0.5.
std::string dump_number(float v);

// "platform y=400 x=100..700 id=65552\n"
std::string dump_platform(const Platform& p);
// "wall side x=700..700 y=300..700 facing_right=false onto=Some(\"65552\") id=65552\n";
// a monitor edge has id=0, an absent onto reads onto=None.
std::string dump_wall(const Wall& w);
// "monitor work (0, 0, 1920, 1040) dpi 96\n"
std::string dump_monitor(const Monitor& m);
// "  window Notepad                      (10, 20, 400, 300) surface=true zoomed=false\n"
std::string dump_window(std::string_view class_name, const ScreenRect& rect, bool surface,
                        bool zoomed);

// Whether the window belongs in a monitor's part of the dump: its span
// overlaps the work area horizontally.
bool dump_window_on(const Monitor& m, const ScreenRect& rect);

}  // namespace tavlin

namespace tavlin {

// A foreground window covers its whole monitor: its frame reaches every edge
// of the monitor the cats are on.
bool covers_monitor(const ScreenRect& frame, const ScreenRect& monitor);

}  // namespace tavlin
