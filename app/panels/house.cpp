#include "app/panels/house.h"

#include <string>

#include "app/app.h"
#include "app/host/events.h"
#include "app/kitty.h"
#include "app/logic/desktop_scan.h"
#include "app/logic/kinds.h"
#include "app/logic/panels/house.h"
#include "app/logic/panels/layout.h"
#include "app/logic/pointer/placing.h"
#include "app/panels/gdi.h"
#include "app/panels/panel.h"
#include "app/panels/radial.h"
#include "app/platform.h"
#include "app/pointer/pointer.h"
#include "app/win32.h"
#include "core/nav/world.h"
#include "core/pet/pet.h"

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
  for (const std::string& line : model.hammocks) {
    std::wstring wide = widen(line);
    SendMessageW(house.list, LB_ADDSTRING, 0, LPARAM(wide.c_str()));
  }
  bool row = selected >= 0 && size_t(selected) < model.hammocks.size();
  if (row) SendMessageW(house.list, LB_SETCURSEL, WPARAM(selected), 0);
  EnableWindow(house.add, model.can_add);
  EnableWindow(house.remove, row);
  std::wstring post = widen(model.post);
  SetWindowTextW(house.post, post.c_str());
}

HWND add_control(HWND parent, HINSTANCE module, DWORD ex_style, const wchar_t* cls, DWORD style,
                 const std::string& text, int id, PanelBox box, uint32_t dpi) {
  PanelBox at = dpi_scale(box, dpi);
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

}  // namespace

void open_house(App& app) {
  HouseModel model = house_model(app.household, app.language);
  Monitor monitor = cursor_monitor();
  hide_radial_menu(app);
  HouseWindow& house = app.house;
  if (!house.open) {
    uint32_t dpi = monitor.dpi;
    PanelBox box = panel_box(monitor, 400, 250, kStyle, kExStyle);
    std::wstring title = widen(model.title);
    HWND window = CreateWindowExW(kExStyle, L"TavlinHouse", title.c_str(), kStyle, box.x, box.y, box.width,
                                  box.height, nullptr, nullptr, app.module, nullptr);
    if (!window) fatal_with_code("create home window");
    house.window.reset(window);
    house.open = true;
    app.house_open = true;
    house.font = ui_font(dpi);
    HINSTANCE m = app.module;
    add_control(window, m, 0, L"STATIC", 0, model.intro, 0, {16, 12, 368, 40}, dpi);
    add_control(window, m, 0, L"STATIC", 0, model.list_caption, 0, {16, 62, 240, 20}, dpi);
    house.list = add_control(window, m, WS_EX_CLIENTEDGE, L"LISTBOX", WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, "",
                             kListId, {16, 84, 230, 70}, dpi);
    house.add = add_control(window, m, 0, L"BUTTON", WS_TABSTOP, model.add, kAddId, {262, 84, 122, 28}, dpi);
    house.remove =
        add_control(window, m, 0, L"BUTTON", WS_TABSTOP, model.remove, kRemoveId, {262, 118, 122, 28}, dpi);
    house.post = add_control(window, m, 0, L"BUTTON", WS_TABSTOP, model.post, kPostId, {16, 168, 230, 28}, dpi);
    add_control(window, m, 0, L"BUTTON", WS_TABSTOP, model.close, kCloseId, {262, 208, 122, 30}, dpi);
    set_font_everywhere(window, house.font.get());
    fill_house_list(house, model);
    add_dialog_window(app, window);
  }
  ShowWindow(house.window.get(), SW_SHOW);
  SetForegroundWindow(house.window.get());
  tick(app);
}

void open_house_window(App& app) { open_house(app); }

void close_house(App& app) {
  HouseWindow& house = app.house;
  // Only a placing begun here is given up; a prop picked up from the
  // desktop meanwhile stays at the pointer.
  if (house.started && app.drag == house.started) cancel_drag(app);
  house.started.reset();
  bool was_open = house.open;
  if (was_open) remove_dialog_window(app, house.window.get());
  house.open = false;
  app.house_open = false;
  house.window.reset();  // the controls go before their font
  house.font.reset();
  house.list = house.add = house.remove = house.post = nullptr;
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
  switch (msg) {
    case WM_CLOSE:
      with_app([](App& app) { close_house(app); });
      return 0;
    case WM_COMMAND:
      with_app([&](App& app) { on_command(app, LOWORD(wp), HIWORD(wp)); });
      show_pending_message(hwnd);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace tavlin
