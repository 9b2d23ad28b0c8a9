// The cats on the desktop: adopting, adding and removing them, the
// simulation's events with the death flow, the places measured for them, the
// size of every cat, and the end of follow mode.

#include <string>

#include "app/app.h"
#include "app/desktop.h"
#include "app/kitty.h"
#include "app/logic/cat_step.h"
#include "app/logic/cats.h"
#include "app/logic/desktop_scan.h"
#include "app/logic/dispatch.h"
#include "app/logic/kinds.h"
#include "app/logic/places.h"
#include "app/logic/startup.h"
#include "app/panels/options.h"
#include "app/panels/radial.h"
#include "app/panels/tray.h"
#include "app/platform.h"
#include "app/win32.h"
#include "core/breed/breed.h"
#include "core/nav/world.h"
#include "core/record/cat.h"
#include "core/record/settings.h"
#include "core/sim/care.h"
#include "core/sim/needs.h"

namespace tavlin {

// ---- the household ----------------------------------------------------------

Appearance body_metrics(const App& app, const Cat& cat) {
  // The detail is computed from the DPI and the size setting, not read from app.scale, so the look
  // does not depend on app.scale being up to date.
  Appearance look = snapshot_appearance(cat);
  look.detail = cat_scale(app.dpi, app.household.settings.size);
  return look;
}

void adopt(App& app, std::optional<size_t> breed_index, Stage start) {
  const LifeConfig& life = app.household.settings.life;
  Adoption adoption = adopt_cat(app.household.cats, app.breeds, breed_index, start, life, unix_now(),
                                app.random, app.language);
  if (!adoption.cat) {
    if (!adoption.refusal.empty()) add_message(app.pending_message, adoption.refusal);
    return;
  }
  uint64_t id = adoption.cat->id;
  add_cat(app, std::move(*adoption.cat));
  // The dialog itself leaves the cats of named breeds with their name.
  open_rename_dialog(app, id);
}

void add_cat(App& app, Cat cat) {
  POINT cursor{};
  GetCursorPos(&cursor);
  // The nearest monitor is taken, so a cursor position outside every display still gives one.
  Monitor monitor = monitor_info(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST));
  app.household.cats.push_back(std::move(cat));
  // Must come before the view is built, as body_metrics takes the look from the cat as it stands
  // in the list.
  apply_breeds(app.household.cats, app.breeds);
  CatPlacement place = place_in_work_area(monitor.work, app.scale, app.random);
  app.views.push_back(create_cat_view(app.module, body_metrics(app, app.household.cats.back()),
                                      app.pixel_factor, monitor, place.x, place.y, place.seed));
  // While the cats are hidden for a full-screen program, the new window stays hidden like the
  // others.
  if (!app.hidden) show_cat_view(app.views.back(), true);
  refresh_tray(app);
}

// Later cats move down by one: after removing index 1 of three cats, the cat at 2 is at 1. Indices
// and pointers taken before the call must not be used after it.
void remove_cat(App& app, size_t index) {
  if (index >= app.household.cats.size()) return;
  uint64_t id = app.household.cats[index].id;
  // Follow mode ends before the erase, because end_follow finds the cat's view by its id and could
  // no longer let it go afterwards.
  if (app.follow_mode != FollowMode::Off && app.follow_cat == id) end_follow(app);
  // Cats and views are erased at the same index, which keeps the two lists parallel.
  app.household.cats.erase(app.household.cats.begin() + ptrdiff_t(index));
  app.views.erase(app.views.begin() + ptrdiff_t(index));
  for (CatView& view : app.views) {
    if (view.social_target == id) view.social_target.reset();
  }
  close_radial_if_cat_gone(app);
  refresh_tray(app);
}

std::optional<size_t> cat_index(const App& app, uint64_t id) {
  for (size_t i = 0; i < app.household.cats.size(); ++i) {
    if (app.household.cats[i].id == id) return i;
  }
  return std::nullopt;
}

// The pointer leads into the vector of views, so it holds only until a cat is added or removed.
// The index found among the cats is used for the views.
CatView* view_of(App& app, uint64_t id) {
  auto index = cat_index(app, id);
  return index ? &app.views[*index] : nullptr;
}

Cat* cat_of(App& app, uint64_t id) {
  auto index = cat_index(app, id);
  return index ? &app.household.cats[*index] : nullptr;
}

// Only moves the end time to now; the action itself is not replaced here. A cat that
// can_end_action rejects keeps its time, so callers cannot count on an immediate change.
void end_action(CatView& view, double now) {
  if (can_end_action(place_of(view.pet, view.mind, view.drag_samples.has_value(), view.hidden))) {
    view.pet.action_end = now;
  }
}

bool is_own_cat(const App& app, size_t index) {
  return index < app.household.cats.size() && is_own_cat(app.household.cats[index], app.breeds);
}

void apply_sim_events(App& app, uint64_t cat_id, const std::vector<SimEvent>& events) {
  auto found = cat_index(app, cat_id);
  if (!found) return;
  size_t index = *found;
  // The whole batch of events is reduced to at most one icon and the question of whether the cat
  // died.
  SimReaction reaction = react_to_sim_events(events);
  if (reaction.icon) {
    CatView& view = app.views[index];
    view.icon_kind = *reaction.icon;
    view.icon_until = secs_since_start() + kEventIconSecs;
  }
  if (!reaction.died) return;
  // The dead cat must still be in the list here, as mourn_cat reads it by index. Only then is it
  // removed and a kitten, if one is returned, added.
  std::optional<Cat> kitten = mourn_cat(app.household, index, app.breeds, unix_now(), app.language,
                                        app.pending_message, app.random);
  remove_cat(app, index);
  if (kitten) add_cat(app, std::move(*kitten));
  save_now(app);
}

// ---- places -----------------------------------------------------------------

std::span<const Monitor> place_monitors(const App& app) {
  // The first cat's monitor is the fallback; with no cats the pointer is null.
  return monitors_for_places(app.monitors, app.views.empty() ? nullptr : &app.views.front().monitor);
}

float work_fraction_x(const App& app, float fraction) {
  return work_fraction_x(place_monitors(app), fraction);
}

float home_x(const App& app, size_t index) {
  return home_x(app.household.cats, place_monitors(app), app.scale, index);
}

float litter_box_x(const App& app) { return litter_box_x(app.household, place_monitors(app)); }

namespace {

// Place i belongs to view i, so callers can use the position as a cat index. A cat counts as held
// while its view has drag samples.
std::vector<CatPlace> places_of(const std::vector<CatView>& views) {
  std::vector<CatPlace> places;
  for (const CatView& view : views) {
    places.push_back(place_of(view.pet, view.mind, view.drag_samples.has_value(), view.hidden));
  }
  return places;
}

}  // namespace

std::vector<CatPlace> cat_places(const App& app) { return places_of(app.views); }

std::optional<size_t> nearest_cat(const App& app, size_t index) {
  return nearest_cat(cat_places(app), index, app.scale);
}

std::vector<PlatformId> platform_windows(const std::vector<CatView>& views) {
  return platform_windows(places_of(views));
}

std::optional<size_t> cat_near_point(size_t start, int32_t factor, const std::vector<CatView>& views,
                                     Point point, float scale) {
  // Built in the order of the views, so that each half width belongs to the place with the same
  // index.
  std::vector<float> half_widths;
  for (const CatView& view : views) half_widths.push_back(half_width(view.sprite_width, factor));
  return cat_near_point(start, places_of(views), half_widths, point, scale);
}

void rebuild_hammock_platforms(App& app) {
  rebuild_hammock_platforms(app.world, app.household.hammocks, app.scale);
}

// ---- follow mode and size -----------------------------------------------------

void end_follow(App& app) {
  // Only the trace depends on the mode being on. When the followed cat is gone a null pet is
  // passed and the mode is still ended.
  if (app.follow_mode != FollowMode::Off) trace(secs_since_start(), "follow mode off");
  CatView* view = view_of(app, app.follow_cat);
  end_follow(app.follow_mode, view ? &view->pet : nullptr, secs_since_start());
}

void apply_size(App& app) {
  // The scale is set first because the hammock platforms below are built from it. By its formula,
  // 144 DPI with a size factor of 1 gives 144 / 96 = 1.5.
  app.scale = cat_scale(app.dpi, app.household.settings.size);
  app.pixel_factor = 1;
  for (size_t i = 0; i < app.views.size(); ++i) {
    rebuild_cat_sprite(app.views[i], body_metrics(app, app.household.cats[i]), app.pixel_factor);
  }
  // The hammocks' width follows the scale too.
  rebuild_hammock_platforms(app);
  refresh_tray(app);
}

}  // namespace tavlin
