#include "app/app.h"

#include "app/breaks/breaks.h"
#include "app/logic/slot.h"
#include "app/panels/house.h"
#include "app/panels/options.h"
#include "app/panels/radial.h"
#include "app/panels/status.h"
#include "app/pointer/pointer.h"
#include "app/sound/sound.h"
#include "app/surface.h"
#include "app/win32.h"

namespace tavlin {

App::~App() {
  // The player reads the sound buffer until it is stopped; the buffer goes
  // with the App.
  stop_sounds(*this);
  if (host) DestroyWindow(host);
}

Slot<App>& app_slot() {
  // The slot's destructor runs when the UI thread ends and drops any App left.
  static thread_local Slot<App> slot;
  return slot;
}

MessageQueue& message_queue() {
  static thread_local MessageQueue queue;
  return queue;
}

bool show_message(HWND owner, const std::string& text, bool question) {
  // A message raised while this box is up waits for it to close.
  BoxShown box(message_queue());
  std::wstring wide = widen(text);
  UINT flags = question ? MB_YESNO | MB_ICONQUESTION : MB_ICONINFORMATION;
  return MessageBoxW(owner, wide.c_str(), L"Tavlin", flags) == IDYES;
}

void show_pending_message(HWND owner) {
  // A message box cannot be owned by a window already destroyed (the host
  // after the quit command): the message waits for the end of the message
  // loop, which shows it without an owner.
  if (owner && !IsWindow(owner)) return;
  tavlin::show_pending_message(
      app_slot(), message_queue(), [&](const std::string& text) { show_message(owner, text, false); },
      [&](const std::string& text) { return show_message(owner, text, true); },
      [&] { return !owner || IsWindow(owner); });
}

namespace {

void register_class(HINSTANCE module, const wchar_t* name, WNDPROC proc, HCURSOR cursor,
                    HICON icon = nullptr, HBRUSH background = nullptr) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = module;
  wc.hCursor = cursor;
  wc.hIcon = icon;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClassW(&wc);
}

}  // namespace

void register_window_classes(HINSTANCE module) {
  register_class(module, L"TavlinHost", &host_wnd_proc, nullptr);
  HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
  register_class(module, L"TavlinCat", &cat_wnd_proc, hand);
  register_class(module, L"TavlinBall", &ball_wnd_proc, hand);
  register_class(module, L"TavlinToy", &toy_wnd_proc, nullptr);
  register_class(module, L"TavlinMess", &mess_wnd_proc, hand);
  register_class(module, L"TavlinRadial", &radial_wnd_proc, hand);
  register_class(module, L"TavlinPlace", &place_wnd_proc, hand);
  register_class(module, L"TavlinNote", &note_wnd_proc, hand);
  register_class(module, L"TavlinOverlay", &overlay_wnd_proc, nullptr);
  // The panels: the application icon, the arrow and the window colour.
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  HICON icon = LoadIconW(module, MAKEINTRESOURCEW(1));
  HBRUSH window_colour = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  register_class(module, L"TavlinOptions", &options_wnd_proc, arrow, icon, window_colour);
  register_class(module, L"TavlinAsk", &ask_wnd_proc, arrow, icon, window_colour);
  register_class(module, L"TavlinStatus", &status_wnd_proc, arrow, icon, window_colour);
  register_class(module, L"TavlinHouse", &house_wnd_proc, arrow, icon, window_colour);
}

}  // namespace tavlin
