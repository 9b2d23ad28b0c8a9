#include "app/logic/desktop_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlin {
namespace {

// ---- desktops -----------------------------------------------------------------

// A monitor with a 40 px taskbar at its bottom.
Monitor screen(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t dpi = 96) {
  // The taskbar strip belongs to bounds but not to work. The scan picks a platform's monitor by
  // bounds and then applies the margins of work, so a top inside the strip finds its monitor and
  // is still refused.
  return Monitor{{left, top, right, bottom - 40}, {left, top, right, bottom}, dpi};
}

const std::vector<Monitor> kOne = {screen(0, 0, 1920, 1080)};
// A 1080p display at 96 DPI with a 1440p display at 144 DPI to its right.
const std::vector<Monitor> kSideBySide = {screen(0, 0, 1920, 1080),
                                          screen(1920, 0, 4480, 1440, 144)};
// A second 1080p display below the first.
const std::vector<Monitor> kStacked = {screen(0, 0, 1920, 1080), screen(0, 1080, 1920, 2160)};
// A 1280x800 display with a shorter 1024x768 one to its right, both without
// a taskbar: below 768 nothing is shown right of x 1280.
const std::vector<Monitor> kShorterRight = {{{0, 0, 1280, 800}, {0, 0, 1280, 800}, 96},
                                            {{1280, 0, 2304, 768}, {1280, 0, 2304, 768}, 96}};
// Two displays with a gap between them.
const std::vector<Monitor> kApart = {{{0, 0, 1280, 800}, {0, 0, 1280, 800}, 96},
                                     {{1400, 0, 2400, 800}, {1400, 0, 2400, 800}, 96}};

// The three flags are tool_or_no_activate, has_title and zoomed, in that order. The surface flag
// is not set here: scanned_window derives it from the size, so a titled window 119 px wide has
// sides but no platform.
ScannedWindow titled(uint64_t id, int32_t l, int32_t t, int32_t r, int32_t b) {
  return scanned_window({l, t, r, b}, id, {false, true, false});
}
// The zoomed flag alone makes the window maximised, whatever its rectangle. Such a window stays
// titled but is never a surface.
ScannedWindow maximised(uint64_t id, int32_t l, int32_t t, int32_t r, int32_t b) {
  return scanned_window({l, t, r, b}, id, {false, true, true});
}
// Has title text, yet scanned_window returns early for tool windows, so neither titled nor surface
// gets set. In the tables such a window serves to hide or cut what is listed after it.
ScannedWindow tool(uint64_t id, int32_t l, int32_t t, int32_t r, int32_t b) {
  return scanned_window({l, t, r, b}, id, {true, true, false});
}
// Reaches the same two false flags as a tool window by the other route: without title text titled
// is false, and surface requires titled.
ScannedWindow untitled(uint64_t id, int32_t l, int32_t t, int32_t r, int32_t b) {
  return scanned_window({l, t, r, b}, id, {false, false, false});
}

// Compact forms for the tables: "1 100..700 y=300", "S1 x=100 y=300..700 R onto=1",
// "C1 0..1920 y=0..1040".
std::string n(float v) { return dump_number(v); }

// Keeps the order of the scan, which is the Z order of the windows. No platforms gives an empty
// string, so a row expecting nothing has "" as its wanted text.
std::string show(const std::vector<Platform>& platforms) {
  std::string out;
  for (const Platform& p : platforms) {
    if (!out.empty()) out += "; ";
    out += std::to_string(p.id.v) + " " + n(p.x0) + ".." + n(p.x1) + " y=" + n(p.y);
  }
  return out;
}

std::string show(const Wall& w) {
  std::string y = " y=" + n(w.y0) + ".." + n(w.y1);
  if (w.kind == WallKind::Curtain) {
    // A curtain from the scan has no onto and faces right. The compact form leaves both out, so
    // this marker makes a curtain with other values fail its row instead of passing unnoticed.
    std::string odd = (w.onto || !w.facing_right) ? " (odd curtain)" : "";
    return "C" + std::to_string(w.id) + " " + n(w.x0) + ".." + n(w.x1) + y + odd;
  }
  // A side wall is a vertical line with x0 equal to x1 and prints one x. If the two ever differ,
  // the range appears and the comparison fails.
  std::string x = w.x0 == w.x1 ? n(w.x0) : n(w.x0) + ".." + n(w.x1);
  return "S" + std::to_string(w.id) + " x=" + x + y + (w.facing_right ? " R" : " L") +
         " onto=" + (w.onto ? std::to_string(w.onto->v) : "-");
}

// The walls of windows only (monitor edges, id 0, are left out) or all of them.
std::string show(const std::vector<Wall>& walls, bool with_edges = false) {
  std::string out;
  for (const Wall& w : walls) {
    // Monitor edges carry id 0, so window ids in the tables must not be 0 or their walls would
    // vanish from the text. Leaving the edges out spares the window rows from repeating them.
    if (w.id == 0 && !with_edges) continue;
    if (!out.empty()) out += "; ";
    out += show(w);
  }
  return out;
}

// The rows fill this by position, so the field order matters. Which list want describes,
// platforms, walls or curtains, is decided by the loop that reads the table.
struct Case {
  const char* name;
  std::vector<Monitor> monitors;
  std::vector<ScannedWindow> windows;  // topmost first
  const char* want;
};

// ---- window classification -----------------------------------------------------

TEST(DesktopScan, WhichWindowsAreTitledAndSurfaces) {
  struct Row {
    const char* name;
    ScreenRect rect;
    WindowTraits traits;
    bool titled, surface;
  };
  // The last three rows sit on the size limits: 130 - 10 = 120 wide and 70 - 10 = 60 high just
  // pass, 129 - 10 = 119 wide and 69 - 10 = 59 high just fail. Failing the size costs a window its
  // surface flag but not its titled flag, so it can still get walls and curtains.
  const Row rows[] = {
      {"ordinary window", {0, 0, 400, 300}, {false, true, false}, true, true},
      {"no title text", {0, 0, 400, 300}, {false, false, false}, false, false},
      {"tool or no-activate window", {0, 0, 400, 300}, {true, true, false}, false, false},
      {"maximised", {0, 0, 400, 300}, {false, true, true}, true, false},
      {"120 x 60 is enough", {10, 10, 130, 70}, {false, true, false}, true, true},
      {"119 wide", {10, 10, 129, 300}, {false, true, false}, true, false},
      {"59 high", {10, 10, 400, 69}, {false, true, false}, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ScannedWindow w = scanned_window(r.rect, 7, r.traits);
    EXPECT_EQ(w.titled, r.titled);
    EXPECT_EQ(w.surface, r.surface);
    // The zoomed flag is copied before the early return for tool windows, so it does not depend on
    // the other traits.
    EXPECT_EQ(w.zoomed, r.traits.zoomed);
    EXPECT_EQ(w.rect, r.rect);
  }
}

// The comparison is on the whole name and its exact case, which is why the second list holds a
// lower-case spelling, a name with one extra character and the empty name.
TEST(DesktopScan, ShellWindowsByClass) {
  for (const char* name : {"Progman", "WorkerW", "Shell_TrayWnd", "Shell_SecondaryTrayWnd"}) {
    EXPECT_TRUE(is_shell_class(name)) << name;
  }
  for (const char* name : {"progman", "Shell_TrayWnd2", "", "Notepad", "CabinetWClass"}) {
    EXPECT_FALSE(is_shell_class(name)) << name;
  }
}

// ---- platforms -----------------------------------------------------------------

TEST(DesktopScan, PlatformsAreTheFreePartsOfWindowTops) {
  const Case cases[] = {
      {"a free top", kOne, {titled(1, 100, 300, 700, 700)}, "1 100..700 y=300"},
      {"covered along its whole top", kOne,
       {titled(2, 50, 200, 800, 500), titled(1, 100, 300, 700, 700)}, "2 50..800 y=200"},
      {"covered in the middle: the wider piece", kOne,
       {titled(2, 380, 200, 500, 500), titled(1, 100, 300, 700, 700)},
       "2 380..500 y=200; 1 100..380 y=300"},
      {"two equal pieces: the right-hand one", kOne,
       {titled(2, 340, 200, 460, 500), titled(1, 100, 300, 700, 700)},
       "2 340..460 y=200; 1 460..700 y=300"},
      {"pieces under 40 px are too narrow", kOne,
       {titled(2, 139, 200, 661, 500), titled(1, 100, 300, 700, 700)}, "2 139..661 y=200"},
      {"a 40 px piece is enough", kOne,
       {titled(2, 140, 200, 700, 500), titled(1, 100, 300, 700, 700)},
       "2 140..700 y=200; 1 100..140 y=300"},
      {"a window whose bottom is the top line does not cut", kOne,
       {titled(2, 300, 100, 500, 300), titled(1, 100, 300, 700, 700)},
       "2 300..500 y=100; 1 100..700 y=300"},
      {"a window lower down does not cut", kOne,
       {titled(2, 300, 301, 500, 600), titled(1, 100, 300, 700, 700)},
       "2 300..500 y=301; 1 100..700 y=300"},
      {"cuts from several windows above", kOne,
       {tool(3, 150, 250, 250, 350), tool(2, 400, 250, 450, 350), titled(1, 100, 300, 700, 700)},
       "1 450..700 y=300"},
      // A tool window on top is no surface but still hides what is below it.
      {"a tool window cuts", kOne, {tool(2, 300, 250, 640, 350), titled(1, 100, 300, 700, 700)},
       "1 100..300 y=300"},
      {"an untitled window cuts", kOne,
       {untitled(2, 0, 0, 1920, 1080), titled(1, 100, 300, 700, 700)}, ""},
      {"a window below does not cut one above", kOne,
       {titled(1, 100, 300, 700, 700), titled(2, 0, 200, 1920, 800)},
       "1 100..700 y=300; 2 0..1920 y=200"},
      {"top 20 px below the work area's top is too high", kOne,
       {titled(1, 100, 20, 700, 700)}, ""},
      {"top 21 px below it is fine", kOne, {titled(1, 100, 21, 700, 700)}, "1 100..700 y=21"},
      {"top 10 px above the work area's bottom is too low", kOne,
       {titled(1, 100, 1030, 700, 1100)}, ""},
      {"top 11 px above it is fine", kOne, {titled(1, 100, 1029, 700, 1100)},
       "1 100..700 y=1029"},
      {"a maximised window is no platform", kOne, {maximised(1, 100, 300, 700, 700)}, ""},
      {"a 119 px wide window is no surface", kOne, {titled(1, 100, 300, 219, 700)}, ""},
      {"a 59 px high window is no surface", kOne, {titled(1, 100, 300, 700, 359)}, ""},
      {"an untitled window is no surface", kOne, {untitled(1, 100, 300, 700, 700)}, ""},
      {"partly off the left of the screen: clipped", kOne, {titled(1, -200, 300, 400, 700)},
       "1 0..400 y=300"},
      {"centre off the screen: none", kOne, {titled(1, 1800, 300, 2400, 700)}, ""},
      {"top above the screen: none", kOne, {titled(1, 100, -50, 700, 700)}, ""},
      {"no monitors, no platforms", {}, {titled(1, 100, 300, 700, 700)}, ""},
      // Window tops are not clipped at the seam: a cat walks across it.
      {"across two monitors: one platform", kSideBySide, {titled(1, 1700, 300, 2300, 700)},
       "1 1700..2300 y=300"},
      // Thresholds are raw pixels whatever the display's DPI.
      {"on a 144 DPI monitor, 119 px is still too narrow", kSideBySide,
       {titled(1, 2000, 300, 2119, 700), titled(2, 2200, 300, 2320, 700)}, "2 2200..2320 y=300"},
      {"the right monitor's own margins", kSideBySide,
       {titled(1, 2000, 1389, 2600, 1500), titled(2, 2700, 1390, 3000, 1450)},
       "1 2000..2600 y=1389"},
      {"stacked: a window on the lower monitor", kStacked, {titled(1, 100, 1200, 700, 1500)},
       "1 100..700 y=1200"},
      {"stacked: too near the lower monitor's top", kStacked,
       {titled(1, 100, 1100, 700, 1500)}, ""},
      {"stacked: in the upper monitor's taskbar", kStacked, {titled(1, 100, 1035, 700, 1500)}, ""},
      // A platform reached across the gap below the shorter monitor, where
      // nothing is shown.
      {"below the shorter monitor's bottom: up to the seam", kShorterRight,
       {titled(1, 700, 780, 1500, 900)}, "1 700..1280 y=780"},
      {"the shorter monitor's own floor margin counts for its part", kShorterRight,
       {titled(1, 700, 760, 1500, 900)}, "1 700..1280 y=760"},
      {"above both bottoms: across the seam", kShorterRight, {titled(1, 700, 700, 1500, 900)},
       "1 700..1500 y=700"},
      {"centre over the gap: none", kShorterRight, {titled(1, 1100, 780, 1700, 900)}, ""},
      // The part over the neighbour lies behind its taskbar.
      {"in the neighbour's taskbar: up to the seam", kSideBySide, {titled(1, 1700, 1045, 2600, 1300)},
       "1 1920..2600 y=1045"},
      {"a window above cuts what the seam leaves", kShorterRight,
       {titled(2, 1000, 700, 1200, 900), titled(1, 700, 780, 1500, 900)},
       "2 1000..1200 y=700; 1 700..1000 y=780"},
      {"monitors apart: no ground between them", kApart, {titled(1, 900, 300, 1600, 600)},
       "1 900..1280 y=300"},
      {"a monitor left of the primary", {screen(-1920, 0, 0, 1080), screen(0, 0, 1920, 1080)},
       {titled(1, -1500, 300, -900, 700), titled(2, -2000, 400, -1600, 700)},
       "1 -1500..-900 y=300; 2 -1920..-1600 y=400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(show(scan_geometry(c.monitors, c.windows).platforms), c.want);
  }
}

// ---- walls of windows ------------------------------------------------------------

TEST(DesktopScan, WindowSidesAndMaximisedFaces) {
  // For a window at 100..700 by 300..700 the left side is probed at x=97, at y=320 and y=680, and
  // needs work area at x=70, y=680. It leads onto the window's own platform if that holds x=140,
  // ends included. A left side at 29 asks for floor at -1 and fails, one at 30 asks at 0 and
  // passes. A maximised face 1920 px wide has its last probe column at 0.9 x 1920 = 1728, so a
  // cover ending at 1728 leaves it free and one ending at 1729 hides it.
  const Case cases[] = {
      {"both sides lead onto the window's top", kOne, {titled(1, 100, 300, 700, 700)},
       "S1 x=100 y=300..700 R onto=1; S1 x=700 y=300..700 L onto=1"},
      {"at the screen's left edge: no floor beside it", kOne, {titled(1, 29, 300, 700, 700)},
       "S1 x=700 y=300..700 L onto=1"},
      {"30 px from the left edge: floor beside it", kOne, {titled(1, 30, 300, 700, 700)},
       "S1 x=30 y=300..700 R onto=1; S1 x=700 y=300..700 L onto=1"},
      {"at the screen's right edge", kOne, {titled(1, 100, 300, 1891, 700)},
       "S1 x=100 y=300..700 R onto=1"},
      {"a window 119 px high has no sides", kOne, {titled(1, 100, 300, 700, 419)}, ""},
      {"120 px high has", kOne, {titled(1, 100, 300, 700, 420)},
       "S1 x=100 y=300..420 R onto=1; S1 x=700 y=300..420 L onto=1"},
      {"untitled and tool windows have none", kOne,
       {untitled(1, 100, 300, 700, 700), tool(2, 800, 300, 1200, 700)}, ""},
      {"a side hidden near its foot", kOne,
       {tool(2, 50, 600, 150, 700), titled(1, 100, 300, 700, 700)},
       "S1 x=700 y=300..700 L onto=1"},
      {"a side hidden near its top", kOne,
       {tool(2, 50, 300, 98, 321), titled(1, 100, 300, 700, 700)},
       "S1 x=700 y=300..700 L onto=1"},
      {"a window above that stops short of the probe", kOne,
       {tool(2, 50, 300, 97, 321), titled(1, 100, 300, 700, 700)},
       "S1 x=100 y=300..700 R onto=1; S1 x=700 y=300..700 L onto=1"},
      {"a side whose top is covered leads nowhere", kOne,
       {tool(2, 98, 250, 401, 350), titled(1, 100, 300, 700, 700)},
       "S1 x=100 y=300..700 R onto=-; S1 x=700 y=300..700 L onto=1"},
      {"the top reaching exactly 40 px past the side", kOne,
       {tool(2, 98, 250, 140, 350), titled(1, 100, 300, 700, 700)},
       "S1 x=100 y=300..700 R onto=1; S1 x=700 y=300..700 L onto=1"},
      {"a narrow window has sides but no top", kOne, {titled(1, 100, 300, 219, 700)},
       "S1 x=100 y=300..700 R onto=-; S1 x=219 y=300..700 L onto=-"},
      {"partly off the left: only the right side", kOne, {titled(1, -200, 300, 400, 700)},
       "S1 x=400 y=300..700 L onto=1"},
      {"centre off the screen: nothing", kOne, {titled(1, 1700, 300, 2400, 700)}, ""},
      // Side walls keep the window's full height, even above the screen.
      {"sides are not clipped", kOne, {titled(1, 100, -100, 700, 500)},
       "S1 x=100 y=-100..500 R onto=-; S1 x=700 y=-100..500 L onto=-"},
      {"a foot below the work area has no floor beside it", kOne,
       {titled(1, 100, 900, 700, 1061)}, ""},
      {"maximised: one face over the work area", kOne, {maximised(1, 0, 0, 1920, 1040)},
       "C1 0..1920 y=0..1040"},
      {"maximised with the frame outside the screen", kOne, {maximised(1, -8, -8, 1928, 1048)},
       "C1 0..1920 y=0..1040"},
      {"filling the work area without being maximised", kOne, {titled(1, 4, 4, 1916, 900)},
       "C1 4..1916 y=4..900"},
      {"5 px short of filling: no face, and no floor beside its sides", kOne,
       {titled(1, 5, 4, 1916, 900)}, ""},
      {"a wide window that does not fill the work area", kOne, {titled(1, 40, 4, 1880, 900)},
       "S1 x=40 y=4..900 R onto=-; S1 x=1880 y=4..900 L onto=-"},
      {"maximised behind a screen-wide window", kOne,
       {untitled(2, 0, 0, 1920, 1080), maximised(1, 0, 0, 1920, 1040)}, ""},
      {"maximised, free only in the last column", kOne,
       {untitled(2, 0, 0, 1728, 1080), maximised(1, 0, 0, 1920, 1040)}, "C1 0..1920 y=0..1040"},
      {"maximised, hidden up to the last column", kOne,
       {untitled(2, 0, 0, 1729, 1080), maximised(1, 0, 0, 1920, 1040)}, ""},
      {"maximised, free only 30 px below its top", kOne,
       {untitled(2, 0, 31, 1920, 1080), maximised(1, 0, 0, 1920, 1040)}, "C1 0..1920 y=0..1040"},
      {"maximised, hidden from 30 px below its top", kOne,
       {untitled(2, 0, 30, 1920, 1080), maximised(1, 0, 0, 1920, 1040)}, ""},
      {"maximised on the right monitor", kSideBySide, {maximised(1, 1912, -8, 4488, 1408)},
       "C1 1920..4480 y=0..1400"},
      {"the seam is floor for a side beside it", kSideBySide, {titled(1, 1930, 300, 2400, 700)},
       "S1 x=1930 y=300..700 R onto=1; S1 x=2400 y=300..700 L onto=1"},
      {"stacked: maximised on the lower monitor", kStacked, {maximised(1, 0, 1080, 1920, 2120)},
       "C1 0..1920 y=1080..2120"},
      {"stacked: the floor beside a foot may be the lower monitor's", kStacked,
       {titled(1, 100, 900, 700, 1120)},
       "S1 x=100 y=900..1120 R onto=1; S1 x=700 y=900..1120 L onto=1"},
  };
  // Filling the work area is judged by left, right and top, not by the bottom: 4..1916 from y=4
  // becomes one face although it ends at 900. With the left at 5 the window is treated as having
  // sides, whose floor points at -25 and 1946 lie off the screen, so nothing is left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The onto values also depend on the platforms being built before the walls, since a side
    // looks up its own window's platform in the list made so far.
    EXPECT_EQ(show(scan_geometry(c.monitors, c.windows).walls), c.want);
  }
}

// ---- monitor edges ---------------------------------------------------------------

TEST(DesktopScan, MonitorEdgesStopCatsWhereNoMonitorContinues) {
  // An edge is dropped when a different work area has a side at the same x and overlaps it in
  // height. At the seam x=1920 the heights 0..1040 and 0..1400 overlap, so both edges go. The
  // stacked areas share x=0 and x=1920, but 0..1040 and 1080..2120 do not overlap, so those edges
  // stay. The facing is the reverse of a window's: the left edge of a monitor reads L, the left
  // side of a window reads R.
  const Case cases[] = {
      {"one monitor", kOne, {}, "S0 x=0 y=0..1040 L onto=-; S0 x=1920 y=0..1040 R onto=-"},
      {"side by side: the shared edge is no wall", kSideBySide, {},
       "S0 x=0 y=0..1040 L onto=-; S0 x=4480 y=0..1400 R onto=-"},
      {"stacked: every edge is a wall", kStacked, {},
       "S0 x=0 y=0..1040 L onto=-; S0 x=1920 y=0..1040 R onto=-; "
       "S0 x=0 y=1080..2120 L onto=-; S0 x=1920 y=1080..2120 R onto=-"},
      {"diagonal neighbours share no edge",
       {screen(0, 0, 1920, 1080), screen(1920, 1080, 3840, 2160)}, {},
       "S0 x=0 y=0..1040 L onto=-; S0 x=1920 y=0..1040 R onto=-; "
       "S0 x=1920 y=1080..2120 L onto=-; S0 x=3840 y=1080..2120 R onto=-"},
      // Mirrored displays report the same work area twice; neither hides the other's edges.
      {"a mirrored monitor", {screen(0, 0, 1920, 1080), screen(0, 0, 1920, 1080)}, {},
       "S0 x=0 y=0..1040 L onto=-; S0 x=1920 y=0..1040 R onto=-; "
       "S0 x=0 y=0..1040 L onto=-; S0 x=1920 y=0..1040 R onto=-"},
      {"no monitors", {}, {titled(1, 100, 300, 700, 700)}, ""},
      {"window walls come before the edges", kOne, {titled(1, 100, 300, 700, 700)},
       "S1 x=100 y=300..700 R onto=1; S1 x=700 y=300..700 L onto=1; "
       "S0 x=0 y=0..1040 L onto=-; S0 x=1920 y=0..1040 R onto=-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Passing true keeps the walls with id 0, which are what this table is about.
    EXPECT_EQ(show(scan_geometry(c.monitors, c.windows).walls, true), c.want);
  }
}

// ---- curtains --------------------------------------------------------------------

TEST(DesktopScan, CurtainsAreTheVisibleFacesOfTitledWindows) {
  // Sizes are measured after clipping: a window from y=981 keeps 1040 - 981 = 59 px and gets no
  // curtain, one from 980 keeps 60 and does. For a face at y=300..700 the probes are at 320, 500
  // and 680, so a cover ending at 680 leaves the lowest row free and one ending at 681 hides it.
  // One free spot is enough for the full clipped face, not just the visible part.
  const Case cases[] = {
      {"a free window", kOne, {titled(1, 100, 300, 700, 700)}, "C1 100..700 y=300..700"},
      {"119 px high still has a face", kOne, {titled(1, 100, 300, 700, 419)},
       "C1 100..700 y=300..419"},
      {"clipped to the work area", kOne, {titled(1, -200, 900, 400, 1200)},
       "C1 0..400 y=900..1040"},
      {"under 60 px inside the work area", kOne, {titled(1, 100, 981, 700, 1200)}, ""},
      {"60 px inside the work area", kOne, {titled(1, 100, 980, 700, 1200)},
       "C1 100..700 y=980..1040"},
      {"under 80 px wide", kOne, {titled(1, 100, 300, 179, 700)}, ""},
      {"80 px wide", kOne, {titled(1, 100, 300, 180, 700)}, "C1 100..180 y=300..700"},
      {"untitled and tool windows have none", kOne,
       {untitled(1, 100, 300, 700, 700), tool(2, 800, 300, 1200, 700)}, ""},
      {"hidden behind a larger window", kOne,
       {titled(2, 0, 100, 1000, 900), titled(1, 100, 300, 700, 700)}, "C2 0..1000 y=100..900"},
      {"free only 20 px above its bottom", kOne,
       {untitled(2, 0, 100, 1000, 680), titled(1, 100, 300, 700, 700)}, "C1 100..700 y=300..700"},
      {"hidden down to 20 px above its bottom", kOne,
       {untitled(2, 0, 100, 1000, 681), titled(1, 100, 300, 700, 700)}, ""},
      {"maximised windows are curtains too", kOne, {maximised(1, -8, -8, 1928, 1048)},
       "C1 0..1920 y=0..1040"},
      {"centre off the screen", kOne, {titled(1, 1800, 300, 2400, 700)}, ""},
      {"on the right monitor", kSideBySide, {titled(1, 2000, 1300, 2600, 1500)},
       "C1 2000..2600 y=1300..1400"},
      // Only the first monitor that holds the centre column is tried.
      {"stacked: across both monitors", kStacked, {titled(1, 100, 900, 700, 1300)},
       "C1 100..700 y=900..1040"},
      {"stacked: on the lower monitor", kStacked, {titled(1, 100, 1100, 700, 1300)},
       "C1 100..700 y=1100..1300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Maximised windows are in this list as well as among the walls, because the curtain pass
    // looks at the title and not at zoomed.
    EXPECT_EQ(show(scan_geometry(c.monitors, c.windows).curtains), c.want);
  }
}

// A whole desktop at once: the three lists do not disturb one another.
TEST(DesktopScan, OverlappingWindowsOnTwoMonitors) {
  // Window 3 crosses y=400, the top of window 2, and splits 100..1600 into 100..400 and
  // 1000..1600, of which the wider right piece stays. Window 9 covers y=1000..1040, which none of
  // the cuts or probes of the others reach.
  std::vector<ScannedWindow> windows = {
      tool(9, 1000, 1000, 1100, 1040),       // a notification over the taskbar
      titled(3, 400, 200, 1000, 600),        // topmost ordinary window
      titled(2, 100, 400, 1600, 800),        // behind it
      maximised(4, 1912, -8, 4488, 1408),    // the right monitor's maximised window
  };
  // The frame of window 4 starts at 1912, left of the seam, but its centre (1912 + 4488) / 2 =
  // 3200 assigns it to the right monitor, whose work area then clips the face to 1920..4480.
  DesktopScan scan = scan_geometry(kSideBySide, windows);
  EXPECT_EQ(show(scan.platforms), "3 400..1000 y=200; 2 1000..1600 y=400");
  // Both sides of window 2 are free to climb, but the left one would need the platform to hold
  // x=140, and that piece was lost to window 3, so its onto is empty. The right one needs x=1560,
  // inside 1000..1600.
  EXPECT_EQ(show(scan.walls, true),
            "S3 x=400 y=200..600 R onto=3; S3 x=1000 y=200..600 L onto=3; "
            "S2 x=100 y=400..800 R onto=-; S2 x=1600 y=400..800 L onto=2; "
            "C4 1920..4480 y=0..1400; "
            "S0 x=0 y=0..1040 L onto=-; S0 x=4480 y=0..1400 R onto=-");
  EXPECT_EQ(show(scan.curtains),
            "C3 400..1000 y=200..600; C2 100..1600 y=400..800; C4 1920..4480 y=0..1400");
}

// ---- world and curtain test -------------------------------------------------------

TEST(DesktopScan, WorldIsBuiltFromWorkAreas) {
  // The two work areas end at different heights and so give two floors, and the side they share at
  // x=1920 comes back as the one seam.
  World world = rebuild_world(kSideBySide);
  ASSERT_EQ(world.floors.size(), 2u);  // bottoms 1040 and 1400
  EXPECT_EQ(world.floors[0].y, 1040.0f);
  EXPECT_EQ(world.floors[1].y, 1400.0f);
  EXPECT_EQ(world.seams, std::vector<float>{1920.0f});
  EXPECT_EQ(world.min_x, 0.0f);
  EXPECT_EQ(world.max_x, 4480.0f);
  // The world starts without scan results, since rebuild_world is given monitors and no windows.
  EXPECT_TRUE(world.platforms.empty() && world.walls.empty() && world.curtains.empty());

  // An empty monitor list has to be accepted and gives a world without floors.
  World none = rebuild_world({});
  EXPECT_TRUE(none.floors.empty());
}

TEST(DesktopScan, CurtainSpanningPointAndCat) {
  // The numbers are x0, x1, y0, y1: the face spans x 100..700 and y 300..700.
  const Wall curtain{std::nullopt, 1, 100, 700, 300, 700, true, WallKind::Curtain};
  // A copy that differs in kind alone, so the row using it can only fail the test by its kind.
  Wall side = curtain;
  side.kind = WallKind::Side;
  struct Row {
    const char* name;
    const Wall* wall;
    float px, py, cx, cy;
    bool want;
  };
  // The point must lie strictly between the sides and above the bottom. The cat must also be
  // strictly between the sides, but may stand below the curtain, as at y=800. Upwards it has 5 px
  // of slack times the scale: at scale 2, 290 + 10 reaches the top at 300, while 289.5 + 10 =
  // 299.5 falls short.
  const Row rows[] = {
      {"point and cat inside", &curtain, 400, 500, 200, 800, true},
      {"a side wall never", &side, 400, 500, 200, 800, false},
      {"point on the left edge", &curtain, 100, 500, 200, 800, false},
      {"point on the bottom edge", &curtain, 400, 700, 200, 800, false},
      {"cat on the right edge", &curtain, 400, 500, 700, 800, false},
      {"cat 10 px above the top at scale 2", &curtain, 400, 500, 200, 290, true},
      {"cat 10.5 px above the top at scale 2", &curtain, 400, 500, 200, 289.5f, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(in_curtain(*r.wall, r.px, r.py, r.cx, r.cy, 2.0f), r.want);
  }
}

// ---- the dump ------------------------------------------------------------------

TEST(DesktopDump, NumbersInShortestForm) {
  struct Row { float v; const char* want; };
  // 16777216 has to appear in full because an exponent would break the dump's format. 0.1f is not
  // exactly 0.1 in binary, but the shortest digits that read back as the same float are 0.1.
  const Row rows[] = {{1920.0f, "1920"}, {0.0f, "0"}, {-8.0f, "-8"}, {0.5f, "0.5"},
                      {16777216.0f, "16777216"}, {0.1f, "0.1"}};
  for (const Row& r : rows) EXPECT_EQ(dump_number(r.v), r.want);
}

TEST(DesktopDump, Lines) {
  // The initializer is id, x0, x1, y, while the line prints y first.
  EXPECT_EQ(dump_platform(Platform{PlatformId{65552}, 100, 700, 300}),
            "platform y=300 x=100..700 id=65552\n");
  EXPECT_EQ(dump_wall(Wall{PlatformId{65552}, 65552, 100, 100, 300, 700, true, WallKind::Side}),
            "wall side x=100..100 y=300..700 facing_right=true onto=Some(\"65552\") id=65552\n");
  // A monitor edge: the id is printed as a plain 0 and the absent onto as None, without the Some
  // and quotes of the line above.
  EXPECT_EQ(dump_wall(Wall{std::nullopt, 0, 1920, 1920, 0, 1040, true, WallKind::Side}),
            "wall side x=1920..1920 y=0..1040 facing_right=true onto=None id=0\n");
  EXPECT_EQ(dump_wall(Wall{std::nullopt, 7, 0, 1920, 0, 1040, true, WallKind::Curtain}),
            "wall curtain x=0..1920 y=0..1040 facing_right=true onto=None id=7\n");
  // The bottom reads 1040 and not 1080, since the work area is printed and not the bounds.
  EXPECT_EQ(dump_monitor(screen(-1920, 0, 0, 1080, 144)), "monitor work (-1920, 0, 0, 1040) dpi 144\n");
  // The class name is filled up to 28 characters and one more space follows, so Notepad with 7
  // letters gets 21 + 1 spaces. A name of 28 characters or more gets just the one space.
  EXPECT_EQ(dump_window("Notepad", {10, 20, 400, 300}, true, false),
            "  window Notepad                      (10, 20, 400, 300) surface=true zoomed=false\n");
  // Long names are not cut; names outside ASCII are padded by characters.
  EXPECT_EQ(dump_window("Windows.UI.Core.CoreWindowClass", {0, 0, 1, 1}, false, true),
            "  window Windows.UI.Core.CoreWindowClass (0, 0, 1, 1) surface=false zoomed=true\n");
  // In UTF-8 the ê takes two bytes. Counting bytes would give 8 instead of 7 and push the
  // rectangle one column to the left.
  EXPECT_EQ(dump_window("Fenêtre", {0, 0, 1, 1}, false, false),
            "  window Fenêtre                      (0, 0, 1, 1) surface=false zoomed=false\n");
}

TEST(DesktopDump, WindowsListedUnderTheMonitorsTheyReach) {
  const Monitor right = kSideBySide[1];
  // The right monitor covers x from 1920 up to but not including 4480. A window ending at 1921
  // shares the single column 1920 and is listed, one ending at 1920 shares none. In the same way a
  // window starting at 4479 is in and one starting at 4480 is out. The height plays no part in
  // this test.
  EXPECT_TRUE(dump_window_on(right, {1700, 0, 1921, 10}));
  EXPECT_FALSE(dump_window_on(right, {1700, 0, 1920, 10}));
  EXPECT_TRUE(dump_window_on(right, {4479, 0, 5000, 10}));
  EXPECT_FALSE(dump_window_on(right, {4480, 0, 5000, 10}));
}

}  // namespace
}  // namespace tavlin

namespace tavlin {
namespace {

// The function is given the whole monitor here, not its work area. Equal edges count as reached,
// and a frame that sticks out on each side, as by 8 px, still covers.
TEST(FullScreen, FrameMustReachEveryEdge) {
  const ScreenRect monitor{0, 0, 1920, 1080};
  EXPECT_TRUE(covers_monitor({0, 0, 1920, 1080}, monitor));
  EXPECT_TRUE(covers_monitor({-8, -8, 1928, 1088}, monitor));
  EXPECT_FALSE(covers_monitor({0, 0, 1920, 1040}, monitor));  // a maximised window leaves the taskbar
  // One uncovered column at the left is enough to fail, as there is no slack like the 4 px the
  // wall scan allows.
  EXPECT_FALSE(covers_monitor({1, 0, 1920, 1080}, monitor));
}

}  // namespace
}  // namespace tavlin
