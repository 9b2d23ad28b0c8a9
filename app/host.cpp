#include "app/app.h"
#include "app/platform.h"

namespace tavlin {

LRESULT CALLBACK host_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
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
    case WM_COMMAND: {
      int command = LOWORD(wp);
      // Per-cat rehome commands are never acted on.
      if (command >= 1000 && (command - 1004) % 10 == 0) return 0;
      with_app([&](App& app) { run_command(app, command); });
      show_pending_message(hwnd);
      return 0;
    }
    case WM_TIMER:
      switch (wp) {
        case kTimerTick:
          with_app([](App& app) { tick(app); });
          show_pending_message(hwnd);
          return 0;
        case kTimerFullscreen:
          KillTimer(hwnd, kTimerFullscreen);
          return 0;
        case kTimerHidden:
          with_app([](App& app) {
            if (app.hidden && secs_since_start() - app.store.last_save_secs > 300.0) save_now(app);
          });
          show_pending_message(hwnd);
          return 0;
        case kTimerDrag:
          return 0;
      }
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace tavlin
