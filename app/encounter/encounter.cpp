/*
 * Runs the encounter rules, which know only a Social, over the live App. Each entry point goes
 * through with_social, which builds a new Social from the App's cats, bowls and settings and hands
 * it to the rule of the same name. What the rules want done on the desktop comes back through
 * DesktopSink as sounds, window changes, toy catches and saves. The Social lasts for one call, so
 * anything that must persist has to end up in the App.
 */
#include "app/encounter/encounter.h"

#include <algorithm>
#include <utility>

#include "app/app.h"
#include "app/kitty.h"
#include "app/logic/cat_step.h"
#include "app/logic/encounter/encounter.h"
#include "app/logic/encounter/reactions.h"
#include "app/logic/encounter/social.h"
#include "app/logic/places.h"
#include "app/sound/sound.h"
#include "app/surface.h"
#include "app/toys/toys.h"
#include "core/art/props.h"
#include "core/art/sprite.h"
#include "core/base/convert.h"
#include "core/voice/voice.h"

namespace tavlin {

namespace {

// What the social rules ask of the desktop.
class DesktopSink final : public SocialSink {
 public:
  DesktopSink(App& app, double now) : app_(app), now_(now) {}

  void play(size_t cat, SoundKind kind) override { play_sound(app_, cat, kind); }

  void show_window(size_t cat, bool shown) override { show_cat_view(app_.views[cat], shown); }

  void show_cloud(const CloudFrame& frame) override {
    // The overlay is created for the first cloud and reused once it exists.
    if (!app_.dust.window) app_.dust = create_overlay(app_.module, L"TavlinOverlay", WS_EX_TRANSPARENT);
    Sprite sprite = fight_cloud_sprite(frame.seed, frame.first_color, frame.second_color);
    place_sprite(app_.dust, frame.key, sprite, frame.factor, round_to<int32_t>(frame.x),
                 round_to<int32_t>(frame.y));
  }

  void hide_cloud() override { hide_overlay(app_.dust); }

  void litter_door(double open_until, double shown_until) override {
    // The opening time is replaced, while the shown time can only grow: with 50 stored for both, a
    // request for 40 and 40 leaves 40 and 50.
    app_.litter_open_until = open_until;
    app_.litter_shown_until = std::max(app_.litter_shown_until, shown_until);
  }

  // The tavlin:: is needed: inside the class the plain name finds this one-argument member and
  // hides the free function.
  void catch_toy(size_t cat) override { tavlin::catch_toy(app_, cat, now_); }

  void save() override { save_now(app_); }

 private:
  App& app_;
  double now_;
};

// Runs op(Social&) over the App's cats as they are now.
template <class Op>
auto with_social(App& app, double now, Op&& op) {
  DesktopSink sink(app, now);
  Social social{.household = app.household, .encounter = app.encounter, .random = app.random, .sink = sink};
  for (size_t i = 0; i < app.views.size(); ++i) {
    CatView& v = app.views[i];
    // These addresses point into the App's cats and views, so neither list may be resized while op
    // runs. The drag flag, widths and monitor edges are values read now and do not follow later
    // changes. Cats are added in view order, so the index the rules give the sink also fits
    // app.views.
    social.cats.push_back(SocialCat{&app.household.cats[i], &v.pet, &v.mind, &v.icon_kind, &v.icon_until,
                                    &v.mark_kind, &v.mark_until, &v.social_target, &v.shy_until,
                                    &v.hidden, v.drag_samples.has_value(),
                                    half_width(v.sprite_width, app.pixel_factor),
                                    eating_reach(v.metrics, app.pixel_factor),
                                    float(v.monitor.work.left), float(v.monitor.work.right)});
  }
  social.scale = app.scale;
  social.pixel_factor = app.pixel_factor;
  social.cats_hidden = app.hidden;
  if (app.bubble) social.bubble_carrier = app.bubble->carrier;
  social.litter_per_use = app.rates.litter_per_use;
  social.bowls = home_xs(app.household.cats, app.monitors, app.scale);
  social.water_x = water_bowl_x(app.household, app.monitors);
  social.litter_x = litter_box_x(app.household, app.monitors);
  return std::forward<Op>(op)(social);
}

}  // namespace

double step_encounter(App& app, double now) {
  if (!app.encounter) return 60.0;
  return with_social(app, now, [&](Social& s) { return step_encounter(s, now); });
}

bool start_encounter(App& app, uint64_t first_id, uint64_t second_id, bool fight, double now) {
  // The Social argument selects the rules' overload; passing the App here would call this function
  // again.
  return with_social(app, now, [&](Social& s) { return start_encounter(s, first_id, second_id, fight, now); });
}

void hiss_at(App& app, uint64_t from_id, uint64_t to_id, double now) {
  with_social(app, now, [&](Social& s) { hiss_at(s, from_id, to_id, now); });
}

void close_encounter(App& app) {
  if (!app.encounter) return;
  // The 0.0 goes only to the sink, which uses its time for catching toys alone.
  with_social(app, 0.0, [](Social& s) { close_encounter(s); });
}

void react_to_new_action(App& app, size_t index, const Action& seen, double now) {
  if (index >= app.views.size()) return;
  with_social(app, now, [&](Social& s) { react_to_new_action(s, index, seen, now); });
}

}  // namespace tavlin
