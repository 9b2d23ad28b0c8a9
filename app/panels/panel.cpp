#include "app/panels/panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/logic/panels/focus.h"
#include "app/logic/panels/text_fit.h"
// after the Windows headers that win32.h brings
#include <commctrl.h>

namespace tavlin {

Monitor cursor_monitor() {
  POINT cursor{};
  GetCursorPos(&cursor);
  return monitor_info(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST));
}

PanelBox panel_box(const Monitor& monitor, int32_t client_width, int32_t client_height, DWORD style,
                   DWORD ex_style) {
  // The client size is scaled before the frame is added, as the frame is already in device pixels:
  // 600 x 440 at 144 DPI gives a 900 x 660 client area. The frame pushes left and top below zero,
  // so only the differences are the outer size.
  RECT frame{0, 0, dpi_scale(client_width, monitor.dpi), dpi_scale(client_height, monitor.dpi)};
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  return centred_in(monitor.work, frame.right - frame.left, frame.bottom - frame.top);
}

namespace {

bool face_installed(std::string_view face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  std::wstring wide = widen(face);
  // lfFaceName has LF_FACESIZE places with the terminator, which the zeroed struct supplies. An
  // empty name would enumerate every face and so count as found.
  if (wide.empty() || wide.size() >= LF_FACESIZE) return false;
  wide.copy(wanted.lfFaceName, wide.size());
  bool found = false;
  WindowDc screen(nullptr);
  if (!screen) return false;
  EnumFontFamiliesExW(
      screen.get(), &wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
        *reinterpret_cast<bool*>(found) = true;
        // One match settles it, and 0 ends the enumeration.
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
  // A negative height asks for the height of the characters; a positive one would include the
  // internal leading and give smaller letters.
  return UniqueFont(CreateFontW(-pixel_height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                DEFAULT_PITCH, ui_face()));
}

UniqueFont ui_font(uint32_t dpi, int weight) { return ui_font_px(dpi_scale(kUiFontPx, dpi), weight); }

void set_font_everywhere(HWND window, HFONT font) {
  SendMessageW(window, WM_SETFONT, WPARAM(font), FALSE);
  // EnumChildWindows also reaches children of children. FALSE asks for no redraw, so a window
  // already on screen needs an invalidation of its own.
  EnumChildWindows(
      window,
      [](HWND child, LPARAM font) -> BOOL {
        SendMessageW(child, WM_SETFONT, WPARAM(font), FALSE);
        return TRUE;
      },
      LPARAM(font));
}

int32_t text_width(HDC dc, std::string_view text) {
  std::wstring wide = widen(text);
  SIZE size{};
  if (!dc || !GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size)) return 0;
  return size.cx;
}

int32_t text_width(HFONT font, std::string_view text) {
  WindowDc screen(nullptr);
  SelectGuard chosen(screen.get(), font);
  return text_width(screen.get(), text);
}

std::vector<int32_t> button_needs(HFONT font, std::span<const std::string> words, uint32_t dpi) {
  WindowDc screen(nullptr);
  SelectGuard chosen(screen.get(), font);
  std::vector<int32_t> needs;
  for (const std::string& w : words) needs.push_back(text_width(screen.get(), w) + dpi_scale(kButtonPadding, dpi));
  return needs;
}

PanelBox ButtonColumn::at(int32_t y, int32_t h) const {
  return {column.x, dpi_scale(y, dpi), column.width, dpi_scale(h, dpi)};
}

PanelBox ButtonColumn::left_of(PanelBox box) const {
  PanelBox b = dpi_scale(box, dpi);
  b.width -= give_way;
  return b;
}

ButtonColumn button_column(HFONT font, uint32_t dpi, PanelBox layout, const std::vector<std::string>& words,
                           int32_t left_limit) {
  std::vector<std::string> shown;
  for (const std::string& word : words) shown.push_back(escape_mnemonics(word));
  std::vector<int32_t> needs = button_needs(font, shown, dpi);
  PanelBox scaled = dpi_scale(layout, dpi);
  // No words need no width; max_element on an empty range must not be dereferenced.
  int32_t widest = needs.empty() ? 0 : *std::max_element(needs.begin(), needs.end());
  // The column is fitted as a row of one button that needs the widest word's width. If its left
  // edge moves from 400 to 370, give_way is 30.
  PanelBox column = fit_button_row(std::span(&scaled, 1), std::span(&widest, 1), left_limit)[0];
  return {dpi, column, scaled.x - column.x};
}

void give_tabs_room(HWND tabs, HFONT font, uint32_t dpi) {
  if (!tabs) return;
  TEXTMETRICW metrics{};
  {
    WindowDc screen(nullptr);
    SelectGuard chosen(screen.get(), font);
    if (!screen || !GetTextMetricsW(screen.get(), &metrics)) return;
  }
  TabRoom room = tab_room(dpi, metrics.tmHeight);
  SendMessageW(tabs, TCM_SETPADDING, 0, MAKELPARAM(room.pad_x, room.pad_y));
  SendMessageW(tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(0, room.height));
}

void fill_list_lines(HWND list, std::span<const std::string> lines) {
  if (!list) return;
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  WindowDc dc(list);
  // The widths are measured in the list's own font, so the font has to be set before the list is
  // filled.
  SelectGuard chosen(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
  int32_t widest = 0;
  for (const std::string& line : lines) {
    std::wstring wide = widen(line);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    widest = std::max(widest, text_width(dc.get(), line));
  }
  // The list draws each line a few pixels in from its left edge.
  int32_t inset = 2 * GetSystemMetrics(SM_CXEDGE) + 2;
  // LB_RESETCONTENT leaves the extent alone, so an empty list sets it to 0 here.
  SendMessageW(list, LB_SETHORIZONTALEXTENT, WPARAM(widest > 0 ? widest + inset : 0), 0);
}

void focus_first(HWND window, int first_id) {
  if (HWND first = GetDlgItem(window, first_id)) SetFocus(first);
}

LRESULT default_button_reply(int id) { return MAKELRESULT(id, DC_HASDEFID); }

namespace {

uint64_t handle_number(HWND h) { return uint64_t(reinterpret_cast<uintptr_t>(h)); }
HWND handle_of(uint64_t n) { return reinterpret_cast<HWND>(uintptr_t(n)); }

// The panels live on the UI thread only, and so does their memory.
FocusMemory& panel_focus() {
  static FocusMemory memory;
  return memory;
}

bool can_take_focus(HWND window, HWND control) {
  return control && IsWindow(control) && IsChild(window, control) && IsWindowVisible(control) &&
         IsWindowEnabled(control);
}

}  // namespace

bool keep_panel_focus(HWND window, UINT msg, WPARAM wp, int first_id) {
  if (msg == WM_NCDESTROY) {
    panel_focus().forget(handle_number(window));
    return false;
  }
  if (msg != WM_ACTIVATE) return false;
  if (LOWORD(wp) == WA_INACTIVE) {
    HWND focused = GetFocus();
    panel_focus().deactivated(handle_number(window), handle_number(focused), focused && IsChild(window, focused));
    return false;
  }
  if (HIWORD(wp) != 0) return false;  // minimised: the focus comes back when it is restored
  HWND first = GetDlgItem(window, first_id);
  if (!can_take_focus(window, first)) first = GetNextDlgTabItem(window, nullptr, FALSE);
  uint64_t target = panel_focus().on_activated(
      handle_number(window), handle_number(first),
      [window](uint64_t control) { return can_take_focus(window, handle_of(control)); });
  if (!target) return false;
  SetFocus(handle_of(target));
  return true;
}

}  // namespace tavlin
