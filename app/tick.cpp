// The self-scheduling tick and the needs by the wall clock.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/breaks/breaks.h"
#include "app/desktop.h"
#include "app/host/events.h"
#include "app/logic/needs_clock.h"
#include "app/logic/places.h"
#include "app/platform.h"
#include "app/seams.h"
#include "core/art/parts.h"
#include "core/base/convert.h"
#include "core/silhouette/silhouette.h"
#include "core/sim/care.h"

namespace tavlin {

namespace {

double user_idle_secs() {
  LASTINPUTINFO info{sizeof(LASTINPUTINFO), 0};
  if (!GetLastInputInfo(&info)) return 0.0;
  return idle_secs(GetTickCount(), info.dwTime);
}

// Half the body's width and the eating reach, in screen pixels.
float half_width(const CatView& view, int32_t factor) {
  return float(factor) * float(view.sprite_width) * 0.35f;
}

float eating_reach(const CatView& view, int32_t factor) {
  return float(factor) * (1.15f * view.metrics.body_length + 0.6f * view.metrics.head);
}

// The cat eats from the side it stands on.
float eat_point(float bowl_x, float cat_x, float reach) {
  return bowl_x < cat_x ? bowl_x + reach : bowl_x - reach;
}

std::string support_text(const Support& s) {
  switch (s.kind) {
    case SupportKind::Air: return "Air";
    case SupportKind::Floor: return "Floor";
    case SupportKind::Platform: return "Platform(" + std::to_string(s.platform.v) + ")";
  }
  return "?";
}

bool resting(const Action& a) { return a.kind == ActionKind::Loaf || a.kind == ActionKind::Sleep; }

OtherCat other_cat_seen(const Cat& self, const Cat& other, const CatView& view) {
  return OtherCat{view.pet.motion.support, view.pet.motion.x, friendship_towards(self, other.id),
                  other.traits.playful, resting(view.pet.action)};
}

// What a cat perceives, written into its mind before the body step.
void perceive(App& app, size_t i, double now, double idle, const std::vector<float>& bowls) {
  const Cat& cat = app.household.cats[i];
  CatView& view = app.views[i];
  MindState& mind = view.mind;
  const SaveFile& hh = app.household;
  float x = view.pet.motion.x;
  float reach = eating_reach(view, app.pixel_factor);
  mind.needs = cat.stats;
  mind.traits = cat.traits;
  mind.sick = cat.sick;
  mind.stage = cat.stage;
  mind.alert_needs.clear();
  for (const Alert& a : cat.alerts) mind.alert_needs.push_back(a.need);
  mind.bowl_food = cat.memory.bowl_food;
  mind.slots.bowl_x = eat_point(bowls[i], x, reach);
  mind.slots.other_food.clear();
  for (size_t k = 0; k < hh.cats.size(); ++k) {
    if (k != i && hh.cats[k].memory.bowl_food > 0.0f) {
      mind.slots.other_food.push_back(eat_point(bowls[k], x, reach));
    }
  }
  mind.slots.litter_x = litter_box_x(hh, app.monitors);
  mind.slots.water_x = eat_point(water_bowl_x(hh, app.monitors), x, reach);
  mind.water = hh.water;
  mind.post_x = hh.scratch_post_x;
  mind.has_bed = cat.memory.bed_x.has_value();
  mind.bed_x = cat.memory.bed_x ? *cat.memory.bed_x
                                : work_fraction_x(app.monitors, cat.memory.favorite_x);
  mind.rough_handling = cat.memory.rough_handling;
  const auto& treats = cat.memory.treats;
  mind.treated_recently = treats.size() >= 3 && cat.age - treats.back() < 10800.0;
  mind.litter_dirty = hh.litter_uses >= 10;
  mind.bowl_just_filled = view.fed_at + 30.0 > secs_since_start();
  mind.owner_idle = idle;
  mind.walked_away = view.shy_until > now;
  // Toys, the fish and a lost laser dot come with the toys.
  mind.toy_in_play = false;
  mind.toy_dangles = false;
  mind.toy_is_laser = false;
  mind.toy_point.reset();
  mind.goal.reset();
  mind.search.reset();

  // The nearest other cat, and the best friend.
  mind.buddy.reset();
  mind.best_friend.reset();
  mind.devotion = 0.0f;
  float best_distance = INFINITY;
  std::vector<std::pair<float, size_t>> friendships;
  for (size_t k = 0; k < hh.cats.size(); ++k) {
    if (k == i) continue;
    const CatView& other = app.views[k];
    friendships.emplace_back(friendship_towards(cat, hh.cats[k].id), k);
    if (other.drag_samples) continue;
    float d = std::fabs(other.pet.motion.x - x);
    if (!(other.pet.motion.support == view.pet.motion.support)) d += 400.0f * app.scale;
    if (d < best_distance) {
      best_distance = d;
      mind.buddy = other_cat_seen(cat, hh.cats[k], other);
    }
  }
  std::stable_sort(friendships.begin(), friendships.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  if (!friendships.empty() && friendships[0].first > 0.85f) {
    size_t k = friendships[0].second;
    mind.best_friend = other_cat_seen(cat, hh.cats[k], app.views[k]);
    float mean = 0.6f;
    if (friendships.size() > 1) {
      float sum = 0.0f;
      for (size_t n = 1; n < friendships.size(); ++n) sum += friendships[n].first;
      mean = sum / float(friendships.size() - 1);
    }
    mind.devotion = std::clamp((friendships[0].first - mean) * 2.0f, 0.0f, 1.0f);
  }

  // Hammocks taken by cats this one dislikes, or by two others.
  mind.blocked_hammocks.clear();
  for (size_t h = 0; h < hh.hammocks.size(); ++h) {
    PlatformId id = hammock_id(uint32_t(h));
    int taken = 0;
    bool disliked = false;
    for (size_t k = 0; k < hh.cats.size(); ++k) {
      if (k == i) continue;
      const CatView& other = app.views[k];
      bool there = other.pet.motion.support == Support::on(id) ||
                   (other.mind.heading && other.mind.heading->hammock == id);
      if (!there) continue;
      ++taken;
      disliked = disliked || friendship_towards(cat, hh.cats[k].id) < 0.35f;
    }
    if (disliked || taken >= 2) mind.blocked_hammocks.push_back(id);
  }
}

// The body's factors, set again every tick.
void set_body_factors(App& app, size_t i, double now) {
  const Cat& cat = app.household.cats[i];
  CatView& view = app.views[i];
  Pet& pet = view.pet;
  bool crowded = false;
  if (cat.traits.timid > 0.7f) {
    for (size_t k = 0; k < app.views.size(); ++k) {
      const CatView& other = app.views[k];
      if (k == i || resting(other.pet.action)) continue;
      if (other.pet.motion.support == pet.motion.support &&
          std::fabs(other.pet.motion.x - pet.motion.x) < 100.0f * app.scale &&
          friendship_towards(cat, app.household.cats[k].id) < 0.2f) {
        crowded = true;
      }
    }
  }
  pet.sneak = (cat.traits.timid > 0.4f && view.shy_until > now) || crowded;
  pet.fast = false;  // set while the laser is out
  bool young = cat.stage == Stage::Kitten || cat.stage == Stage::Junior;
  pet.grab_chance = std::clamp(0.25f + 0.45f * cat.traits.adventurous + 0.25f * cat.traits.playful -
                                   0.35f * cat.traits.lazy + (young ? 0.15f : 0.0f),
                               0.05f, 0.95f);
  const SpriteMetrics& m = view.metrics;
  // The first and the tenth value of the climbing stride's first frame: the
  // body's bob and the near hind paw's offset.
  StrideLayout s = stride_layout(0);
  float f = float(app.pixel_factor);
  pet.top_side = f * (0.48f * s.near_hind.x * m.body_length + s.bob * m.unit +
                      1.1f * 0.55f * m.body_length + 8.0f * m.unit);
  pet.top_curtain = f * (m.ground_y - (2.4f * m.head + m.ear + 1.0f));
}

// One cat's step: perception, the body step with its mind, the drawing, the trace.
double step_one_cat(App& app, size_t i, double now, double idle, Point cursor,
                    const std::vector<float>& bowls) {
  CatView& view = app.views[i];
  if (view.hidden) return INFINITY;
  const Cat& looks = app.household.cats[i];
  bool silhouette = wants_silhouette(app.household.settings.silhouette, looks.appearance.coat);
  if (silhouette != view.silhouette) {
    set_silhouette(view, silhouette);
    trace(now, looks.name + (silhouette ? " drawn as a silhouette" : " drawn as pixel art"));
  }
  perceive(app, i, now, idle, bowls);
  set_body_factors(app, i, now);
  walk_carrier(app, i, now, cursor);
  std::optional<Point> interest = cursor;
  if (view.social_target) {
    for (size_t k = 0; k < app.household.cats.size(); ++k) {
      if (app.household.cats[k].id == *view.social_target && app.household.cats[k].alive) {
        interest = Point{app.views[k].pet.motion.x, app.views[k].pet.motion.y};
      }
    }
  }
  StepContext context{app.world, interest, app.scale, half_width(view, app.pixel_factor)};
  PoseFrame frame = step_cat(view.pet, now, context, view.mind, app.paths);
  draw_cat(view, frame, frame.facing_right, app.pixel_factor);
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
                   to_string(view.pet.action) + numbers + support_text(view.pet.motion.support) +
                   (view.pet.sneak ? " sneak" : "") + tail);
  }
  if (!(view.pet.action == view.seen_action)) {
    view.seen_action = view.pet.action;
    react_to_new_action(app, i, now);
  }
  return frame.delay;
}

// Cats sharing a hammock: at most two friends stay, resting side by side;
// the others are sent down. Asks for 0.03 s while it moves a cat.
double spread_hammock_cats(App& app, double since_last_scene, double now) {
  double d = std::min(0.1, std::max(0.0, since_last_scene));
  float f = float(std::max(1, round_to<int>(app.scale)));
  float step = 14.0f * f * float(d);
  double delay = INFINITY;
  for (size_t h = 0; h < app.household.hammocks.size(); ++h) {
    PlatformId id = hammock_id(uint32_t(h));
    std::vector<size_t> on;
    for (size_t i = 0; i < app.views.size(); ++i) {
      if (app.views[i].pet.motion.support == Support::on(id)) on.push_back(i);
    }
    std::stable_partition(on.begin(), on.end(),
                          [&](size_t i) { return resting(app.views[i].pet.action); });
    std::vector<size_t> kept;
    for (size_t i : on) {
      bool friendly = std::all_of(kept.begin(), kept.end(), [&](size_t k) {
        return friendship_towards(app.household.cats[i], app.household.cats[k].id) >= 0.35f;
      });
      if (kept.size() < 2 && friendly) {
        kept.push_back(i);
      } else if (!app.views[i].mind.slots.forced) {
        app.views[i].mind.slots.forced = Plan::of(PlanKind::DropDown, "hammock_full");
        end_action(app.views[i], now);
      }
    }
    std::sort(kept.begin(), kept.end(),
              [&](size_t a, size_t b) { return app.views[a].pet.motion.x < app.views[b].pet.motion.x; });
    float hx = app.household.hammocks[h][0];
    for (size_t n = 0; n < kept.size(); ++n) {
      CatView& view = app.views[kept[n]];
      float aim = kept.size() == 1 ? hx : hx + (n == 0 ? -10.45f : 10.45f) * f;
      float distance = aim - view.pet.motion.x;
      if (!resting(view.pet.action) || !(std::fabs(distance) > 0.5f)) continue;
      view.pet.motion.x += std::copysign(std::min(std::fabs(distance), step), distance);
      if (view.last_key) {
        PoseFrame frame;
        frame.frame = view.last_key->frame;
        frame.pose = view.last_key->pose;
        frame.eyes = Eyes(view.last_key->eyes);
        draw_cat(view, frame, view.last_key->facing_right, app.pixel_factor);
      }
      delay = 0.03;
    }
  }
  return delay;
}

}  // namespace

void update_needs(App& app, double now) {
  double t = unix_now();
  double gap = t - app.last_needs;
  app.last_needs = t;
  if (!(gap > 0.0)) return;
  SaveFile& hh = app.household;
  std::vector<CatBodyNow> bodies;
  for (const CatView& view : app.views) {
    bodies.push_back(CatBodyNow{view.pet.action, view.pet.motion.support, view.pet.motion.x,
                                view.pet.facing_right, eating_reach(view, app.pixel_factor),
                                view.drag_samples.has_value()});
  }
  NeedsScene scene;
  scene.scale = app.scale;
  scene.water_x = water_bowl_x(hh, app.monitors);
  scene.bowl_x = home_xs(hh.cats, app.monitors, app.scale);
  NeedsOutcome out = advance_needs(hh, bodies, scene, gap, t, app.rates);
  for (size_t i : out.stop_action) end_action(app.views[i], now);
  for (size_t i : out.nothing_to_eat) {
    CatView& view = app.views[i];
    char line[160];
    std::snprintf(line, sizeof line, " nothing to eat at x=%.0f", double(mouth_x(bodies[i])));
    trace(secs_since_start(), hh.cats[i].name + line);
    if (view.pet.action.kind == ActionKind::Eat) {
      view.mind.slots.forced = Plan::timed(PlanKind::Sit, 2.0, "no_food");
      end_action(view, now);
    }
  }
  for (const CatEvents& e : out.events) apply_sim_events(app, e.first, e.second);
  for (size_t i = 0; i < app.views.size(); ++i) {
    Appearance look = body_metrics(app, hh.cats[i]);
    const Appearance& had = app.views[i].appearance;
    bool same = look.coat == had.coat && look.size == had.size && look.build == had.build &&
                look.age == had.age && look.pattern_seed == had.pattern_seed &&
                look.detail == had.detail;
    if (!same) rebuild_cat_sprite(app.views[i], look, app.pixel_factor);
  }
}

void tick(App& app) {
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
    choose_messenger(app, BubbleSpec{BubbleKind::Break, *due, 0}, now);
  }
  ReminderCheck reminders = check_reminders(app.household.notices, unix_now(),
                                            pending_kind(app.bubble) == PendingBubble::Reminder);
  if (reminders.due) choose_messenger(app, BubbleSpec{BubbleKind::Reminder, {}, *reminders.due}, now);

  poll_update(app, now);

  if (step_away(app.away, idle)) {
    for (size_t i = 0; i < app.views.size(); ++i) {
      CatView& view = app.views[i];
      view.mind.owner_returned = true;
      if (view.pet.action.kind != ActionKind::Sleep) continue;
      float r = app.random.next_f32();
      if (0.6f * app.household.cats[i].traits.affectionate + 0.3f > r) end_action(view, now);
    }
  }

  for (CatView& view : app.views) {
    POINT p{trunc_to<LONG>(view.pet.motion.x), trunc_to<LONG>(view.pet.motion.y - 2.0f)};
    HMONITOR handle = MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST);
    // The monitor's areas and DPI are read again only when the cat is on
    // another monitor, or after a display change cleared the handle.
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
  if (app.rescan_now || rescan_due(need, now, app.last_rescan)) {
    app.rescan_now = false;
    app.last_rescan = now;
    std::vector<Platform> old = app.world.platforms;
    DesktopScan scan = scan_desktop(app.monitors);
    app.world.platforms = std::move(scan.platforms);
    app.world.walls = std::move(scan.walls);
    app.world.curtains = std::move(scan.curtains);
    rebuild_hammock_platforms(app.world, app.household.hammocks, app.scale);
    // Cats ride along on windows that moved without changing width.
    for (CatView& view : app.views) {
      if (view.pet.motion.support.kind != SupportKind::Platform) continue;
      PlatformId id = view.pet.motion.support.platform;
      auto find = [&](const std::vector<Platform>& list) -> const Platform* {
        for (const Platform& p : list) {
          if (p.id == id) return &p;
        }
        return nullptr;
      };
      const Platform* before = find(old);
      const Platform* after = find(app.world.platforms);
      if (before && after && std::fabs((after->x1 - after->x0) - (before->x1 - before->x0)) < 1.0f) {
        view.pet.motion.x += after->x0 - before->x0;
      }
    }
    update_window_speeds(app, now);
  }

  POINT cursor{};
  if (!GetCursorPos(&cursor)) cursor = POINT{0, 0};
  Point pointer{float(cursor.x), float(cursor.y)};

  step_toys(app, now, pointer);
  std::vector<double> delays{reminders.delay, step_encounter(app, now)};
  std::vector<float> bowls = home_xs(app.household.cats, app.monitors, app.scale);
  for (size_t i = 0; i < app.views.size(); ++i) {
    delays.push_back(step_one_cat(app, i, now, idle, pointer, bowls));
  }
  delays.push_back(render_scene(app, now));
  delays.push_back(spread_hammock_cats(app, now - app.last_scene, now));
  app.last_scene = now;
  double next = smallest_delay(delays);
  if (autosave_due(now, app.store.last_save_secs, env_set("TAVLIN_TRACE"))) {
    save_now(app);
    trace(now, "autosave after " + std::to_string(app.ticks) + " ticks");
  }
  SetTimer(app.host, kTimerTick, timer_period_ms(next), nullptr);
}

}  // namespace tavlin
