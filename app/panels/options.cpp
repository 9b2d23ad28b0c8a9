// The options window: its tabs, its controls and what each control changes.

#include "app/panels/options.h"

#include "app/app.h"
#include "app/breaks/breaks.h"
#include "app/build_settings.h"
#include "app/host/events.h"
#include "app/logic/commands.h"
#include "app/logic/desktop_scan.h"
#include "app/logic/panels/layout.h"
#include "app/logic/panels/options.h"
#include "app/logic/panels/text_fit.h"
#include "app/panels/house.h"
#include "app/panels/panel.h"
#include "app/panels/radial.h"
#include "app/panels/status.h"
#include "app/platform.h"
#include "app/sound/sound.h"
#include "app/update/updater.h"
#include "app/win32.h"
#include "core/record/cat.h"
#include "core/record/notice.h"
#include "core/record/settings.h"
#include "core/text/text.h"
// after the Windows headers that app.h brings
#include <commctrl.h>


namespace tavlin {

namespace {

constexpr DWORD kOptionsStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int32_t kClientWidth = 440;
constexpr int32_t kClientHeight = 350;
constexpr int kAlways = -1;

void send_text(HWND control, UINT message, const std::string& text) {
  std::wstring wide = widen(text);
  SendMessageW(control, message, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

// Creates the window's controls in table order, each in its tab's list.
struct Builder {
  OptionsWindow& w;
  HINSTANCE module;

  // box at 96 DPI
  HWND add(int tab, const wchar_t* cls, const std::string& text, DWORD style, DWORD ex_style, PanelBox box,
           int id, HFONT font = nullptr) {
    return add_at(tab, cls, text, style, ex_style, dpi_scale(box, w.dpi), id, font);
  }
  // b in device pixels
  HWND add_at(int tab, const wchar_t* cls, const std::string& text, DWORD style, DWORD ex_style, PanelBox b,
              int id, HFONT font = nullptr) {
    HWND control = CreateWindowExW(ex_style, cls, widen(text).c_str(),
                                   style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, b.x, b.y, b.width,
                                   b.height, w.window.get(), reinterpret_cast<HMENU>(INT_PTR(id)), module,
                                   nullptr);
    if (!control) return nullptr;
    SendMessageW(control, WM_SETFONT, WPARAM(font ? font : w.font.get()), TRUE);
    if (tab >= 0) w.tab_controls[size_t(tab)].push_back(control);
    return control;
  }
  HWND label(int tab, const std::string& text, PanelBox box, HFONT font = nullptr) {
    return add(tab, L"STATIC", text, SS_NOPREFIX, 0, box, 0, font);
  }
  HWND button(int tab, const std::string& text, PanelBox box, int id, DWORD style = BS_PUSHBUTTON) {
    return add(tab, L"BUTTON", escape_mnemonics(text), style | WS_TABSTOP, 0, box, id);
  }
  HWND button_at(int tab, const std::string& text, PanelBox b, int id) {
    return add_at(tab, L"BUTTON", escape_mnemonics(text), BS_PUSHBUTTON | WS_TABSTOP, 0, b, id);
  }
  HWND check(int tab, const std::string& text, PanelBox box, int id, bool on) {
    HWND box_control = button(tab, text, box, id, BS_AUTOCHECKBOX);
    if (box_control) SendMessageW(box_control, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    return box_control;
  }
  HWND combo(int tab, const std::vector<std::string>& items, uint32_t selection, PanelBox box, int id) {
    return combo_at(tab, items, selection, dpi_scale(box, w.dpi), id);
  }
  HWND combo_at(int tab, const std::vector<std::string>& items, uint32_t selection, PanelBox b, int id) {
    HWND control =
        add_at(tab, L"COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, b, id);
    if (!control) return nullptr;
    for (const std::string& item : items) send_text(control, CB_ADDSTRING, item);
    SendMessageW(control, CB_SETCURSEL, selection, 0);
    return control;
  }
  // Lists scroll sideways, so a long line keeps its end.
  HWND list_at(int tab, PanelBox b, int id) {
    return add_at(tab, L"LISTBOX", "", LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, b,
                  id);
  }
};

void fill_list_box(const OptionsWindow& w, HWND list, const std::vector<std::string>& lines) {
  if (w.open) fill_list_lines(list, lines);
}

uint32_t combo_selection(const OptionsWindow& w, int id) {
  if (!w.open) return 0;
  LRESULT r = SendMessageW(GetDlgItem(w.window.get(), id), CB_GETCURSEL, 0, 0);
  return r < 0 ? 0 : uint32_t(r);
}

bool checkbox_checked(const OptionsWindow& w, int id) {
  return w.open && SendMessageW(GetDlgItem(w.window.get(), id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::optional<size_t> list_selection(HWND list) {
  if (!list) return std::nullopt;
  LRESULT r = SendMessageW(list, LB_GETCURSEL, 0, 0);
  return r < 0 ? std::nullopt : std::optional<size_t>(size_t(r));
}

void show_options_tab(OptionsWindow& w, int tab) {
  w.tab = clamp_tab(tab);
  SendMessageW(w.tabs, TCM_SETCURSEL, w.tab, 0);
  for (size_t t = 0; t < w.tab_controls.size(); ++t) {
    for (HWND control : w.tab_controls[t]) ShowWindow(control, t == w.tab ? SW_SHOW : SW_HIDE);
  }
}

void enable_rename_button(OptionsWindow& w) {
  if (!w.rename) return;
  auto row = list_selection(w.cats);
  EnableWindow(w.rename, row && *row < w.renamable.size() && w.renamable[*row]);
}

void fill_cats(OptionsWindow& w, const std::vector<std::string>& labels, std::vector<bool> flags,
               size_t row) {
  w.renamable = std::move(flags);
  fill_list_box(w, w.cats, labels);
  if (w.cats && row < labels.size()) SendMessageW(w.cats, LB_SETCURSEL, row, 0);
  enable_rename_button(w);
}

OptionsModel model_of(const App& app) {
  OptionsInput in;
  in.lang = app.language;
  in.settings = &app.household.settings;
  in.cats = &app.household.cats;
  in.breeds = &app.breeds;
  in.notices = &app.household.notices;
  in.now = int64_t(unix_now());
  in.zone = local_time_zone();
  in.dev = env_set("TAVLIN_DEV");
  in.version = program_version();
  return options_model(in);
}

void create_options_window(App& app, const OptionsModel& m, size_t tab, PanelBox outer, uint32_t dpi) {
  OptionsWindow& w = app.options;
  w.dpi = dpi;
  w.window.reset(CreateWindowExW(WS_EX_DLGMODALFRAME, L"TavlinOptions", widen(m.title).c_str(),
                                 kOptionsStyle, outer.x, outer.y, outer.width, outer.height, nullptr, nullptr,
                                 app.module, nullptr));
  if (!w.window) fatal_with_code("create options window");
  w.open = true;
  w.font = ui_font(dpi);
  w.bold = ui_font_px(dpi_scale(20, dpi), FW_BOLD);
  add_dialog_window(app, w.window.get());

  using namespace options_id;
  Builder b{w, app.module};
  w.tabs = b.add(kAlways, WC_TABCONTROLW, "", WS_TABSTOP, 0, {10, 10, 420, 290}, kTabs);
  give_tabs_room(w.tabs, w.font.get(), dpi);
  for (size_t i = 0; i < m.tabs.size() && w.tabs; ++i) {
    std::wstring name = widen(m.tabs[i]);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = name.data();
    SendMessageW(w.tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }

  // general
  constexpr int kGeneral = 0, kCatsTab = 1, kLife = 2, kReminders = 3, kAbout = 4;
  b.label(kGeneral, m.language_label, {28, 53, 140, 20});
  b.combo(kGeneral, m.languages, m.language, {175, 50, 235, 200}, kLanguage);
  int32_t d = 90;
  if (!m.sizes.empty()) {
    b.label(kGeneral, m.size_label, {28, 88, 140, 20});
    b.combo(kGeneral, m.sizes, m.size, {175, 85, 235, 200}, kSize);
    d = 125;
  }
  b.check(kGeneral, m.sound_label, {28, d, 380, 22}, kSound, m.sound);
  b.check(kGeneral, m.typing_label, {28, d + 30, 380, 22}, kTyping, m.typing);
  b.check(kGeneral, m.autostart_label, {28, d + 60, 380, 22}, kAutostart, m.autostart);

  // cats
  // The buttons right of each list are as wide as their widest words; the
  // controls on their left give way, keeping 160 pixels at 96 DPI.
  const PanelBox column_layout{280, 0, 130, 0};
  const int32_t column_limit = dpi_scale(28 + 160, dpi);
  ButtonColumn cats_column = button_column(w.font.get(), dpi, column_layout,
                                           {m.status, m.call, m.rename, m.rehome, m.adopt}, column_limit);
  w.cats = b.list_at(kCatsTab, cats_column.left_of({28, 48, 240, 124}), kCatsList);
  b.button_at(kCatsTab, m.status, cats_column.at(48, 28), kStatus);
  b.button_at(kCatsTab, m.call, cats_column.at(82, 28), kCall);
  w.rename = b.button_at(kCatsTab, m.rename, cats_column.at(116, 28), kRename);
  b.button_at(kCatsTab, m.rehome, cats_column.at(150, 28), kRehome);
  b.add_at(kCatsTab, L"STATIC", m.adopt_label, SS_NOPREFIX, 0, cats_column.left_of({28, 180, 240, 20}), 0);
  std::vector<std::string> kinds;
  for (const AdoptEntry& e : m.adopt_entries) kinds.push_back(e.label);
  w.adopt_kind = b.combo_at(kCatsTab, kinds, 0, cats_column.left_of({28, 200, 240, 200}), kAdoptKind);
  b.combo_at(kCatsTab, m.stages, 0, cats_column.left_of({28, 232, 240, 200}), kAdoptStage);
  b.button_at(kCatsTab, m.adopt, cats_column.at(230, 28), kAdopt);

  // life
  b.label(kLife, m.pace_label, {28, 53, 140, 20});
  b.combo(kLife, m.paces, m.pace, {175, 50, 235, 200}, kPace);
  b.label(kLife, m.death_label, {28, 88, 140, 20});
  b.combo(kLife, m.deaths, m.death, {175, 85, 235, 200}, kDeath);
  b.check(kLife, m.stay_adult_label, {28, 125, 380, 22}, kStayAdult, m.stay_adult);

  // reminders
  b.check(kReminders, m.eyes.label, {28, 50, 250, 22}, kEyesOn, m.eyes.on);
  b.combo(kReminders, m.eyes.intervals, m.eyes.selection, {290, 50, 120, 200}, kEyesMinutes);
  b.check(kReminders, m.stretch.label, {28, 85, 250, 22}, kStretchOn, m.stretch.on);
  b.combo(kReminders, m.stretch.intervals, m.stretch.selection, {290, 85, 120, 200}, kStretchMinutes);
  b.label(kReminders, m.breaks_note, {28, 120, 380, 36});
  ButtonColumn notices_column = button_column(w.font.get(), dpi, column_layout,
                                              {m.notice_new, m.notice_edit, m.notice_delete}, column_limit);
  b.add_at(kReminders, L"STATIC", m.notices_label, SS_NOPREFIX, 0, notices_column.left_of({28, 166, 240, 20}),
           0);
  w.notices = b.list_at(kReminders, notices_column.left_of({28, 186, 240, 100}), kNotices);
  b.button_at(kReminders, m.notice_new, notices_column.at(186, 28), kNoticeNew);
  b.button_at(kReminders, m.notice_edit, notices_column.at(220, 28), kNoticeEdit);
  b.button_at(kReminders, m.notice_delete, notices_column.at(254, 28), kNoticeDelete);

  // about
  b.label(kAbout, m.app_name, {28, 48, 380, 30}, w.bold.get());
  b.label(kAbout, m.version, {28, 82, 380, 20});
  b.label(kAbout, m.about_text, {28, 112, 380, 60});
  b.label(kAbout, m.credits, {28, 182, 380, 60});
  b.button(kAbout, m.update, {28, 248, 200, 28}, kUpdate);
  // Made after the pages, so Tab reaches it after their controls.
  b.button(kAlways, m.close, {320, 310, 110, 30}, kClose, BS_DEFPUSHBUTTON);

  // At the bottom of the z-order the strip paints under the pages, and Tab
  // comes back to it after Close.
  if (w.tabs) {
    SetWindowPos(w.tabs, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  }
  fill_cats(w, m.cat_labels, m.renamable, 0);
  fill_list_box(w, w.notices, m.notice_lines);
  show_options_tab(w, int(tab));
  ShowWindow(w.window.get(), SW_SHOW);
  SetForegroundWindow(w.window.get());
  focus_first(w.window.get(), kTabs);
}

// ---- the controls' handlers --------------------------------------------------------

void on_sound(App& app) {
  Settings& s = app.household.settings;
  if (checkbox_checked(app.options, options_id::kSound) == s.sound) return;
  s.sound = !s.sound;
  if (!s.sound) stop_sounds(app);
  save_now(app);
}

void on_break(App& app, Break& brk, int check_id) {
  brk.on = checkbox_checked(app.options, check_id);
  save_now(app);
}

void on_break_minutes(App& app, Break& brk, const std::array<uint32_t, 6>& table, int combo_id) {
  brk.minutes = break_minutes(table, combo_selection(app.options, combo_id));
  save_now(app);
}

void on_adopt(App& app) {
  std::vector<AdoptEntry> entries = adopt_entries(app.language, app.breeds);
  uint32_t p = combo_selection(app.options, options_id::kAdoptKind);
  if (p < entries.size() && entries[p].kind != AdoptKind::Header) {
    Stage stage = adopt_stage(combo_selection(app.options, options_id::kAdoptStage));
    std::optional<size_t> breed;
    if (entries[p].kind == AdoptKind::Breed) breed = entries[p].breed_index;
    adopt(app, breed, stage);
  }
  save_now(app);
  tick(app);
  size_t count = app.household.cats.size();
  refill_options_cats(app, count == 0 ? 0 : count - 1);
}

void on_delete_notice(App& app) {
  auto row = list_selection(app.options.notices);
  std::vector<Notice>& notices = app.household.notices;
  if (!row || *row >= notices.size()) return;
  uint64_t id = notices[*row].id;
  notices.erase(notices.begin() + std::ptrdiff_t(*row));
  notice_removed(app, id);
  save_now(app);
  refresh_reminder_list(app);
}

void edit_selected_notice(App& app) {
  auto row = list_selection(app.options.notices);
  std::optional<uint64_t> id;
  if (row && *row < app.household.notices.size()) id = app.household.notices[*row].id;
  open_reminder_editor(app, id);
}

struct RehomeQuestion {
  uint64_t cat_id = 0;
  std::string text;
};

// Handles one WM_COMMAND under the borrow; a rehome comes back as the
// question to ask once the borrow ends.
std::optional<RehomeQuestion> on_command(App& app, int id, int code) {
  using namespace options_id;
  OptionsWindow& w = app.options;
  Settings& s = app.household.settings;
  std::optional<size_t> cat = list_selection(w.cats);
  if (cat && *cat >= app.household.cats.size()) cat.reset();
  bool click = code == BN_CLICKED;
  switch (id) {
    case kClose:
    case IDCANCEL:
      close_options(app);
      break;
    case kLanguage:
      if (code != CBN_SELCHANGE) break;
      run_command(app, language_command(combo_selection(w, kLanguage)));
      PostMessageW(app.host, kMsgRebuild, 0, 0);
      break;
    case kSize:
      if (code == CBN_SELCHANGE) run_command(app, size_command(combo_selection(w, kSize)));
      break;
    case kSound:
      if (click) on_sound(app);
      break;
    case kTyping:
      if (click && checkbox_checked(w, kTyping) != s.typing) {
        s.typing = !s.typing;
        save_now(app);
      }
      break;
    case kAutostart:
      if (click && checkbox_checked(w, kAutostart) != s.autostart) run_command(app, command::kAutostart);
      break;
    case kPace:
      if (code == CBN_SELCHANGE) run_command(app, pace_command(combo_selection(w, kPace)));
      break;
    case kDeath:
      if (code == CBN_SELCHANGE) run_command(app, death_command(combo_selection(w, kDeath)));
      break;
    case kStayAdult:
      if (click && checkbox_checked(w, kStayAdult) != s.life.stay_adult) {
        run_command(app, command::kStayAdult);
      }
      break;
    case kUpdate:
      if (click) start_update_check(app, true);
      break;
    case kCatsList:
      if (code == LBN_SELCHANGE) enable_rename_button(w);
      if (code == LBN_DBLCLK && cat) run_command(app, command::for_cat(*cat, command::CatAction::Status));
      break;
    case kStatus:
    case kCall:
      if (click && cat) {
        auto action = id == kStatus ? command::CatAction::Status : command::CatAction::Call;
        run_command(app, command::for_cat(*cat, action));
      }
      break;
    case kRename:
      if (click && cat) open_rename_dialog(app, app.household.cats[*cat].id);
      break;
    case kRehome:
      if (click && cat) {
        const Cat& c = app.household.cats[*cat];
        return RehomeQuestion{c.id, fill(tr(app.language, "rehome.confirm"), {{"{name}", c.name}})};
      }
      break;
    case kAdoptKind:
      if (code == CBN_SELCHANGE && w.adopt_kind) {
        uint32_t p = combo_selection(w, kAdoptKind);
        uint32_t pick = adopt_pick(adopt_entries(app.language, app.breeds), p);
        if (pick != p) SendMessageW(w.adopt_kind, CB_SETCURSEL, pick, 0);
      }
      break;
    case kAdopt:
      if (click) on_adopt(app);
      break;
    case kEyesOn:
      if (click) on_break(app, s.breaks.eyes, kEyesOn);
      break;
    case kStretchOn:
      if (click) on_break(app, s.breaks.stretch, kStretchOn);
      break;
    case kEyesMinutes:
      if (code == CBN_SELCHANGE) on_break_minutes(app, s.breaks.eyes, kEyesIntervals, kEyesMinutes);
      break;
    case kStretchMinutes:
      if (code == CBN_SELCHANGE) on_break_minutes(app, s.breaks.stretch, kStretchIntervals, kStretchMinutes);
      break;
    case kNoticeNew:
      if (click) open_reminder_editor(app, std::nullopt);
      break;
    case kNoticeEdit:
      if (click) edit_selected_notice(app);
      break;
    case kNotices:
      if (code == LBN_DBLCLK) edit_selected_notice(app);
      break;
    case kNoticeDelete:
      if (click) on_delete_notice(app);
      break;
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace

void open_options_window(App& app, int tab) {
  hide_radial_menu(app);
  if (app.options.open) {
    show_options_tab(app.options, tab);
    ShowWindow(app.options.window.get(), SW_SHOW);
    SetForegroundWindow(app.options.window.get());
    return;
  }
  INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  Monitor monitor = cursor_monitor();
  PanelBox outer = panel_box(monitor, kClientWidth, kClientHeight, kOptionsStyle, WS_EX_DLGMODALFRAME);
  create_options_window(app, model_of(app), clamp_tab(tab), outer, monitor.dpi);
}

void close_options(App& app) {
  OptionsWindow& w = app.options;
  bool was_open = w.open;
  w.open = false;
  w.tabs = w.cats = w.adopt_kind = w.rename = w.notices = nullptr;
  for (auto& list : w.tab_controls) list.clear();
  w.renamable.clear();
  if (was_open && w.window) remove_dialog_window(app, w.window.get());
  w.window.reset();  // the controls go before their fonts
  w.font.reset();
  w.bold.reset();
}

void rebuild_options(App& app) {
  OptionsWindow& w = app.options;
  if (!w.open) return;
  RECT r{};
  GetWindowRect(w.window.get(), &r);
  size_t tab = w.tab;
  uint32_t dpi = w.dpi;
  close_options(app);
  create_options_window(app, model_of(app), tab, {r.left, r.top, r.right - r.left, r.bottom - r.top}, dpi);
}

void refill_options_cats(App& app, std::optional<size_t> row) {
  if (!app.options.open) return;
  fill_cats(app.options, cat_labels(app.language, app.household.cats, app.breeds),
            renamable_flags(app.household.cats, app.breeds), row.value_or(0));
}

void refill_options_cats(App& app) { refill_options_cats(app, std::nullopt); }

void refresh_reminder_list(App& app) {
  sort_notices(app.household.notices);
  if (!app.options.open) return;
  int64_t now = int64_t(unix_now());
  TimeZone zone = local_time_zone();
  std::vector<std::string> lines;
  for (const Notice& n : app.household.notices) lines.push_back(reminder_line(app.language, n, now, zone));
  fill_list_box(app.options, app.options.notices, lines);
}

void rebuild_panels(App& app) {
  rebuild_options(app);
  rebuild_status_window(app);
  rebuild_house(app);
  rebuild_ask(app);
}

LRESULT CALLBACK options_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (keep_panel_focus(hwnd, msg, wp, options_id::kTabs)) return 0;
  switch (msg) {
    case WM_CLOSE:
      with_app([](App& app) { close_options(app); });
      return 0;
    case WM_COMMAND: {
      std::optional<RehomeQuestion> question;
      with_app([&](App& app) { question = on_command(app, LOWORD(wp), HIWORD(wp)); });
      // The question waits its turn behind a box that is up.
      if (question) {
        uint64_t cat_id = question->cat_id;
        message_queue().ask({question->text, [cat_id] { rehome_selected_cat(cat_id); }});
      }
      show_pending_message(hwnd);
      return 0;
    }
    case WM_NOTIFY: {
      const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lp);
      if (hdr && hdr->idFrom == UINT_PTR(options_id::kTabs) && hdr->code == UINT(TCN_SELCHANGE)) {
        with_app([&](App& app) {
          if (app.options.open) {
            show_options_tab(app.options, int(SendMessageW(app.options.tabs, TCM_GETCURSEL, 0, 0)));
          }
        });
      }
      return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case DM_GETDEFID:
      return default_button_reply(options_id::kClose);
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

std::string window_text(HWND control) {
  int n = GetWindowTextLengthW(control);
  if (n <= 0) return {};
  std::wstring wide(size_t(n) + 1, L'\0');
  int got = GetWindowTextW(control, wide.data(), n + 1);
  wide.resize(size_t(got < 0 ? 0 : got));
  // A paste cut at the box's length limit may end in half a pair.
  std::u16string units = without_half_pair(std::u16string(wide.begin(), wide.end()));
  wide.assign(units.begin(), units.end());
  if (wide.empty()) return {};
  // Without WC_ERR_INVALID_CHARS an unpaired surrogate becomes U+FFFD.
  int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string out(size_t(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), bytes, nullptr, nullptr);
  return out;
}

}  // namespace tavlin
