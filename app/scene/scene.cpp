// The scene around the cats, drawn from the rules of app/logic/scene.
//
//   the shared props: litter box, water bowl, messes, hammocks, scratching post
//   each cat's food bowl, bed and emote
//   the speech bubble and the toys

#include "app/scene/scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/app.h"
#include "app/breaks/breaks.h"
#include "app/kitty.h"
#include "app/logic/kinds.h"
#include "app/logic/places.h"
#include "app/logic/scene/art.h"
#include "app/logic/scene/note_layout.h"
#include "app/logic/scene/scene.h"
#include "app/pointer/pointer.h"
#include "app/scene/note.h"
#include "app/surface.h"
#include "app/toys/toys.h"
#include "app/win32.h"
#include "core/art/props.h"
#include "core/art/sprite.h"
#include "core/base/convert.h"
#include "core/record/cat.h"
#include "core/record/notice.h"
#include "core/record/save.h"

namespace tavlin {

namespace {

// Draws the props, bubble and toys around the cats, each in a window of its own. render_scene
// gathers the state into SceneFacts, and for most props a look function then decides whether it
// shows, with which picture and when it changes next. The draw functions place or hide the windows
// accordingly, and the shortest of their delays goes back to the caller. Stacking is part of the
// job: cats normally stand over props, but a bowl or hammock in use goes in front of its cat.
// create_scene_windows must run first; windows for messes and hammocks are added as needed.
void raise_window(HWND window) {
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

std::vector<SceneCat> scene_cats(const App& app) {
  std::vector<SceneCat> cats;
  // Entry i stands for view i and household cat i alike, and the draw functions rely on that.
  // Stopping at the shorter list keeps both lookups in range.
  for (size_t i = 0; i < app.views.size() && i < app.household.cats.size(); ++i) {
    const CatView& view = app.views[i];
    const Cat& cat = app.household.cats[i];
    SceneCat c;
    c.id = cat.id;
    c.action = view.pet.action.kind;
    c.support = view.pet.motion.support;
    c.x = view.pet.motion.x;
    c.facing_right = view.pet.facing_right;
    if (const auto& arrival = view.mind.slots.arrival) {
      c.arrival_label = arrival->plan.label;
      c.arrival_x = arrival->target_x;
    }
    if (view.mind.heading) c.heading = view.mind.heading->hammock;
    c.holds_wall = view.pet.held_wall.has_value();
    c.label = view.mind.slots.label;
    // How far the mouth is from the cat's x, in screen pixels. With a pixel factor of 2, a body
    // length of 20 and a head of 10 it is 2 * (23 + 6) = 58.
    c.mouth_reach = float(app.pixel_factor) * (1.15f * view.metrics.body_length + 0.6f * view.metrics.head);
    // The pose of the picture last drawn, which draw_hammocks uses to tell how a cat lies in the
    // cloth.
    if (view.last_key) c.last_pose = view.last_key->pose;
    c.hydration = cat.stats.hydration;
    c.satiety = cat.stats.satiety;
    c.bowl_food = cat.memory.bowl_food;
    cats.push_back(c);
  }
  return cats;
}

// The bottom of the work area of a cat's monitor, where a prop stands when
// no floor span holds its x; 0 without cats.
int32_t work_bottom(const App& app, size_t cat) {
  return cat < app.views.size() ? app.views[cat].monitor.work.bottom : 0;
}

// Grows a list of overlays to n windows of the class.
void grow(App& app, std::vector<Overlay>& windows, size_t n, const wchar_t* cls, DWORD ex_style) {
  while (windows.size() < n) windows.push_back(create_overlay(app.module, cls, ex_style));
}

// Raises the prop over the cats that must stand behind it, only when one of
// them stands above it now.
void keep_in_front(App& app, Overlay& prop, const std::vector<size_t>& cats) {
  bool needed = std::any_of(cats.begin(), cats.end(), [&](size_t i) {
    return i < app.views.size() && !stands_above(prop.window.get(), app.views[i].window.get());
  });
  // Raising only on need spares a change of the window order at every redraw.
  if (needed) raise_overlay(prop.window.get(), prop.shown);
}

double draw_litter_box(App& app, const SceneFacts& facts, int32_t e) {
  Overlay& o = app.litter_window;
  set_clickable(o, app.house_open, app.host);
  float x = litter_box_x(app.household, place_monitors(app));
  LitterLook look = litter_look(facts, x, app.household.litter_uses, app.litter_open_until,
                                app.litter_shown_until);
  if (!look.visible) {
    hide_overlay(o);
    // A hidden box still reports its delay, so the scene is drawn again when the box is next due
    // to change.
    return look.delay;
  }
  Sprite sprite = litter_box_sprite(look.open ? 1.0f : 0.0f, look.dirty, look.frame);
  // When place_sprite returns true the cats are raised, so the box does not cover them. The first
  // cat's monitor gives the ground where no floor span holds x.
  if (place_sprite(o, look.key, sprite, e, trunc_to<int32_t>(x), ground_y(app.world.floors, x, work_bottom(app, 0)))) {
    raise_cats(app);
  }
  return look.delay;
}

double draw_water_bowl(App& app, const SceneFacts& facts, int32_t e) {
  Overlay& o = app.water_window;
  set_clickable(o, app.house_open, app.host);
  float x = water_bowl_x(app.household, place_monitors(app));
  WaterLook look = water_look(facts, x, app.household.water, app.water_shown_until);
  if (!look.visible) {
    hide_overlay(o);
    return look.delay;
  }
  bool shown = place_sprite(o, look.key, water_bowl_sprite(look.level, look.frame), e, trunc_to<int32_t>(x),
                            ground_y(app.world.floors, x, work_bottom(app, 0)));
  // The bowl belongs in front of cats that drink from it, so they must not be raised here; with no
  // drinkers the cats go back on top.
  if (!look.drinkers.empty()) {
    keep_in_front(app, o, look.drinkers);
  } else if (shown) {
    raise_cats(app);
  }
  return look.delay;
}

double draw_messes(App& app, double now, int32_t e) {
  const std::vector<Mess>& messes = app.household.messes;
  // NOTE: mess windows take clicks: no WS_EX_TRANSPARENT.
  grow(app, app.mess_windows, messes.size(), L"TavlinMess", 0);
  uint64_t frame = fly_frame(now);
  // Runs over the windows, not the messes, because the list only grows: with three windows and one
  // mess left, windows 1 and 2 are hidden.
  for (size_t i = 0; i < app.mess_windows.size(); ++i) {
    Overlay& o = app.mess_windows[i];
    if (i >= messes.size()) {
      hide_overlay(o);
      continue;
    }
    const Mess& m = messes[i];
    // The fly frame goes into the key as well as the sprite, so both follow the same step of the
    // animation.
    place_sprite(o, mess_key(m.puddle, frame), mess_with_flies(m.puddle, frame), e, trunc_to<int32_t>(m.x),
                 mess_ground_y(app.world.floors, m.x));
  }
  return mess_delay(now, messes.size());
}

double draw_hammocks(App& app, const SceneFacts& facts, int32_t e) {
  const std::vector<Hammock>& hammocks = app.household.hammocks;
  grow(app, app.hammock_windows, hammocks.size(), L"TavlinOverlay", WS_EX_TRANSPARENT);
  // The starting value for the minimum; it stays when no hammock asks for a redraw.
  double delay = kNoRedraw;
  for (size_t i = 0; i < app.hammock_windows.size(); ++i) {
    Overlay& o = app.hammock_windows[i];
    // Done before the checks below, so hidden and surplus windows follow the house panel's state
    // too.
    set_clickable(o, app.house_open, app.host);
    if (i >= hammocks.size()) {
      hide_overlay(o);
      continue;
    }
    HammockLook look = hammock_look(facts, uint32_t(i), app.hammocks_shown_until, app.hammock_highlight);
    delay = std::min(delay, look.delay);
    if (!look.visible) {
      hide_overlay(o);
      continue;
    }
    bool shown = place_sprite(o, 1, hammock_sprite(), e, trunc_to<int32_t>(hammocks[i][0]),
                              trunc_to<int32_t>(hammocks[i][1]) + 4 * e);
    if (look.occupants.empty()) {
      // No cat lies here, so the cats only have to be put back over a cloth that was just placed.
      if (shown) raise_cats(app);
      continue;
    }
    // The cloth hangs in front of the cats lying in it; a cat asleep on its
    // edge (pose 32) lies in front of the cloth.
    std::vector<size_t> behind, in_front;
    for (size_t k : look.occupants) {
      bool on_edge = facts.cats[k].last_pose == uint8_t(32);
      (on_edge ? in_front : behind).push_back(k);
    }
    // The order is wrong after a fresh placing, or when a cat behind the cloth stands above it, or
    // when a cat on the edge stands below it.
    bool wrong = shown || std::any_of(behind.begin(), behind.end(), [&](size_t k) {
                   return !stands_above(o.window.get(), app.views[k].window.get());
                 }) ||
                 std::any_of(in_front.begin(), in_front.end(), [&](size_t k) {
                   return !stands_above(app.views[k].window.get(), o.window.get());
                 });
    if (!wrong) continue;
    // The cloth goes up first and the cats on the edge after it. With cat 0 inside and cat 1 on
    // the edge, the order from below becomes cat 0, cloth, cat 1; the other way round the cloth
    // would cover cat 1.
    raise_overlay(o.window.get(), o.shown);
    for (size_t k : in_front) raise_window(app.views[k].window.get());
  }
  return delay;
}

double draw_post(App& app, const SceneFacts& facts, int32_t e) {
  Overlay& o = app.post_window;
  set_clickable(o, app.house_open, app.host);
  if (!app.household.scratch_post_x) {
    hide_overlay(o);
    return kNoRedraw;
  }
  float x = *app.household.scratch_post_x;
  PostLook look = post_look(facts, x, app.post_shown_until);
  // post_look may change how long the post stays visible, so its answer is stored for the next
  // drawing.
  app.post_shown_until = look.shown_until;
  if (!look.visible) {
    hide_overlay(o);
    return look.delay;
  }
  if (place_sprite(o, 1, scratch_post_sprite(), e, trunc_to<int32_t>(x),
                   ground_y(app.world.floors, x, work_bottom(app, 0)))) {
    raise_cats(app);
  }
  return look.delay;
}

Sprite emote_sprite(const EmoteLook& look) {
  switch (look.shape) {
    case EmoteShape::Icon: return icon_sprite(look.kind);
    case EmoteShape::Mark: return mark_sprite(look.kind, look.phase);
    case EmoteShape::Letters: return sleep_letters_sprite(look.phase);
    case EmoteShape::None: break;
  }
  // An empty sprite for no emote; draw_cat_things hides the icon before it gets this far.
  return Sprite{};
}

double draw_cat_things(App& app, const SceneFacts& facts, int32_t e, std::optional<uint64_t> carrier) {
  double delay = kNoRedraw;
  // Worked out for all cats together, with bowls[i] belonging to cat i.
  std::vector<float> bowls = home_xs(app.household.cats, place_monitors(app), app.scale);
  for (size_t i = 0; i < facts.cats.size(); ++i) {
    CatView& view = app.views[i];
    const Cat& cat = app.household.cats[i];
    int32_t bottom = view.monitor.work.bottom;
    // Gathers the results of bowl and bed, so the cat is raised at most once, after both are
    // placed.
    bool raise_cat = false;

    set_clickable(view.bowl, app.house_open, app.host);
    BowlLook bowl = bowl_look(facts, i, bowls[i], view.fed_at);
    delay = std::min(delay, bowl.delay);
    if (bowl.visible) {
      bool shown = place_sprite(view.bowl, bowl.key, food_bowl_sprite(bowl.fill), e, trunc_to<int32_t>(bowls[i]),
                                ground_y(app.world.floors, bowls[i], bottom));
      if (!bowl.eaters.empty()) {
        keep_in_front(app, view.bowl, bowl.eaters);
      } else {
        raise_cat = shown;
      }
    } else {
      hide_overlay(view.bowl);
    }

    set_clickable(view.bed, app.house_open, app.host);
    if (cat.memory.bed_x) {
      float x = *cat.memory.bed_x;
      BedLook bed = bed_look(facts, i, x, view.bed_until);
      delay = std::min(delay, bed.delay);
      if (bed.visible) {
        // place_sprite stands on the left of the || on purpose: were raise_cat tested first, a
        // true value from the bowl would skip placing the bed.
        raise_cat = place_sprite(view.bed, 1, bed_sprite(), e, trunc_to<int32_t>(x),
                                 ground_y(app.world.floors, x, bottom)) ||
                    raise_cat;
      } else {
        hide_overlay(view.bed);
      }
    } else {
      hide_overlay(view.bed);
    }
    // While a cat eats from this bowl, raising this one could undo the order that keep_in_front
    // has just set.
    if (raise_cat && bowl.eaters.empty()) raise_window(view.window.get());

    EmoteState state{view.icon_kind, view.icon_until, view.mark_kind, view.mark_until,
                     carrier && *carrier == cat.id};
    EmoteLook emote = emote_look(facts.cats[i], state, facts.now, e);
    // Leaving early skips only the emote's delay; those of the bowl and bed are already counted.
    if (emote.shape == EmoteShape::None || view.hidden) {
      hide_overlay(view.icon);
      continue;
    }
    delay = std::min(delay, emote.delay);
    // Keeps the emote inside the sides of the cat's own monitor when the head is near an edge.
    int32_t x = clamp_emote_x(view.head.x + emote.dx, view.monitor.work.left, view.monitor.work.right, e);
    place_sprite(view.icon, emote.key, emote_sprite(emote), e, x, view.head.y + emote.dy);
  }
  return delay;
}

void draw_bubble(App& app, const std::optional<BubbleTexts>& bubble) {
  // The carrier is an index into the views; one past the end hides the bubble as if there were
  // none.
  if (!bubble || bubble->carrier >= app.views.size()) {
    hide_note(app.note);
    return;
  }
  const CatView& view = app.views[bubble->carrier];
  NoteTexts texts{bubble->title, bubble->tip, bubble->hint};
  // The result can be ignored, because show_note hides the bubble itself when it fails.
  show_note(app.note, texts, app.dpi, app.scale, {view.head, view.pet.facing_right, view.monitor.work});
}

double draw_toys(App& app, double now, int32_t e) {
  std::optional<ToyShown> toy = toy_to_draw(app, now);
  // The ball has its own window and the other toys share one, so each path hides the window it
  // does not use.
  if (!toy) {
    hide_overlay(app.toy_window);
    hide_overlay(app.ball_window);
    return kNoRedraw;
  }
  int32_t x = trunc_to<int32_t>(toy->x);
  int32_t y = trunc_to<int32_t>(toy->y);
  if (toy->kind == ToyKind::Ball) {
    hide_overlay(app.toy_window);
    // The picture changes every three units of spin and repeats after twelve: spin 7 gives picture
    // 2, and spin 14 gives 4 % 4 = 0.
    auto q = uint8_t(toy->spin / 3 % 4);
    place_sprite(app.ball_window, 300 + q, ball_sprite(q), e, x, y);
    return 0.033;
  }
  hide_overlay(app.ball_window);
  switch (toy->kind) {
    case ToyKind::Feather: {
      // Swings through the whole steps -2 to 2, once in about 2.1 seconds, which gives keys 100 to
      // 104. Laser and fish use the same window, so their keys must stay outside that range.
      auto swing = int32_t(std::lround(2.0 * std::sin(3.0 * now)));
      place_sprite(app.toy_window, uint64_t(102 + swing), feather_sprite(swing), e, x, y + 5 * e);
      return 0.033;
    }
    case ToyKind::Laser:
      place_sprite(app.toy_window, 200, laser_dot_sprite(), e, x, y + 4 * e);
      return 0.033;
    default:
      place_sprite(app.toy_window, 400, fish_toy_sprite(), e, x, y);
      // The fish does not animate, so it is redrawn less often than the moving toys.
      return 0.25;
  }
}

}  // namespace

bool stands_above(HWND upper, HWND lower) {
  // The walk goes up from the lower window; the topmost band holds few windows.
  HWND w = lower;
  // GW_HWNDPREV is the next window up, and null at the top ends the walk. The step limit ends it
  // even if the order changes on the way. A window does not count as above itself.
  for (int steps = 0; steps < 4096 && w; ++steps) {
    w = GetWindow(w, GW_HWNDPREV);
    if (w == upper) return true;
  }
  return false;
}

// Bowls, beds and emotes belong to the cats' views and are not touched here. The windows are only
// hidden, so a later render_scene can use them again.
void hide_scene(App& app) {
  for (Overlay* o : {&app.post_window, &app.litter_window, &app.water_window, &app.toy_window,
                     &app.ball_window, &app.dust, &app.ghost}) {
    hide_overlay(*o);
  }
  for (Overlay& o : app.mess_windows) hide_overlay(o);
  for (Overlay& o : app.hammock_windows) hide_overlay(o);
  hide_note(app.note);
}

void create_scene_windows(App& app) {
  // WS_EX_TRANSPARENT lets clicks pass through these props, and set_clickable updates that at each
  // drawing. The toy windows below are made without it because they take the pointer themselves.
  app.post_window = create_overlay(app.module, L"TavlinOverlay", WS_EX_TRANSPARENT);
  app.litter_window = create_overlay(app.module, L"TavlinOverlay", WS_EX_TRANSPARENT);
  app.water_window = create_overlay(app.module, L"TavlinOverlay", WS_EX_TRANSPARENT);
  app.toy_window = create_overlay(app.module, L"TavlinToy", 0);
  app.ball_window = create_overlay(app.module, L"TavlinBall", 0);
  app.note = create_note_window(app.module);
}

double render_scene(App& app, double now) {
  std::vector<SceneCat> cats = scene_cats(app);
  // Carries the prop held at the pointer too, so it is not drawn where it stood while the ghost
  // shows it.
  SceneFacts facts{now, app.scale, app.house_open, held_prop(app), cats};
  const int32_t e = prop_factor(app.scale);
  // Asked once per drawing, so the emotes and the bubble agree on which cat carries it.
  std::optional<BubbleTexts> bubble = bubble_texts(app);
  std::optional<uint64_t> carrier;
  // The bubble names its cat by index but the emote code compares ids, so the index is checked and
  // translated here.
  if (bubble && bubble->carrier < app.household.cats.size()) carrier = app.household.cats[bubble->carrier].id;
  double delay = draw_litter_box(app, facts, e);
  delay = std::min(delay, draw_water_bowl(app, facts, e));
  delay = std::min(delay, draw_messes(app, now, e));
  delay = std::min(delay, draw_hammocks(app, facts, e));
  delay = std::min(delay, draw_post(app, facts, e));
  delay = std::min(delay, draw_cat_things(app, facts, e, carrier));
  draw_bubble(app, bubble);
  delay = std::min(delay, draw_toys(app, now, e));
  // The shortest wait wins: a rolling ball asks for 0.033 seconds, so the scene is drawn again by
  // then even if all else could wait longer.
  return delay;
}

}  // namespace tavlin
