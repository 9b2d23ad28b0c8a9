#include "app/desktop.h"

#include <cstdio>

#include <dwmapi.h>
#include <fcntl.h>
#include <io.h>
#include <shellscalingapi.h>

namespace tavlin {

namespace {

BOOL CALLBACK monitor_enum_proc(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  reinterpret_cast<std::vector<Monitor>*>(list)->push_back(monitor_info(monitor));
  return TRUE;
}

ScreenRect screen_rect(const RECT& r) {
  return {int32_t(r.left), int32_t(r.top), int32_t(r.right), int32_t(r.bottom)};
}

bool is_cloaked(HWND window) {
  DWORD cloaked = 0;
  // A failing call counts as not cloaked.
  return SUCCEEDED(DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) &&
         cloaked != 0;
}

struct WindowList {
  std::vector<ScannedWindow> windows;
  DWORD own_process = 0;
};

BOOL CALLBACK window_enum_proc(HWND window, LPARAM param) {
  auto& list = *reinterpret_cast<WindowList*>(param);
  if (!IsWindowVisible(window) || IsIconic(window)) return TRUE;
  if (is_cloaked(window)) return TRUE;  // on another virtual desktop, or a suspended app
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == list.own_process) return TRUE;  // our own cats and panels
  std::optional<ScreenRect> rect = frame_bounds(window);
  if (!rect) return TRUE;
  if (is_shell_class(window_class_name(window)) || window == GetShellWindow()) return TRUE;

  LONG_PTR ex_style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  WindowTraits traits;
  traits.tool_or_no_activate = (ex_style & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) != 0;
  traits.has_title = GetWindowTextLengthW(window) > 0;
  traits.zoomed = IsZoomed(window) != FALSE;
  list.windows.push_back(scanned_window(*rect, window_id(window), traits));
  return TRUE;
}

void print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// NOTE: a GUI program started from a console has no standard output unless
// it was redirected; it borrows the console of the program that started it.
void attach_parent_console() {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out != nullptr && out != INVALID_HANDLE_VALUE) return;
  if (AttachConsole(ATTACH_PARENT_PROCESS)) (void)std::freopen("CONOUT$", "w", stdout);
}

// The dump's lines end in a bare line feed, as on every other system.
void binary_stdout() { _setmode(_fileno(stdout), _O_BINARY); }

}  // namespace

Monitor monitor_info(HMONITOR monitor) {
  Monitor m;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(monitor, &info)) {
    m.work = screen_rect(info.rcWork);
    m.bounds = screen_rect(info.rcMonitor);
  }
  UINT dpi_x = 96;
  UINT dpi_y = 96;
  if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y))) dpi_x = 96;
  m.dpi = dpi_x;
  return m;
}

std::vector<Monitor> enumerate_monitors() {
  std::vector<Monitor> monitors;
  EnumDisplayMonitors(nullptr, nullptr, monitor_enum_proc, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

std::string window_class_name(HWND window) {
  wchar_t name[64];
  int n = GetClassNameW(window, name, 64);
  if (n <= 0) return {};
  // Without WC_ERR_INVALID_CHARS an unpaired surrogate becomes U+FFFD.
  int size = WideCharToMultiByte(CP_UTF8, 0, name, n, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string out(size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, name, n, out.data(), size, nullptr, nullptr);
  return out;
}

std::optional<ScreenRect> frame_bounds(HWND window) {
  RECT r{};
  // NOTE: Wine has no extended frame bounds (E_NOTIMPL); the window rectangle
  // is the best there is, and without it the scan would see no windows.
  if (FAILED(DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof r)) &&
      !GetWindowRect(window, &r)) {
    return std::nullopt;
  }
  if (r.left >= r.right || r.top >= r.bottom) return std::nullopt;
  return screen_rect(r);
}

std::vector<ScannedWindow> enumerate_windows() {
  WindowList list;
  list.own_process = GetCurrentProcessId();
  // A failed enumeration leaves the windows collected so far.
  EnumWindows(window_enum_proc, reinterpret_cast<LPARAM>(&list));
  return std::move(list.windows);
}

DesktopScan scan_desktop(const std::vector<Monitor>& monitors) {
  std::vector<ScannedWindow> windows = enumerate_windows();
  return scan_geometry(monitors, windows);
}

void print_platforms() {
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  attach_parent_console();
  binary_stdout();
  std::vector<Monitor> monitors = enumerate_monitors();
  DesktopScan scan = scan_desktop(monitors);
  for (const Platform& p : scan.platforms) print(dump_platform(p));
  for (const Wall& w : scan.walls) print(dump_wall(w));
  for (const Monitor& m : monitors) {
    print(dump_monitor(m));
    for (const ScannedWindow& w : enumerate_windows()) {
      if (!dump_window_on(m, w.rect)) continue;
      HWND window = window_of(w.window);
      print(dump_window(window_class_name(window), w.rect, w.surface, IsZoomed(window) != FALSE));
    }
  }
  std::fflush(stdout);
}

}  // namespace tavlin
