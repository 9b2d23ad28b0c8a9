#include "app/panels/radial.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <windowsx.h>

#include "app/app.h"
#include "app/kitty.h"
#include "app/logic/frames.h"
#include "app/logic/panels/radial.h"
#include "app/panels/gdi.h"
#include "app/panels/panel.h"
#include "app/platform.h"
#include "app/surface.h"
#include "app/win32.h"
#include "core/base/convert.h"

namespace tavlin {

namespace {

constexpr UINT_PTR kTimerOpening = 1;
constexpr UINT kOpeningStepMs = 15;
constexpr COLORREF kLabelInk = RGB(0x2A, 0x26, 0x30);

void paint_radial(RadialMenu& menu) {
  if (!menu.surface) return;
  RadialOpening opening = radial_opening(secs_since_start() - menu.opened_at);
  std::span<uint32_t> pixels = menu.surface->pixels();
  draw_radial(pixels, menu.layout, menu.items, menu.hover, opening.f);
  // The label shows once the fan has opened.
  if (menu.hover && *menu.hover < menu.items.size() && opening.done()) {
    HDC dc = menu.surface->dc();
    std::wstring label = widen(menu.items[*menu.hover].label);
    UniqueFont font = ui_font_px(radial_label_font(menu.layout.px), FW_BOLD);
    SelectGuard selected(dc, font.get());
    RECT measured{0, 0, 0, 0};
    DrawTextW(dc, label.c_str(), int(label.size()), &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    RadialPill pill =
        radial_pill(menu.layout, measured.right - measured.left, measured.bottom - measured.top);
    draw_pill(pixels, menu.layout, pill);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kLabelInk);
    RECT box{pill.x, pill.top, pill.x + pill.width, pill.bottom};
    DrawTextW(dc, label.c_str(), int(label.size()), &box,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // NOTE: GDI may batch its drawing; the pixels are final only after a flush.
    GdiFlush();
    seal_pill(pixels, menu.layout, pill);
  }
  update_layered(*menu.surface, menu.window.get(), menu.layout.x, menu.layout.y);
}

void set_hover(RadialMenu& menu, std::optional<size_t> hover) {
  // Every mouse move ends up here, so an unchanged hover must not cost a repaint.
  if (hover == menu.hover) return;
  menu.hover = hover;
  paint_radial(menu);
}

// A chosen button: a ring switch, or its command for the menu's cat.
void choose(App& app, size_t index) {
  RadialMenu& menu = app.radial;
  // A disabled item does nothing and leaves the menu open.
  if (index >= menu.items.size() || !menu.items[index].enabled) return;
  // A copy, because open_radial assigns menu.items anew and a reference into it would dangle.
  RadialItem item = menu.items[index];
  if (!item.per_cat && (item.command == kRadialPlayRing || item.command == kRadialMainRing)) {
    RadialRing ring = item.command == kRadialPlayRing ? RadialRing::Play : RadialRing::Main;
    return open_radial(app, menu.cat_id, ring);
  }
  // Hiding clears the hover but keeps cat_id, which the lookup below needs. The index is looked up
  // now because it may have shifted since the menu opened.
  hide_radial(menu);
  auto cat = cat_index(app, menu.cat_id);
  if (!cat) return;  // the cat has gone: nothing to do for it
  int number = radial_command(item, *cat);
  trace(secs_since_start(),
        "radial menu sends " + std::to_string(number) + " for " + app.household.cats[*cat].name);
  run_command(app, number);
}

// The tallest of the labels as the pill draws them, so the layout leaves
// room for the pill over the fan.
int32_t label_height(const std::vector<RadialItem>& items, int32_t px) {
  WindowDc screen(nullptr);
  UniqueFont font = ui_font_px(radial_label_font(px), FW_BOLD);
  SelectGuard selected(screen.get(), font.get());
  int32_t tallest = radial_label_font(px);
  if (!screen) return tallest;
  for (const RadialItem& item : items) {
    std::wstring label = widen(item.label);
    RECT measured{0, 0, 0, 0};
    DrawTextW(screen.get(), label.c_str(), int(label.size()), &measured,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    tallest = std::max(tallest, int32_t(measured.bottom - measured.top));
  }
  return tallest;
}

void step_hover(RadialMenu& menu, int delta) {
  size_t n = menu.items.size();
  if (n == 0) return;
  // Adding n keeps the sum from going negative: with 5 items, a step back from 0 gives (0 + 5 - 1)
  // % 5 = 4, and a step on from 4 gives 10 % 5 = 0. With no hover yet, a step forward starts at
  // the first item and a step back at the last. Disabled items are not skipped; choose turns them
  // down.
  size_t next = !menu.hover ? (delta > 0 ? 0 : n - 1) : size_t(int64_t(*menu.hover) + int64_t(n) + delta) % n;
  set_hover(menu, next);
}

}  // namespace

RadialMenu create_radial_menu(HINSTANCE module) {
  RadialMenu menu;
  // Without WS_VISIBLE the window stays hidden until open_radial shows it. WS_EX_TOOLWINDOW keeps
  // it off the taskbar.
  menu.window.reset(CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"TavlinRadial",
                                    L"Tavlin", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, module, nullptr));
  if (!menu.window) fatal_with_code("create radial window");
  menu.opened_at = secs_since_start();
  return menu;
}

void open_radial(App& app, uint64_t cat_id, RadialRing ring) {
  auto index = cat_index(app, cat_id);
  if (!index) return;
  RadialMenu& menu = app.radial;
  const CatView& view = app.views[*index];
  menu.items = radial_items(app.language, ring);
  menu.ring = ring;
  size_t longest = 0;
  for (const RadialItem& item : menu.items) longest = std::max(longest, char_count(item.label));
  RadialAnchor anchor{round_to<int32_t>(view.pet.motion.x), round_to<int32_t>(view.pet.motion.y), view.head.y,
                      view.monitor.work};
  menu.layout = radial_layout(app.scale, anchor, menu.items.size(), longest,
                              label_height(menu.items, radial_pixel(app.scale)));
  if (!menu.surface || menu.surface->width() != menu.layout.width ||
      menu.surface->height() != menu.layout.height) {
    menu.surface.emplace(menu.layout.width, menu.layout.height);
  }
  menu.hover.reset();
  std::string buttons;
  for (size_t i = 0; i < menu.items.size(); ++i) {
    PixelPoint at = radial_item_pos(menu.layout, i, 1.0);
    buttons += " " + std::to_string(menu.layout.x + at.x) + "," + std::to_string(menu.layout.y + at.y);
  }
  std::string what = ring == RadialRing::Main ? "radial menu" : "radial play ring";
  trace(secs_since_start(), what + " over " + app.household.cats[*index].name + ", buttons at" + buttons);
  bool same_cat = menu.visible && menu.cat_id == cat_id;
  menu.cat_id = cat_id;
  // Switching rings keeps the fan open; a new opening slides it out.
  if (same_cat) return paint_radial(menu);
  menu.opened_at = secs_since_start();
  SetTimer(menu.window.get(), kTimerOpening, kOpeningStepMs, nullptr);
  paint_radial(menu);
  if (menu.visible) return;
  menu.visible = true;
  HWND window = menu.window.get();
  ShowWindow(window, SW_SHOW);
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(window);
}

void open_radial_menu(App& app, uint64_t cat_id) { open_radial(app, cat_id, RadialRing::Main); }

void hide_radial(RadialMenu& menu) {
  if (!menu.visible) return;
  // Cleared before ShowWindow, because hiding the active window brings WM_ACTIVATE, whose handler
  // calls hide_radial again; that call then returns at once.
  menu.visible = false;
  menu.hover.reset();
  KillTimer(menu.window.get(), kTimerOpening);
  ShowWindow(menu.window.get(), SW_HIDE);
  trace(secs_since_start(), "radial menu closed, " + live_owners_text());
}

void hide_radial_menu(App& app) { hide_radial(app.radial); }

void raise_radial(const RadialMenu& menu) {
  if (!menu.visible) return;
  // SWP_NOACTIVATE leaves the keyboard focus where it is.
  SetWindowPos(menu.window.get(), HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void close_radial_if_cat_gone(App& app) {
  if (app.radial.visible && !cat_index(app, app.radial.cat_id)) hide_radial(app.radial);
}

LRESULT CALLBACK radial_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) with_app([](App& app) { hide_radial(app.radial); });
      return 0;
    case WM_RBUTTONUP:
      with_app([](App& app) { hide_radial(app.radial); });
      return 0;
    case WM_KEYDOWN: {
      HWND host = nullptr;
      with_app([&](App& app) {
        RadialMenu& menu = app.radial;
        switch (wp) {
          case VK_ESCAPE: hide_radial(menu); break;
          case VK_LEFT: case VK_UP: step_hover(menu, -1); break;
          case VK_RIGHT: case VK_DOWN: case VK_TAB: step_hover(menu, +1); break;
          case VK_RETURN: case VK_SPACE:
            if (menu.hover) {
              host = app.host;
              choose(app, *menu.hover);
            }
            break;
        }
      });
      // host is set only when an item was chosen, so other keys do not look for a message.
      if (host) show_pending_message(host);
      return 0;
    }
    case WM_TIMER:
      if (wp != kTimerOpening) break;
      with_app([&](App& app) {
        paint_radial(app.radial);
        if (radial_opening(secs_since_start() - app.radial.opened_at).done()) KillTimer(hwnd, kTimerOpening);
      });
      return 0;
    case WM_MOUSEMOVE:
      with_app([&](App& app) {
        RadialMenu& menu = app.radial;
        if (!menu.tracking) {
          TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd, 0};
          // Windows drops the tracking once it has sent WM_MOUSELEAVE, so that case clears the
          // flag and the next move asks again. A failed request leaves it false and is retried on
          // the next move.
          menu.tracking = TrackMouseEvent(&track) != FALSE;
        }
        set_hover(menu, radial_hit_test(menu.layout, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
      });
      return 0;
    case WM_MOUSELEAVE:
      with_app([](App& app) {
        app.radial.tracking = false;
        set_hover(app.radial, std::nullopt);
      });
      return 0;
    case WM_LBUTTONUP: {
      HWND host = nullptr;
      with_app([&](App& app) {
        auto hit = radial_hit_test(app.radial.layout, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        // A click inside the window but on no button closes the menu.
        if (!hit) return hide_radial(app.radial);
        host = app.host;
        choose(app, *hit);
      });
      if (host) show_pending_message(host);
      return 0;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace tavlin
