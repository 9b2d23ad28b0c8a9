#include "app/panels/house.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/host/events.h"
#include "app/kitty.h"
#include "app/logic/desktop_scan.h"
#include "app/logic/kinds.h"
#include "app/logic/panels/house.h"
#include "app/logic/panels/layout.h"
#include "app/logic/panels/text_fit.h"
#include "app/logic/pointer/placing.h"
#include "app/panels/gdi.h"
#include "app/panels/panel.h"
#include "app/panels/radial.h"
#include "app/platform.h"
#include "app/pointer/pointer.h"
#include "app/win32.h"
#include "core/nav/world.h"
#include "core/pet/pet.h"
#include "core/text/text.h"

namespace tavlin {

namespace {

constexpr int kListId = 101;
constexpr int kAddId = 102;
constexpr int kRemoveId = 103;
constexpr int kPostId = 104;
constexpr int kCloseId = 105;
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
constexpr double kHighlightSecs = 1.6;

void fill_house_list(HouseWindow& house, const HouseModel& model) {
  if (!house.open) return;
  LRESULT selected = SendMessageW(house.list, LB_GETCURSEL, 0, 0);
  SendMessageW(house.list, LB_RESETCONTENT, 0, 0);
  fill_list_lines(house.list, model.hammocks);
  bool row = selected >= 0 && size_t(selected) < model.hammocks.size();
  if (row) SendMessageW(house.list, LB_SETCURSEL, WPARAM(selected), 0);
  EnableWindow(house.add, model.can_add);
  EnableWindow(house.remove, row);
  std::wstring post = widen(escape_mnemonics(model.post));
  SetWindowTextW(house.post, post.c_str());
}

// A control at a box in device pixels.
HWND add_control(HWND parent, HINSTANCE module, DWORD ex_style, const wchar_t* cls, DWORD style,
                 const std::string& text, int id, PanelBox at) {
  std::wstring wide = widen(text);
  return CreateWindowExW(ex_style, cls, text.empty() ? nullptr : wide.c_str(),
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, at.x, at.y, at.width, at.height,
                         parent, reinterpret_cast<HMENU>(intptr_t(id)), module, nullptr);
}

int selected_row(const HouseWindow& house) {
  return int(SendMessageW(house.list, LB_GETCURSEL, 0, 0));
}

// The selected hammock goes; whoever stands on it or on a later one falls.
void remove_selected_hammock(App& app) {
  int row = selected_row(app.house);
  if (row < 0 || size_t(row) >= app.household.hammocks.size()) return;
  for (CatView& view : app.views) {
    Motion& motion = view.pet.motion;
    if (!falls_when_hammock_removed(motion.support, size_t(row))) continue;
    motion.support = Support::air();
    motion.y += 1.0f;
  }
  app.household.hammocks.erase(app.household.hammocks.begin() + row);
  rebuild_hammock_platforms(app);
  save_now(app);
}

void start_placing(App& app, DragKind kind) {
  begin_drag(app, kind, 0);
  app.house.started = Drag{kind, 0};
}

void on_command(App& app, int id, int code) {
  switch (id) {
    case IDCANCEL:
    case kCloseId:
      close_house(app);
      return;
    case kListId: {
      if (code != LBN_SELCHANGE) return;
      int row = selected_row(app.house);
      EnableWindow(app.house.remove, row >= 0);
      app.hammock_highlight = {row >= 0, uint32_t(row >= 0 ? row : 0), secs_since_start() + kHighlightSecs};
      break;
    }
    case kAddId:
      start_placing(app, DragKind::NewHammock);
      break;
    case kRemoveId:
      remove_selected_hammock(app);
      break;
    case kPostId:
      if (app.household.scratch_post_x) {
        app.household.scratch_post_x.reset();
        save_now(app);
      } else {
        start_placing(app, DragKind::Post);
      }
      break;
    default:
      return;
  }
  refresh_house(app);
  tick(app);
}

// The window and its controls at a screen box, in the model's language. The
// button column is as wide as its widest words; the list and the post
// button on its left give way, as far as the post button's words allow.
void build_house_window(App& app, const HouseModel& model, PanelBox box, uint32_t dpi) {
  HouseWindow& house = app.house;
  std::wstring title = widen(model.title);
  HWND window = CreateWindowExW(kExStyle, L"TavlinHouse", title.c_str(), kStyle, box.x, box.y, box.width,
                                box.height, nullptr, nullptr, app.module, nullptr);
  if (!window) fatal_with_code("create home window");
  house.window.reset(window);
  house.open = true;
  app.house_open = true;
  house.dpi = dpi;
  house.font = ui_font(dpi);
  HFONT font = house.font.get();
  // The button column gives way to the list no further than the post
  // button below the list needs for the longer of its two texts.
  std::vector<std::string> post_words = {escape_mnemonics(tr(app.language, "radial.post")),
                                         escape_mnemonics(tr(app.language, "house.post_off"))};
  std::vector<int32_t> post_needs = button_needs(font, post_words, dpi);
  int32_t post_need = std::max(post_needs[0], post_needs[1]);
  int32_t left_limit = dpi_scale(16, dpi) + std::max(post_need, dpi_scale(120, dpi)) + dpi_scale(16, dpi);
  ButtonColumn column =
      button_column(font, dpi, {262, 0, 122, 0}, {model.add, model.remove, model.close}, left_limit);
  auto at = [dpi](PanelBox b) { return dpi_scale(b, dpi); };
  HINSTANCE m = app.module;
  add_control(window, m, 0, L"STATIC", SS_NOPREFIX, model.intro, 0, at({16, 12, 368, 40}));
  add_control(window, m, 0, L"STATIC", SS_NOPREFIX, model.list_caption, 0, at({16, 62, 240, 20}));
  house.list = add_control(window, m, WS_EX_CLIENTEDGE, L"LISTBOX", WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, "",
                           kListId, column.left_of({16, 84, 230, 70}));
  house.add = add_control(window, m, 0, L"BUTTON", WS_TABSTOP, escape_mnemonics(model.add), kAddId,
                          column.at(84, 28));
  house.remove = add_control(window, m, 0, L"BUTTON", WS_TABSTOP, escape_mnemonics(model.remove), kRemoveId,
                             column.at(118, 28));
  house.post = add_control(window, m, 0, L"BUTTON", WS_TABSTOP, escape_mnemonics(model.post), kPostId,
                           column.left_of({16, 168, 230, 28}));
  add_control(window, m, 0, L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, escape_mnemonics(model.close), kCloseId,
              column.at(208, 30));
  set_font_everywhere(window, font);
  fill_house_list(house, model);
  add_dialog_window(app, window);
}

void close_house_window(App& app) {
  HouseWindow& house = app.house;
  if (house.open) remove_dialog_window(app, house.window.get());
  house.open = false;
  app.house_open = false;
  house.window.reset();  // the controls go before their font
  house.font.reset();
  house.list = house.add = house.remove = house.post = nullptr;
}

}  // namespace

void open_house(App& app) {
  HouseModel model = house_model(app.household, app.language);
  Monitor monitor = cursor_monitor();
  hide_radial_menu(app);
  HouseWindow& house = app.house;
  if (!house.open) {
    build_house_window(app, model, panel_box(monitor, 400, 250, kStyle, kExStyle), monitor.dpi);
    ShowWindow(house.window.get(), SW_SHOW);
    SetForegroundWindow(house.window.get());
    focus_first(house.window.get(), kListId);
    // The tick below makes and shows every prop's picture before the loop
    // gets to the controls' paint; the window is drawn whole first.
    // NOTE: Wine shows a window's controls as black boxes until they first
    // paint: the window itself is erased as it is shown, its children only
    // when the message loop comes to their WM_PAINT.
    RedrawWindow(house.window.get(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  } else {
    ShowWindow(house.window.get(), SW_SHOW);
    SetForegroundWindow(house.window.get());
  }
  tick(app);
}

void rebuild_house(App& app) {
  HouseWindow& house = app.house;
  if (!house.open) return;
  // A placing begun here and the hammock highlight carry on in the new language.
  RECT r{};
  GetWindowRect(house.window.get(), &r);
  uint32_t dpi = house.dpi;
  close_house_window(app);
  build_house_window(app, house_model(app.household, app.language),
                     {r.left, r.top, r.right - r.left, r.bottom - r.top}, dpi);
  ShowWindow(house.window.get(), SW_SHOW);
  focus_first(house.window.get(), kListId);
}

void open_house_window(App& app) { open_house(app); }

void close_house(App& app) {
  HouseWindow& house = app.house;
  // Only a placing begun here is given up; a prop picked up from the
  // desktop meanwhile stays at the pointer.
  if (house.started && app.drag == house.started) cancel_drag(app);
  house.started.reset();
  bool was_open = house.open;
  close_house_window(app);
  app.hammock_highlight = {};
  if (was_open) {
    trace(secs_since_start(), "house window closed, " + live_owners_text());
  }
  tick(app);
}

void refresh_house(App& app) {
  if (app.house.started && app.drag != app.house.started) app.house.started.reset();
  fill_house_list(app.house, house_model(app.household, app.language));
}

LRESULT CALLBACK house_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (keep_panel_focus(hwnd, msg, wp, kListId)) return 0;
  switch (msg) {
    case WM_CLOSE:
      with_app([](App& app) { close_house(app); });
      return 0;
    case WM_COMMAND:
      with_app([&](App& app) { on_command(app, LOWORD(wp), HIWORD(wp)); });
      show_pending_message(hwnd);
      return 0;
    case DM_GETDEFID:
      return default_button_reply(kCloseId);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // The texts sit on the window's own white, not on button-face grey.
      SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace tavlin
