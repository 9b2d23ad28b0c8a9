/*
 * Keeps one notification-area entry in step with the App and turns clicks on it into actions.
 * Adding, changing and deleting all address the entry through the owner window stored in app.tray,
 * which stays null until add_tray_icon runs; until then the other operations on the entry do
 * nothing. Clicks come back through on_tray_message, which opens a status window or runs the popup
 * menu. The App is borrowed only in short with_app steps, never while the menu is up.
 */
#include "app/panels/tray.h"

#include <cstring>
#include <string>

#include <shellapi.h>

#include "app/app.h"
#include "app/logic/panels/tray_menu.h"
#include "app/panels/gdi.h"
#include "app/panels/status.h"
#include "app/platform.h"
#include "app/toys/toys.h"
#include "app/win32.h"
#include "core/art/sprite.h"
#include "core/brand/brand.h"
#include "core/record/cat.h"
#include "core/text/text.h"

namespace tavlin {

namespace {

constexpr UINT kTrayId = 1;
// The tip is built in char16_t units and copied bytewise into a wchar_t array, so both must be the
// same size.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

// The shell finds an entry by hWnd and uID together, so add, modify and delete all start from this
// one.
NOTIFYICONDATAW tray_data(HWND owner) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof(data);
  data.hWnd = owner;
  data.uID = kTrayId;
  return data;
}

// The copy relies on tray_tip keeping to kTipUnits; the strict comparison below then leaves a unit
// for the terminator.
void set_tip(NOTIFYICONDATAW& data, const App& app) {
  std::vector<std::string> names;
  for (const Cat& cat : app.household.cats) names.push_back(cat.name);
  std::u16string tip = tray_tip(tr(app.language, "app.name"), names);
  static_assert(kTipUnits < sizeof(data.szTip) / sizeof(data.szTip[0]));
  std::memcpy(data.szTip, tip.data(), tip.size() * sizeof(char16_t));
  data.szTip[tip.size()] = L'\0';
}

void notify_add(App& app) {
  NOTIFYICONDATAW data = tray_data(app.tray.owner);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kMsgTray;
  data.hIcon = app.tray.icon.get();
  set_tip(data, app);
  Shell_NotifyIconW(NIM_ADD, &data);  // without a notification area the program runs on
}

// Shows the popup menu with the state not borrowed, and hands the choice to
// the dispatcher with it borrowed again.
void show_tray_menu(HWND host) {
  std::vector<MenuItem> items;
  // The entries are copied out because TrackPopupMenu pumps messages until the menu closes, and a
  // window procedure that needs the App meanwhile would find it borrowed.
  if (!with_app([&](App& app) { items = tray_menu(app.language, playing(app)); })) return;
  UniqueMenu menu(CreatePopupMenu());
  if (!menu) return;
  build_popup_menu(menu.get(), items);
  std::string shown = "tray menu:";
  for (const MenuItem& item : items) shown += item.kind == MenuItem::Kind::Separator ? " |" : " " + item.text;
  trace(secs_since_start(), shown);
  POINT cursor{};
  GetCursorPos(&cursor);
  // NOTE: a tray menu closes on a click elsewhere only when its owner is the
  // foreground window, and the WM_NULL after it lets a second click through.
  SetForegroundWindow(host);
  // TPM_RETURNCMD returns the chosen command here instead of posting WM_COMMAND; 0 means nothing
  // was chosen.
  UINT chosen = UINT(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON, cursor.x,
                                    cursor.y, 0, host, nullptr));
  PostMessageW(host, WM_NULL, 0, 0);
  menu.reset();
  trace(secs_since_start(), "tray menu closed with " + std::to_string(chosen) + ", " + live_owners_text());
  if (chosen == 0) return;
  with_app([&](App& app) { run_command(app, int(chosen)); });
  show_pending_message(host);
}

}  // namespace

Tray::~Tray() {
  if (!owner) return;
  NOTIFYICONDATAW data = tray_data(owner);
  Shell_NotifyIconW(NIM_DELETE, &data);
}

// Owner and picture are set first because notify_add reads both. The owner stays set even if the
// shell refuses, so add_tray_icon_again can try later.
void add_tray_icon(App& app) {
  app.tray.owner = app.host;
  app.tray.icon = icon_from_pixels(tray_icon_pixels());
  notify_add(app);
}

void add_tray_icon_again(App& app) {
  if (app.tray.owner) notify_add(app);
}

void refresh_tray(App& app) {
  if (!app.tray.owner) return;
  UniqueIcon fresh = icon_from_pixels(tray_icon_pixels());
  NOTIFYICONDATAW data = tray_data(app.tray.owner);
  // NIF_MESSAGE is left out, so the callback given when the entry was added stays.
  data.uFlags = NIF_ICON | NIF_TIP;
  data.hIcon = fresh.get();
  set_tip(data, app);
  Shell_NotifyIconW(NIM_MODIFY, &data);
  // The new picture is shown before the old one goes.
  app.tray.icon = std::move(fresh);
}

void on_tray_message(HWND host, LPARAM lp) {
  switch (LOWORD(lp)) {
    case WM_LBUTTONUP:
      with_app([](App& app) {
        if (!app.views.empty()) open_status_window(app, 0);
      });
      show_pending_message(host);
      break;
    case WM_RBUTTONUP:
      show_tray_menu(host);
      break;
  }
}

// At a system scale of 150% the metric is 24, and so is the side.
Sprite tray_icon_pixels() {
  int side = GetSystemMetricsForDpi(SM_CXSMICON, GetDpiForSystem());
  return brand_icon(uint32_t(std::max(side, 16)));
}

UniqueIcon icon_from_pixels(const Sprite& sprite) {
  int32_t side = int32_t(sprite.width);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = side;
  info.bmiHeader.biHeight = -int32_t(sprite.height);  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  UniqueBitmap colour(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!colour || !bits) fatal_with_code("icon bitmap");
  // 32-bit rows need no padding, so one copy fits, provided the sprite holds exactly width times
  // height pixels.
  std::memcpy(bits, sprite.pixels.data(), sprite.pixels.size() * sizeof(uint32_t));
  UniqueBitmap mask(CreateBitmap(side, int(sprite.height), 1, 1, nullptr));
  ICONINFO icon{};
  icon.fIcon = TRUE;
  icon.hbmMask = mask.get();
  icon.hbmColor = colour.get();
  // The icon keeps copies of both bitmaps.
  return UniqueIcon(CreateIconIndirect(&icon));
}

void build_popup_menu(HMENU menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    switch (item.kind) {
      case MenuItem::Kind::Item:
        AppendMenuW(menu, MF_STRING, UINT_PTR(item.command), widen(item.text).c_str());
        break;
      case MenuItem::Kind::Submenu: {
        // Until it is appended, sub owns the submenu: if appending fails, it is destroyed here
        // with its children and the entry is missing.
        UniqueMenu sub(CreatePopupMenu());
        if (!sub) break;
        build_popup_menu(sub.get(), item.children);
        // Once appended, the menu destroys its submenu with itself.
        if (AppendMenuW(menu, MF_POPUP, UINT_PTR(sub.get()), widen(item.text).c_str())) sub.release();
        break;
      }
      case MenuItem::Kind::Separator:
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        break;
    }
  }
}

}  // namespace tavlin
