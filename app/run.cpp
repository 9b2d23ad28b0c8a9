#include "app/run.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/app.h"
#include "app/platform.h"
#include "core/base/check.h"

namespace tavlin {

namespace {

// Waits up to 15 s for the process that handed over to this one to end.
void wait_for_previous(const StartArgs& args) {
  if (!args.after_update) return;
  auto pid = parse_pid(*args.after_update);
  if (!pid) return;
  UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, *pid));
  if (process) WaitForSingleObject(process.get(), 15000);
}

// Deletes the exe.old and exe.new files an update may have left beside us.
void remove_update_leftovers() {
  auto exe = exe_path();
  if (!exe) return;
  std::error_code ec;
  std::filesystem::remove(exe_sibling(*exe, "exe.old"), ec);
  std::filesystem::remove(exe_sibling(*exe, "exe.new"), ec);
}

void message_loop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace

void print_desktop_dump() {
  // The desktop model is printed once the desktop scan exists; until then the
  // dump is empty.
  std::fflush(stdout);
}

void run(const StartArgs& args) {
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  wait_for_previous(args);
  remove_update_leftovers();

  UniqueHandle mutex(CreateMutexW(nullptr, TRUE, L"Local\\TavlinDesktopCat"));
  if (GetLastError() == ERROR_ALREADY_EXISTS) return;  // a second start ends quietly

  HINSTANCE module = GetModuleHandleW(nullptr);
  TAVLIN_CHECK(module != nullptr, "module handle");
  register_window_classes(module);

  HWND host = CreateWindowExW(WS_EX_TOOLWINDOW, L"TavlinHost", L"Tavlin", WS_POPUP, 0, 0, 0, 0,
                              nullptr, nullptr, module, nullptr);
  TAVLIN_CHECK(host != nullptr, "create host window");
  mark_start_instant();

  auto app = std::make_unique<App>();
  app->host = host;
  app->module = module;
  app_slot().put(std::move(app));

  SetTimer(host, kTimerHidden, 30000, nullptr);
  with_app([](App& a) {
    save_now(a);
    tick(a);
  });
  show_pending_message(host);

  message_loop();

  bool saved = false;
  with_app([&](App& a) {
    save_now(a);
    saved = true;
  });
  TAVLIN_CHECK(saved || !app_slot().present(), "application state borrowed at the stop");
  std::unique_ptr<App> last = app_slot().take();
  last.reset();
}

void run_command(App& app, int command) {
  switch (command) {
    case 99:  // quit
      save_now(app);
      DestroyWindow(app.host);
      app.host = nullptr;
      break;
    default:
      break;
  }
}

void tick(App& app) {
  double now = secs_since_start();
  app.last_tick = now;
  double autosave = env_set("TAVLIN_TRACE") ? 20.0 : 300.0;
  if (now - app.last_save > autosave) save_now(app);
  // Nothing asks for an earlier step yet: come back at the longest delay.
  SetTimer(app.host, kTimerTick, 60000, nullptr);
}

void save_now(App& app) { app.last_save = secs_since_start(); }

}  // namespace tavlin
