#pragma once
// What every panel window does the same way: it opens on the display nearest
// the pointer, scales its 96-DPI layout by that display's DPI, opens centred
// in its work area, and writes in the interface font.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/logic/desktop_scan.h"
#include "app/logic/panels/layout.h"
#include "app/panels/gdi.h"
#include "app/win32.h"

namespace tavlin {

// The display nearest the pointer, with its effective DPI.
Monitor cursor_monitor();

// The screen box of a window whose client area is client_width x
// client_height at 96 DPI, scaled to the monitor's DPI, framed with the
// styles (no menu) and centred in the monitor's work area.
PanelBox panel_box(const Monitor& monitor, int32_t client_width, int32_t client_height, DWORD style,
                   DWORD ex_style);

// The installed face the interface writes in: "Segoe UI", or the face that
// stands in for it (Tahoma under Wine). Looked up once.
const wchar_t* ui_face();

// The interface font at a text height in device pixels.
UniqueFont ui_font_px(int32_t pixel_height, int weight = FW_NORMAL);
// The interface font of the dialogs, 12 pixels at 96 DPI, scaled to dpi.
UniqueFont ui_font(uint32_t dpi, int weight = FW_NORMAL);

// Gives the font to the window and to every child it has.
void set_font_everywhere(HWND window, HFONT font);

// The width of a text drawn in the font, in device pixels.
int32_t text_width(HDC dc, std::string_view text);
int32_t text_width(HFONT font, std::string_view text);

// The widths buttons need for their words in the font at dpi, their frame
// and margins included.
std::vector<int32_t> button_needs(HFONT font, std::span<const std::string> words, uint32_t dpi);

// A column of buttons sharing one x, as wide as its widest words (escaped
// for mnemonics) but reaching no further left than left_limit; the controls
// on its left give way by as much as it grew.
struct ButtonColumn {
  uint32_t dpi = 96;
  PanelBox column;       // x and width in device pixels
  int32_t give_way = 0;  // how much narrower the controls on its left become

  // The column's box at a 96-DPI y and height.
  PanelBox at(int32_t y, int32_t h) const;
  // A 96-DPI box on the column's left, scaled and narrowed.
  PanelBox left_of(PanelBox box) const;
};
ButtonColumn button_column(HFONT font, uint32_t dpi, PanelBox layout, const std::vector<std::string>& words,
                           int32_t left_limit);

// Gives a tab strip showing its words in the font the padding and tab
// height of that font at dpi (see tab_room); before its tabs are added.
void give_tabs_room(HWND tabs, HFONT font, uint32_t dpi);

// Fills a list box and lets it scroll sideways as far as its widest line
// (the box needs WS_HSCROLL), so no line loses its end.
void fill_list_lines(HWND list, std::span<const std::string> lines);

// The first control in reading order takes the focus, and Enter presses
// the default button: the window answers DM_GETDEFID with it.
void focus_first(HWND window, int first_id);
LRESULT default_button_reply(int id);

// As in every dialog: a panel window that loses activation remembers its
// focused control, and gives the focus back to it when it is active again;
// a window never left (or whose control is gone, hidden or disabled) starts
// on control first_id. Handles WM_ACTIVATE and WM_NCDESTROY; true when the
// focus was set, and DefWindowProcW, which would focus the window itself,
// must not run.
bool keep_panel_focus(HWND window, UINT msg, WPARAM wp, int first_id);

}  // namespace tavlin
