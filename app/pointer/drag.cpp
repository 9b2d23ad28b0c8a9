// Carrying a prop at the cursor and dropping it; the mess and ghost windows.

#include <cstdio>

#include "app/app.h"
#include "app/desktop.h"
#include "app/kitty.h"
#include "app/logic/desktop_scan.h"
#include "app/logic/kinds.h"
#include "app/logic/places.h"
#include "app/logic/pointer/placing.h"
#include "app/logic/scene/scene.h"
#include "app/panels/house.h"
#include "app/platform.h"
#include "app/pointer/pointer.h"
#include "app/scene/scene.h"
#include "app/surface.h"
#include "app/win32.h"
#include "core/record/cat.h"
#include "core/record/notice.h"

namespace tavlin {

namespace {

// Carries one prop from pick-up to drop and handles clicks on the ghost and on messes. begin_drag
// fills app.drag, draws the picture and starts the host timer that makes it follow the cursor;
// end_drag stops both and hands the drop point to finish_drag. app.drag holds a value for as long
// as something is carried, and app.capture says that releasing the button ends the drag. Only a
// successful drop goes on to show, save and redraw the household.
constexpr double kShownAfterPlacing = 3.0;

// Window i shows mess i, as render_scene pairs them. The list of windows does not shrink with the
// messes, so the caller must check the index against them.
std::optional<size_t> mess_at_window(const App& app, HWND window) {
  for (size_t i = 0; i < app.mess_windows.size(); ++i) {
    if (app.mess_windows[i].window.get() == window) return i;
  }
  return std::nullopt;
}

POINT cursor_pos() {
  POINT c{};
  if (!GetCursorPos(&c)) c = POINT{0, 0};
  return c;
}

// What the household shows once the thing stands in its new place.
void show_placed(App& app, const Drag& drag, double now) {
  double until = now + kShownAfterPlacing;
  switch (drag.kind) {
    case DragKind::NewHammock:
    case DragKind::Hammock:
      // The world holds platforms built from the hammock list, so they are rebuilt whenever a
      // hammock is added or moved.
      rebuild_hammock_platforms(app.world, app.household.hammocks, app.scale);
      app.hammocks_shown_until = until;
      break;
    case DragKind::Post: app.post_shown_until = until; break;
    case DragKind::LitterBox: app.litter_shown_until = until; break;
    case DragKind::WaterBowl: app.water_shown_until = until; break;
    case DragKind::Bed:
      // For a bed the drag's id is the cat's id; without a view for that cat, no time is set.
      if (CatView* view = view_of(app, drag.id)) view->bed_until = until;
      break;
    case DragKind::FoodBowl: break;
  }
}

}  // namespace

void begin_drag(App& app, DragKind kind, uint64_t id) {
  app.drag = Drag{kind, id};
  // Drawn at once instead of at the first timer tick. This also creates the ghost window, which
  // hold_drag_capture needs.
  draw_drag_ghost(app);
  SetTimer(app.host, kTimerDrag, 16, nullptr);
  if (app.capture) {
    // A drag from a menu replaces one carried with the button down.
    app.capture = false;
    // Capture that another of our windows has taken meanwhile is left alone.
    if (GetCapture() == app.ghost.window.get()) ReleaseCapture();
  }
}

void hold_drag_capture(App& app) {
  if (!app.drag) return;
  app.capture = true;
  SetCapture(app.ghost.window.get());
}

bool placing(const App& app) { return app.drag.has_value(); }

std::optional<HeldProp> held_prop(const App& app) {
  if (!app.drag) return std::nullopt;
  return HeldProp{app.drag->kind, app.drag->id};
}

void draw_drag_ghost(App& app) {
  if (!app.drag) return;
  // Created at the first drag and then reused. Style 0 leaves out WS_EX_TRANSPARENT, so the
  // picture itself receives the clicks.
  if (!app.ghost.window) app.ghost = create_overlay(app.module, L"TavlinPlace", 0);
  std::optional<float> food;
  if (app.drag->kind == DragKind::FoodBowl) {
    if (const Cat* cat = cat_of(app, app.drag->id)) food = cat->memory.bowl_food;
  }
  int32_t e = prop_factor(app.scale);
  GhostImage ghost = ghost_image(app.drag->kind, food, e);
  POINT c = cursor_pos();
  place_sprite(app.ghost, ghost.key, ghost.sprite, e, c.x, c.y + ghost.below);
}

void end_drag(App& app, bool commit) {
  if (!app.drag) return;
  // Copied before finish_drag is given app.drag, because show_placed and the trace still need the
  // kind and id.
  Drag held = *app.drag;
  KillTimer(app.host, kTimerDrag);
  if (app.capture) {
    app.capture = false;
    ReleaseCapture();
  }
  hide_overlay(app.ghost);
  POINT c = cursor_pos();
  Monitor monitor = monitor_info(MonitorFromPoint(c, MONITOR_DEFAULTTONEAREST));
  std::vector<float> bowls = home_xs(app.household.cats, place_monitors(app), app.scale);
  DropScene scene{{float(c.x), float(c.y)}, monitor.work, app.world.floors, bowls, app.scale};
  // Reached on cancel too. Timer, capture and picture are gone by now, so a false result leaves
  // nothing to undo, save or redraw.
  if (!finish_drag(app.drag, commit, app.household, scene)) return;
  double now = secs_since_start();
  show_placed(app, held, now);
  char line[96];
  std::snprintf(line, sizeof line, "placed kind %d at x=%ld y=%ld", int(held.kind), long(c.x), long(c.y));
  trace(now, line);
  save_now(app);
  refresh_house(app);
  tick(app);
}

void cancel_drag(App& app) { end_drag(app, false); }

LRESULT CALLBACK place_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
      with_app([](App& app) { end_drag(app, true); });
      // save_now may have left a failure message. It is shown only after with_app has ended and
      // the application state is free again.
      show_pending_message(nullptr);
      return 0;
    case WM_LBUTTONUP:
      // Only a drag that began with a press on the prop ends on the release;
      // one from a menu waits for a click.
      with_app([](App& app) {
        if (app.capture) end_drag(app, true);
      });
      show_pending_message(nullptr);
      return 0;
    case WM_RBUTTONUP:
      with_app([](App& app) { end_drag(app, false); });
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK mess_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
      with_app([&](App& app) {
        auto index = mess_at_window(app, hwnd);
        std::vector<Mess>& messes = app.household.messes;
        if (index && *index < messes.size()) {
          // Later messes move down one place: with three messes, cleaning number 1 puts number 2
          // in window 1. The render below redraws them and hides window 2.
          messes.erase(messes.begin() + ptrdiff_t(*index));
          trace(secs_since_start(), "mess cleaned");
          save_now(app);
        }
        render_scene(app, secs_since_start());
      });
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace tavlin
