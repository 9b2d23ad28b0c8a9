#pragma once
// The options window (class "TavlinOptions"): five tabs of settings and the
// household's lists, and the question dialog (class "TavlinAsk") that names
// a cat or edits one of the user's reminders.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/logic/panels/options.h"
#include "app/panels/gdi.h"
#include "app/win32.h"

namespace tavlin {

struct App;

struct OptionsWindow {
  bool open = false;
  UniqueHwnd window;  // class "TavlinOptions"
  std::array<std::vector<HWND>, kOptionsTabs> tab_controls;  // each tab's controls, in table order
  UniqueFont font, bold;
  HWND tabs = nullptr;
  HWND cats = nullptr;
  HWND adopt_kind = nullptr;
  HWND rename = nullptr;
  HWND notices = nullptr;
  std::vector<bool> renamable;  // per row of the cats list
  size_t tab = 0;
  uint32_t dpi = 96;
};

struct AskWindow {
  bool open = false;
  UniqueHwnd window;  // class "TavlinAsk"
  UniqueFont font;
  std::optional<uint64_t> rename_target;  // the cat being named
  std::optional<uint64_t> edited_notice;  // the reminder being edited
  uint32_t dpi = 96;
};

// The options window on a tab; an open one only switches to it.
void open_options_window(App& app, int tab);
void close_options(App& app);
// Builds the window again in the language now in use, at the same place, on
// the same tab and at the same DPI.
void rebuild_options(App& app);
// The cats list filled again with a row selected (none: the first).
void refill_options_cats(App& app, std::optional<size_t> row);
void refill_options_cats(App& app);
void refresh_reminder_list(App& app);

void open_rename_dialog(App& app, uint64_t cat_id);
void open_reminder_editor(App& app, std::optional<uint64_t> notice_id);
void close_ask(App& app);
// The open question dialog built again in the language now in use, with
// what the user typed and chose kept.
void rebuild_ask(App& app);

// After a language change: the open panels are built again in the new language.
void rebuild_panels(App& app);

LRESULT CALLBACK options_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK ask_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// A control's text as UTF-8: half a pair at its end (a paste cut at the
// box's limit) is dropped, any other unpaired surrogate read as U+FFFD.
std::string window_text(HWND control);

}  // namespace tavlin
