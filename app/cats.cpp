// The cats on the desktop: adding, removing and the simulation's events.

#include <cmath>
#include <string>

#include "app/app.h"
#include "app/desktop.h"
#include "app/logic/kinds.h"
#include "app/logic/places.h"
#include "app/platform.h"
#include "core/sim/care.h"
#include "core/text/text.h"

namespace tavlin {

Appearance body_metrics(const App& app, const Cat& cat) {
  Appearance look = snapshot_appearance(cat);
  look.detail = float(app.dpi) * size_factor(app.household.settings.size) / 96.0f;
  return look;
}

void add_cat(App& app, Cat cat) {
  POINT cursor{};
  GetCursorPos(&cursor);
  Monitor monitor = monitor_info(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST));
  app.household.cats.push_back(std::move(cat));
  apply_breeds(app.household.cats, app.breeds);
  CatPlacement place = place_in_work_area(monitor.work, app.scale, app.random);
  app.views.push_back(create_cat_view(app.module, body_metrics(app, app.household.cats.back()),
                                      app.pixel_factor, monitor, place.x, place.y, place.seed));
  if (!app.hidden) show_cat_view(app.views.back(), true);
  refresh_tray(app);
}

void remove_cat(App& app, size_t index) {
  if (index >= app.household.cats.size()) return;
  uint64_t id = app.household.cats[index].id;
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

CatView* view_of(App& app, uint64_t id) {
  auto index = cat_index(app, id);
  return index ? &app.views[*index] : nullptr;
}

Cat* cat_of(App& app, uint64_t id) {
  auto index = cat_index(app, id);
  return index ? &app.household.cats[*index] : nullptr;
}

void end_action(CatView& view, double now) {
  if (view.pet.motion.support.supported() && !view.drag_samples) view.pet.action_end = now;
}

void apply_sim_events(App& app, uint64_t cat_id, const std::vector<SimEvent>& events) {
  double now = secs_since_start();
  for (const SimEvent& event : events) {
    auto found = cat_index(app, cat_id);
    if (!found) return;
    size_t index = *found;
    CatView& view = app.views[index];
    switch (event.kind) {
      case SimEventKind::StageReached:
      case SimEventKind::Evolved:
      case SimEventKind::Recovered:
        view.icon_kind = IconKind::MusicNotes;
        view.icon_until = now + 4.0;
        break;
      case SimEventKind::BecameSick:
        view.icon_kind = IconKind::Cross;
        view.icon_until = now + 4.0;
        break;
      case SimEventKind::Died: {
        Cat dead = clone_cat(app.household.cats[index]);
        double unix = unix_now();
        app.household.memorial.push_back(make_memorial_entry(dead, int64_t(unix)));
        // Days with no decimals, rounded to nearest (halves to even).
        std::string days = std::to_string(int64_t(std::nearbyint(dead.age / 86400.0)));
        app.pending_message = fill(tr(app.language, "died.message"),
                                   {{"{name}", dead.name}, {"{days}", days}});
        remove_cat(app, index);
        if (app.household.cats.empty()) {
          if (auto kitten = adopt_random(app.breeds, app.household.cats, app.random, unix)) {
            add_cat(app, std::move(*kitten));
          }
        }
        save_now(app);
        return;
      }
      default:
        break;
    }
  }
}

}  // namespace tavlin
