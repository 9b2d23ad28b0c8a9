// The ball and the toy windows under the pointer. What a grab, a trail
// sample and a throw do to the toy belongs to the toys; this file only turns
// the mouse into those calls.

#include "app/app.h"
#include "app/pointer/pointer.h"
#include "app/toys/toys.h"
#include "app/win32.h"

namespace tavlin {

LRESULT CALLBACK ball_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN: {
      POINT p = message_point(hwnd, lp);
      with_app([&](App& app) {
        grab_ball(app, float(p.x), float(p.y));
        SetCapture(hwnd);
      });
      return 0;
    }
    case WM_MOUSEMOVE:
      if (wp & MK_LBUTTON) {
        POINT p = message_point(hwnd, lp);
        with_app([&](App& app) { record_toy_trail(app, float(p.x), float(p.y)); });
      }
      return 0;
    case WM_LBUTTONUP:
      // NOTE: released outside the App borrow on purpose. ReleaseCapture sends
      // WM_CAPTURECHANGED at once, inside this call; under a borrow it would be
      // dropped and the throw lost. Here it finds the App free and throws.
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      with_app([](App& app) { throw_ball(app); });
      show_pending_message(nullptr);
      return 0;
    case WM_RBUTTONUP:
      with_app([](App& app) { stop_play(app); });
      show_pending_message(nullptr);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK toy_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_RBUTTONUP:
      with_app([](App& app) { stop_play(app); });
      show_pending_message(nullptr);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace tavlin
