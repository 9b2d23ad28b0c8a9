#include "app/run.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/app.h"
#include "app/desktop.h"
#include "app/host/events.h"
#include "app/kitty.h"
#include "app/logic/balance.h"
#include "app/logic/cats.h"
#include "app/logic/desktop_scan.h"
#include "app/logic/household.h"
#include "app/logic/places.h"
#include "app/logic/screen_rect.h"
#include "app/logic/startup.h"
#include "app/logic/update/update.h"
#include "app/panels/panel.h"
#include "app/panels/radial.h"
#include "app/panels/tray.h"
#include "app/platform.h"
#include "app/scene/scene.h"
#include "app/surface.h"
#include "app/win32.h"
#include "core/base/check.h"
#include "core/base/convert.h"
#include "core/breed/breed.h"
#include "core/record/save.h"
#include "core/record/settings.h"
#include "core/sim/care.h"
#include "core/store/store.h"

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

// Deletes the files an update may have left beside us.
void remove_update_leftovers() {
  auto exe = exe_path();
  if (!exe) return;
  for (std::string_view leftover : {kOldExe, kNewExe, kPartialExe}) {
    std::error_code ec;
    std::filesystem::remove(exe_sibling(*exe, leftover), ec);
  }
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

  Loaded loaded = load_household(*folder, local_stamp(), trunc_to<int64_t>(unix_now()), real_disk(),
                                  local_time_zone());
  for (const std::string& line : loaded.mended) trace(secs_since_start(), "save read: " + line);
  app->household = std::move(loaded.household);
  app->store = std::move(loaded.store);
  SaveFile& household = app->household;
  // The size choice is a development option; everyone else gets tiny cats.
  if (!env_set("TAVLIN_DEV")) household.settings.size = CatSize::Tiny;

  double now_unix = unix_now();
  app->last_needs = now_unix;
  app->catch_up_events =
      prepare_household(household, app->breeds, args, now_unix, app->rates, app->random);
  app->language = current_language(household.settings, app->auto_language);

  // The monitors, and the cat scale from the one under the cursor.
  POINT cursor{};
  GetCursorPos(&cursor);
  Monitor cursor_monitor = monitor_info(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST));
  app->monitors = enumerate_monitors();
  app->dpi = cursor_monitor.dpi;
  app->scale = cat_scale(cursor_monitor.dpi, household.settings.size);

  HWND host = CreateWindowExW(WS_EX_TOOLWINDOW, L"TavlinHost", L"Tavlin", WS_POPUP, 0, 0, 0, 0,
                              nullptr, nullptr, module, nullptr);
  TAVLIN_CHECK(host != nullptr, "create host window");
  app->host = host;
  register_keyboard(host);
  create_scene_windows(*app);
  app->radial = create_radial_menu(module);
  // The cat windows: the first cat on the cursor monitor, the others spread
  // over the monitors.
  std::vector<ScreenRect> work_areas;
  for (const Monitor& m : app->monitors) work_areas.push_back(m.work);
  for (size_t i = 0; i < household.cats.size(); ++i) {
    CatPlacement place = place_cat(i, work_areas, cursor_monitor.work, app->scale, app->random);
    const Monitor& monitor = place.on_cursor_monitor ? cursor_monitor : app->monitors[place.monitor];
    app->views.push_back(create_cat_view(module, body_metrics(*app, household.cats[i]),
                                         app->pixel_factor, monitor, place.x, place.y, place.seed));
  }
  add_tray_icon(*app);

  mark_start_instant();
  app->world = rebuild_world(app->monitors);

  app->sound_random.state = seed_from_clock();
  if (loaded.message) add_message(app->pending_message, message_text(app->language, *loaded.message));
  app_slot().put(std::move(app));

  auto hooks = std::make_unique<EventHooks>();
  SetTimer(host, kTimerHidden, 30000, nullptr);
  with_app([](App& a) {
    for (CatView& view : a.views) show_cat_view(view, true);
    std::vector<CatEvents> events = std::move(a.catch_up_events);
    for (const CatEvents& e : events) apply_sim_events(a, e.first, e.second);
    place_default_props(a.household, place_monitors(a));
    save_now(a);
    watch_fullscreen(a);
    tick(a);
  });
  show_pending_message(host);

  run_message_loop();
  hooks.reset();
  // Those that waited behind a box the user quit from go with the program.
  message_queue().clear();

  bool saved = false;
  with_app([&](App& a) {
    save_now(a);
    // The idle benchmark counts the pictures of a run of any length up to here.
    trace(secs_since_start(), "quit after " + std::to_string(a.ticks) + " ticks, " +
                                  std::to_string(layered_sends()) + " window pictures");
    saved = true;
  });
  TAVLIN_CHECK(saved || !app_slot().present(), "application state borrowed at the stop");
  // A message raised as the host window went, or by the last save, is told
  // before the program ends, but only once the cats and every window have
  // gone and the single-instance mutex is free: while the box is up nothing
  // the user does is lost unsaved, and the program an update has just
  // started (or the user, starting it again) is not turned away.
  take_pending_message(app_slot(), message_queue());
  app_slot().take().reset();
  mutex.reset();
  show_pending_message(nullptr);
}

void save_now(App& app) {
  SaveClock clock{unix_now(), secs_since_start(), local_stamp()};
  Status saved = save_household(app.store, app.household, clock);
  if (!saved) trace(clock.mono_now, "save failed: " + saved.error());
  // The program goes on with a failing disk; the user is told, so changes
  // are not lost without a word.
  if (auto notice = save_failure_notice(app.save_failure_told, saved, app.language,
                                        path_text(save_path(app.store.folder)))) {
    add_message(app.pending_message, *notice);
  }
}

}  // namespace tavlin
