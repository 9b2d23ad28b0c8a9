#pragma once
// The whole application state of the running program and the one rule by
// which window procedures, timers and hooks reach it.

#include <filesystem>
#include <optional>
#include <string>

#include "app/logic/slot.h"
#include "app/win32.h"
#include "app/logic/desktop_scan.h"
#include "app/logic/household.h"
#include "core/base/rng.h"
#include "core/breed/breed.h"
#include "core/record/save.h"
#include "core/record/settings.h"
#include "core/sim/needs.h"
#include "core/store/store.h"

namespace tavlin {

// Private messages of the host window.
inline constexpr UINT kMsgTray = WM_APP + 1;
inline constexpr UINT kMsgRebuild = WM_APP + 2;
inline constexpr UINT kMsgPropClicked = WM_APP + 7;

// Host window timers.
inline constexpr UINT_PTR kTimerTick = 1;
inline constexpr UINT_PTR kTimerFullscreen = 2;
inline constexpr UINT_PTR kTimerHidden = 3;
inline constexpr UINT_PTR kTimerDrag = 4;

struct App {
  HWND host = nullptr;
  HINSTANCE module = nullptr;

  SaveFile household;  // cats, memorial, settings, props, reminders
  SaveStore store;     // what this run may do with the household files
  std::vector<Breed> breeds;  // built-in, then the user's
  Rates rates;         // tuning values from balance.json
  // What the closed time did to each cat, applied once the cats are on the desktop.
  std::vector<CatEvents> catch_up_events;
  Lang language = Lang::En;       // the language in use
  Lang auto_language = Lang::En;  // from the user's interface language

  std::vector<Monitor> monitors;  // every display, from the last enumeration
  World world;                    // floors, platforms, walls and curtains
  uint32_t dpi = 96;              // the effective DPI the scale was taken from
  float scale = 1.0f;             // cat scale: dpi x size factor / 96

  Rng random;        // the general generator
  Rng sound_random;  // only for choosing sounds

  double last_tick = 0.0;   // seconds since start
  bool hidden = false;      // cats hidden for a full-screen program

  std::optional<std::string> pending_message;  // shown once the borrow ends

  ~App();
};

// The UI thread's slot.
Slot<App>& app_slot();

// Runs op(App&) under the access rule; false when the event was dropped.
template <class Op>
bool with_app(Op&& op) {
  return app_slot().with(std::forward<Op>(op));
}

// MessageBoxW with the product name as caption; true only for Yes.
bool show_message(HWND owner, const std::string& text, bool question);
void show_pending_message(HWND owner);

void register_window_classes(HINSTANCE module);
LRESULT CALLBACK host_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// What the program does for a numeric command.
void run_command(App& app, int command);
// The self-scheduling tick: everything that runs by time.
void tick(App& app);
void save_now(App& app);

}  // namespace tavlin
