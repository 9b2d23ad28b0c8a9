// The numeric commands of the menus and windows. What each number means is
// data in app/logic/dispatch.h; this file carries it out on the App.

#include <optional>

#include "app/app.h"
#include "app/desktop.h"
#include "app/encounter/encounter.h"
#include "app/kitty.h"
#include "app/logic/cat_step.h"
#include "app/logic/commands.h"
#include "app/logic/desktop_scan.h"
#include "app/logic/dispatch.h"
#include "app/logic/household.h"
#include "app/logic/kinds.h"
#include "app/panels/house.h"
#include "app/panels/options.h"
#include "app/panels/status.h"
#include "app/panels/tray.h"
#include "app/platform.h"
#include "app/pointer/pointer.h"
#include "app/sound/sound.h"
#include "app/toys/toys.h"
#include "app/update/updater.h"
#include "app/win32.h"
#include "core/pet/step.h"
#include "core/record/cat.h"
#include "core/record/settings.h"
#include "core/voice/voice.h"

namespace tavlin {

namespace {

// The numbers are cat indices and must be used before any cat is added or removed.
void end_actions(App& app, const std::vector<size_t>& cats, double now) {
  for (size_t i : cats) end_action(app.views[i], now);
}

void feed(App& app, double now) {
  // The cats that fill_food_bowls returns have their current action cut short; the others carry
  // on.
  end_actions(app, fill_food_bowls(app.household.cats, cat_places(app)), now);
  // The bowls stay drawn a while, so the cats can be seen going to them.
  for (CatView& view : app.views) view.fed_at = now;
}

void set_setting(App& app, const FixedCommand& command) {
  Settings& settings = app.household.settings;
  // The new value is stored first, since the steps below read it back from the settings.
  apply_setting(settings, command);
  switch (command.setting) {
    case SettingKind::Size:
      apply_size(app);
      break;
    case SettingKind::Language:
      app.language = current_language(settings, app.auto_language);
      refresh_tray(app);
      break;
    case SettingKind::Autostart:
      set_autostart(settings.autostart);
      break;
    // These settings are only stored; nothing on the desktop has to be redrawn or registered for
    // them.
    case SettingKind::Pace:
    case SettingKind::StayAdult:
    case SettingKind::Death:
      break;
  }
}

// A test of the hiss: the second cat is put beside the first, which hisses at it.
void test_hiss(App& app, double now) {
  // Needs at least two cats, which run_fixed checks before calling.
  CatView& first = app.views[0];
  CatView& second = app.views[1];
  float width = half_width(first.sprite_width, app.pixel_factor);
  // A second cat held by the user is not moved, so it stays under the cursor.
  if (!second.drag_samples) put_beside(first.pet, second.pet, width, now);
  first.mind.slots.forced = Plan::facing(PlanKind::Hiss, 2.0, true, "test_hiss");
  end_action(first, now);
  hiss_at(app, app.household.cats[0].id, app.household.cats[1].id, now);
}

// Carries out a fixed command; false when it does nothing at all.
bool run_fixed(App& app, const FixedCommand& command, double now) {
  // The commands that take cats 0 and 1 check this first. Returning false for a missing partner
  // also skips the save and the tick in run_command.
  bool two_cats = app.household.cats.size() >= 2;
  switch (command.kind) {
    case CommandKind::Ignored:
      return false;
    case CommandKind::Feed:
      feed(app, now);
      break;
    case CommandKind::Play:
      start_play(app, command.toy);
      break;
    case CommandKind::CleanLitter:
      clean_litter_box(app.household);
      // The box stays drawn for three seconds after the command, counted in seconds since start;
      // the water bowl below gets 25.
      app.litter_shown_until = now + 3.0;
      break;
    case CommandKind::Adopt:
      // An index is valid below the number of breeds: with five breeds, 5 is refused. No index at
      // all is allowed and means a random breed.
      if (command.breed && *command.breed >= app.breeds.size()) return false;
      adopt(app, command.breed, Stage::Kitten);
      break;
    case CommandKind::Setting:
      set_setting(app, command);
      break;
    case CommandKind::StopPlay:
      stop_play(app);
      break;
    case CommandKind::HouseWindow:
      open_house_window(app);
      break;
    case CommandKind::Options:
      open_options_window(app, command.tab);
      break;
    case CommandKind::Place:
      // These things belong to no single cat, so 0 is passed where placing a bed passes the cat's
      // id.
      begin_drag(app, command.drag, 0);
      break;
    case CommandKind::Water:
      end_actions(app, fill_water_bowl(app.household, cat_places(app)), now);
      app.water_shown_until = now + 25.0;
      break;
    case CommandKind::NewReminder:
      open_reminder_editor(app, std::nullopt);
      break;
    case CommandKind::CheckUpdate:
      start_update_check(app, true);
      break;
    case CommandKind::TakeDownHammocks:
      // The cats are dropped first, while the hammocks they lie on still exist; the platforms go
      // after that.
      for (CatView& view : app.views) drop_off_hammock(view.pet);
      take_down_hammocks(app.household, app.world, app.scale);
      break;
    case CommandKind::Encounter:
      if (!two_cats) return false;
      (void)start_encounter(app, app.household.cats[0].id, app.household.cats[1].id, command.fight,
                            now);
      break;
    case CommandKind::TestHiss:
      if (!two_cats) return false;
      test_hiss(app, now);
      break;
    case CommandKind::Quit:
      // The household is saved before the window goes. The handle is then set to null so that the
      // App's destructor does not destroy the window a second time.
      save_now(app);
      DestroyWindow(app.host);
      app.host = nullptr;
      break;
  }
  return true;
}

// Lifts the cat out of whatever it does and drops it from the top of the
// monitor under the cursor.
void call_cat(App& app, size_t index, double now) {
  CatView& view = app.views[index];
  POINT cursor{};
  GetCursorPos(&cursor);
  Monitor monitor = monitor_info(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST));
  // A view without a surface counts as height 0. With the work area's top at 0 and a surface 64
  // high, the cat starts at y = 64.
  float height = float(view.surface ? view.surface->height() : 0);
  lift_for_call(view.pet, float(cursor.x), float(monitor.work.top) + height, now);
}

// Carries out a per-cat command; false when it does nothing at all.
bool run_for_cat(App& app, size_t index, int action, double now) {
  using command::CatAction;
  // Both references lead into vectors that Rehome changes, so neither may be used after
  // remove_cat.
  Cat& cat = app.household.cats[index];
  CatView& view = app.views[index];
  uint64_t id = cat.id;
  auto show = [&](const CareShown& shown) {
    view.icon_kind = shown.icon;
    view.icon_until = now + shown.secs;
    play_sound(app, index, shown.sound);
  };
  // A number that matches no action falls through the switch to false, and then nothing is saved
  // or ticked.
  switch (CatAction(action)) {
    case CatAction::Treat:
      show(treat_cat(cat));
      return true;
    case CatAction::Medicine:
      show(give_medicine(cat));
      return true;
    case CatAction::Status:
      open_status_window(app, index);
      return true;
    case CatAction::Call:
      call_cat(app, index, now);
      play_sound(app, index, SoundKind::Trill);
      return true;
    case CatAction::Rehome:
      remove_cat(app, index);
      // When the last cat has been rehomed a random kitten takes its place; if adopt_random gives
      // none, the desktop stays empty.
      if (app.household.cats.empty()) {
        if (auto kitten = adopt_random(app.breeds, app.household.cats, app.random, unix_now())) {
          add_cat(app, std::move(*kitten));
        }
      }
      return true;
    case CatAction::PlaceBed:
      begin_drag(app, DragKind::Bed, id);
      return true;
    case CatAction::Follow:
      start_follow(app, id, now);
      // The exclamation mark shows for 1.2 seconds, and the current action is ended so the cat can
      // react at once.
      view.mark_kind = MarkKind::Exclamation;
      view.mark_until = now + 1.2;
      end_action(view, now);
      return true;
  }
  return false;
}

void finish(App& app, Then then) {
  // The save comes before the tick, so the file holds the state the command left. A value that is
  // neither of these two only ticks.
  if (then == Then::SaveAndTick) save_now(app);
  if (then != Then::Nothing) tick(app);
}

}  // namespace

void run_command(App& app, int number) {
  double now = secs_since_start();
  // Numbers from kPerCat up hold both a cat index and an action. The cat count is passed along so
  // that a number for a cat not in the list gives no target.
  if (number >= command::kPerCat) {
    auto target = addressed_cat(number, app.household.cats.size());
    if (target && run_for_cat(app, target->index, target->action, now)) {
      // What follows is decided from the action number alone, because the cat may be gone by now.
      finish(app, per_cat_then(target->action));
    }
    return;
  }
  FixedCommand command = fixed_command(number);
  if (run_fixed(app, command, now)) finish(app, command.then);
}

void rehome_selected_cat(uint64_t cat_id) {
  HWND host = nullptr;
  with_app([&](App& app) {
    // The handle is copied out for use after the borrow. It stays null when with_app drops the
    // event, and then no message is shown.
    host = app.host;
    // The index is looked up only now and packed into a command number, so rehoming from the
    // window takes the same path, save and tick as from a menu.
    if (auto index = cat_index(app, cat_id)) {
      run_command(app, command::for_cat(*index, command::CatAction::Rehome));
    }
    // Refilled even when the cat was not found, so the window's list matches the household again.
    refill_options_cats(app);
  });
  // Done outside with_app, since the box runs its own message loop while it is open.
  if (host) show_pending_message(host);
}

}  // namespace tavlin
