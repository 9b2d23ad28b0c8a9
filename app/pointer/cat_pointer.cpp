// The pointer over a cat: stroking, picking up, carrying, throwing and the
// right click.

#include <windowsx.h>

#include <cstdio>

#include "app/app.h"
#include "app/breaks/breaks.h"
#include "app/desktop.h"
#include "app/kitty.h"
#include "app/logic/cat_step.h"
#include "app/logic/kinds.h"
#include "app/logic/pointer/petting.h"
#include "app/logic/pointer/throw.h"
#include "app/panels/radial.h"
#include "app/platform.h"
#include "app/pointer/pointer.h"
#include "app/scene/scene.h"
#include "app/sound/sound.h"
#include "app/toys/toys.h"
#include "app/win32.h"
#include "core/base/convert.h"
#include "core/mind/mind.h"
#include "core/nav/world.h"
#include "core/pet/action.h"
#include "core/pet/pet.h"
#include "core/pet/step.h"
#include "core/record/cat.h"
#include "core/sim/care.h"
#include "core/voice/voice.h"

namespace tavlin {

namespace {

std::optional<size_t> cat_at_window(const App& app, HWND hwnd) {
  for (size_t i = 0; i < app.views.size(); ++i) {
    if (app.views[i].window.get() == hwnd) return i;
  }
  return std::nullopt;
}

bool may_turn(ActionKind kind) {
  return kind == ActionKind::Idle || kind == ActionKind::Sit || kind == ActionKind::Loaf ||
         kind == ActionKind::Beg;
}

// One petting stroke: a sleeping cat only grows fonder; an awake one enjoys
// it or is irritated and walks away hissing.
void pet_stroke(App& app, size_t i, double now) {
  touch_carrier(app, app.household.cats[i].id);
  Cat& cat = app.household.cats[i];
  CatView& view = app.views[i];
  if (view.pet.action.kind == ActionKind::Sleep) {
    add_bond(cat, 0.05f);
  } else if (!react_to_petting(cat)) {
    view.mark_kind = MarkKind::Brackets;
    view.mark_until = now + 2.0;
    float away = walk_away_x(view.pet.motion.x, view.petting.stroke_x, app.scale);
    view.mind.slots.forced = Plan::walk_to(away, false, false, "petting_irritated");
    end_action(view, now);
    play_sound(app, i, SoundKind::Hiss);
    return;
  }
  if (count_stroke(view.petting)) {
    view.icon_kind = cat.traits.affectionate > 0.5f ? IconKind::Heart : IconKind::MusicNotes;
    view.icon_until = now + 1.8;
    play_sound(app, i, SoundKind::Purr);
  }
}

// The held cat hangs from the pointer; its body is stepped and drawn at once.
void carry(App& app, size_t i, float x, float y, double now) {
  CatView& view = app.views[i];
  float feet = held_cat_y(y, view.sprite_height, app.pixel_factor, app.scale);
  push_sample(*view.drag_samples, {now, x, feet});
  view.pet.motion.x = x;
  view.pet.motion.y = feet;
  POINT p{trunc_to<LONG>(x), trunc_to<LONG>(feet - 2.0f)};
  HMONITOR handle = MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST);
  if (handle != view.monitor_handle) {
    view.monitor_handle = handle;
    view.monitor = monitor_info(handle);
  }
  float half_width = float(app.pixel_factor) * float(view.sprite_width) * 0.35f;
  StepContext context{app.world, std::nullopt, app.scale, half_width};
  PoseFrame frame = step_cat(view.pet, now, context, view.mind, app.paths);
  draw_cat(view, frame, frame.facing_right, app.pixel_factor);
  render_scene(app, now);
}

void pick_up(App& app, size_t i, HWND hwnd, POINT at) {
  double now = secs_since_start();
  touch_carrier(app, app.household.cats[i].id);
  Cat& cat = app.household.cats[i];
  CatView& view = app.views[i];
  pick_up_body(view.pet, now);
  apply_rough_handling(cat, false);
  if (cat.traits.grumpy > 0.6f) {
    view.mark_kind = MarkKind::Brackets;
    view.mark_until = now + 2.0;
  }
  view.drag_samples.emplace();
  carry(app, i, float(at.x), float(at.y), now);
  SetCapture(hwnd);
  char line[96];
  std::snprintf(line, sizeof line, " picked up at x=%ld y=%ld%s", long(at.x), long(at.y),
                GetCapture() == hwnd ? "" : " without the capture");
  trace(now, cat.name + line);
}

// The release: the cat leaves the pointer with the speed of its last tenth
// of a second and falls from there.
void let_go(App& app, size_t i) {
  CatView& view = app.views[i];
  if (!view.drag_samples) return;
  double now = secs_since_start();
  std::vector<PointerSample> trail = std::move(*view.drag_samples);
  view.drag_samples.reset();
  Cat& cat = app.household.cats[i];
  // The release point ends the trail; without the cursor, where the cat hangs.
  PointerSample release{now, view.pet.motion.x, view.pet.motion.y};
  POINT at{};
  if (GetCursorPos(&at)) {
    release.x = float(at.x);
    release.y = held_cat_y(float(at.y), view.sprite_height, app.pixel_factor, app.scale);
  }
  Throw thrown = cat_throw(std::move(trail), release, app.scale);
  if (thrown.rough) {
    apply_rough_handling(cat, true);
    view.shy_until = now + 15.0 * double(cat.traits.timid);
    view.mark_kind = MarkKind::Exclamation;
    view.mark_until = now + 1.5;
    play_sound(app, i, SoundKind::Meow);
  }
  char line[96];
  std::snprintf(line, sizeof line, " thrown vx=%.0f vy=%.0f%s", double(thrown.velocity.vx),
                double(thrown.velocity.vy), thrown.rough ? " rough" : "");
  trace(now, cat.name + line);
  Pet& pet = view.pet;
  pet.motion.vx = thrown.velocity.vx;
  pet.motion.vy = thrown.velocity.vy;
  pet.motion.support = Support::air();
  pet.last_step = now;
  set_action(pet, Action::of(ActionKind::Fall), now, kOpenEnded);
  // NOTE: the WM_CAPTURECHANGED this sends arrives while the App is borrowed
  // and is dropped; the samples are already gone, so it has nothing to do.
  ReleaseCapture();
  tick(app);
}

void right_click(App& app, size_t i) {
  if (playing(app)) {
    stop_play(app);
  } else {
    open_radial_menu(app, app.household.cats[i].id);
  }
}

}  // namespace

POINT message_point(HWND hwnd, LPARAM lp) {
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  ClientToScreen(hwnd, &p);
  return p;
}

void let_go_of_held_cats(App& app) {
  for (size_t i = 0; i < app.views.size(); ++i) let_go(app, i);
}

void handle_pointer_move(App& app, size_t i, float x, float y) {
  double now = secs_since_start();
  CatView& view = app.views[i];
  if (view.drag_samples) {
    carry(app, i, x, y, now);
    return;
  }
  StrokeStep step = follow_pointer(view.petting, now, x, view.pet.motion.x,
                                   may_turn(view.pet.action.kind), app.scale);
  if (step.track_leave) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, view.window.get(), 0};
    TrackMouseEvent(&track);
  }
  if (step.face_right && *step.face_right != view.pet.facing_right) {
    view.pet.facing_right = *step.face_right;
    redraw_cat(view, view.pet.facing_right, app.pixel_factor);
  }
  if (step.stroke) pet_stroke(app, i, now);
}

LRESULT CALLBACK cat_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE: {
      POINT p = message_point(hwnd, lp);
      with_app([&](App& app) {
        auto i = cat_at_window(app, hwnd);
        if (!i) return;
        // A held cat whose capture was taken away unnoticed, or whose button
        // went up unseen, is let go here. NOTE: under Wine the capture can
        // stay with a cat window that was hidden while it held the mouse.
        bool button_down = (wp & MK_LBUTTON) != 0;
        if (app.views[*i].drag_samples && (GetCapture() != hwnd || !button_down)) {
          let_go(app, *i);
          return;
        }
        handle_pointer_move(app, *i, float(p.x), float(p.y));
      });
      return 0;
    }
    case WM_LBUTTONDOWN: {
      POINT p = message_point(hwnd, lp);
      with_app([&](App& app) {
        if (auto i = cat_at_window(app, hwnd)) pick_up(app, *i, hwnd, p);
      });
      show_pending_message(nullptr);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      with_app([&](App& app) {
        if (auto i = cat_at_window(app, hwnd)) let_go(app, *i);
      });
      show_pending_message(nullptr);
      return 0;
    case WM_RBUTTONUP:
      with_app([&](App& app) {
        if (auto i = cat_at_window(app, hwnd)) right_click(app, *i);
      });
      show_pending_message(nullptr);
      return 0;
    case WM_MOUSELEAVE:
      with_app([&](App& app) {
        if (auto i = cat_at_window(app, hwnd)) app.views[*i].petting.hovering = false;
      });
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace tavlin
