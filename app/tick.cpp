// The self-scheduling tick and the needs by the wall clock.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/breaks/breaks.h"
#include "app/desktop.h"
#include "app/encounter/encounter.h"
#include "app/host/events.h"
#include "app/kitty.h"
#include "app/logic/breaks/bubble.h"
#include "app/logic/cat_step.h"
#include "app/logic/desktop_scan.h"
#include "app/logic/host/monitors.h"
#include "app/logic/household.h"
#include "app/logic/needs_clock.h"
#include "app/logic/places.h"
#include "app/logic/tick.h"
#include "app/panels/tray.h"
#include "app/platform.h"
#include "app/scene/scene.h"
#include "app/surface.h"
#include "app/toys/toy_seen.h"
#include "app/toys/toys.h"
#include "app/update/updater.h"
#include "app/win32.h"
#include "core/base/convert.h"
#include "core/mind/mind.h"
#include "core/nav/world.h"
#include "core/pet/action.h"
#include "core/pet/pet.h"
#include "core/pet/step.h"
#include "core/record/cat.h"
#include "core/record/save.h"
#include "core/silhouette/silhouette.h"

namespace tavlin {

namespace {

// While no rescan runs, the monitors are still compared this often.
constexpr double kMonitorCheckSecs = 5.0;

double user_idle_secs() {
  LASTINPUTINFO info{sizeof(LASTINPUTINFO), 0};
  // A failed query counts as no idle time, as if the user had just touched the machine.
  if (!GetLastInputInfo(&info)) return 0.0;
  return idle_secs(GetTickCount(), info.dwTime);
}

// One cat's step: perception, the body step with its mind, the drawing, the trace.
double step_one_cat(App& app, size_t i, double now, const Surroundings& around, Point cursor) {
  CatView& view = app.views[i];
  // An infinite delay asks for no tick, so a hidden cat leaves the pace to the others.
  if (view.hidden) return INFINITY;
  const Cat& looks = app.household.cats[i];
  bool silhouette = wants_silhouette(app.household.settings.silhouette, looks.appearance.coat);
  if (silhouette != view.silhouette) {
    set_silhouette(view, silhouette);
    trace(now, looks.name + (silhouette ? " drawn as a silhouette" : " drawn as pixel art"));
  }
  // What this cat knows of itself; perceive and set_body_factors both get it, and both run before
  // step_cat uses the mind and the body.
  OwnSense own;
  own.reach = eating_reach(view.metrics, app.pixel_factor);
  own.fed_at = view.fed_at;
  own.fresh_now = secs_since_start();
  own.shy_until = view.shy_until;
  own.lost = view.lost_toy;
  perceive(view.mind, app.household, i, around, own);
  set_body_factors(view.pet, app.household, i, around, own, view.metrics, app.pixel_factor);
  walk_carrier(app, i, now, cursor);
  follow_cat(app, i, now, cursor);
  std::optional<Point> interest =
      point_of_interest(app.household, around.places, view.social_target, around.toy, cursor);
  StepContext context{app.world, interest, app.scale, half_width(view.sprite_width, app.pixel_factor)};
  PoseFrame frame = step_cat(view.pet, now, context, view.mind, app.paths);
  draw_cat(view, frame, frame.facing_right, app.pixel_factor);
  // Tried after the step, so it goes by the position the cat has just reached.
  catch_toy(app, i, now);
  // The counter tells a new decision from one still being carried out, so each is traced once,
  // even when the same plan is chosen twice in a row.
  if (view.mind.slots.decisions != view.seen_decisions) {
    view.seen_decisions = view.mind.slots.decisions;
    const Cat& cat = app.household.cats[i];
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, " x=%.0f y=%.0f ", double(view.pet.motion.x),
                  double(view.pet.motion.y));
    char tail[64];
    std::snprintf(tail, sizeof tail, " sat=%.0f bowl=%.0f", double(cat.stats.satiety),
                  double(cat.memory.bowl_food));
    trace(now, cat.name + " " + std::string(view.mind.slots.label) + " " +
                   to_string(view.pet.action) + numbers + to_string(view.pet.motion.support) +
                   (view.pet.sneak ? " sneak" : "") + tail);
  }
  if (!(view.pet.action == view.seen_action)) {
    // Copied because seen_action is overwritten before the call; the reaction gets the old action
    // while the view already holds the new one.
    const Action seen = view.seen_action;
    view.seen_action = view.pet.action;
    react_to_new_action(app, i, seen, now);
  }
  return frame.delay;
}

// Cats sharing a hammock: at most two friends stay, resting side by side;
// the others are sent down. Asks for 0.03 s while it moves a cat.
double spread_hammocks(App& app, double since_last_scene, double now) {
  HammockSpread spread =
      spread_hammock_cats(app.household, cat_places(app), app.scale, since_last_scene);
  for (size_t i : spread.drop) {
    // The plan is set before the action ends, so it is already waiting when the cat is free to act
    // on it.
    app.views[i].mind.slots.forced = Plan::of(PlanKind::DropDown, "hammock_full");
    end_action(app.views[i], now);
  }
  for (const HammockMove& move : spread.moves) {
    CatView& view = app.views[move.cat];
    view.pet.motion.x = move.x;
    // The cat was already drawn in this tick at its old x, so it is drawn again at once instead of
    // waiting for the next tick.
    if (view.last_key) redraw_cat(view, view.last_key->facing_right, app.pixel_factor);
  }
  return spread.delay;
}

}  // namespace

// Charges the needs for the wall-clock time since the last call. last_needs moves on even when the
// gap is not positive: if the clock is set back from 1000 to 400, the gap of -600 charges nothing,
// and a call at 401 charges 1 second. Without that, the needs would stand still until the clock
// passed 1000 again.
void update_needs(App& app, double now) {
  double t = unix_now();
  double gap = t - app.last_needs;
  app.last_needs = t;
  if (!(gap > 0.0)) return;
  SaveFile& hh = app.household;
  std::vector<CatBodyNow> bodies;
  // One body per view in the same order, because the indices in the outcome are used for bodies,
  // views and cats alike.
  for (const CatView& view : app.views) {
    bodies.push_back(CatBodyNow{view.pet.action, view.pet.motion.support, view.pet.motion.x,
                                view.pet.facing_right, eating_reach(view.metrics, app.pixel_factor),
                                view.drag_samples.has_value()});
  }
  NeedsScene scene;
  scene.scale = app.scale;
  scene.water_x = water_bowl_x(hh, place_monitors(app));
  scene.bowl_x = home_xs(hh.cats, place_monitors(app), app.scale);
  NeedsOutcome out = advance_needs(hh, bodies, scene, gap, t, app.rates);
  for (size_t i : out.stop_action) end_action(app.views[i], now);
  for (size_t i : out.nothing_to_eat) {
    CatView& view = app.views[i];
    char line[160];
    // The body was recorded before the needs advanced, so this is where the mouth was when no food
    // was found.
    std::snprintf(line, sizeof line, " nothing to eat at x=%.0f", double(mouth_x(bodies[i])));
    trace(secs_since_start(), hh.cats[i].name + line);
    // Only a cat that is still eating is made to sit for 2 seconds; one already doing something
    // else is left to it.
    if (view.pet.action.kind == ActionKind::Eat) {
      view.mind.slots.forced = Plan::timed(PlanKind::Sit, 2.0, "no_food");
      end_action(view, now);
    }
  }
  for (const CatEvents& e : out.events) apply_sim_events(app, e.first, e.second);
  for (size_t i = 0; i < app.views.size(); ++i) {
    Appearance look = body_metrics(app, hh.cats[i]);
    const Appearance& had = app.views[i].appearance;
    // Rebuilding the sprite is kept for a look that really changed, since this loop runs with
    // every charge of the needs.
    bool same = look.coat == had.coat && look.size == had.size && look.build == had.build &&
                look.age == had.age && look.pattern_seed == had.pattern_seed &&
                look.detail == had.detail;
    if (same) continue;
    // The tray follows the first cat when it grows into a new stage.
    bool grew = i == 0 && look.age != had.age;
    rebuild_cat_sprite(app.views[i], look, app.pixel_factor);
    if (grew) refresh_tray(app);
  }
}

void tick(App& app, TickCause cause) {
  if (app.hidden) return;
  ++app.ticks;
  double now = secs_since_start();
  double idle = user_idle_secs();
  update_needs(app, now);
  double dt = now - app.last_tick;
  app.last_tick = now;

  keep_bubble_carried(app, now);
  if (auto due = step_breaks(app.breaks, app.household.settings.breaks, dt, idle,
                             env_set("TAVLIN_FAST_BREAKS"), pending_kind(app.bubble))) {
    choose_messenger(app, BubbleSubject{BubbleKind::Break, *due, 0}, now);
  }
  ReminderCheck reminders = check_reminders(app.household.notices, unix_now(),
                                            pending_kind(app.bubble) == PendingBubble::Reminder);
  if (reminders.due) choose_messenger(app, BubbleSubject{BubbleKind::Reminder, {}, *reminders.due}, now);

  poll_update(app, now);

  bool returned = step_away(app.away, idle);
  take_back_unseen_break(app, now);
  if (returned) {
    for (size_t i = 0; i < app.views.size(); ++i) {
      CatView& view = app.views[i];
      view.mind.owner_returned = true;
      if (view.pet.action.kind != ActionKind::Sleep) continue;
      float r = app.random.next_f32();
      if (0.6f * app.household.cats[i].traits.affectionate + 0.3f > r) end_action(view, now);
    }
  }

  for (CatView& view : app.views) {
    PixelPoint at{trunc_to<int32_t>(view.pet.motion.x), trunc_to<int32_t>(view.pet.motion.y - 2.0f)};
    // A cat that stays where it was stays on its monitor: it is looked up
    // again only when it moved, or after a display change cleared the handle.
    if (view.monitor_handle && at == view.monitor_at) continue;
    view.monitor_at = at;
    HMONITOR handle = MonitorFromPoint(POINT{at.x, at.y}, MONITOR_DEFAULTTONEAREST);
    // The monitor's areas and DPI are read again only when the cat is on
    // another monitor.
    if (handle != view.monitor_handle) {
      view.monitor_handle = handle;
      view.monitor = monitor_info(handle);
    }
  }

  RescanNeed need;
  for (const CatView& view : app.views) {
    bool on_floor = view.pet.motion.support.kind == SupportKind::Floor;
    need.wanted = need.wanted || !on_floor || now >= view.pet.action_end;
    need.airborne = need.airborne ||
                    (view.pet.motion.support.kind == SupportKind::Air && !view.pet.held_wall);
  }
  bool rescan = app.rescan_now || rescan_due(need, now, app.last_rescan);
  // NOTE: Wine sends no display-change message for a monitor added or taken
  // away outside it. The monitors are compared where the desktop is looked
  // at anyway, and now and then while every cat rests on a floor.
  if (rescan || now - app.last_monitor_check >= kMonitorCheckSecs) {
    app.last_monitor_check = now;
    std::vector<Monitor> monitors = enumerate_monitors();
    if (monitors_changed(app.monitors, monitors)) {
      trace(now, "the monitors changed: " + std::to_string(monitors.size()) + " now");
      take_monitors(app, std::move(monitors));
      rescan = true;
    }
  }
  if (rescan) {
    app.rescan_now = false;
    app.last_rescan = now;
    // Windows that moved since their records carry their cats first; the scan
    // then finds their platforms where the cats already are.
    update_window_speeds(app, now);
    std::vector<Platform> old = app.world.platforms;
    DesktopScan scan = scan_desktop(app.monitors);
    app.world.platforms = std::move(scan.platforms);
    app.world.walls = std::move(scan.walls);
    app.world.curtains = std::move(scan.curtains);
    rebuild_hammock_platforms(app.world, app.household.hammocks, app.scale);
    // Cats ride along on windows that moved without changing width.
    for (CatView& view : app.views) {
      Point by = ride_along(view.pet.motion.support, old, app.world.platforms);
      view.pet.motion.x += by.x;
      view.pet.motion.y += by.y;
    }
  }

  POINT cursor{};
  if (!GetCursorPos(&cursor)) cursor = POINT{0, 0};
  Point pointer{float(cursor.x), float(cursor.y)};

  step_toys(app, now, pointer);
  std::vector<double> delays{reminders.delay, step_encounter(app, now)};
  std::vector<float> bowls = home_xs(app.household.cats, place_monitors(app), app.scale);
  std::vector<CatPlace> places = cat_places(app);
  Surroundings around;
  around.places = places;
  around.bowls = bowls;
  around.litter_x = litter_box_x(app.household, place_monitors(app));
  around.water_x = water_bowl_x(app.household, place_monitors(app));
  around.monitors = place_monitors(app);
  around.scale = app.scale;
  around.now = now;
  around.idle = idle;
  around.toy = toy_seen(app);
  for (size_t i = 0; i < app.views.size(); ++i) {
    delays.push_back(step_one_cat(app, i, now, around, pointer));
    // The cats after this one see where its step took it.
    const CatView& stepped = app.views[i];
    places[i] = place_of(stepped.pet, stepped.mind, stepped.drag_samples.has_value(), stepped.hidden);
  }
  delays.push_back(render_scene(app, now));
  delays.push_back(spread_hammocks(app, now - app.last_scene, now));
  delays.push_back(follow_delay(app));
  app.last_scene = now;
  NextWake wake = next_wake(delays);
  if (autosave_due(now, app.store.last_save_secs, env_set("TAVLIN_TRACE"))) {
    save_now(app);
    trace(now, "autosave after " + std::to_string(app.ticks) + " ticks, " +
                   std::to_string(layered_sends()) + " window pictures");
  }
  if (!timer_serves(app.tick_period_ms, wake, cause == TickCause::Timer)) {
    uint32_t ms = timer_period_ms(wake.at);
    app.tick_period_ms = SetTimer(app.host, kTimerTick, ms, nullptr) ? std::optional(ms) : std::nullopt;
    // Without the timer no tick runs again: the cats stand still from here on.
    if (!app.tick_period_ms) trace(now, "tick timer not set: system error " + std::to_string(GetLastError()));
  }
}

}  // namespace tavlin
