// The numeric commands of the menus and windows.

#include <algorithm>
#include <limits>

#include "app/app.h"
#include "app/desktop.h"
#include "app/logic/commands.h"
#include "app/logic/kinds.h"
#include "app/logic/places.h"
#include "app/platform.h"
#include "core/sim/care.h"
#include "core/text/text.h"

namespace tavlin {

namespace {

constexpr double kOpen = std::numeric_limits<double>::infinity();

bool busy_body(ActionKind kind) {
  return kind == ActionKind::Jump || kind == ActionKind::Fall || kind == ActionKind::Dragged;
}

void feed(App& app, double now) {
  for (size_t i = 0; i < app.household.cats.size(); ++i) {
    Cat& cat = app.household.cats[i];
    CatView& view = app.views[i];
    cat.memory.bowl_food = 100.0f;
    view.fed_at = now;
    ActionKind kind = view.pet.action.kind;
    if (!busy_body(kind) && kind != ActionKind::Eat && cat.stats.satiety < 92.0f) end_action(view, now);
  }
}

void water(App& app, double now) {
  app.household.water = 100.0f;
  app.water_shown_until = now + 25.0;
  for (size_t i = 0; i < app.household.cats.size(); ++i) {
    ActionKind kind = app.views[i].pet.action.kind;
    bool drinking = kind == ActionKind::Eat || kind == ActionKind::Drink;
    if (!busy_body(kind) && !drinking && app.household.cats[i].stats.hydration < 60.0f) {
      end_action(app.views[i], now);
    }
  }
}

void clean_litter(App& app, double now) {
  app.household.litter_uses = 0;
  app.litter_shown_until = now + 3.0;
  for (Cat& cat : app.household.cats) {
    cat.stats.litter = 0.0f;
    cat.stats.happiness += 3.0f;
    clamp_stats(cat.stats);
  }
}

void adopt(App& app, std::optional<size_t> breed_index) {
  if (app.household.cats.size() >= 6) {
    app.pending_message = std::string(tr(app.language, "adopt.full"));
    return;
  }
  double unix = unix_now();
  std::optional<Cat> cat;
  if (breed_index) {
    const Breed& breed = app.breeds[*breed_index];
    if (breed.fixed_name && breed_lives(app.household.cats, breed.id)) {
      app.pending_message = fill(tr(app.language, "adopt.already"), {{"{name}", *breed.fixed_name}});
      return;
    }
    cat = new_cat(clone_breed(breed), int64_t(unix), app.random);
  } else {
    cat = adopt_random(app.breeds, app.household.cats, app.random, unix);
  }
  if (cat) add_cat(app, std::move(*cat));
}

// Lifts the cat out of whatever it does and drops it from the top of the
// monitor under the cursor.
void call_cat(App& app, size_t index, double now) {
  CatView& view = app.views[index];
  Pet& pet = view.pet;
  POINT cursor{};
  GetCursorPos(&cursor);
  Monitor monitor = monitor_info(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST));
  pet.held_wall.reset();
  pet.pending_climb.reset();
  pet.two_hop = false;
  pet.motion.support = Support::air();
  pet.motion.vx = 0.0f;
  pet.motion.vy = 0.0f;
  set_action(pet, Action::of(ActionKind::Dragged), now, kOpen);
  pet.motion.x = float(cursor.x);
  pet.motion.y = float(monitor.work.top) + float(view.surface ? view.surface->height() : 0);
  set_action(pet, Action::of(ActionKind::Fall), now, kOpen);
}

void per_cat(App& app, size_t index, int action, double now) {
  using command::CatAction;
  Cat& cat = app.household.cats[index];
  CatView& view = app.views[index];
  switch (CatAction(action)) {
    case CatAction::Treat:
      give_treat(cat);
      view.icon_kind = IconKind::Heart;
      view.icon_until = now + 2.5;
      break;
    case CatAction::Medicine:
      cat.stats.health += 30.0f;
      cat.stats.happiness -= 5.0f;
      clamp_stats(cat.stats);
      view.icon_kind = cat.traits.grumpy > 0.5f ? IconKind::Scribble : IconKind::WaterDrop;
      view.icon_until = now + 2.0;
      break;
    case CatAction::Call:
      call_cat(app, index, now);
      tick(app);
      return;
    case CatAction::Rehome:
      remove_cat(app, index);
      if (app.household.cats.empty()) {
        if (auto kitten = adopt_random(app.breeds, app.household.cats, app.random, unix_now())) {
          add_cat(app, std::move(*kitten));
        }
      }
      break;
    default:
      return;  // the status window, the bed and follow mode come with their panels
  }
  save_now(app);
  tick(app);
}

}  // namespace

void run_command(App& app, int number) {
  double now = secs_since_start();
  using namespace command;
  if (auto target = decode_cat_command(number)) {
    if (target->index < app.household.cats.size()) per_cat(app, target->index, target->action, now);
    return;
  }
  Settings& settings = app.household.settings;
  switch (number) {
    case kFeed: feed(app, now); break;
    case kCleanLitter: clean_litter(app, now); break;
    case kAdoptRandom: adopt(app, std::nullopt); break;
    case kLangAuto:
      settings.lang.reset();
      app.language = app.auto_language;
      refresh_tray(app);
      break;
    case kLangEs: case kLangEn: case kLangDe: case kLangCa: {
      constexpr Lang kLangs[] = {Lang::Es, Lang::En, Lang::De, Lang::Ca};
      settings.lang = kLangs[number - kLangEs];
      app.language = *settings.lang;
      refresh_tray(app);
      break;
    }
    case kPaceShort: case kPaceNormal: case kPaceLong:
      settings.life.pace = Pace(number - kPaceShort);
      break;
    case kStayAdult: settings.life.stay_adult = !settings.life.stay_adult; break;
    case kDeathNever: case kDeathOldAge: case kDeathOldAgeOrNeglect:
      settings.life.death = DeathRule(number - kDeathNever);
      break;
    case kAutostart:
      settings.autostart = !settings.autostart;
      set_autostart(settings.autostart);
      break;
    case kWater: water(app, now); break;
    case kTakeDownHammocks:
      for (CatView& view : app.views) {
        if (view.pet.motion.support.kind == SupportKind::Platform &&
            is_hammock(view.pet.motion.support.platform)) {
          view.pet.motion.support = Support::air();
          view.pet.motion.y -= 1.0f;
        }
      }
      app.household.hammocks.clear();
      rebuild_hammock_platforms(app.world, app.household.hammocks, app.scale);
      break;
    case kQuit:
      save_now(app);
      DestroyWindow(app.host);
      app.host = nullptr;
      return;
    default:
      if (auto breed = adopted_breed(number); breed && *breed < app.breeds.size()) {
        adopt(app, *breed);
        break;
      }
      return;  // toys, panels, placing and updates come with their own parts
  }
  save_now(app);
  tick(app);
}

}  // namespace tavlin
