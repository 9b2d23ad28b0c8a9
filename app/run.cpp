#include "app/run.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/app.h"
#include "app/desktop.h"
#include "app/logic/balance.h"
#include "app/logic/places.h"
#include "app/platform.h"
#include "core/base/check.h"
#include "core/sim/care.h"
#include "core/text/text.h"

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

uint64_t seed_from_clock() {
  FILETIME ft;
  GetSystemTimePreciseAsFileTime(&ft);
  return seed_from_system_time(uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime);
}

LocalStamp local_stamp() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

void message_loop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace

void run(const StartArgs& args) {
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  wait_for_previous(args);
  remove_update_leftovers();

  UniqueHandle mutex(CreateMutexW(nullptr, TRUE, L"Local\\TavlinDesktopCat"));
  if (GetLastError() == ERROR_ALREADY_EXISTS) return;  // a second start ends quietly

  HINSTANCE module = GetModuleHandleW(nullptr);
  TAVLIN_CHECK(module != nullptr, "module handle");
  register_window_classes(module);

  auto app = std::make_unique<App>();
  app->module = module;
  app->auto_language = automatic_language(GetUserDefaultUILanguage());

  app->random.state = seed_from_clock();

  auto folder = data_dir();
  TAVLIN_CHECK(folder.has_value(), "data folder");
  app->breeds = load_breeds(*folder);
  app->rates = load_balance(*folder).rates;

  Loaded loaded = load_household(*folder, local_stamp());
  app->household = std::move(loaded.household);
  app->store = std::move(loaded.store);
  SaveFile& household = app->household;
  // The size choice is a development option; everyone else gets tiny cats.
  if (!env_set("TAVLIN_DEV")) household.settings.size = CatSize::Tiny;

  app->catch_up_events =
      prepare_household(household, app->breeds, args, unix_now(), app->rates, app->random);
  app->language = current_language(household.settings, app->auto_language);

  // The monitors, and the cat scale from the one under the cursor.
  POINT cursor{};
  GetCursorPos(&cursor);
  Monitor cursor_monitor = monitor_info(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST));
  app->monitors = enumerate_monitors();
  app->dpi = cursor_monitor.dpi;
  app->scale = float(cursor_monitor.dpi) * size_factor(household.settings.size) / 96.0f;

  HWND host = CreateWindowExW(WS_EX_TOOLWINDOW, L"TavlinHost", L"Tavlin", WS_POPUP, 0, 0, 0, 0,
                              nullptr, nullptr, module, nullptr);
  TAVLIN_CHECK(host != nullptr, "create host window");
  app->host = host;
  mark_start_instant();
  app->world = rebuild_world(app->monitors);

  app->sound_random.state = seed_from_clock();
  if (loaded.message) app->pending_message = message_text(app->language, *loaded.message);
  app_slot().put(std::move(app));

  SetTimer(host, kTimerHidden, 30000, nullptr);
  with_app([](App& a) {
    place_default_props(a.household, a.monitors);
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
  if (now - app.store.last_save_secs > autosave) save_now(app);
  // Nothing asks for an earlier step yet: come back at the longest delay.
  SetTimer(app.host, kTimerTick, 60000, nullptr);
}

void save_now(App& app) {
  SaveClock clock{unix_now(), secs_since_start(), local_stamp()};
  (void)save_household(app.store, app.household, clock);
}

}  // namespace tavlin
