// The question dialog: a cat's name, or one of the user's reminders.

#include <algorithm>
#include <optional>

#include "app/app.h"
#include "app/breaks/breaks.h"
#include "app/host/events.h"
#include "app/logic/cats.h"
#include "app/logic/desktop_scan.h"
#include "app/logic/panels/layout.h"
#include "app/logic/panels/options.h"
#include "app/logic/panels/text_fit.h"
#include "app/panels/options.h"
#include "app/panels/panel.h"
#include "app/panels/status.h"
#include "app/panels/tray.h"
#include "app/platform.h"
#include "app/win32.h"
#include "core/calendar/calendar.h"
#include "core/record/cat.h"
#include "core/record/notice.h"
#include "core/record/settings.h"
#include "core/text/text.h"
// after the Windows headers that app.h brings
#include <commctrl.h>
#include <oleacc.h>
#include <uxtheme.h>
#include <vssym32.h>
#include <windowsx.h>


namespace tavlin {

namespace {

// Builds one native window in two shapes, a single text field for renaming or a text field with
// time and repeat choices for reminders, and keeps its state in app.ask. An open function closes
// the previous dialog, records its target, creates the window and only then the controls, which
// need its DPI and font. OK reads the controls back by id, and rename_target decides which handler
// runs. A rebuild saves what was entered, reopens the same shape and puts the values back.
constexpr DWORD kAskStyle = WS_CAPTION | WS_SYSMENU;
// Both shapes use kText, so show_ask and rebuild_ask need not know which one is open; the other
// ids belong to the reminder shape.
constexpr int kText = 601;
constexpr int kInRadio = 602;
constexpr int kInChoice = 603;
constexpr int kAtRadio = 604;
constexpr int kPicker = 605;
constexpr int kRepeat = 606;

// Stores the DPI and font that add_control and add_buttons read, so it must run before them. The
// window is created without WS_VISIBLE and stays hidden until show_ask.
void create_ask_window(App& app, const std::string& title, int32_t client_height) {
  AskWindow& w = app.ask;
  Monitor monitor = cursor_monitor();
  PanelBox outer = panel_box(monitor, 340, client_height, kAskStyle, WS_EX_DLGMODALFRAME);
  w.window.reset(CreateWindowExW(WS_EX_DLGMODALFRAME, L"TavlinAsk", widen(title).c_str(), kAskStyle, outer.x,
                                 outer.y, outer.width, outer.height, nullptr, nullptr, app.module, nullptr));
  if (!w.window) fatal_with_code("create ask window");
  // Set only once the window exists, because ask_control relies on this flag before it looks up a
  // child.
  w.open = true;
  w.dpi = monitor.dpi;
  w.font = ui_font(w.dpi);
  add_dialog_window(app, w.window.get());
}

// Boxes are given in unscaled units and converted with the stored DPI. For a child window the menu
// parameter carries the control id; labels pass 0, as nothing looks them up.
HWND add_control(App& app, const wchar_t* cls, const std::string& text, DWORD style, DWORD ex_style,
                 PanelBox box, int id) {
  AskWindow& w = app.ask;
  PanelBox b = dpi_scale(box, w.dpi);
  HWND control = CreateWindowExW(ex_style, cls, widen(text).c_str(), style | WS_CHILD | WS_VISIBLE, b.x, b.y,
                                 b.width, b.height, w.window.get(), reinterpret_cast<HMENU>(INT_PTR(id)),
                                 app.module, nullptr);
  if (control && w.font) SendMessageW(control, WM_SETFONT, WPARAM(w.font.get()), TRUE);
  return control;
}

// Null when the dialog is closed or its shape lacks the control. A message sent to a null handle
// fails and returns 0.
HWND ask_control(const AskWindow& w, int id) { return w.open ? GetDlgItem(w.window.get(), id) : nullptr; }

// Both buttons are set, because BM_SETCHECK does not clear the rest of the group as a click on an
// auto radio button does.
void set_ask_when(const AskWindow& w, bool at) {
  SendMessageW(ask_control(w, kInRadio), BM_SETCHECK, at ? BST_UNCHECKED : BST_CHECKED, 0);
  SendMessageW(ask_control(w, kAtRadio), BM_SETCHECK, at ? BST_CHECKED : BST_UNCHECKED, 0);
}

// OK and Cancel, each wide enough for its words, against the right edge.
void add_buttons(App& app, const std::string& ok, const std::string& cancel, int32_t y) {
  AskWindow& w = app.ask;
  std::vector<std::string> words = {escape_mnemonics(ok), escape_mnemonics(cancel)};
  // The row ends at 232 + 92 = 324, as the text field does at 16 + 308, leaving a margin of 16 in
  // the 340 wide client area. Longer words are fitted afterwards, in scaled pixels.
  std::vector<PanelBox> row = {dpi_scale(PanelBox{134, y, 92, 26}, w.dpi), dpi_scale(PanelBox{232, y, 92, 26}, w.dpi)};
  row = fit_button_row(row, button_needs(w.font.get(), words, w.dpi), dpi_scale(16, w.dpi));
  const DWORD styles[] = {WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, WS_TABSTOP};
  const int ids[] = {IDOK, IDCANCEL};
  for (size_t i = 0; i < 2; ++i) {
    HWND button = CreateWindowExW(0, L"BUTTON", widen(words[i]).c_str(), styles[i] | WS_CHILD | WS_VISIBLE,
                                  row[i].x, row[i].y, row[i].width, row[i].height, w.window.get(),
                                  reinterpret_cast<HMENU>(INT_PTR(ids[i])), app.module, nullptr);
    if (button && w.font) SendMessageW(button, WM_SETFONT, WPARAM(w.font.get()), TRUE);
  }
}

// ---- the picker's drop button ---------------------------------------------------
// NOTE: Wine draws the date picker's drop button 15 pixels wide at every DPI,
// much narrower than the combo boxes' beside it at 192 DPI. Where it is
// narrower, a button as wide as theirs is drawn over the picker's right end
// after the picker painted, and a press on it goes to the picker's own.

constexpr wchar_t kComboButtonProp[] = L"TavlinComboButtonWidth";
WNDPROC g_picker_proc = nullptr;

struct PickerButtons {
  ScreenRect own;
  ScreenRect wider;
  bool pressed = false;
};

std::optional<PickerButtons> picker_buttons(HWND picker) {
  auto combo_width = int32_t(reinterpret_cast<intptr_t>(GetPropW(picker, kComboButtonProp)));
  DATETIMEPICKERINFO info{};
  info.cbSize = sizeof(info);
  SendMessageW(picker, DTM_GETDATETIMEPICKERINFO, 0, reinterpret_cast<LPARAM>(&info));
  const RECT& b = info.rcButton;
  ScreenRect own{b.left, b.top, b.right, b.bottom};
  RECT client{};
  GetClientRect(picker, &client);
  bool up_down = (GetWindowLongW(picker, GWL_STYLE) & DTS_UPDOWN) != 0;
  own = picker_own_button(own, {client.left, client.top, client.right, client.bottom}, up_down);
  std::optional<ScreenRect> wider = wider_picker_button(own, combo_width);
  if (!wider) return std::nullopt;
  return PickerButtons{own, *wider, (info.stateButton & STATE_SYSTEM_PRESSED) != 0};
}

void draw_wider_button(HWND picker) {
  std::optional<PickerButtons> buttons = picker_buttons(picker);
  if (!buttons) return;
  WindowDc dc(picker);
  if (!dc) return;
  RECT r{buttons->wider.left, buttons->wider.top, buttons->wider.right, buttons->wider.bottom};
  bool enabled = IsWindowEnabled(picker) != FALSE;
  // Drawn as the combo boxes draw theirs: in the visual style when one is on.
  if (HTHEME theme = OpenThemeData(picker, L"COMBOBOX")) {
    // The style's button leaves a margin, where the picker's own would show.
    FillRect(dc.get(), &r, GetSysColorBrush(COLOR_WINDOW));
    int state = !enabled ? CBXS_DISABLED : buttons->pressed ? CBXS_PRESSED : CBXS_NORMAL;
    DrawThemeBackground(theme, dc.get(), CP_DROPDOWNBUTTON, state, &r, nullptr);
    CloseThemeData(theme);
    return;
  }
  UINT state = DFCS_SCROLLCOMBOBOX | (buttons->pressed ? DFCS_PUSHED : 0u) | (enabled ? 0u : DFCS_INACTIVE);
  DrawFrameControl(dc.get(), &r, DFC_SCROLL, state);
}

LRESULT CALLBACK picker_proc(HWND picker, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      LRESULT result = CallWindowProcW(g_picker_proc, picker, msg, wp, lp);
      draw_wider_button(picker);
      return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
      if (std::optional<PickerButtons> buttons = picker_buttons(picker)) {
        int32_t x = picker_press_x(GET_X_LPARAM(lp), buttons->wider, buttons->own);
        lp = MAKELPARAM(x, HIWORD(lp));
      }
      break;
    case WM_NCDESTROY:
      RemovePropW(picker, kComboButtonProp);
      break;
  }
  return CallWindowProcW(g_picker_proc, picker, msg, wp, lp);
}

// The picker as tall as the combo box beside it, centred on its row, with
// a drop button as wide as the combo box's.
void match_picker_button(HWND picker, HWND combo) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  if (!picker || !combo || !GetComboBoxInfo(combo, &info)) return;
  RECT own{}, beside{};
  GetWindowRect(picker, &own);
  GetWindowRect(combo, &beside);
  MapWindowPoints(HWND_DESKTOP, GetParent(picker), reinterpret_cast<POINT*>(&own), 2);
  int32_t height = beside.bottom - beside.top;
  if (height > 0 && height < own.bottom - own.top) {
    int32_t top = own.top + (own.bottom - own.top - height) / 2;
    SetWindowPos(picker, nullptr, own.left, top, own.right - own.left, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SetPropW(picker, kComboButtonProp,
           reinterpret_cast<HANDLE>(intptr_t(info.rcButton.right - info.rcButton.left)));
  auto previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(picker, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&picker_proc)));
  if (previous != &picker_proc) g_picker_proc = previous;
  InvalidateRect(picker, nullptr, FALSE);
}

// The picker's format names the picked day in the program's language.
void write_picker_day(const AskWindow& w, Lang lang) {
  HWND picker = ask_control(w, kPicker);
  SYSTEMTIME st{};
  // Without a picker or a valid date there is no day to name, and the current format stays.
  if (!picker || SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) != GDT_VALID) return;
  wchar_t day[64] = L"";
  std::wstring locale = widen(picker_locale(lang));
  if (GetDateFormatEx(locale.c_str(), 0, &st, L"ddd", day, 64, nullptr) <= 0) day[0] = L'\0';
  std::wstring format = widen(picker_format(narrow(day)));
  // The day name is fixed text inside the format, so this must run again after each date change,
  // or the old weekday would stand beside the new date.
  SendMessageW(picker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format.c_str()));
}

void show_ask(const AskWindow& w) {
  ShowWindow(w.window.get(), SW_SHOW);
  SetForegroundWindow(w.window.get());
  // Follows the activation, since default window handling then puts the focus on the top-level
  // window itself.
  SetFocus(ask_control(w, kText));
}

uint32_t selection_of(const AskWindow& w, int id) {
  LRESULT r = SendMessageW(ask_control(w, id), CB_GETCURSEL, 0, 0);
  // CB_ERR is negative and means no selection; it falls back to the first row.
  return r < 0 ? 0 : uint32_t(r);
}

// The text and the target are copied before close_ask, which destroys the field and clears the
// target. The cat is looked up by id only now, as it may have gone while the dialog was open.
void on_rename_ok(App& app) {
  std::string typed = window_text(ask_control(app.ask, kText));
  uint64_t id = app.ask.rename_target.value_or(0);
  close_ask(app);
  Cat* cat = cat_of(app, id);
  if (!cat) return;
  auto name = new_name(typed, !is_own_cat(*cat, app.breeds));
  // Without a value nothing is changed or saved, yet the dialog has already closed, unlike the
  // reminder editor.
  if (!name) return;
  cat->name = *name;
  save_now(app);
  refresh_tray(app);
  refill_options_cats(app, cat_index(app, id));
  refresh_status_card(app);
}

// The delay row is copied in either case, so an empty draft.at is the only sign that the user
// chose a delay instead of a clock time.
void on_notice_ok(App& app) {
  const AskWindow& w = app.ask;
  NoticeDraft draft;
  draft.text = window_text(ask_control(w, kText));
  if (SendMessageW(ask_control(w, kAtRadio), BM_GETCHECK, 0, 0) == BST_CHECKED) {
    SYSTEMTIME st{};
    SendMessageW(ask_control(w, kPicker), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    LocalTime picked;
    picked.year = st.wYear;
    picked.month = st.wMonth;
    picked.day = st.wDay;
    picked.hour = st.wHour;
    picked.minute = st.wMinute;
    draft.at = picked;
  }
  draft.in_row = selection_of(w, kInChoice);
  draft.repeat_row = selection_of(w, kRepeat);
  draft.id = w.edited_notice;
  int64_t now = int64_t(unix_now());
  // An edited reminder keeps its id, so a random one is drawn only for a new reminder.
  uint64_t new_id = draft.id ? 0 : app.random.next_u64();
  std::optional<Notice> notice = draft_notice(draft, now, local_time_zone(), new_id);
  if (!notice) return;  // no text: the editor stays open
  notice_removed(app, notice->id);
  upsert_notice(app.household.notices, std::move(*notice));
  save_now(app);
  close_ask(app);
  refresh_reminder_list(app);
  // Comes after the list is updated and saved, so this tick already works with the changed
  // reminder.
  tick(app);
}

}  // namespace

// Also works when nothing is open, so the open functions call it unconditionally. The open flag
// drops first, which makes ask_control return null during teardown, and the handle leaves the
// dialog list while it is still valid.
void close_ask(App& app) {
  AskWindow& w = app.ask;
  w.rename_target.reset();
  w.edited_notice.reset();
  bool was_open = w.open;
  w.open = false;
  if (was_open && w.window) remove_dialog_window(app, w.window.get());
  w.window.reset();  // the controls go before their font
  w.font.reset();
}

void open_rename_dialog(App& app, uint64_t cat_id) {
  Cat* cat = cat_of(app, cat_id);
  if (!cat || is_own_cat(*cat, app.breeds)) return;
  std::string name = cat->name;
  hide_radial_menu(app);
  close_ask(app);
  // Must follow close_ask, which would clear it; this value sends OK down the rename path.
  app.ask.rename_target = cat_id;
  Lang lang = app.language;
  create_ask_window(app, std::string(tr(lang, "rename.title")), 108);
  add_control(app, L"STATIC", std::string(tr(lang, "rename.what")), SS_NOPREFIX, 0, {16, 14, 308, 18}, 0);
  HWND edit = add_control(app, L"EDIT", name, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                          {16, 34, 308, 24}, kText);
  add_buttons(app, std::string(tr(lang, "notice.ok")), std::string(tr(lang, "notice.cancel")), 72);
  SendMessageW(edit, EM_LIMITTEXT, kNameMaxUnits, 0);
  // Selects the whole name, so typing replaces it.
  SendMessageW(edit, EM_SETSEL, 0, -1);
  show_ask(app.ask);
}

void open_reminder_editor(App& app, std::optional<uint64_t> notice_id) {
  const Notice* edited = nullptr;
  if (notice_id) {
    for (const Notice& n : app.household.notices) {
      if (n.id == *notice_id) edited = &n;
    }
  }
  hide_radial_menu(app);
  AskWindow& w = app.ask;
  if (!edited && w.open && !w.edited_notice) {
    SetForegroundWindow(w.window.get());
    return;
  }
  Notice notice = edited ? *edited : Notice{};
  close_ask(app);
  if (edited) w.edited_notice = notice.id;

  Lang lang = app.language;
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_DATE_CLASSES};
  InitCommonControlsEx(&icc);
  create_ask_window(app, std::string(tr(lang, edited ? "notice.edit_title" : "notice.title")), 206);
  auto text = [&](std::string_view key) { return std::string(tr(lang, key)); };
  add_control(app, L"STATIC", text("notice.what"), SS_NOPREFIX, 0, {16, 14, 308, 18}, 0);
  HWND edit = add_control(app, L"EDIT", edited ? notice.text : "", WS_TABSTOP | ES_AUTOHSCROLL,
                          WS_EX_CLIENTEDGE, {16, 34, 308, 24}, kText);
  add_control(app, L"BUTTON", text("notice.in"), WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0,
              {16, 72, 110, 22}, kInRadio);
  HWND in = add_control(app, L"COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0,
                        {130, 71, 120, 300}, kInChoice);
  add_control(app, L"BUTTON", text("notice.at"), BS_AUTORADIOBUTTON, 0, {16, 104, 110, 22}, kAtRadio);
  HWND picker = add_control(app, DATETIMEPICK_CLASSW, "", WS_TABSTOP, 0, {130, 103, 194, 24}, kPicker);
  add_control(app, L"STATIC", text("notice.repeat"), SS_NOPREFIX, 0, {16, 140, 110, 20}, 0);
  HWND repeat = add_control(app, L"COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0,
                            {130, 136, 194, 300}, kRepeat);
  add_buttons(app, text("notice.ok"), text("notice.cancel"), 172);

  SendMessageW(edit, EM_LIMITTEXT, kNoticeMaxUnits, 0);
  match_picker_button(picker, in);
  for (uint32_t minutes : kInMinutes) {
    std::wstring item = widen(std::to_string(minutes) + " min");
    SendMessageW(in, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  SendMessageW(in, CB_SETCURSEL, kInDefault, 0);
  for (Repeat rule : kRepeatRules) {
    std::wstring item = widen(repeat_label(lang, rule));
    SendMessageW(repeat, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  SendMessageW(repeat, CB_SETCURSEL, edited ? repeat_row(notice.repeat) : 0, 0);

  int64_t now = int64_t(unix_now());
  set_ask_when(w, edited != nullptr);
  LocalTime shown =
      split_local_time(edited ? notice.at : next_full_hour(now, utc_offset_secs()), now, local_time_zone());
  SYSTEMTIME st{};
  st.wYear = WORD(shown.year);
  st.wMonth = WORD(shown.month);
  st.wDay = WORD(shown.day);
  st.wHour = WORD(shown.hour);
  st.wMinute = WORD(shown.minute);
  SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  write_picker_day(w, lang);
  show_ask(w);
}

// Everything entered is read before the old window goes, including the reminder's id, which
// close_ask clears.
void rebuild_ask(App& app) {
  AskWindow& w = app.ask;
  if (!w.open) return;
  auto raw_text = [&w] {
    HWND edit = ask_control(w, kText);
    // The reported length leaves out the closing null, so one more unit is reserved and the string
    // is then cut to what was copied: three letters need 4 units and end as 3.
    std::wstring text(size_t(std::max(GetWindowTextLengthW(edit), 0)) + 1, L'\0');
    text.resize(size_t(std::max(GetWindowTextW(edit, text.data(), int(text.size())), 0)));
    return text;
  };
  std::wstring typed = raw_text();
  if (std::optional<uint64_t> cat = w.rename_target) {
    // If the cat has gone, this returns before closing anything, and the old window just gets its
    // own text back.
    open_rename_dialog(app, *cat);
  } else {
    bool at = SendMessageW(ask_control(w, kAtRadio), BM_GETCHECK, 0, 0) == BST_CHECKED;
    uint32_t in = selection_of(w, kInChoice);
    uint32_t repeat = selection_of(w, kRepeat);
    SYSTEMTIME picked{};
    SendMessageW(ask_control(w, kPicker), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&picked));
    std::optional<uint64_t> edited = w.edited_notice;
    close_ask(app);  // a new-reminder dialog would otherwise only come to the front
    open_reminder_editor(app, edited);
    if (!w.open) return;
    // Replaces the values the editor has just filled in. The rows still fit, because both lists
    // come from the same tables in any language.
    SendMessageW(ask_control(w, kInChoice), CB_SETCURSEL, in, 0);
    SendMessageW(ask_control(w, kRepeat), CB_SETCURSEL, repeat, 0);
    SendMessageW(ask_control(w, kPicker), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&picked));
    set_ask_when(w, at);
    write_picker_day(w, app.language);
  }
  SetWindowTextW(ask_control(w, kText), typed.c_str());
}

LRESULT CALLBACK ask_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (keep_panel_focus(hwnd, msg, wp, kText)) return 0;
  switch (msg) {
    case WM_CLOSE:
      with_app([](App& app) { close_ask(app); });
      return 0;
    case WM_COMMAND: {
      int id = LOWORD(wp);
      int code = HIWORD(wp);
      with_app([&](App& app) {
        if (!app.ask.open) return;
        if (id == IDCANCEL) {
          close_ask(app);
        } else if (id == IDOK) {
          if (app.ask.rename_target) {
            on_rename_ok(app);
          } else {
            on_notice_ok(app);
          }
        } else if (id == kInChoice && code == CBN_SELCHANGE) {
          set_ask_when(app.ask, false);
        }
      });
      show_pending_message(hwnd);
      return 0;
    }
    case WM_NOTIFY: {
      const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lp);
      if (hdr && hdr->idFrom == UINT_PTR(kPicker) && hdr->code == UINT(DTN_DATETIMECHANGE)) {
        with_app([](App& app) {
          set_ask_when(app.ask, true);
          write_picker_day(app.ask, app.language);
        });
      }
      return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

}  // namespace tavlin
