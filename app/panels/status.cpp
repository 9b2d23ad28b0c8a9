#include "app/panels/status.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/host/events.h"
#include "app/kitty.h"
#include "app/logic/commands.h"
#include "app/logic/desktop_scan.h"
#include "app/logic/panels/layout.h"
#include "app/logic/panels/status_card.h"
#include "app/logic/panels/text_fit.h"
#include "app/panels/gdi.h"
#include "app/panels/panel.h"
#include "app/panels/radial.h"
#include "app/platform.h"
#include "app/surface.h"
#include "app/win32.h"
#include "core/record/cat.h"
#include "core/record/settings.h"
#include "core/text/text.h"

namespace tavlin {

namespace {

constexpr UINT_PTR kRefreshTimer = 1;
constexpr int kTabsId = 100;
constexpr int kTreatId = 101;
constexpr int kMedicineId = 102;
constexpr int kCallId = 103;
constexpr int kCloseId = 104;
constexpr int kBedId = 105;
// WS_CLIPCHILDREN keeps the card's painting off the tabs and buttons. There is no sizing border,
// so the layout is made once, on opening.
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

void fill_status_tabs(StatusWindow& status, const std::vector<std::string>& names, size_t wanted) {
  SendMessageW(status.tabs, TCM_DELETEALLITEMS, 0, 0);
  for (size_t i = 0; i < names.size(); ++i) {
    // The tab control takes a single ampersand as a mnemonic mark, so a name such as "Tom & Jo"
    // has to be escaped to show in full.
    std::wstring name = widen(escape_mnemonics(names[i]));
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    // pszText is not const, hence data(). The control copies the text on insertion, so name may
    // end with this pass of the loop.
    item.pszText = name.data();
    SendMessageW(status.tabs, TCM_INSERTITEMW, WPARAM(i), LPARAM(&item));
  }
  status.selected = shown_tab(wanted, names.size());
  // TCM_SETCURSEL sends no TCN_SELCHANGE, so whoever fills the tabs has to refresh the card as
  // well; open_status does so at its end.
  SendMessageW(status.tabs, TCM_SETCURSEL, WPARAM(status.selected), 0);
}

// A control at a box in device pixels.
HWND add_control(HWND parent, HINSTANCE module, const wchar_t* cls, const std::string& text, int id,
                 PanelBox at, DWORD style = 0) {
  std::wstring wide = widen(text);
  // For a child window the menu argument carries the control's id, the one GetDlgItem, WM_COMMAND
  // and WM_NOTIFY go by.
  return CreateWindowExW(0, cls, text.empty() ? nullptr : wide.c_str(),
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | style, at.x, at.y, at.width,
                         at.height, parent, reinterpret_cast<HMENU>(intptr_t(id)), module, nullptr);
}

// The five buttons under the card, each wide enough for its words.
void add_buttons(StatusWindow& status, HINSTANCE module, Lang lang) {
  struct Button {
    int id;
    const char* key;
    PanelBox box;  // at 96 DPI
  };
  // The row runs from 16 to 476 + 108 = 584 in a client area 600 wide, which leaves a margin of 16
  // on both sides.
  constexpr Button kButtons[] = {{kTreatId, "radial.treat", {16, 400, 108, 30}},
                                 {kMedicineId, "radial.medicine", {130, 400, 108, 30}},
                                 {kCallId, "menu.call", {244, 400, 108, 30}},
                                 {kBedId, "radial.bed", {358, 400, 108, 30}},
                                 {kCloseId, "options.close", {476, 400, 108, 30}}};
  std::vector<std::string> words;
  std::vector<PanelBox> row;
  for (const Button& b : kButtons) {
    words.push_back(escape_mnemonics(tr(lang, b.key)));
    row.push_back(dpi_scale(b.box, status.dpi));
  }
  // The words are measured in status.font, which therefore has to exist before the buttons are
  // added. The first button's x is the row's left limit.
  std::vector<PanelBox> placed =
      fit_button_row(row, button_needs(status.font.get(), words, status.dpi), row.front().x);
  HWND window = status.window.get();
  for (size_t i = 0; i < placed.size(); ++i) {
    DWORD style = kButtons[i].id == kCloseId ? DWORD(BS_DEFPUSHBUTTON) : 0;
    HWND button = add_control(window, module, L"BUTTON", words[i], kButtons[i].id, placed[i], style);
    // Kept because refresh_status_card enables this button only while the cat shown is sick.
    if (kButtons[i].id == kMedicineId) status.medicine = button;
  }
}

// The widest word a relation can have in the card's bold-free font.
int32_t widest_relation_word(HDC dc, const StatusCard& card) {
  int32_t widest = 0;
  for (const std::string& word : card.relation_words) widest = std::max(widest, text_width(dc, word));
  return widest;
}

// Card colours are 0xRRGGBB, while a COLORREF has red in its lowest byte: 0x112233 becomes
// 0x332211.
COLORREF colorref(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

void paint_card(StatusWindow& status, HWND hwnd) {
  const StatusCard* card = status.card ? &*status.card : nullptr;
  CardMetrics m = card_metrics(status.dpi);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  CardPaint paint = lay_out_card(nullptr, status.dpi);
  if (std::optional<Surface> canvas = Surface::make(paint.width, paint.height)) {
    UniqueFont normal = ui_font_px(paint.text_px, FW_NORMAL);
    UniqueFont bold = ui_font_px(paint.text_px, FW_BOLD);
    if (card) {
      // The card is drawn from the client's left edge; a frame wider than
      // the one asked for shows less of it.
      RECT client{};
      GetClientRect(hwnd, &client);
      SelectGuard font(canvas->dc(), normal.get());
      paint = lay_out_card(card, status.dpi, widest_relation_word(canvas->dc(), *card), client.right);
    }
    std::span<uint32_t> pixels = canvas->pixels();
    std::fill(pixels.begin(), pixels.end(), 0xFF000000u | kCardBackground);
    for (const CardFill& fill : paint.fills) {
      int32_t left = std::max(fill.box.left, 0), right = std::min(fill.box.right, paint.width);
      int32_t top = std::max(fill.box.top, 0), bottom = std::min(fill.box.bottom, paint.height);
      for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) pixels[size_t(y) * size_t(paint.width) + size_t(x)] = 0xFF000000u | fill.colour;
      }
    }
    std::string shortened;
    {
      SelectGuard font(canvas->dc(), normal.get());
      SetBkMode(canvas->dc(), TRANSPARENT);
      HDC canvas_dc = canvas->dc();
      auto width = [canvas_dc](std::string_view t) { return text_width(canvas_dc, t); };
      for (const CardText& text : paint.texts) {
        SelectObject(canvas->dc(), text.bold ? bold.get() : normal.get());
        SetTextColor(canvas->dc(), colorref(text.colour));
        std::string shown = fit_with_ellipsis(text.text, text.box.right - text.box.left, width);
        if (shown != text.text) shortened += (shortened.empty() ? "" : " | ") + shown;
        std::wstring wide = widen(shown);
        RECT box{text.box.left, text.box.top, text.box.right, text.box.bottom};
        DrawTextW(canvas->dc(), wide.c_str(), int(wide.size()), &box,
                  DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
      }
    }
    BitBlt(dc, 0, m.scaled(34), paint.width, paint.height, canvas->dc(), 0, 0, SRCCOPY);
    // The trace tells which texts did not fit their boxes, once each time that changes.
    if (shortened != status.shortened) {
      status.shortened = shortened;
      trace(secs_since_start(), "status card shortened: " + (shortened.empty() ? "none" : shortened));
    }
  }
  EndPaint(hwnd, &ps);
}

// The cat the card shows, found again by its id: none when it is gone.
std::optional<size_t> card_cat_index(const App& app) {
  if (!app.status.card) return std::nullopt;
  return cat_index(app, app.status.card_cat);
}

// The trace notes what the cat shows after a button.
void note_icon(App& app, uint64_t cat_id) {
  const CatView* view = view_of(app, cat_id);
  const Cat* cat = cat_of(app, cat_id);
  double now = secs_since_start();
  // Nothing is traced once the icon's time is over, or when the cat or its view is gone.
  if (!view || !cat || view->icon_until <= now) return;
  trace(now, cat->name + " shows icon " + std::to_string(int(view->icon_kind)));
}

}  // namespace

void open_status(App& app, size_t cat_index) {
  std::vector<std::string> names;
  for (const Cat& cat : app.household.cats) names.push_back(cat.name);
  hide_radial_menu(app);
  Monitor monitor = cursor_monitor();
  StatusWindow& status = app.status;
  if (status.open) {
    fill_status_tabs(status, names, cat_index);
    ShowWindow(status.window.get(), SW_SHOW);
    SetForegroundWindow(status.window.get());
  } else {
    Lang lang = app.language;
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    status.dpi = monitor.dpi;
    PanelBox box = panel_box(monitor, 600, 440, kStyle, kExStyle);
    std::wstring title = widen(tr(lang, "status.title"));
    HWND window = CreateWindowExW(kExStyle, L"TavlinStatus", title.c_str(), kStyle, box.x, box.y,
                                  box.width, box.height, nullptr, nullptr, app.module, nullptr);
    if (!window) fatal_with_code("create status window");
    status.window.reset(window);
    status.open = true;
    status.font = ui_font(status.dpi);
    status.tabs = add_control(window, app.module, WC_TABCONTROLW, "", kTabsId,
                              dpi_scale(PanelBox{8, 6, 584, 28}, status.dpi));
    add_buttons(status, app.module, lang);
    set_font_everywhere(window, status.font.get());
    give_tabs_room(status.tabs, status.font.get(), status.dpi);
    fill_status_tabs(status, names, cat_index);
    SetTimer(window, kRefreshTimer, 1000, nullptr);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    focus_first(window, kTabsId);
    add_dialog_window(app, window);
  }
  refresh_status_card(app);
}

void open_status_window(App& app, size_t cat_index) { open_status(app, cat_index); }

void refresh_status_card(App& app) {
  StatusWindow& status = app.status;
  const std::vector<Cat>& cats = app.household.cats;
  // Without cats there is no cats[index] to build a card from.
  if (!status.open || cats.empty()) return;
  // Cats may have gone since the tabs were filled, so the selected tab is checked against the
  // present count before it is used as an index.
  size_t index = shown_tab(status.selected, cats.size());
  StatusCard card = build_status_card(cats, index, app.household.memorial, app.breeds, app.language);
  if (status.medicine) EnableWindow(status.medicine, card.sick);
  std::wstring title = widen(status_window_title(card));
  SetWindowTextW(status.window.get(), title.c_str());
  // This only marks the window; WM_PAINT comes later through the message loop and finds the card
  // stored below. FALSE skips erasing the background, which would flicker at every refresh.
  InvalidateRect(status.window.get(), nullptr, FALSE);
  status.card = std::move(card);
  // Stored together with the card, so that a button acts on the cat the user sees even if the
  // order of cats changes.
  status.card_cat = cats[index].id;
}

void close_status(App& app) {
  StatusWindow& status = app.status;
  bool was_open = status.open;
  // Calling this with no window open is harmless: the resets find nothing to free and no trace is
  // written.
  if (was_open) {
    remove_dialog_window(app, status.window.get());
    KillTimer(status.window.get(), kRefreshTimer);
  }
  status.window.reset();  // the controls go before their font
  status.font.reset();
  status.open = false;
  status.card.reset();
  status.tabs = nullptr;
  status.medicine = nullptr;
  status.shortened.clear();
  if (was_open) {
    trace(secs_since_start(), "status window closed, " + live_owners_text());
  }
}

void rebuild_status_window(App& app) {
  if (!app.status.open) return;
  size_t selected = app.status.selected;
  // The new window is built from scratch, so it opens centred on the display nearest the pointer,
  // at that display's DPI, and not where the old one stood.
  close_status(app);
  open_status(app, selected);
}

LRESULT CALLBACK status_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (keep_panel_focus(hwnd, msg, wp, kTabsId)) return 0;
  switch (msg) {
    case WM_PAINT:
      if (with_app([&](App& app) { paint_card(app.status, hwnd); })) return 0;
      break;
    case WM_CLOSE:
      with_app([](App& app) { close_status(app); });
      return 0;
    case WM_NOTIFY: {
      const auto* note = reinterpret_cast<const NMHDR*>(lp);
      if (note && note->idFrom == kTabsId && note->code == TCN_SELCHANGE) {
        with_app([](App& app) {
          LRESULT current = SendMessageW(app.status.tabs, TCM_GETCURSEL, 0, 0);
          app.status.selected = current < 0 ? 0 : size_t(current);
          refresh_status_card(app);
        });
      }
      return 0;
    }
    case WM_COMMAND: {
      int id = LOWORD(wp);
      with_app([id](App& app) {
        command::CatAction action = command::CatAction::Treat;
        switch (id) {
          case kTreatId: action = command::CatAction::Treat; break;
          case kMedicineId: action = command::CatAction::Medicine; break;
          case kCallId: action = command::CatAction::Call; break;
          case kBedId: action = command::CatAction::PlaceBed; break;
          case kCloseId:
          case IDCANCEL: close_status(app); return;
          default: return;
        }
        // The button acts on the cat the card shows, when it is still there.
        if (std::optional<size_t> index = card_cat_index(app)) {
          run_command(app, command::for_cat(*index, action));
          note_icon(app, app.status.card_cat);
        }
        refresh_status_card(app);
      });
      show_pending_message(hwnd);
      return 0;
    }
    case DM_GETDEFID:
      return default_button_reply(kCloseId);
    case WM_TIMER:
      if (wp == kRefreshTimer) with_app([](App& app) { refresh_status_card(app); });
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace tavlin
