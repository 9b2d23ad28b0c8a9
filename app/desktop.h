#pragma once
// The desktop as Windows shows it: the monitors with their work areas and
// effective DPI, and the other programs' visible top-level windows in Z order,
// handed to the scan in app/logic/desktop_scan.h. A scan keeps nothing: every
// call enumerates anew.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/logic/desktop_scan.h"
#include "app/win32.h"

namespace tavlin {

// The one conversion between window handles and the ids of platforms and walls.
inline uint64_t window_id(HWND window) { return uint64_t(reinterpret_cast<uintptr_t>(window)); }
inline HWND window_of(uint64_t id) { return reinterpret_cast<HWND>(uintptr_t(id)); }

// Work area, bounds and effective DPI (96 when it cannot be read) of one
// display; a failure leaves zero rectangles.
Monitor monitor_info(HMONITOR monitor);

// Every display, in enumeration order. Refreshed at start-up and when the
// displays change, not on every scan.
std::vector<Monitor> enumerate_monitors();

// The window's class name as UTF-8; empty when it cannot be read.
std::string window_class_name(HWND window);

// The window's visible frame, without the invisible resize borders; nothing
// when it cannot be had or is empty.
std::optional<ScreenRect> frame_bounds(HWND window);

// The other programs' visible, not minimised, not cloaked top-level windows,
// topmost first, the shell's own windows left out.
std::vector<ScannedWindow> enumerate_windows();

// Platforms, walls and curtains of the desktop as it is now.
DesktopScan scan_desktop(const std::vector<Monitor>& monitors);

// The "--platforms" dump: the platforms, walls, and each monitor with the
// windows that reach it, on standard output.
void print_platforms();

}  // namespace tavlin
