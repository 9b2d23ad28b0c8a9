/*
 * Turns a snapshot of the whole household into what one cat knows and how its body behaves in this
 * tick. place_of reduces each cat to a CatPlace, and perceive and set_body_factors read those
 * places to fill one cat's mind and body. The cats, places and bowls are matched by index alone,
 * so they must have the same order and length. The hammock and window functions change nothing
 * themselves: they return moves and drops for the caller to apply.
 */
#include "app/logic/cat_step.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/logic/places.h"
#include "core/art/parts.h"
#include "core/base/convert.h"

namespace tavlin {

namespace {

// The friendship is the one self feels towards the other cat. The opposite direction is stored
// separately and may differ.
OtherCat other_cat_seen(const Cat& self, const Cat& other, const CatPlace& place) {
  return OtherCat{place.support, place.x, friendship_towards(self, other.id), other.traits.playful,
                  resting(place.action)};
}

// Cats still on the way count as well, so a place is taken as soon as another cat sets out for it.
// An empty heading equals no hammock.
bool on_or_heading_for(const CatPlace& place, PlatformId hammock) {
  return place.support == Support::on(hammock) || place.heading == hammock;
}

// The mind is kept between ticks, so each toy field is cleared first. The early returns below then
// leave no trace of a toy that has gone.
void perceive_toy(MindState& mind, const Surroundings& around, const OwnSense& own) {
  mind.toy_in_play = false;
  mind.toy_dangles = false;
  mind.toy_is_laser = false;
  mind.toy_point.reset();
  mind.goal.reset();
  mind.search.reset();
  if (own.lost && own.lost->until > around.now) mind.search = own.lost->x;
  if (!around.toy) return;
  const ToySeen& toy = *around.toy;
  // A fish is a place to go to, not a toy in play: it sets the goal once it lies on a window, and
  // nothing at all before that.
  if (toy.kind == ToyKind::Fish) {
    if (toy.window) mind.goal = Spot{toy.point.x, Support::on(*toy.window)};
    return;
  }
  mind.toy_in_play = true;
  mind.toy_point = toy.point;
  mind.toy_dangles = toy.kind == ToyKind::Feather || toy.kind == ToyKind::Laser;
  mind.toy_is_laser = toy.kind == ToyKind::Laser;
}

// The best friend is the one liked most, above 0.85; devotion is how far it
// stands out from the others (0.6 stands in for the others when there are none).
void perceive_friends(MindState& mind, const SaveFile& household, size_t cat,
                      const Surroundings& around) {
  const Cat& self = household.cats[cat];
  mind.best_friend.reset();
  mind.devotion = 0.0f;
  std::vector<std::pair<float, size_t>> friendships;
  for (size_t k = 0; k < household.cats.size(); ++k) {
    if (k != cat) friendships.emplace_back(friendship_towards(self, household.cats[k].id), k);
  }
  // The stable sort keeps household order among equal friendships, so the best friend does not
  // change from tick to tick when two cats are liked the same.
  std::stable_sort(friendships.begin(), friendships.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  if (friendships.empty() || !(friendships[0].first > kBestFriendship)) return;
  size_t k = friendships[0].second;
  mind.best_friend = other_cat_seen(self, household.cats[k], around.places[k]);
  float mean = 0.6f;
  if (friendships.size() > 1) {
    float sum = 0.0f;
    for (size_t n = 1; n < friendships.size(); ++n) sum += friendships[n].first;
    mean = sum / float(friendships.size() - 1);
  }
  // Liking one cat 0.95 and the only other 0.55 gives (0.95 - 0.55) x 2 = 0.8. Two cats liked
  // equally give 0, however strong the friendship is.
  mind.devotion = std::clamp((friendships[0].first - mean) * 2.0f, 0.0f, 1.0f);
}

// A hammock is blocked when a cat this one dislikes is on it or on its way
// there, or when two other cats are.
void perceive_hammocks(MindState& mind, const SaveFile& household, size_t cat,
                       const Surroundings& around) {
  const Cat& self = household.cats[cat];
  mind.blocked_hammocks.clear();
  for (size_t h = 0; h < household.hammocks.size(); ++h) {
    PlatformId id = hammock_id(uint32_t(h));
    int taken = 0;
    bool disliked = false;
    for (size_t k = 0; k < household.cats.size(); ++k) {
      // The cat itself is skipped, so the hammock it lies on is not blocked by its own presence.
      if (k == cat || !on_or_heading_for(around.places[k], id)) continue;
      ++taken;
      disliked = disliked || friendship_towards(self, household.cats[k].id) < kHammockFriendship;
    }
    // Two is also the number spread_hammock_cats lets stay, so a third cat would only be sent down
    // again.
    if (disliked || taken >= 2) mind.blocked_hammocks.push_back(id);
  }
}

}  // namespace

CatPlace place_of(const Pet& pet, const MindState& mind, bool dragged, bool in_cloud) {
  CatPlace place;
  place.support = pet.motion.support;
  place.x = pet.motion.x;
  place.y = pet.motion.y;
  place.action = pet.action;
  place.dragged = dragged;
  place.hidden = in_cloud || pet.action.kind == ActionKind::Litter;
  if (mind.heading) place.heading = mind.heading->hammock;
  // spread_hammock_cats reads this to avoid sending down a cat whose mind already holds a forced
  // plan.
  place.forced = mind.slots.forced.has_value();
  return place;
}

float half_width(uint64_t sprite_width, int32_t factor) {
  return float(factor) * float(sprite_width) * 0.35f;
}

float eating_reach(const SpriteMetrics& metrics, int32_t factor) {
  return float(factor) * (1.15f * metrics.body_length + 0.6f * metrics.head);
}

// With the bowl at 300, the cat at 400 and a reach of 20, the cat stands at 320. A cat exactly at
// the bowl goes to the left side.
float eat_point(float bowl_x, float cat_x, float reach) {
  return bowl_x < cat_x ? bowl_x + reach : bowl_x - reach;
}

bool resting(const Action& action) {
  return action.kind == ActionKind::Loaf || action.kind == ActionKind::Sleep;
}

std::optional<size_t> nearest_cat(std::span<const CatPlace> places, size_t cat, float scale) {
  std::optional<size_t> nearest;
  float best = INFINITY;
  for (size_t k = 0; k < places.size(); ++k) {
    // A held or hidden cat is left out as a neighbour, but the asking cat may itself be held or
    // hidden and still gets an answer.
    if (k == cat || places[k].dragged || places[k].hidden) continue;
    float d = std::fabs(places[k].x - places[cat].x);
    // Another surface makes a cat count as farther away without ruling it out: it is still chosen
    // when nobody else is nearer.
    if (!(places[k].support == places[cat].support)) d += 400.0f * scale;
    if (d < best) {
      best = d;
      nearest = k;
    }
  }
  return nearest;
}

// Every field is written anew on each call, and the lists are cleared before they are filled, so
// the same mind can be passed in tick after tick. The eat points depend on the side the cat is on
// and so move when it crosses a bowl.
void perceive(MindState& mind, const SaveFile& household, size_t cat, const Surroundings& around,
              const OwnSense& own) {
  const Cat& self = household.cats[cat];
  float x = around.places[cat].x;
  mind.needs = self.stats;
  mind.traits = self.traits;
  mind.sick = self.sick;
  mind.stage = self.stage;
  mind.alert_needs.clear();
  for (const Alert& a : self.alerts) mind.alert_needs.push_back(a.need);
  mind.bowl_food = self.memory.bowl_food;
  mind.slots.bowl_x = eat_point(around.bowls[cat], x, own.reach);
  mind.slots.other_food.clear();
  for (size_t k = 0; k < household.cats.size(); ++k) {
    // Only bowls with food in them are offered as other food; an empty one would be a wasted walk.
    if (k != cat && household.cats[k].memory.bowl_food > 0.0f) {
      mind.slots.other_food.push_back(eat_point(around.bowls[k], x, own.reach));
    }
  }
  mind.slots.litter_x = around.litter_x;
  mind.slots.water_x = eat_point(around.water_x, x, own.reach);
  mind.water = household.water;
  mind.post_x = household.scratch_post_x;
  mind.has_bed = self.memory.bed_x.has_value();
  // Without a bed the favourite spot is used, stored as a fraction of the work area so that it
  // still fits when the screen changes. has_bed tells the two cases apart.
  mind.bed_x = self.memory.bed_x ? *self.memory.bed_x
                                 : work_fraction_x(around.monitors, self.memory.favorite_x);
  mind.rough_handling = self.memory.rough_handling;
  const auto& treats = self.memory.treats;
  // The size is tested first, so back() is not called on an empty list. The times are in seconds
  // of the cat's age, and 10800 s are three hours.
  mind.treated_recently = treats.size() >= 3 && self.age - treats.back() < 10800.0;
  mind.litter_dirty = household.litter_uses >= 10;
  // This compares with fresh_now, the clock read for this cat, and not with the time shared by the
  // tick.
  mind.bowl_just_filled = own.fed_at + kFreshBowlSec > own.fresh_now;
  mind.owner_idle = around.idle;
  mind.walked_away = own.shy_until > around.now;
  perceive_toy(mind, around, own);

  mind.buddy.reset();
  // With no other cat in reach the buddy stays empty, as it was reset just before.
  if (std::optional<size_t> k = nearest_cat(around.places, cat, around.scale)) {
    mind.buddy = other_cat_seen(self, household.cats[*k], around.places[*k]);
  }
  perceive_friends(mind, household, cat, around);
  perceive_hammocks(mind, household, cat, around);
}

void set_body_factors(Pet& pet, const SaveFile& household, size_t cat, const Surroundings& around,
                      const OwnSense& own, const SpriteMetrics& metrics, int32_t factor) {
  const Cat& self = household.cats[cat];
  const CatPlace& here = around.places[cat];
  // A very timid cat sneaks past an awake cat close by that it does not like.
  bool crowded = false;
  if (self.traits.timid > 0.7f) {
    for (size_t k = 0; k < around.places.size(); ++k) {
      const CatPlace& other = around.places[k];
      // The loop looks at held and hidden cats too, unlike nearest_cat; only resting ones are
      // passed over.
      if (k == cat || resting(other.action)) continue;
      if (other.support == here.support && std::fabs(other.x - here.x) < 100.0f * around.scale &&
          friendship_towards(self, household.cats[k].id) < 0.2f) {
        crowded = true;
      }
    }
  }
  // There are two separate reasons to sneak: being shy for a while needs timid above 0.4, a
  // disliked cat close by needs it above 0.7.
  pet.sneak = (self.traits.timid > 0.4f && own.shy_until > around.now) || crowded;
  pet.fast = around.toy && around.toy->kind == ToyKind::Laser;
  bool young = self.stage == Stage::Kitten || self.stage == Stage::Junior;
  // The limits keep some chance in both directions. A junior with adventurous and playful at 1
  // adds up to 0.25 + 0.45 + 0.25 + 0.15 = 1.10 and gets 0.95.
  pet.grab_chance = std::clamp(0.25f + 0.45f * self.traits.adventurous + 0.25f * self.traits.playful -
                                   0.35f * self.traits.lazy + (young ? 0.15f : 0.0f),
                               0.05f, 0.95f);
  const SpriteMetrics& m = metrics;
  // The first and the tenth value of the climbing stride's first frame: the
  // body's bob and the near hind paw's offset.
  StrideLayout s = stride_layout(0);
  float f = float(factor);
  // Both heights are distances in sprite units multiplied by the pixel factor, so they must be set
  // again whenever the metrics or the factor change.
  pet.top_side = f * (0.48f * s.near_hind.x * m.body_length + s.bob * m.unit +
                      1.1f * 0.55f * m.body_length + 8.0f * m.unit);
  pet.top_curtain = f * (m.ground_y - (2.4f * m.head + m.ear + 1.0f));
}

Point point_of_interest(const SaveFile& household, std::span<const CatPlace> places,
                        std::optional<uint64_t> social_target, const std::optional<ToySeen>& toy,
                        Point cursor) {
  if (social_target) {
    // The target is searched by id, since its index can shift when a cat leaves. If it is gone or
    // dead, the search falls through to the toy and then the cursor.
    for (size_t k = 0; k < household.cats.size() && k < places.size(); ++k) {
      if (household.cats[k].id == *social_target && household.cats[k].alive) {
        return Point{places[k].x, places[k].y};
      }
    }
  }
  if (toy && toy->kind != ToyKind::Fish) return toy->point;
  return cursor;
}

HammockSpread spread_hammock_cats(const SaveFile& household, std::span<const CatPlace> places,
                                  float scale, double since_last_scene) {
  HammockSpread spread;
  // A long pause counts as 0.1 s at most, so cats do not jump after a stall, and a negative time
  // counts as none.
  double d = std::min(0.1, std::max(0.0, since_last_scene));
  float f = float(std::max(1, round_to<int>(scale)));
  float step = 14.0f * f * float(d);
  for (size_t h = 0; h < household.hammocks.size(); ++h) {
    PlatformId id = hammock_id(uint32_t(h));
    std::vector<size_t> on;
    for (size_t i = 0; i < places.size(); ++i) {
      if (places[i].support == Support::on(id)) on.push_back(i);
    }
    // Resting cats come first and therefore claim the two places; within each group the household
    // order remains.
    std::stable_partition(on.begin(), on.end(), [&](size_t i) { return resting(places[i].action); });
    std::vector<size_t> kept;
    for (size_t i : on) {
      // Only the newcomer's liking for those already kept is asked. The first cat has nobody to
      // compare with and always passes.
      bool friendly = std::all_of(kept.begin(), kept.end(), [&](size_t k) {
        return friendship_towards(household.cats[i], household.cats[k].id) >= kHammockFriendship;
      });
      if (kept.size() < 2 && friendly) {
        kept.push_back(i);
      } else if (!places[i].forced) {
        spread.drop.push_back(i);
      }
    }
    // Sorting by x gives the left place to the cat already on the left, so the two do not cross.
    std::sort(kept.begin(), kept.end(), [&](size_t a, size_t b) { return places[a].x < places[b].x; });
    float hx = household.hammocks[h][0];
    for (size_t n = 0; n < kept.size(); ++n) {
      const CatPlace& place = places[kept[n]];
      float aim = kept.size() == 1 ? hx : hx + (n == 0 ? -10.45f : 10.45f) * f;
      float distance = aim - place.x;
      // Awake cats are not shifted, though they still count towards the pair. Within half a pixel
      // of its aim a cat is left alone, which lets the movement come to an end.
      if (!resting(place.action) || !(std::fabs(distance) > 0.5f)) continue;
      // The step is cut to the distance left, so a cat cannot swing past its aim and back.
      spread.moves.push_back(
          HammockMove{kept[n], place.x + std::copysign(std::min(std::fabs(distance), step), distance)});
      spread.delay = 0.03;
    }
  }
  return spread;
}

Point ride_along(const Support& support, std::span<const Platform> before,
                 std::span<const Platform> after) {
  if (support.kind != SupportKind::Platform) return {};
  auto find = [&](std::span<const Platform> list) -> const Platform* {
    for (const Platform& p : list) {
      if (p.id == support.platform) return &p;
    }
    return nullptr;
  };
  const Platform* was = find(before);
  const Platform* is = find(after);
  // A change in width of a pixel or more counts as a resize, where the shift of the left edge does
  // not tell how far the cat should go.
  if (!was || !is || !(std::fabs((is->x1 - is->x0) - (was->x1 - was->x0)) < 1.0f)) return {};
  return {is->x0 - was->x0, is->y - was->y};
}

}  // namespace tavlin
