// Other programs' windows under the cats, display changes, prop clicks and
// the dialog keys of the message loop.

#include "app/host/events.h"

#include <algorithm>
#include <cstdio>

#include "app/app.h"
#include "app/desktop.h"
#include "app/kitty.h"
#include "app/logic/cat_step.h"
#include "app/logic/desktop_scan.h"
#include "app/logic/host/monitors.h"
#include "app/logic/host/window_moves.h"
#include "app/logic/kinds.h"
#include "app/logic/screen_rect.h"
#include "app/platform.h"
#include "app/pointer/pointer.h"
#include "app/win32.h"
#include "core/nav/world.h"
#include "core/pet/pet.h"

namespace tavlin {

namespace {

bool stands_on(const std::vector<CatView>& views, PlatformId id) {
  return std::any_of(views.begin(), views.end(),
                     [&](const CatView& v) { return v.pet.motion.support == Support::on(id); });
}

// Carries or throws the cats on the window, step by step; true when one flew.
bool ride_window(App& app, uint64_t window, std::span<const WindowMove> steps, bool redraw) {
  const PlatformId id{window};
  bool thrown = false;
  for (const WindowMove& move : steps) {
    for (CatView& view : app.views) {
      if (!(view.pet.motion.support == Support::on(id))) continue;
      carry_or_throw(view.pet.motion, move);
      thrown = thrown || move.thrown;
      // Shown at its new place from the frame it already shows, without rendering.
      if (redraw && view.last_key) redraw_cat(view, view.last_key->facing_right, app.pixel_factor);
    }
  }
  return thrown;
}

void on_window_change(App& app, WindowChange change, HWND window, double when) {
  const uint64_t w = window_id(window);
  const double now = secs_since_start();
  // Climbers let go of a window that moves or goes; its walls go with them
  // until the next scan finds them again.
  bool let_go = false;
  for (CatView& view : app.views) {
    if (!holds_wall_of(view.pet.action.kind, view.pet.held_wall, w)) continue;
    drop_from_wall(view.pet, now);
    let_go = true;
  }
  if (let_go) {
    remove_walls_of(app.world.walls, w);
    tick(app);
  }
  // Events stream in while any window moves: only those of windows that
  // carry cats go further.
  if (!stands_on(app.views, PlatformId{w})) return;
  if (change == WindowChange::Gone) {
    take_seen(app.moves_seen, w);
    forget_window(app.world, app.window_speeds, w);
    tick(app);
    return;
  }
  // Followed once the events already queued behind this one are in, so that
  // a burst handled late counts as the steps it was.
  if (app.moves_seen.empty()) PostMessageW(app.host, kMsgWindowsMoved, 0, 0);
  app.moves_seen.push_back(MoveSeen{w, when});
}

}  // namespace

void follow_moved_windows(App& app) {
  const double now = secs_since_start();
  bool changed = false;
  while (!app.moves_seen.empty()) {
    const uint64_t w = app.moves_seen.front().window;
    std::vector<double> times = take_seen(app.moves_seen, w);
    if (!stands_on(app.views, PlatformId{w})) continue;
    std::optional<ScreenRect> frame = frame_bounds(window_of(w));
    if (frame_gone(frame)) {
      forget_window(app.world, app.window_speeds, w);
      changed = true;
      continue;
    }
    std::vector<WindowMove> steps =
        follow_window(app.world, app.window_speeds, w, *frame, times, now, app.dpi);
    changed = ride_window(app, w, steps, true) || changed;
  }
  if (changed) tick(app);
}

// ---- window events ------------------------------------------------------------

EventHooks::EventHooks() {
  hooks_[0] = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                              &on_foreground_event, 0, 0, WINEVENT_OUTOFCONTEXT);
  hooks_[1] = SetWinEventHook(EVENT_OBJECT_DESTROY, EVENT_OBJECT_CLOAKED, nullptr, &on_window_event,
                              0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  hooks_[2] = SetWinEventHook(EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZESTART, nullptr,
                              &on_window_event, 0, 0,
                              WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
}

EventHooks::~EventHooks() {
  for (HWINEVENTHOOK hook : hooks_) {
    if (hook) UnhookWinEvent(hook);
  }
}

void CALLBACK on_window_event(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                              DWORD, DWORD event_ms) {
  // Only whole windows: not their caret, scroll bars or other parts.
  if (object != OBJID_WINDOW || child != CHILDID_SELF || !window) return;
  WindowChange change = window_change(event);
  if (change == WindowChange::None) return;
  const double when = event_secs(secs_since_start(), GetTickCount(), event_ms);
  with_app([&](App& app) { on_window_change(app, change, window, when); });
}

void update_window_speeds(App& app, double now) {
  std::vector<SeenWindow> seen;
  for (const CatView& view : app.views) {
    const Support& s = view.pet.motion.support;
    if (s.kind != SupportKind::Platform || is_hammock(s.platform)) continue;
    uint64_t w = s.platform.v;
    bool listed = std::any_of(seen.begin(), seen.end(), [&](const SeenWindow& x) { return x.window == w; });
    if (listed) continue;
    // A minimised window is left to the scan, which takes its platform away.
    std::optional<ScreenRect> frame = frame_bounds(window_of(w));
    seen.push_back(SeenWindow{w, frame_gone(frame) ? std::nullopt : frame});
  }
  for (const WindowStep& step :
       refresh_window_speeds(app.world, app.window_speeds, seen, app.moves_seen, now, app.dpi)) {
    ride_window(app, step.window, std::span(&step.move, 1), false);
  }
}

void take_monitors(App& app, std::vector<Monitor> monitors) {
  app.monitors = std::move(monitors);
  // The new floors, with the old platforms kept so that the tick's scan,
  // made at once, carries the cats on them along.
  std::vector<Platform> platforms = std::move(app.world.platforms);
  app.world = rebuild_world(app.monitors);
  app.world.platforms = std::move(platforms);
  app.rescan_now = true;
  const double now = secs_since_start();
  for (CatView& view : app.views) {
    view.last_key.reset();
    view.placed.reset();
    view.monitor_handle = nullptr;
    // A cat held by the pointer is where the pointer is.
    if (view.drag_samples || view.pet.action.kind == ActionKind::Dragged) continue;
    Motion& m = view.pet.motion;
    std::optional<Point> back =
        return_point(app.monitors, m.x, m.y, half_width(view.sprite_width, app.pixel_factor));
    if (!back) continue;
    // Off every monitor: back onto the nearest one, falling from there to
    // whatever is below.
    drop_from_wall(view.pet, now);
    view.pet.pending_climb.reset();
    m.x = back->x;
    m.y = back->y;
    m.vx = 0.0f;
    m.vy = 0.0f;
    m.support = Support::air();
    char line[96];
    std::snprintf(line, sizeof line, " stood on no monitor: back at x=%.0f y=%.0f", double(m.x), double(m.y));
    trace(now, app.household.cats[size_t(&view - app.views.data())].name + line);
  }
}

void on_display_change(App& app) {
  take_monitors(app, enumerate_monitors());
  tick(app);
}

// ---- props ----------------------------------------------------------------------

std::optional<PropTarget> prop_of_window(const App& app, HWND window) {
  if (!window) return std::nullopt;
  if (app.litter_window.window.get() == window) return PropTarget{DragKind::LitterBox, 0};
  if (app.water_window.window.get() == window) return PropTarget{DragKind::WaterBowl, 0};
  if (app.post_window.window.get() == window) return PropTarget{DragKind::Post, 0};
  for (size_t i = 0; i < app.hammock_windows.size(); ++i) {
    if (app.hammock_windows[i].window.get() == window) return PropTarget{DragKind::Hammock, i};
  }
  for (size_t i = 0; i < app.views.size(); ++i) {
    if (app.views[i].bed.window.get() == window) return PropTarget{DragKind::Bed, app.household.cats[i].id};
  }
  for (size_t i = 0; i < app.views.size(); ++i) {
    if (app.views[i].bowl.window.get() == window) {
      return PropTarget{DragKind::FoodBowl, app.household.cats[i].id};
    }
  }
  return std::nullopt;
}

void on_prop_clicked(App& app, HWND window) {
  if (placing(app)) return;
  std::optional<PropTarget> prop = prop_of_window(app, window);
  if (!prop) return;
  begin_drag(app, prop->kind, prop->id);
  hold_drag_capture(app);
  tick(app);
}

// ---- dialog keys ----------------------------------------------------------------

void add_dialog_window(App& app, HWND window) {
  if (!window) return;
  auto& list = app.dialog_windows;
  if (std::find(list.begin(), list.end(), window) == list.end()) list.push_back(window);
}

void remove_dialog_window(App& app, HWND window) { std::erase(app.dialog_windows, window); }

void run_message_loop() {
  std::vector<HWND> dialogs;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // The panels are noted with the state borrowed, and asked without it:
    // IsDialogMessageW dispatches to their window procedures.
    dialogs.clear();
    with_app([&](App& app) { dialogs.assign(app.dialog_windows.begin(), app.dialog_windows.end()); });
    bool handled = std::any_of(dialogs.begin(), dialogs.end(),
                               [&](HWND d) { return IsDialogMessageW(d, &msg) != FALSE; });
    if (handled) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace tavlin
