/*
 * Receives what Windows, the tray and the program's own timers send to the host window and turns
 * it into calls on the App, borrowed through with_app. It also hides the cats while a full-screen
 * program runs. watch_fullscreen decides that after a change of foreground window and once more
 * from a timer, and keeps the result in app.hidden. While that is set the tick timer is stopped,
 * and the hidden timer keeps the cats' needs and the saves going.
 */
#include "app/app.h"
#include "app/desktop.h"
#include "app/host/events.h"
#include "app/kitty.h"
#include "app/logic/cats.h"
#include "app/logic/commands.h"
#include "app/logic/desktop_scan.h"
#include "app/panels/options.h"
#include "app/panels/radial.h"
#include "app/panels/tray.h"
#include "app/platform.h"
#include "app/pointer/pointer.h"
#include "app/scene/scene.h"
#include "app/sound/sound.h"
#include "app/win32.h"

#include <shellapi.h>

namespace tavlin {

// Works out whether the cats should be hidden and acts only when that differs from app.hidden, so
// repeated calls do no harm. The first cat's window stands for all of them when monitors are
// compared.
void watch_fullscreen(App& app) {
  if (app.views.empty()) return;
  HWND reference = app.views.front().window.get();
  bool full = false;
  QUERY_USER_NOTIFICATION_STATE state{};
  // These states hide the cats whichever monitor the program is on. Otherwise the foreground
  // window must cover the monitor the first cat is on.
  bool busy = SUCCEEDED(SHQueryUserNotificationState(&state)) &&
              (state == QUNS_BUSY || state == QUNS_RUNNING_D3D_FULL_SCREEN ||
               state == QUNS_PRESENTATION_MODE);
  if (busy) {
    if (app.hidden) return;
    full = true;
  } else {
    HWND f = GetForegroundWindow();
    // The shell's own windows and the desktop itself never count as a
    // full-screen program.
    std::string cls = f ? window_class_name(f) : std::string();
    bool shell = cls == "Shell_TrayWnd" || cls == "Progman" || cls == "WorkerW";
    if (f && f != reference && f != GetShellWindow() && f != GetDesktopWindow() && !shell) {
      HMONITOR mf = MonitorFromWindow(f, MONITOR_DEFAULTTONEAREST);
      HMONITOR mc = MonitorFromWindow(reference, MONITOR_DEFAULTTONEAREST);
      auto bounds = frame_bounds(f);
      full = bounds && mf == mc && covers_monitor(*bounds, monitor_info(mf).bounds);
    }
  }
  if (full == app.hidden) return;
  app.hidden = full;
  trace(secs_since_start(), std::string(full ? "cats hidden for a full-screen program" : "cats shown again") +
                                " after " + std::to_string(app.ticks) + " ticks");
  if (full) {
    // Nothing stays at the pointer over the full-screen program.
    if (placing(app)) cancel_drag(app);
    let_go_of_held_cats(app);
  }
  for (CatView& view : app.views) {
    // On return the cat's own hidden flag and its action decide, so a cat hidden for another
    // reason need not reappear.
    show_cat_view(view, !full && shown_after_full_screen(view.hidden, view.pet.action.kind));
  }
  if (full) hide_scene(app);
  if (!full) {
    tick(app);
  } else {
    KillTimer(app.host, kTimerTick);
    // The timer is gone, so its remembered period must go too, or it would describe a timer that
    // no longer runs.
    app.tick_period_ms.reset();
    stop_sounds(app);
  }
}

void raise_cats(App& app) {
  for (CatView& view : app.views) {
    // Puts the window at the top of the topmost ones without taking the focus; the zeros are
    // ignored because of the no-move and no-size flags.
    SetWindowPos(view.window.get(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  }
  raise_radial(app.radial);
}

void CALLBACK on_foreground_event(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
  with_app([](App& app) {
    watch_fullscreen(app);
    raise_cats(app);
    // A program may fill the screen only after it comes to the front, so look again 1.5 seconds
    // later. Setting the same timer again restarts it, so quick switches lead to one late check.
    SetTimer(app.host, kTimerFullscreen, 1500, nullptr);
  });
}

LRESULT CALLBACK host_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The shell sends this after it restarted, when the tray icon is gone.
  static const UINT taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
  // Registration gives 0 on failure, which is also the number of WM_NULL; without the second test
  // that message would add the icon again.
  if (msg == taskbar_created && taskbar_created != 0) {
    with_app([](App& app) { add_tray_icon_again(app); });
    return 0;
  }
  switch (msg) {
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_QUERYENDSESSION:
      with_app([](App& app) { save_now(app); });
      return TRUE;
    case WM_POWERBROADCAST:
      if (wp == PBT_APMSUSPEND) with_app([](App& app) { save_now(app); });
      return TRUE;
    case WM_WININICHANGE:
    case WM_DISPLAYCHANGE:
    case WM_DPICHANGED:
      // The displays changed: new monitors, floors and a fresh scan of the
      // windows. The cat scale is kept.
      with_app([](App& app) { on_display_change(app); });
      return 0;
    case WM_INPUT:
      on_raw_input(lp);
      // Leaves the switch instead of returning, because DefWindowProcW does the clean-up for
      // WM_INPUT.
      break;
    case kMsgRebuild:
      with_app([](App& app) { rebuild_panels(app); });
      return 0;
    case kMsgWindowsMoved:
      with_app([](App& app) { follow_moved_windows(app); });
      return 0;
    case kMsgPropClicked:
      with_app([&](App& app) { on_prop_clicked(app, reinterpret_cast<HWND>(wp)); });
      return 0;
    case kMsgTray:
      on_tray_message(hwnd, lp);
      return 0;
    case WM_COMMAND: {
      int command = LOWORD(wp);
      // Rehoming is asked for first by the window that offers it; a rehome
      // number reaching the host window is never acted on.
      auto target = command::decode_cat_command(command);
      if (target && target->action == int(command::CatAction::Rehome)) return 0;
      with_app([&](App& app) { run_command(app, command); });
      // Comes after with_app has returned, so the App is no longer borrowed when a message is
      // shown.
      show_pending_message(hwnd);
      return 0;
    }
    case WM_TIMER:
      switch (wp) {
        case kTimerTick:
          with_app([](App& app) { tick(app, TickCause::Timer); });
          show_pending_message(hwnd);
          return 0;
        case kTimerFullscreen:
          // Windows timers repeat until killed; this makes it a single check.
          KillTimer(hwnd, kTimerFullscreen);
          with_app([](App& app) { watch_fullscreen(app); });
          return 0;
        case kTimerHidden:
          with_app([](App& app) {
            if (!app.hidden) return;
            update_needs(app, secs_since_start());
            // Saves only once more than 300 seconds have passed since the last save, however often
            // the timer fires.
            if (secs_since_start() - app.store.last_save_secs > 300.0) save_now(app);
          });
          show_pending_message(hwnd);
          return 0;
        case kTimerDrag:
          with_app([](App& app) { draw_drag_ghost(app); });
          return 0;
      }
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace tavlin
