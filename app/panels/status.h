#pragma once
// The status window: one tab per cat and a painted card of the cat shown,
// with buttons for a treat, medicine, calling it and placing its bed. It
// rebuilds the card every second while open.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/logic/panels/status_card.h"
#include "app/panels/gdi.h"
#include "app/win32.h"

namespace tavlin {

struct App;

struct StatusWindow {
  bool open = false;
  UniqueFont font;     // the controls' font; outlives the window, freed on close
  UniqueHwnd window;   // class "TavlinStatus"
  std::optional<StatusCard> card;
  uint64_t card_cat = 0;  // the id of the cat the card shows; the buttons act on it
  HWND tabs = nullptr;
  HWND medicine = nullptr;
  size_t selected = 0;  // the selected tab, an index into the cats
  uint32_t dpi = 96;    // taken when the window was made
  std::string shortened;  // the card texts last traced as shortened
};

// Opens the window on the cat at that index, or brings the open one to the
// front on that cat.
void open_status(App& app, size_t cat_index);
void open_status_window(App& app, size_t cat_index);
// Builds the card of the selected cat again, with the title and the
// medicine button; nothing while closed or with no cat.
void refresh_status_card(App& app);
void close_status(App& app);
// The window built again (a new language): it comes back on the same tab.
void rebuild_status_window(App& app);

LRESULT CALLBACK status_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace tavlin
