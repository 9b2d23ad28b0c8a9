#pragma once
// The whole application state of the running program and the one rule by
// which window procedures, timers and hooks reach it.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/kitty.h"
#include "app/logic/breaks/bubble.h"
#include "app/logic/cat_step.h"
#include "app/logic/desktop_scan.h"
#include "app/logic/encounter/social.h"
#include "app/logic/host/typing.h"
#include "app/logic/host/window_moves.h"
#include "app/logic/household.h"
#include "app/logic/kinds.h"
#include "app/logic/pointer/placing.h"
#include "app/logic/scene/scene.h"
#include "app/logic/slot.h"
#include "app/logic/sound/sound.h"
#include "app/logic/tick.h"
#include "app/logic/toys/toys.h"
#include "app/logic/update/update.h"
#include "app/panels/house.h"
#include "app/panels/options.h"
#include "app/panels/radial.h"
#include "app/panels/status.h"
#include "app/panels/tray.h"
#include "app/scene/note.h"
#include "app/surface.h"
#include "app/win32.h"
#include "core/base/rng.h"
#include "core/breed/breed.h"
#include "core/nav/path.h"
#include "core/nav/world.h"
#include "core/record/cat.h"
#include "core/record/save.h"
#include "core/record/settings.h"
#include "core/sim/needs.h"
#include "core/store/store.h"

namespace tavlin {

// Private messages of the host window.
inline constexpr UINT kMsgTray = WM_APP + 1;
inline constexpr UINT kMsgRebuild = WM_APP + 2;
inline constexpr UINT kMsgWindowsMoved = WM_APP + 3;  // posted to follow the moves the hook reported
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
  bool save_failure_told = false;  // the user knows the saves fail; reset by one that works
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

  std::vector<CatView> views;  // one per cat, in the same order as household.cats
  PathCache paths;             // hop graphs shared by every cat's mind
  int32_t pixel_factor = 1;    // whole-pixel factor of the cat windows

  double last_tick = 0.0;      // seconds since start
  std::optional<uint32_t> tick_period_ms;  // of the tick timer while it runs
  uint64_t ticks = 0;          // ticks run, for the trace
  double last_needs = 0.0;     // Unix seconds the needs were last advanced
  BreakCounters breaks;        // active time towards each break
  bool away = false;           // the user has been idle for more than 300 s
  double last_rescan = -INFINITY;  // seconds since start
  double last_scene = 0.0;         // seconds since start
  bool hidden = false;         // cats hidden for a full-screen program

  // Shown once the borrow ends; written only through add_message, so that no
  // message raised in the same operation is lost.
  std::optional<std::string> pending_message;

  // Each area of the program keeps its state in its own block below.

  // ---- host events: window speeds, keys, typing --------------------------
  std::vector<WindowSpeed> window_speeds;  // the windows that carry cats
  std::vector<MoveSeen> moves_seen;        // their moves the hook reported, not yet followed
  KeyState keys;                           // press times only, never what was typed
  std::vector<HWND> dialog_windows;        // open panels taking Tab, Enter and Escape
  bool rescan_now = false;                 // the displays changed: the next tick scans at once
  double last_monitor_check = -INFINITY;   // seconds since start the monitors were last compared

  // ---- the scene: prop, mess and hammock overlays, the speech bubble -----
  Overlay post_window, litter_window, water_window;  // click-through but while the house window is open
  Overlay toy_window, ball_window;   // the feather, laser dot and fish; the ball
  std::vector<Overlay> mess_windows;     // window i shows mess i; they take clicks
  std::vector<Overlay> hammock_windows;  // window i shows hammock i
  NoteWindow note;                   // the speech bubble
  // Seconds since start until which a prop stays drawn after a command or a
  // placing: the litter box's open flap, the litter box, the water bowl, the
  // hammocks, the scratching post.
  double litter_open_until = 0.0;
  double litter_shown_until = 0.0;
  double water_shown_until = 0.0;
  double hammocks_shown_until = 0.0;
  double post_shown_until = 0.0;
  HammockHighlight hammock_highlight;  // the hammock picked in the house window blinks
  bool house_open = false;  // the house window is open: every prop shows and can be picked up

  // ---- the pointer: placing drags ----------------------------------------
  std::optional<Drag> drag;  // what is held at the cursor for placing
  bool capture = false;      // the ghost holds the mouse: the drag began with a press on a prop
  Overlay ghost;             // "TavlinPlace", the thing held at the cursor; made at the first drag

  // ---- toys and follow mode ----------------------------------------------
  std::optional<Toy> toy;                // the one toy out
  std::optional<Point> laser_last_seen;  // the laser dot in the last tick it was out
  FollowMode follow_mode = FollowMode::Off;
  uint64_t follow_cat = 0;  // the followed cat's id
  FollowTrack follow;       // its end time and the pointer's last move

  // ---- encounters ---------------------------------------------------------
  std::optional<Encounter> encounter;  // the greeting or fight in progress
  Overlay dust;                        // its cloud; made when first shown

  // ---- breaks, reminders and sounds --------------------------------------
  std::optional<Bubble> bubble;  // the speech bubble waiting for an answer
  bool bubble_hover = false;     // the pointer is over the bubble
  SoundState sound;              // the sound now playing

  // ---- the tray, the radial menu and the panels --------------------------
  Tray tray;          // the notification-area icon
  RadialMenu radial;  // the fan of buttons over a cat
  OptionsWindow options;  // "TavlinOptions"
  AskWindow ask;          // "TavlinAsk": a cat's name or a reminder
  StatusWindow status;    // the cat's card
  HouseWindow house;      // the hammocks and the scratching post

  // ---- the update ---------------------------------------------------------
  double next_update_check = 60.0;                // seconds since start
  std::optional<UpdateReceiver> update_receiver;  // while a worker may still answer
  bool manual_check = false;                      // the running check was asked for
  std::optional<UpdateInfo> update_offer;         // the last newer version offered
  bool download_wanted = false;                   // accepted while a check still ran

  ~App();
};

// The UI thread's slot.
Slot<App>& app_slot();

// Runs op(App&) under the access rule; false when the event was dropped.
template <class Op>
bool with_app(Op&& op) {
  return app_slot().with(std::forward<Op>(op));
}

// The UI thread's message boxes: how many are up, and what waits for them.
MessageQueue& message_queue();
// MessageBoxW with the product name as caption; true only for Yes.
bool show_message(HWND owner, const std::string& text, bool question);
// Shows the waiting message, if any, unless another box is up; with no owner
// when owner is null. A destroyed owner leaves the message waiting.
void show_pending_message(HWND owner);

void register_window_classes(HINSTANCE module);
LRESULT CALLBACK host_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// What the program does for a numeric command.
// The numbers are named in app/logic/commands.h.
void run_command(App& app, int number);
// The options window's rehome, once the user said yes. It names the cat by
// id, as the list may change while the question is open; when that cat is
// gone by then, nothing is rehomed.
void rehome_selected_cat(uint64_t cat_id);
// The self-scheduling tick: everything that runs by time. Run by its own
// timer, it keeps that timer when it already wakes the next tick in time;
// run directly, it sets the timer afresh.
enum class TickCause : uint8_t { Direct, Timer };
void tick(App& app, TickCause cause = TickCause::Direct);
void save_now(App& app);

// Hides the cats while a full-screen program or a presentation runs.
void watch_fullscreen(App& app);
// Puts every cat window on top of the other topmost windows.
void raise_cats(App& app);
void CALLBACK on_foreground_event(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD);

// Needs by the wall clock and what the cats' actions do to them.
void update_needs(App& app, double now);

// ---- the cats on the desktop ------------------------------------------------

// The cat's current look at the program's scale.
Appearance body_metrics(const App& app, const Cat& cat);
// A new cat of a breed (none: a random one) at a start stage, then the
// rename dialog for it; a refusal becomes the pending message.
void adopt(App& app, std::optional<size_t> breed_index, Stage start);
// Appends a cat with its window, on the monitor under the cursor.
void add_cat(App& app, Cat cat);
void remove_cat(App& app, size_t index);
// Whatever holds a cat across ticks or across a question to the user holds
// its id and finds the cat again here when it acts; a cat that is gone gives
// none, and the action then does nothing.
std::optional<size_t> cat_index(const App& app, uint64_t id);
CatView* view_of(App& app, uint64_t id);
Cat* cat_of(App& app, uint64_t id);
// Icons for a cat's simulation events, and the death flow.
void apply_sim_events(App& app, uint64_t cat_id, const std::vector<SimEvent>& events);
// Ends a cat's current action now, when it stands on a surface and is not held.
void end_action(CatView& view, double now);
// The cat's breed has a fixed name.
bool is_own_cat(const App& app, size_t index);

// Places measured on the monitors, or on the first cat's when none is known.
std::span<const Monitor> place_monitors(const App& app);
float work_fraction_x(const App& app, float fraction);
float home_x(const App& app, size_t index);
float litter_box_x(const App& app);

// Every cat's place as the others see it, in cat order.
std::vector<CatPlace> cat_places(const App& app);
std::optional<size_t> nearest_cat(const App& app, size_t index);
std::vector<PlatformId> platform_windows(const std::vector<CatView>& views);
std::optional<size_t> cat_near_point(size_t start, int32_t factor, const std::vector<CatView>& views,
                                     Point point, float scale);
void rebuild_hammock_platforms(App& app);
// Follow mode off; a cat perched on a wall to follow lets go.
void end_follow(App& app);
// The cat size setting applied: the scale, and every cat drawn anew.
void apply_size(App& app);

}  // namespace tavlin
