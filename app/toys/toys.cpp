// The toys and follow mode over the App: putting a toy out and away, the toy
// step of the tick, the ball under the pointer and the following cat.

#include "app/toys/toys.h"
#include "app/toys/toy_seen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/breaks/breaks.h"
#include "app/desktop.h"
#include "app/kitty.h"
#include "app/logic/cat_step.h"
#include "app/logic/desktop_scan.h"
#include "app/logic/kinds.h"
#include "app/logic/places.h"
#include "app/logic/pointer/throw.h"
#include "app/logic/toys/lost_toy.h"
#include "app/logic/toys/toys.h"
#include "app/platform.h"
#include "app/scene/scene.h"
#include "app/sound/sound.h"
#include "app/win32.h"
#include "core/nav/world.h"
#include "core/pet/action.h"
#include "core/pet/pet.h"
#include "core/pet/step.h"
#include "core/record/cat.h"
#include "core/sim/care.h"
#include "core/text/text.h"
#include "core/voice/voice.h"

namespace tavlin {

namespace {

// A failed GetCursorPos gives the point 0, 0, so callers need no error path of their own.
Point cursor_now() {
  POINT p{};
  if (!GetCursorPos(&p)) p = POINT{0, 0};
  return Point{float(p.x), float(p.y)};
}

float cat_half_width(const App& app, const CatView& view) {
  return half_width(view.sprite_width, app.pixel_factor);
}

// Every cat standing on something and not held reacts at once.
void end_every_action(App& app, double now) {
  for (CatView& view : app.views) end_action(view, now);
}

// Leaves app.laser_last_seen as it is. That is how step_toys notices afterwards that a laser dot
// has gone, whichever path put it away.
void drop_toy(App& app) { app.toy.reset(); }

// Works in two parts: first the feather is placed from the pointer and, while a cat has hold of
// it, from that cat's position; then the jumping cats are tested against the new place. A catch
// made here therefore changes the feather's place from the next step on.
void step_feather(App& app, Toy& toy, double now, Point cursor) {
  std::optional<FeatherHold> hold;
  if (toy.holder) {
    // A hold ends when its time is over or when its cat no longer has a view. The id is looked up
    // again at each step, so no pointer to a view is kept between ticks.
    CatView* view = now <= toy.holder->until ? view_of(app, toy.holder->cat_id) : nullptr;
    if (!view) {
      toy.holder.reset();
    } else {
      hold = FeatherHold{view->pet.motion.x, view->pet.motion.y,
                         view->pet.motion.support.supported(), view->pet.facing_right,
                         cat_half_width(app, *view)};
    }
  }
  Point at = feather_point(cursor, hold, app.scale);
  toy.x = at.x;
  toy.y = at.y;
  // At least a second passes between two catches. A hold lasts 2.5 s, so another jumping cat can
  // take the feather over before the first hold has run out.
  if (!(now - toy.last_pounce > 1.0)) return;
  for (size_t i = 0; i < app.views.size(); ++i) {
    CatView& view = app.views[i];
    if (view.pet.action.kind != ActionKind::Jump) continue;
    // Aims at the body rather than at motion.y itself: 0.6 of the drawn height further up, as
    // screen y grows downwards. A sprite 30 high at pixel factor 2 is drawn 60 high, so the point
    // lies 36 pixels above motion.y.
    float body_y = view.pet.motion.y - 0.6f * float(view.sprite_height * uint64_t(app.pixel_factor));
    if (std::hypot(view.pet.motion.x - toy.x, body_y - toy.y) > 22.0f * app.scale) continue;
    // Views and household cats are matched by index, so both lists must keep the same order.
    Cat& cat = app.household.cats[i];
    toy.last_pounce = now;
    toy.holder = FeatherHolder{cat.id, now + 2.5};
    view.mark_kind = MarkKind::Sparkles;
    view.mark_until = now + 3.0;
    view.mind.slots.forced = Plan::playing(PlayKind::Bite, 1.6, "feather");
    // A playful trait of 0.5 gives a bond of 0.12; batting the ball uses the same formula with a
    // third of that weight.
    add_bond(cat, (cat.traits.playful + 0.5f) * 0.12f);
    cat.stats.happiness = std::min(100.0f, cat.stats.happiness + 8.0f);
    view.icon_kind = IconKind::Heart;
    view.icon_until = now + 1.5;
    trace(now, cat.name + " caught the feather");
    // One catch per step: when several cats are in reach, the one with the lowest index gets the
    // feather.
    return;
  }
}

void step_ball_toy(App& app, Toy& toy, double now) {
  // A trail exists while the pointer holds the ball. The physics and the batting are skipped then,
  // but last_step is kept current so that the held time is not simulated later.
  if (toy.trail) {
    toy.last_step = now;
    toy.x = toy.ball.x;
    toy.y = toy.ball.y;
    return;
  }
  // After a stall of 2 s the ball moves by just 0.1 s, and a clock value before last_step counts
  // as no time at all.
  auto dt = float(std::clamp(now - toy.last_step, 0.0, 0.1));
  toy.last_step = now;
  step_ball(toy.ball, dt, app.world, app.scale);
  // The search starts from the first cat every time: which cat bats the ball
  // depends only on where the cats are now.
  if (now - toy.last_bat > 0.7) {
    Point at{toy.ball.x, toy.ball.y};
    if (auto i = cat_near_point(0, app.pixel_factor, app.views, at, app.scale)) {
      // Drawn in separate statements because C++ does not fix the order in which function
      // arguments are evaluated.
      float u1 = app.random.next_f32();
      float u2 = app.random.next_f32();
      Velocity v = bat_velocity(app.views[*i].pet.motion.x, toy.ball.x, u1, u2, app.scale);
      toy.last_bat = now;
      toy.ball.vx = v.vx;
      toy.ball.vy = v.vy;
      toy.ball.support = Support::air();
      Cat& cat = app.household.cats[*i];
      add_bond(cat, (cat.traits.playful + 0.5f) * 0.04f);
      trace(now, cat.name + " batted the ball");
    }
  }
  // Counts the steps with sideways movement, not the distance covered; toy_to_draw hands the count
  // on for drawing.
  if (toy.ball.vx != 0.0f) ++toy.spin;
  toy.x = toy.ball.x;
  toy.y = toy.ball.y;
}

}  // namespace

void start_play(App& app, ToyKind kind) {
  end_follow(app);
  Point cursor = cursor_now();
  double now = secs_since_start();
  Toy toy;
  toy.kind = kind;
  toy.x = cursor.x;
  toy.y = cursor.y;
  toy.until = now + kToySecs;
  if (kind == ToyKind::Fish) {
    DesktopScan scan = scan_desktop(app.monitors);
    app.world.platforms = std::move(scan.platforms);
    rebuild_hammock_platforms(app.world, app.household.hammocks, app.scale);
    float min_width = 100.0f;
    if (!app.views.empty()) min_width = 3.0f * cat_half_width(app, app.views[0]);
    std::optional<Platform> window = fish_window(app.world.platforms, min_width);
    if (!window) {
      add_message(app.pending_message, std::string(tr(app.language, "fish.no_windows")));
      return;
    }
    float offset = (0.25f + 0.5f * app.random.next_f32()) * (window->x1 - window->x0);
    toy.platform = ToyPlatform{window->id, offset};
    toy.x = window->x0 + offset;
    toy.y = window->y;
    toy.until = now + kFishSecs;
  }
  toy.ball.support = Support::air();
  toy.ball.x = cursor.x;
  toy.ball.y = cursor.y;
  toy.last_step = now;
  app.toy = std::move(toy);
  end_every_action(app, now);
  trace(now, "toy " + std::to_string(int(kind)) + " out");
}

void stop_play(App& app) {
  if (!app.toy && app.follow_mode == FollowMode::Off) return;
  drop_toy(app);
  end_follow(app);
  tick(app);
}

// The order matters: what has run out goes first, then the toy moves, and last comes the check for
// a vanished laser, which thus sees a dot put away in this same step.
void step_toys(App& app, double now, Point cursor) {
  // Checked here rather than in the cat's own step, so follow mode also runs
  // out while its cat is hidden in a fight cloud.
  if (app.follow_mode != FollowMode::Off && now > app.follow.until) end_follow(app);
  if (app.toy && now > app.toy->until) {
    drop_toy(app);
    trace(now, "toy put away after its time");
  }
  if (app.toy) {
    Toy& toy = *app.toy;
    switch (toy.kind) {
      case ToyKind::Feather:
        step_feather(app, toy, now, cursor);
        break;
      case ToyKind::Laser:
        // The dot trembles around the pointer: random numbers of 0, 0.5 and 1 give -1.5, 0 and
        // 1.5, times the scale.
        toy.x = cursor.x + (3.0f * app.random.next_f32() - 1.5f) * app.scale;
        toy.y = cursor.y + (3.0f * app.random.next_f32() - 1.5f) * app.scale;
        break;
      case ToyKind::Ball:
        step_ball_toy(app, toy, now);
        break;
      case ToyKind::Fish:
        if (toy.platform) {
          // When no point is found for the platform, the fish stays at its last place.
          if (auto at = fish_point(*toy.platform, app.world.platforms)) {
            toy.x = at->x;
            toy.y = at->y;
          }
        }
        break;
    }
  }
  // The last place is noted while the laser is out. Any other state, another toy included, counts
  // as the dot having gone.
  if (app.toy && app.toy->kind == ToyKind::Laser) {
    app.laser_last_seen = Point{app.toy->x, app.toy->y};
    return;
  }
  if (!app.laser_last_seen) return;
  for (CatView& view : app.views) {
    if (!looks_for_lost_laser(view.pet.action.kind, view.hidden)) continue;
    view.lost_toy = LostToy{app.laser_last_seen->x, now + 9.0};
    view.icon_kind = IconKind::Question;
    view.icon_until = now + 3.0;
    end_action(view, now);
  }
  // Cleared after one pass, so one vanished dot starts one search.
  app.laser_last_seen.reset();
}

std::optional<ToySeen> toy_seen(const App& app) {
  if (!app.toy) return std::nullopt;
  ToySeen seen{app.toy->kind, Point{app.toy->x, app.toy->y}, std::nullopt};
  if (app.toy->platform) seen.window = app.toy->platform->window;
  return seen;
}

// The index serves both app.views and household.cats, but is checked against the views alone.
void catch_toy(App& app, size_t i, double now) {
  if (!app.toy || app.toy->kind != ToyKind::Fish || i >= app.views.size()) return;
  CatView& view = app.views[i];
  // At scale 2 the cat must be less than 28 pixels away sideways and less than 20 up or down.
  if (!(std::fabs(view.pet.motion.x - app.toy->x) < 14.0f * app.scale &&
        std::fabs(view.pet.motion.y - app.toy->y) < 10.0f * app.scale)) {
    return;
  }
  // Dropped before the rewards, so another cat tested later in the same tick finds no fish and
  // gets nothing.
  drop_toy(app);
  Cat& cat = app.household.cats[i];
  give_treat(cat);
  cat.stats.happiness = std::min(100.0f, cat.stats.happiness + 15.0f);
  add_bond(cat, 1.0f);
  view.icon_kind = IconKind::Heart;
  view.icon_until = now + 3.0;
  play_sound(app, i, SoundKind::Trill);
  trace(now, cat.name + " caught the fish");
}

void start_follow(App& app, uint64_t cat_id, double now) {
  const Cat* cat = cat_of(app, cat_id);
  // An unknown id changes nothing: the toy stays out and any follow mode goes on.
  if (!cat) return;
  drop_toy(app);
  app.follow_mode = FollowMode::Following;
  app.follow_cat = cat_id;
  app.follow = FollowTrack{now + kFollowSecs, cursor_now(), now};
  trace(now, cat->name + " follows the pointer");
}

void follow_cat(App& app, size_t i, double now, Point cursor) {
  if (app.follow_mode == FollowMode::Off || i >= app.views.size()) return;
  const Cat& cat = app.household.cats[i];
  // A cat that carries a bubble does not follow. The return comes before note_cursor, so the
  // pointer is not noted for it meanwhile either.
  if (cat.id != app.follow_cat || carries_bubble(app, cat.id)) return;
  CatView& view = app.views[i];
  double rest = note_cursor(app.follow, cursor, now, app.scale);
  Follower follower{view.pet.motion, view.pet.action, view.pet.held_wall,
                    view.pet.climb_target.mode, cat_half_width(app, view)};
  // follow_step answers with an order. Its mode, mark and facing are applied whenever present; the
  // switch then carries out its one movement.
  FollowOrder order = follow_step(app.follow_mode, follower, cursor, rest, app.world, app.scale);
  if (order.mode) app.follow_mode = *order.mode;
  if (order.exclaim) {
    view.mark_kind = MarkKind::Exclamation;
    view.mark_until = now + 1.0;
  }
  if (order.face_right) view.pet.facing_right = *order.face_right;
  switch (order.what) {
    case FollowDo::Nothing:
      break;
    case FollowDo::Plan:
      view.mind.slots.forced = order.plan;
      end_action(view, now);
      break;
    case FollowDo::Switch:
      // A switch is a perch on another wall: the held wall changes first, then the case below sets
      // the climb target.
      view.pet.held_wall = order.wall;
      [[fallthrough]];
    case FollowDo::Perch:
      view.pet.climb_target = ClimbTarget::follow(order.x, order.y);
      break;
    case FollowDo::ClimbOver:
      climb_over_to(view.pet, order.platform, order.x, now);
      break;
    case FollowDo::Drop:
      drop_from_wall(view.pet, now);
      break;
  }
}

// Infinity puts no bound on the wait when nobody follows.
double follow_delay(const App& app) { return app.follow_mode == FollowMode::Off ? double(INFINITY) : 0.1; }

bool playing(const App& app) { return app.toy || app.follow_mode != FollowMode::Off; }

void grab_ball(App& app, float x, float y) {
  if (!app.toy || app.toy->kind != ToyKind::Ball) return;
  // Replaces any old trail with an empty one; from here on step_ball_toy leaves the ball to the
  // pointer. The press itself becomes the first sample below.
  app.toy->trail.emplace();
  app.toy->ball.support = Support::air();
  app.toy->ball.vx = 0.0f;
  app.toy->ball.vy = 0.0f;
  record_toy_trail(app, x, y);
}

void record_toy_trail(App& app, float x, float y) {
  if (!app.toy || app.toy->kind != ToyKind::Ball || !app.toy->trail) return;
  double now = secs_since_start();
  // The ball's y lies half a ball below the pointer: with a half width of 8, a pointer at y 300
  // puts it at 308.
  float ball_y = y + ball_half_width(app.scale);
  push_sample(*app.toy->trail, PointerSample{now, x, ball_y});
  app.toy->ball.x = x;
  app.toy->ball.y = ball_y;
  app.toy->x = x;
  app.toy->y = ball_y;
  // Each sample restarts the toy's time, and the scene is drawn at once rather than at the next
  // tick.
  app.toy->until = now + kToySecs;
  render_scene(app, now);
}

void throw_ball(App& app) {
  if (!app.toy || app.toy->kind != ToyKind::Ball || !app.toy->trail) return;
  double now = secs_since_start();
  std::vector<PointerSample> trail = std::move(*app.toy->trail);
  // Without a trail the ball belongs to step_ball_toy again, and a second call for the same
  // release returns at the check above.
  app.toy->trail.reset();
  Toy& toy = *app.toy;
  // Copied out before the trail is moved into ball_throw. An empty trail falls back to the ball's
  // own place at this moment.
  PointerSample release = trail.empty() ? PointerSample{now, toy.ball.x, toy.ball.y} : trail.back();
  Velocity v = ball_throw(std::move(trail), release, app.scale);
  toy.ball.vx = v.vx;
  toy.ball.vy = v.vy;
  toy.ball.support = Support::air();
  toy.last_step = now;
  toy.until = now + kToySecs;
  end_every_action(app, now);
  char line[96];
  std::snprintf(line, sizeof line, "ball thrown vx=%.0f vy=%.0f", double(v.vx), double(v.vy));
  trace(now, line);
  tick(app);
}

// Drops an overdue toy itself, by the same test as step_toys, since drawing also happens outside
// the tick, as in record_toy_trail.
std::optional<ToyShown> toy_to_draw(App& app, double now) {
  if (!app.toy) return std::nullopt;
  if (now > app.toy->until) {
    drop_toy(app);
    return std::nullopt;
  }
  return ToyShown{app.toy->kind, app.toy->x, app.toy->y, app.toy->spin};
}

}  // namespace tavlin
