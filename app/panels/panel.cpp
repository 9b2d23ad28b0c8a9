#include "app/panels/panel.h"

#include <string>
#include <vector>

#include "app/desktop.h"

namespace tavlin {

Monitor cursor_monitor() {
  POINT cursor{};
  GetCursorPos(&cursor);
  return monitor_info(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST));
}

PanelBox panel_box(const Monitor& monitor, int32_t client_width, int32_t client_height, DWORD style,
                   DWORD ex_style) {
  RECT frame{0, 0, dpi_scale(client_width, monitor.dpi), dpi_scale(client_height, monitor.dpi)};
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  return centred_in(monitor.work, frame.right - frame.left, frame.bottom - frame.top);
}

namespace {

bool face_installed(std::string_view face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  std::wstring wide = widen(face);
  if (wide.empty() || wide.size() >= LF_FACESIZE) return false;
  wide.copy(wanted.lfFaceName, wide.size());
  bool found = false;
  WindowDc screen(nullptr);
  if (!screen) return false;
  EnumFontFamiliesExW(
      screen.get(), &wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
        *reinterpret_cast<bool*>(found) = true;
        return 0;
      },
      LPARAM(&found), 0);
  return found;
}

}  // namespace

const wchar_t* ui_face() {
  static const std::wstring face = widen(pick_face(kUiFaces, &face_installed));
  return face.c_str();
}

UniqueFont ui_font_px(int32_t pixel_height, int weight) {
  return UniqueFont(CreateFontW(-pixel_height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                DEFAULT_PITCH, ui_face()));
}

UniqueFont ui_font(uint32_t dpi, int weight) { return ui_font_px(dpi_scale(kUiFontPx, dpi), weight); }

void set_font_everywhere(HWND window, HFONT font) {
  SendMessageW(window, WM_SETFONT, WPARAM(font), FALSE);
  EnumChildWindows(
      window,
      [](HWND child, LPARAM font) -> BOOL {
        SendMessageW(child, WM_SETFONT, WPARAM(font), FALSE);
        return TRUE;
      },
      LPARAM(font));
}

}  // namespace tavlin
