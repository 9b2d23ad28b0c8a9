#pragma once
// What the host window hears from the desktop besides commands and timers:
// other programs' windows moving, hiding and closing under the cats, raw
// keyboard presses for the typing detector and Escape, clicks on the props,
// display changes, and the panels that take dialog keys in the message loop.

#include <array>
#include <optional>
#include <vector>

#include "app/logic/desktop_scan.h"
#include "app/logic/kinds.h"
#include "app/win32.h"

namespace tavlin {

struct App;

// ---- window events ------------------------------------------------------------

// The three system event hooks, removed in the order they were set.
class EventHooks {
 public:
  EventHooks();  // failures leave a hook out
  ~EventHooks();
  EventHooks(const EventHooks&) = delete;
  EventHooks& operator=(const EventHooks&) = delete;

 private:
  std::array<HWINEVENTHOOK, 3> hooks_{};
};

void CALLBACK on_window_event(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                              DWORD, DWORD event_ms);

// The windows whose moves the hook reported are followed: their platforms,
// speed records and the cats on them.
void follow_moved_windows(App& app);

// The tick's rescan, before the new scan: the windows cats stand on are read
// again; each found elsewhere than its record carries or throws its cats as
// its move events would.
void update_window_speeds(App& app, double now);

// The displays or work areas changed: monitors, floors and the desktop scan
// anew; every cat drawn again.
void on_display_change(App& app);
// The same for displays found changed without a message: the world rebuilt
// from these monitors, every cat drawn again, and each cat that stands on no
// monitor any more brought back onto the nearest one. The next scan runs at
// once.
void take_monitors(App& app, std::vector<Monitor> monitors);

// ---- keyboard -------------------------------------------------------------------

// Raw keyboard input from the whole session reaches the host window; a
// failure leaves the typing detector silent.
void register_keyboard(HWND host);

// WM_INPUT: only whether a key went down or up, and whether it was Escape,
// is looked at; the key itself is kept only to tell its auto-repeat.
void on_raw_input(LPARAM lp);

// ---- props ----------------------------------------------------------------------

struct PropTarget {
  DragKind kind = DragKind::Bed;
  uint64_t id = 0;
};

// What one of the program's own prop windows shows; nothing for any other
// window. The handle comes from outside and is only compared, never used.
std::optional<PropTarget> prop_of_window(const App& app, HWND window);

// A prop window was pressed: it is picked up for placing.
void on_prop_clicked(App& app, HWND window);

// ---- dialog keys ----------------------------------------------------------------

// A panel window that takes Tab, Enter and Escape; it leaves the list when
// it closes.
void add_dialog_window(App& app, HWND window);
void remove_dialog_window(App& app, HWND window);

// Runs until WM_QUIT; messages for the panels in the list go through
// IsDialogMessageW first.
void run_message_loop();

}  // namespace tavlin
