/*
 * Decides how each prop and each cat's icon should look at one moment. The look functions read a
 * snapshot of the scene plus the times until which things stay shown, and return a value holding
 * visibility, in many cases a key that identifies the picture, and a delay until the next redraw.
 * They store nothing: post_look, for example, hands its extended time back in the result. A prop
 * that is being dragged is reported as not visible.
 */
#include "app/logic/scene/scene.h"

#include <algorithm>
#include <cmath>

#include "core/base/convert.h"

namespace tavlin {

namespace {

bool moving(ActionKind kind) {
  return kind == ActionKind::Walk || kind == ActionKind::Jump || kind == ActionKind::Fall ||
         kind == ActionKind::Land;
}

bool held(const SceneFacts& facts, DragKind kind) { return facts.held && facts.held->kind == kind; }

// Props that exist once are matched by kind alone; hammocks need their index, and bowls and beds
// the id of their cat, so that dragging one doesn't hide the others.
bool held(const SceneFacts& facts, DragKind kind, uint64_t id) {
  return held(facts, kind) && facts.held->id == id;
}

// The remaining time of a shown-until time, a hundredth late.
double remaining(double until, double now) { return until - now + 0.01; }

}  // namespace

int32_t prop_factor(float scale) { return std::max(1, round_to<int32_t>(scale)); }

int32_t ground_y(const std::vector<FloorSpan>& floors, float x, int32_t fallback) {
  if (const FloorSpan* s = first_floor_at(floors, x)) return trunc_to<int32_t>(s->y);
  return fallback;
}

int32_t mess_ground_y(const std::vector<FloorSpan>& floors, float x) {
  // Without a floor at x the result is 0, unlike ground_y, where the caller chooses the fallback.
  if (auto s = find_floor_under(floors, x, -INFINITY)) return trunc_to<int32_t>(s->y);
  return 0;
}

// At 1.0 with period 0.3, 0.1 of the phase has passed, so the wait is 0.2 + 0.01. The hundredth
// makes sure the phase number has moved on at the wake-up.
double until_next_phase(double now, double period) { return period - std::fmod(now, period) + 0.01; }

// The label says what the cat is going to do, and the arrival point must lie near this prop, so a
// cat heading for another prop with the same label doesn't count. The cat itself must also be
// within range already.
bool approaching(const SceneCat& cat, std::string_view label, float prop_x, float target_within,
                 float range, bool walk_only) {
  bool on_the_way = walk_only ? cat.action == ActionKind::Walk : moving(cat.action);
  return on_the_way && cat.arrival_label && *cat.arrival_label == label &&
         std::fabs(cat.arrival_x - prop_x) <= target_within && std::fabs(cat.x - prop_x) <= range;
}

// ---- the litter box, the water bowl, the scratching post ---------------------

LitterLook litter_look(const SceneFacts& facts, float litter_x, uint32_t uses, double open_until,
                       double shown_until) {
  LitterLook look;
  const double now = facts.now;
  const float s = facts.scale;
  bool in_use = std::any_of(facts.cats.begin(), facts.cats.end(), [&](const SceneCat& c) {
    return c.action == ActionKind::Litter || approaching(c, "litter", litter_x, 20.0f * s, 160.0f * s, true);
  });
  // Has to be set before visible, which a dirty box forces to true.
  look.dirty = uses >= kDirtyLitterUses;
  look.visible = !held(facts, DragKind::LitterBox) &&
                 (facts.house_open || look.dirty || in_use || now < std::max(open_until, shown_until));
  look.open = now < open_until;
  look.frame = look.dirty ? uint64_t(std::max(0.0, std::floor(4.0 * now))) : 0;
  // Packs the state into one number: the low bit is dirty, the next is open, the rest is the
  // frame. A dirty, closed box at 2.6 s has frame 10 and key 41; a clean one keeps frame 0, so its
  // key changes only when it opens or closes.
  look.key = look.frame * 4 + uint64_t(look.open) * 2 + uint64_t(look.dirty);
  if (look.visible) look.delay = look.dirty || look.open ? 0.25 : 0.5;
  return look;
}

WaterLook water_look(const SceneFacts& facts, float water_x, float water, double shown_until) {
  WaterLook look;
  const double now = facts.now;
  const float s = facts.scale;
  bool in_use = false;
  for (size_t i = 0; i < facts.cats.size(); ++i) {
    const SceneCat& c = facts.cats[i];
    if (c.action == ActionKind::Drink) {
      // Holds positions in facts.cats, not cat ids, so it is valid only for this snapshot.
      look.drinkers.push_back(i);
      in_use = true;
    }
    // The cat stops with its mouth at the bowl, so its arrival point may be off by the length of
    // mouth_reach. A thirsty cat begging at an empty bowl also keeps the bowl in view.
    in_use = in_use || approaching(c, "drink", water_x, 20.0f * s + c.mouth_reach, 400.0f * s) ||
             (c.action == ActionKind::Beg && c.hydration < 35.0f && water <= 0.0f);
  }
  look.visible = !held(facts, DragKind::WaterBowl) && (in_use || facts.house_open || now < shown_until);
  look.level = water / 100.0f;
  look.frame = uint32_t(std::max(0.0, std::floor(now / 0.6)));
  float level = std::clamp(look.level, 0.0f, 1.0f);
  // The level counts in twentieths, so small sips don't change the picture, and the low bit
  // alternates with the frame. Water 50 at frame 3 gives 10 * 2 + 1 = 21.
  look.key = uint64_t(std::floor(20.0f * level)) * 2 + look.frame % 2;
  if (look.visible) look.delay = until_next_phase(now, 0.6);
  return look;
}

PostLook post_look(const SceneFacts& facts, float post_x, double shown_until) {
  PostLook look;
  const double now = facts.now;
  look.active = std::any_of(facts.cats.begin(), facts.cats.end(), [&](const SceneCat& c) {
    return c.action == ActionKind::Scratch && std::fabs(c.x - post_x) <= 20.0f * facts.scale;
  });
  look.visible = !held(facts, DragKind::Post) && (look.active || facts.house_open || now < shown_until);
  // Every call during scratching pushes the end to two seconds from now, so the post lingers after
  // the cat stops. This only works if the returned time is passed in again next time.
  look.shown_until = look.active ? now + 2.0 : shown_until;
  if (look.visible && !look.active && now < look.shown_until) look.delay = remaining(look.shown_until, now);
  return look;
}

// ---- messes -----------------------------------------------------------------

uint64_t fly_frame(double now) { return uint64_t(std::max(0.0, std::floor(now / 0.3))); }

// The low bit tells puddle from pile: at frame 3 a pile has key 6 and a puddle 7.
uint64_t mess_key(bool puddle, uint64_t frame) { return uint64_t(puddle) + 2 * frame; }

// The period must equal the one in fly_frame, or redraws would miss frame changes.
double mess_delay(double now, size_t messes) { return messes > 0 ? until_next_phase(now, 0.3) : kNoRedraw; }

// ---- hammocks ---------------------------------------------------------------

HammockLook hammock_look(const SceneFacts& facts, uint32_t index, double shown_until,
                         const HammockHighlight& highlight) {
  HammockLook look;
  const double now = facts.now;
  const PlatformId id = hammock_id(index);
  bool wanted = facts.house_open;
  for (size_t i = 0; i < facts.cats.size(); ++i) {
    const SceneCat& c = facts.cats[i];
    if (c.support == Support::on(id)) {
      look.occupants.push_back(i);
      wanted = true;
    }
    // The climbing test looks only at the label, not at the index, so such a cat brings every
    // hammock into view.
    wanted = wanted || (c.heading && *c.heading == id) ||
             (is_wall_action(c.action) && c.holds_wall && c.label == "hammock_climb");
  }
  bool blinking = highlight.on && now < highlight.until;
  // The sixths of a second alternate between hidden and shown: at 1.0 s the count is 6 and the
  // hammock is hidden, at 1.2 s it is 7 and it shows.
  bool off_phase = blinking && highlight.index == index &&
                   int64_t(std::floor(6.0 * now)) % 2 == 0;
  look.visible = (wanted || now < shown_until) && !held(facts, DragKind::Hammock, index) && !off_phase;
  // Set even while the hammock is hidden by its off phase, because otherwise nothing would ask for
  // the redraw that brings it back.
  if (blinking) look.delay = 0.08;
  bool by_time_only = !wanted && now < shown_until && !held(facts, DragKind::Hammock, index);
  if (by_time_only) look.delay = std::min(look.delay, remaining(shown_until, now));
  return look;
}

// ---- each cat's food bowl and bed ---------------------------------------------

BowlLook bowl_look(const SceneFacts& facts, size_t owner, float bowl_x, double fed_at) {
  BowlLook look;
  const double now = facts.now;
  const float s = facts.scale;
  const SceneCat& cat = facts.cats[owner];
  look.fill = cat.bowl_food / 100.0f;
  bool in_use = false;
  for (size_t i = 0; i < facts.cats.size(); ++i) {
    const SceneCat& c = facts.cats[i];
    // The mouth lies ahead of the cat's x on the side it faces, so eating is matched by mouth and
    // not by body.
    float mouth = c.x + (c.facing_right ? c.mouth_reach : -c.mouth_reach);
    if (c.action == ActionKind::Eat && std::fabs(mouth - bowl_x) <= 20.0f * s) {
      look.eaters.push_back(i);
      in_use = true;
    }
    bool coming = approaching(c, "eat", bowl_x, 20.0f * s + c.mouth_reach, 400.0f * s) ||
                  approaching(c, "eat_other", bowl_x, 20.0f * s + c.mouth_reach, 400.0f * s);
    // A cat on its way counts only while there is food, whereas one already eating counts
    // regardless.
    in_use = in_use || (coming && cat.bowl_food > 0.0f);
  }
  bool begging = cat.action == ActionKind::Beg && cat.bowl_food <= 0.0f && cat.satiety < 40.0f;
  look.visible = !held(facts, DragKind::FoodBowl, cat.id) &&
                 (in_use || facts.house_open || begging || now < fed_at + kBowlVisibleSec);
  // Twenty steps from empty to full: a fill of 0.5 gives 10, and changes within a step keep the
  // same key.
  look.key = uint64_t(std::floor(20.0f * std::clamp(look.fill, 0.0f, 1.0f)));
  if (look.visible) look.delay = 0.5;
  return look;
}

BedLook bed_look(const SceneFacts& facts, size_t owner, float bed_x, double bed_until) {
  BedLook look;
  const SceneCat& cat = facts.cats[owner];
  if (held(facts, DragKind::Bed, cat.id)) return look;
  // The floor test leaves out a cat asleep on a platform above the bed.
  bool asleep_in_it = cat.action == ActionKind::Sleep && cat.support.kind == SupportKind::Floor &&
                      std::fabs(cat.x - bed_x) <= 22.0f * facts.scale;
  if (facts.house_open || asleep_in_it) {
    look.visible = true;
  } else if (facts.now < bed_until) {
    // Shown by time alone, so a redraw is needed when that time ends; the cases above have no
    // known end.
    look.visible = true;
    look.delay = remaining(bed_until, facts.now);
  }
  return look;
}

// ---- the icon over a cat's head ------------------------------------------------

EmoteLook emote_look(const SceneCat& cat, const EmoteState& state, double now, int32_t e) {
  EmoteLook look;
  // The early returns set the precedence: a carried bubble, then a timed icon, then a mark, and
  // the sleep letters last.
  if (state.carries_bubble) return look;
  const int32_t dir = cat.facing_right ? 1 : -1;
  if (now < state.icon_until) {
    look.shape = EmoteShape::Icon;
    look.kind = uint8_t(state.icon_kind);
    look.dx = 5 * e * dir;
    look.dy = e;
    look.key = look.kind;
    // Redraws at least every 0.1 s, but never sooner than 0.05 s even when the icon is about to
    // end.
    look.delay = std::min(0.1, std::max(state.icon_until - now, 0.05));
    return look;
  }
  std::optional<uint8_t> mark;
  if (now < state.mark_until) {
    mark = uint8_t(state.mark_kind);
  } else if (cat.last_pose) {
    // Only a running mark_until outranks the pose. Poses 4 and 20 count just while grooming, pose
    // 19 during any action.
    uint8_t pose = *cat.last_pose;
    if ((pose == 4 || pose == 20) && cat.action == ActionKind::Groom) mark = uint8_t(MarkKind::Droplet);
    if (pose == 19) mark = uint8_t(MarkKind::Strokes);
  }
  if (mark) {
    look.shape = EmoteShape::Mark;
    look.kind = *mark;
    look.phase = uint8_t(int64_t(std::floor(now / 0.3)) % 2);
    look.dx = 6 * e * dir;
    look.dy = *mark == uint8_t(MarkKind::Droplet) ? 12 * e : 3 * e;
    // Keys of the three shapes can't collide: icons use the bare kind, at most 255, letters start
    // at 1000 and marks at 2000. Mark kind 3 in phase 1 gives 2031.
    look.key = 2000 + look.phase + 10 * uint64_t(look.kind);
    look.delay = until_next_phase(now, 0.3);
    return look;
  }
  if (cat.action == ActionKind::Sleep) {
    look.shape = EmoteShape::Letters;
    // Cycles through 0, 1 and 2, the range sleep_letters_sprite draws. At 2.0 s the phase is 2 and
    // the key 1002.
    look.phase = uint8_t(int64_t(std::floor(now / 0.9)) % 3);
    look.dx = 6 * e * dir;
    look.dy = 2 * e;
    look.key = 1000 + look.phase;
    look.delay = until_next_phase(now, 0.9);
  }
  return look;
}

int32_t clamp_emote_x(int32_t x, int32_t left, int32_t right, int32_t e) {
  int32_t lo = left + 8 * e;
  // In an area narrower than both margins hi is raised to lo, since std::clamp requires ordered
  // bounds; x then sits at the left margin.
  int32_t hi = std::max(lo, right - 8 * e);
  return std::clamp(x, lo, hi);
}

}  // namespace tavlin
