/*
 * Turns a change of a cat's action into its effects on positions, save data, icons, friendships,
 * windows, doors and sounds. The entry point compares the action last reacted to with the one now
 * running: it drops an old chase target, handles the bowls and the litter box, settles what
 * leaving the old action owes, then deals with naps, begging and hissing. The nearest other cat
 * comes last, where the plan's label and the running action together choose what happens to it.
 * Cats and household are changed in place, so later steps see what earlier ones did.
 */
#include "app/logic/encounter/reactions.h"

#include <algorithm>
#include <cmath>

#include "app/logic/encounter/encounter.h"
#include "core/sim/care.h"

namespace tavlin {

namespace {

constexpr double kDoorOpenSecs = 0.6;
constexpr double kBoxShownSecs = 2.0;  // after a cat comes out
constexpr double kBegIconSecs = 3.5;
// Each use adds 100 / 10 = 10 points of litter, so 4 uses read as 40.
constexpr int kUsesToFull = 10;        // the box is full to every cat after this many uses

float x_of(const SocialCat& cat) { return cat.pet->motion.x; }

float mouth_of(const SocialCat& cat) {
  return cat.pet->facing_right ? x_of(cat) + cat.reach : x_of(cat) - cat.reach;
}

// Turns the cat to the bowl (unless it is right there) and puts its mouth
// over it.
void put_at_bowl(SocialCat& cat, float bowl) {
  Pet& pet = *cat.pet;
  // Within 1 px the facing is kept: with reach 20, a cat at 300 facing left at a bowl at 300.5
  // moves to 320.5 instead of turning.
  if (std::fabs(bowl - pet.motion.x) > 1.0f) pet.facing_right = bowl > pet.motion.x;
  pet.motion.x = pet.facing_right ? bowl - cat.reach : bowl + cat.reach;
}

void raise_capped(float& need, float amount) { need = std::min(100.0f, need + amount); }

void lower_floored(float& need, float amount) { need = std::max(0.0f, need - amount); }

// Out of the litter box: one more use of it.
void leave_litter_box(Social& social, size_t index, double now) {
  SaveFile& hh = social.household;
  hh.litter_uses += 1;
  // Only the level is capped, not the count: 13 uses would give 130 and are held at 100.
  float litter = std::min(100.0f, float(hh.litter_uses) * 100.0f / float(kUsesToFull));
  for (Cat& cat : hh.cats) cat.stats.litter = litter;
  // While the cats are hidden the use still counts, but this cat's window must not come back
  // alone.
  if (!social.cats_hidden) social.sink.show_window(index, true);
  social.sink.litter_door(now + kDoorOpenSecs, now + kBoxShownSecs);
}

// After an accident, which was no use of the box: a mess stays on the floor
// and the cat walks away from it.
void leave_accident(Social& social, size_t index, double now) {
  SocialCat& cat = social.cats[index];
  SaveFile& hh = social.household;
  // At kMaxMesses no mess is added and no coin is drawn for it, yet the icon, the walk and the
  // save still follow.
  if (hh.messes.size() < kMaxMesses) {
    hh.messes.push_back(Mess{x_of(cat), social.random.next_f32() < 0.5f});
  }
  show_icon(cat, IconKind::WaterDrop, now + 3.0);
  float side = social.random.next_f32() < 0.5f ? 1.0f : -1.0f;
  // At scale 1 the step is at least 70 px and less than 140 px, to either side.
  float step = (70.0f + 70.0f * social.random.next_f32()) * social.scale;
  force(cat, Plan::walk_to(x_of(cat) + side * step, false, false, "leave_mess"));
  social.sink.save();
}

// The plans that reach the nearest other cat, by the label the mind chose.
void reach_buddy(Social& social, size_t index, double now) {
  auto found = nearest_other(social, index);
  if (!found) return;
  SocialCat& me = social.cats[index];
  SocialCat& buddy = social.cats[*found];
  const std::string_view label = me.mind->slots.label;
  const ActionKind kind = me.pet->action.kind;

  // Label and action must agree in each branch: a cat that sits with the label "hiss" bothers
  // nobody.
  if (label == "hiss" && kind == ActionKind::Hiss) {
    hiss_at(social, me.cat->id, buddy.cat->id, now);
  } else if (label == "cuddle" && kind == ActionKind::Sleep) {
    // The buddy's feeling for this cat decides, not the reverse. Even when the buddy does not
    // join, this cat grows 0.02 fonder of it.
    if (!busy(buddy) && !resting(buddy) && friendship(buddy, me) > 0.55f &&
        buddy.cat->stats.energy < 80.0f) {
      force(buddy, Plan::timed(PlanKind::Sleep, 120.0, "cuddled"));
      end_now(buddy, now);
    }
    befriend(me, buddy, 0.02f);
  } else if (label == "boop_sit" && kind == ActionKind::Sit) {
    // The negated less-than also stops a NaN distance. With half_width 14 the reach is 33.6 px, so
    // 20 px apart passes and 34 does not.
    if (busy(buddy) || !buddy.pet->motion.support.supported() ||
        !(std::fabs(x_of(me) - x_of(buddy)) < 2.4f * me.half_width)) {
      return;
    }
    face(me, buddy);
    face(buddy, me);
    force(buddy, Plan::timed(PlanKind::Sit, 3.0, "booped"));
    end_now(buddy, now);
    for (auto [self, other] : {std::pair{&me, &buddy}, std::pair{&buddy, &me}}) {
      show_icon(*self, IconKind::Heart, now + 2.0);
      befriend(*self, *other, 0.03f);
    }
  } else if (label == "playfight" && kind == ActionKind::Chase) {
    const float f = friendship(me, buddy);
    const bool unfriendly = f <= 0.4f;
    // Unfriendly cats try a fight with no coin drawn; friends try a greeting half the time. If
    // start_encounter returns false, both fall through to the chase below.
    if ((unfriendly || social.random.next_f32() < 0.5f) &&
        start_encounter(social, me.cat->id, buddy.cat->id, unfriendly, now)) {
      return;
    }
    *me.social_target = buddy.cat->id;
    // A busy buddy is chased but does not chase back, and its own target stays as it was.
    if (!busy(buddy)) {
      *buddy.social_target = me.cat->id;
      force(buddy, Plan::timed(PlanKind::Chase, 6.0, "play_back"));
      end_now(buddy, now);
    }
    if (!unfriendly) {
      show_icon(me, IconKind::MusicNotes, now + 1.5);
      befriend(me, buddy, 0.02f);
    } else {
      for (auto [self, other] : {std::pair{&me, &buddy}, std::pair{&buddy, &me}}) {
        show_mark(*self, MarkKind::Brackets, now + 1.5);
        befriend(*self, *other, -0.04f);
        lower_floored(self->cat->stats.happiness, 3.0f);
      }
    }
  } else if (label == "groom_buddy" && kind == ActionKind::Groom) {
    // Read before the buddy is forced to loaf, so the check below judges what it was doing when
    // the grooming began.
    const ActionKind was = buddy.pet->action.kind;
    if (!busy(buddy)) {
      force(buddy, Plan::timed(PlanKind::Loaf, 6.0, "groomed"));
      end_now(buddy, now);
    }
    bool still = was == ActionKind::Idle || was == ActionKind::Sit || was == ActionKind::Loaf ||
                 was == ActionKind::Beg;
    if (still && std::fabs(x_of(buddy) - x_of(me)) > 4.0f) buddy.pet->facing_right = x_of(me) > x_of(buddy);
    show_icon(me, IconKind::Heart, now + 2.0);
    befriend(me, buddy, 0.04f);
    befriend(buddy, me, 0.05f);
    raise_capped(buddy.cat->stats.hygiene, 6.0f);
    raise_capped(buddy.cat->stats.happiness, 4.0f);
  } else if (label == "avoid_buddy" && kind == ActionKind::Walk) {
    // The random number is drawn only for a cat grumpier than 0.6, so a milder cat leaves the
    // random sequence untouched.
    if (me.cat->traits.grumpy > 0.6f && social.random.next_f32() < 0.3f &&
        start_encounter(social, me.cat->id, buddy.cat->id, true, now)) {
      return;
    }
    show_mark(me, MarkKind::Brackets, now + 1.5);
    befriend(me, buddy, -0.01f);
  }
}

}  // namespace

std::optional<float> bowl_at_hand(std::span<const float> bowls, float x, float mouth_x, float scale) {
  std::optional<float> found;
  for (float bowl : bowls) {
    if (!(std::fabs(bowl - x) < 40.0f * scale)) continue;
    // Strictly nearer, so a tie keeps the earlier bowl: with the mouth at 320, bowls at 310 and
    // 330 give 310.
    if (!found || std::fabs(bowl - mouth_x) < std::fabs(*found - mouth_x)) found = bowl;
  }
  return found;
}

void learn_nap_spot(Memory& memory, float fraction) {
  // Old naps fade before the new one is added, so four naps in one spot count 1, 1.97, 2.91 and
  // 3.82, and only the fourth passes 3.
  for (float& count : memory.nap_spots) count *= 0.97f;
  // The cap at 0.999 keeps the index in range: 9.99 becomes spot 9, where 1.0 would give 10.
  float f = fraction > 0.0f ? std::min(fraction, 0.999f) : 0.0f;  // NaN too
  memory.nap_spots[size_t(f * 10.0f)] += 1.0f;
  size_t best = 0;
  for (size_t k = 0; k < memory.nap_spots.size(); ++k) {
    if (memory.nap_spots[k] >= memory.nap_spots[best]) best = k;  // the last on ties
  }
  // The favourite is the middle of the spot: spot 2 gives 0.25. Until a count passes 3 the old
  // favourite stands.
  if (memory.nap_spots[best] > 3.0f) memory.favorite_x = (float(best) + 0.5f) / 10.0f;
}

IconKind beg_icon(const Cat& cat, std::string_view label, bool treated_recently, float water) {
  auto pending = [&](Need need) {
    return std::any_of(cat.alerts.begin(), cat.alerts.end(), [&](const Alert& a) { return a.need == need; });
  };
  // The order of these tests is the priority: sickness outranks even a label that names food.
  if (pending(Need::Sick)) return IconKind::Cross;
  if (label == "beg_food") return IconKind::Fish;
  if (label == "beg_water") return IconKind::WaterDrop;
  if (label == "beg_litter") return IconKind::LitterTray;
  if (label == "beg" && treated_recently) return IconKind::Candy;
  // Hunger beside a filled bowl is passed over, so the cat may end up showing a heart.
  if (pending(Need::Hunger) && !(cat.memory.bowl_food > 0.0f)) return IconKind::Fish;
  if (pending(Need::Thirst) && !(water > 0.0f)) return IconKind::WaterDrop;
  if (pending(Need::Litter)) return IconKind::LitterTray;
  if (pending(Need::Dirty)) return IconKind::WaterDrop;
  return IconKind::Heart;
}

void react_to_new_action(Social& social, size_t index, const Action& seen, double now) {
  if (index >= social.cats.size()) return;
  SocialCat& me = social.cats[index];
  Pet& pet = *me.pet;
  const ActionKind kind = pet.action.kind;
  const ActionKind was = seen.kind;

  // Cleared before reach_buddy runs, since a new playfight may set a fresh target there.
  if (was == ActionKind::Chase) me.social_target->reset();

  if (kind == ActionKind::Eat) {
    social.sink.catch_toy(index);
    if (auto bowl = bowl_at_hand(social.bowls, pet.motion.x, mouth_of(me), social.scale)) {
      put_at_bowl(me, *bowl);
    }
  }
  if (kind == ActionKind::Drink && std::fabs(social.water_x - pet.motion.x) < 40.0f * social.scale) {
    put_at_bowl(me, social.water_x);
  }
  // The bladder empties as the cat starts to go, in the box or beside it. Kept
  // full until it was done, the mind would choose the same again, and the
  // body, seeing the same action go on, would never let the cat out.
  if (kind == ActionKind::Litter || kind == ActionKind::Accident) {
    use_litter(*me.cat, social.litter_per_use);
  }
  if (kind == ActionKind::Litter) {
    pet.motion.x = social.litter_x;
    social.sink.show_window(index, false);
    social.sink.litter_door(now + kDoorOpenSecs, 0.0);
  }

  if (was == ActionKind::Litter) {
    leave_litter_box(social, index, now);
  } else if (was == ActionKind::Accident) {
    leave_accident(social, index, now);
  }

  if (kind == ActionKind::Sleep) {
    float w = me.work_right - me.work_left;
    // Keeps the division from meeting a zero or negative width; learn_nap_spot then clamps
    // whatever fraction results.
    if (w < 2.0f) w = 1.0f;
    learn_nap_spot(me.cat->memory, (pet.motion.x - me.work_left) / w);
  } else if (kind == ActionKind::Beg && social.bubble_carrier != me.cat->id) {
    IconKind icon = beg_icon(*me.cat, me.mind->slots.label, me.mind->treated_recently,
                             social.household.water);
    show_icon(me, icon, now + kBegIconSecs);
    social.sink.play(index, SoundKind::Meow);
  } else if (kind == ActionKind::Hiss) {
    social.sink.play(index, SoundKind::Hiss);
  }

  if (social.cats.size() > 1) reach_buddy(social, index, now);
}

}  // namespace tavlin
