// The mind's weighted candidates, built in a fixed order: needs (food, water,
// litter, sleep), resting, moving about and exploring, the toy or the
// pointer, the other cats, the lost laser dot, and always idling and sitting.
// Every draw a line needs is taken when its condition holds, also when the
// weight then drops it, so the draws of the lines after it do not shift. The
// sleep length is drawn once, before the first line; a line with several
// draws takes them in the order its plan lists its values (travel: the place,
// then running; go_climb: the wall, then climb or scratch).
//
//   tuning          the thresholds, distances and toy zones of the lines
//   Moment          what every line reads, and the list it adds to
//   needs           add_food, add_water, add_litter, add_sleep
//   resting         add_rest
//   moving about    add_moving, add_wall
//   toy or pointer  add_play, add_toy_way, add_dangling_toy
//   other cats      add_buddy, add_best_friend
//   the rest        add_search; list_candidates in the fixed order

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/mind/mind.h"

namespace tavlin {

Candidate* push_candidate(std::vector<Candidate>& list, std::string_view label, float weight,
                          const Plan& plan) {
  if (!std::isfinite(weight) || !(weight > 0.0f)) return nullptr;
  Candidate c;
  c.label = label;
  c.weight = weight;
  c.plan = plan;
  c.plan.label = label;
  list.push_back(c);
  return &list.back();
}

size_t pick_candidate(const std::vector<Candidate>& list, Rng& rng) {
  float total = 0.0f;
  for (const Candidate& c : list) total += c.weight * c.weight;
  if (!(total > 0.0f)) return 0;
  float r = rng.next_f32() * total;
  for (size_t i = 0; i < list.size(); ++i) {
    const float w2 = list[i].weight * list[i].weight;
    if (r < w2) return i;
    r -= w2;
  }
  return list.size() - 1;
}

namespace {

// ---- tuning -----------------------------------------------------------------
// Needs are 0..100; distances are times the scale; times in seconds.

// Food: the own bowl tempts below kEatBelow, a bowl held in reach adds weight
// below kHungry, where a cat with no food about begs; it runs to its bowl
// below kRunToFood. Another cat's bowl tempts below kOtherBowlBase +
// kOtherBowlGlutton * glutton.
constexpr float kEatBelow = 85.0f;
constexpr float kHungry = 35.0f;
constexpr float kRunToFood = 20.0f;
constexpr float kOtherBowlBase = 30.0f;
constexpr float kOtherBowlGlutton = 40.0f;
// Water: the same ladder with its own steps.
constexpr float kDrinkBelow = 70.0f;
constexpr float kVeryThirsty = 30.0f;
constexpr float kBegWaterBelow = 35.0f;
constexpr float kRunToWater = 20.0f;
// The bladder: the box is wanted above kBladderFull, run to above
// kRunToLitter; above kBladderBursting a dirty box ends in an accident.
constexpr float kBladderFull = 60.0f;
constexpr float kRunToLitter = 90.0f;
constexpr float kBladderBursting = 92.0f;
// The energy an outing needs.
constexpr float kNapSpotEnergy = 12.0f;
constexpr float kOutingEnergy = 15.0f;  // a hammock, the best friend
constexpr float kPostEnergy = 20.0f;
constexpr float kClimbEnergy = 25.0f;
// The owner counts as away after this idle time and as at the computer
// before the second.
constexpr double kOwnerAwaySec = 300.0;
constexpr double kOwnerHereSec = 10.0;
// Walks and travels.
constexpr float kTravelWidth = 600.0f;   // the world must be this wide for "travel"
constexpr float kAvoidStep = 150.0f;     // how far a cat walks off to avoid
constexpr float kPointerNoticed = 120.0f;  // an irritable cat avoids the pointer this near
constexpr float kToyOnSurface = 30.0f;   // a toy this near a surface's height lies on it
// The nearest other cat: close enough to touch, the point short of it an
// approach walks to, how far a bully goes to pick on it.
constexpr float kBuddyClose = 45.0f;
constexpr float kBuddyApproach = 28.0f;
constexpr float kPickOnRange = 400.0f;
// The best friend: followed when farther than kFriendClose, to kFriendBeside
// short of it.
constexpr float kFriendClose = 70.0f;
constexpr float kFriendBeside = 30.0f;
// The lost laser dot is searched for this near where it went.
constexpr float kSearchHere = 25.0f;
// Tiredness (0..1) above which a cat cuddles up with a cat nearby.
constexpr float kCuddleTiredness = 0.35f;
// Friendship (0..1) steps towards the nearest other cat.
constexpr float kBoopFriendship = 0.5f;     // above: boops
constexpr float kHissFriendship = 0.5f;     // below: hisses
constexpr float kAvoidFriendship = 0.3f;    // below: walks away
constexpr float kPickOnFriendship = 0.35f;  // below, for a grumpy cat: picks on it
constexpr float kBullyGrumpiness = 0.6f;
// An unhappy cat (happiness below this) this irritable avoids the pointer.
constexpr float kAvoidHappiness = 50.0f;
constexpr float kAvoidIrritability = 0.55f;

// Where a dangling toy must be for a move at it: dx = |toy x - x| and
// dy = y - toy y (positive when the toy is above the cat), each strictly
// between its bounds.
struct ToyZone {
  float dx_min, dx_max, dy_min, dy_max;
  bool holds(float dx, float dy, float s) const {
    return dx_min * s < dx && dx < dx_max * s && dy_min * s < dy && dy < dy_max * s;
  }
};
constexpr float kFromTheCat = -std::numeric_limits<float>::infinity();  // any dx up to the bound
constexpr ToyZone kPounceDotZone{12.0f, 80.0f, -10.0f, 70.0f};
constexpr ToyZone kSwatZone{kFromTheCat, 16.0f, 6.0f, 34.0f};
constexpr ToyZone kBellyZone{kFromTheCat, 22.0f, -6.0f, 16.0f};
constexpr ToyZone kHuntZone{kFromTheCat, 45.0f, 8.0f, 70.0f};

// ---- the shared context -------------------------------------------------------

float pow15(float v) { return v * std::sqrt(std::max(v, 0.0f)); }

size_t count_care_alerts(const std::vector<Need>& needs) {
  return size_t(std::count_if(needs.begin(), needs.end(), [](Need n) {
    return n == Need::Litter || n == Need::Dirty || n == Need::Lonely || n == Need::Sick;
  }));
}

// The present moment as every line of the list reads it, and the list.
struct Moment {
  MindState& mind;
  Router& router;
  Rng& rng;
  const BodyView& body;
  const World& world;
  const Stats& needs;
  const Traits& traits;
  float s;
  float hw;
  float x;
  float y;
  bool on_floor;
  bool on_platform;
  bool on_hammock;
  float tired;    // 0..1
  float energy;   // 0..1, less when sick
  float unhappy;  // 0..1
  float irritable;
  bool young;
  bool owner_away;
  bool near_bed;
  float bed_pull;      // a timid cat's pull to its bed when near it
  float sleep_weight;  // what every sleeping line weighs
  double sleep_secs;   // how long every sleeping line lasts
  std::vector<Candidate> list;

  Moment(MindState& mind_, Router& router_, Rng& rng_)
      : mind(mind_),
        router(router_),
        rng(rng_),
        body(router_.body),
        world(router_.context.world),
        needs(mind_.needs),
        traits(mind_.traits),
        s(router_.context.scale),
        hw(router_.context.half_width),
        x(body.x),
        y(body.y),
        on_floor(body.support.kind == SupportKind::Floor),
        on_platform(body.support.kind == SupportKind::Platform),
        on_hammock(tavlin::on_hammock(body)),
        tired(tiredness(mind_)),
        energy(needs.energy / 100.0f * (mind_.sick ? 0.3f : 1.0f)),
        unhappy((100.0f - needs.happiness) / 100.0f),
        irritable(irritability(mind_)),
        young(mind_.stage == Stage::Kitten || mind_.stage == Stage::Junior),
        owner_away(mind_.owner_idle > kOwnerAwaySec),
        near_bed(near(mind_.bed_x)) {
    const Traits& tr = traits;
    const float t = tired;
    const bool in_bed = mind.has_bed && near_bed;
    const float sleepiness =
        0.5f + (mind.sick ? 1.0f : 0.0f) + (owner_away ? 1.5f : 0.0f) +
        3.0f * (0.7f + 0.6f * tr.lazy) * t * t +
        (mind.stage == Stage::Kitten || mind.stage == Stage::Senior ? 0.4f : 0.0f) +
        (on_platform ? 0.8f : 0.0f) + (on_hammock ? 1.5f : 0.0f);
    bed_pull = near_bed ? 1.0f + 0.8f * tr.timid : 1.0f;
    sleep_weight = sleepiness * (in_bed ? 1.5f : 1.0f) * bed_pull;
    // The sleep length is drawn once, before the first line.
    sleep_secs =
        secs(300.0, 900.0) * double(0.4f + t) * (owner_away ? 2.0 : 1.0) * (in_bed ? 1.6 : 1.0);
    list.reserve(40);
  }

  float u() { return rng.next_f32(); }
  double secs(double base, double spread) { return base + spread * double(rng.next_f32()); }
  bool near(float p) const { return near_on_floor(body, p, s); }
  Candidate* push(std::string_view label, float weight, const Plan& plan) {
    return push_candidate(list, label, weight, plan);
  }
  // A walk there, run when it is far.
  Plan walk_to(float to, bool leave) const {
    return Plan::walk_to(to, far(to), leave, {});
  }
  bool far(float to) const { return std::fabs(to - x) > kRunDistance * s; }
  // The way to x on the floor; one across a seam is kept until the cat is
  // there.
  Candidate* push_route(std::string_view label, float weight, float to, bool run) {
    Candidate* c = push(label, weight, route_to_x(router, to, run));
    if (c) c->way = way_across(router, to, run, c->label);
    return c;
  }
  // A walk to a point on the floors: as given on the cat's own floor, the way
  // there when the point lies on a monitor beside it at another height,
  // where a walk would end at the seam.
  Candidate* push_walk(std::string_view label, float weight, float to, bool run, bool leave) {
    if (on_floor && across_floors(body, world, to)) return push_route(label, weight, to, run);
    return push(label, weight, Plan::walk_to(to, run, leave, {}));
  }
};

// ---- needs ------------------------------------------------------------------

// The own bowl, else another cat's, else begging.
void add_food(Moment& m) {
  const Stats& n = m.needs;
  const Traits& tr = m.traits;
  const PlanSlots& slots = m.mind.slots;
  const float hunger = (100.0f - n.satiety) / 100.0f;
  if (n.satiety < kEatBelow && m.mind.bowl_food > 0.0f) {
    const float w = (n.satiety < kHungry ? 2.0f : 0.0f) + 3.5f * (tr.glutton + 0.6f) * pow15(hunger);
    if (m.near(slots.bowl_x)) {
      m.push("eat", w, Plan::timed(PlanKind::Eat, m.secs(6.0, 6.0), {}));
    } else {
      m.push_route("go_eat", w, slots.bowl_x, n.satiety < kRunToFood);
    }
  } else if (!slots.other_food.empty() &&
             n.satiety < kOtherBowlGlutton * tr.glutton + kOtherBowlBase) {
    const float p = *find_nearest(slots.other_food, m.x);
    const float w = 3.0f * (tr.glutton + 0.5f) * pow15(hunger);
    if (m.near(p)) {
      m.push("eat_other", w, Plan::timed(PlanKind::Eat, m.secs(4.0, 4.0), {}));
    } else {
      m.push_route("go_eat_other", w, p, false);
    }
  } else if (n.satiety < kHungry) {
    m.push("beg_food", 2.5f * (100.0f - n.satiety) / 100.0f,
           Plan::timed(PlanKind::Beg, m.secs(4.0, 3.0), {}));
  }
}

void add_water(Moment& m) {
  const Stats& n = m.needs;
  const PlanSlots& slots = m.mind.slots;
  const float thirst = (100.0f - n.hydration) / 100.0f;
  if (n.hydration < kDrinkBelow && m.mind.water > 0.0f) {
    const float w = (n.hydration < kVeryThirsty ? 2.0f : 0.0f) + 3.5f * pow15(thirst);
    if (m.near(slots.water_x)) {
      m.push("drink", w, Plan::timed(PlanKind::Drink, m.secs(3.0, 3.0), {}));
    } else {
      m.push_route("go_drink", w, slots.water_x, n.hydration < kRunToWater);
    }
  } else if (n.hydration < kBegWaterBelow) {
    m.push("beg_water", 2.5f * (100.0f - n.hydration) / 100.0f,
           Plan::timed(PlanKind::Beg, m.secs(4.0, 3.0), {}));
  }
}

// The litter box; a dirty box and a full bladder end in an accident.
void add_litter(Moment& m) {
  const float bladder = m.needs.bladder;
  const bool dirty = m.mind.litter_dirty;
  const float bladder2 = (bladder / 100.0f) * (bladder / 100.0f);
  const float litter_x = m.mind.slots.litter_x;
  if (bladder > kBladderBursting && dirty) {
    if (m.on_floor) {
      m.push("accident", 8.0f, Plan::timed(PlanKind::Accident, m.secs(2.5, 1.5), {}));
    } else {
      m.push("accident_go", 8.0f, route_to_x(m.router, m.x, false));
    }
  } else if (bladder > kBladderFull && dirty) {
    m.push("beg_litter", 3.0f * bladder2, Plan::timed(PlanKind::Beg, m.secs(3.0, 3.0), {}));
  } else if (bladder > kBladderFull && m.near(litter_x)) {
    m.push("litter", 7.5f * bladder2, Plan::timed(PlanKind::Litter, m.secs(4.0, 2.0), {}));
  } else if (bladder > kBladderFull) {
    m.push_route("go_litter", 7.5f * bladder2, litter_x, bladder > kRunToLitter);
  }
}

// Sleep at the nap spot or where the cat is.
void add_sleep(Moment& m) {
  const MindState& mind = m.mind;
  bool to_nap_spot = false;
  if (m.on_floor && m.needs.energy > kNapSpotEnergy && !m.near_bed) {
    to_nap_spot = m.u() < (mind.has_bed ? 0.85f : 0.6f);
  }
  if (to_nap_spot) {
    m.push_walk("go_nap_spot", m.sleep_weight * (mind.has_bed ? 1.1f : 0.8f), mind.bed_x, false,
                true);
  } else {
    m.push("sleep", m.sleep_weight, Plan::timed(PlanKind::Sleep, m.sleep_secs, {}));
  }
}

// ---- resting ------------------------------------------------------------------

// The nearest hammock that is not kept from the cat: by height and centre.
const Platform* nearest_free_hammock(const Moment& m) {
  const std::vector<PlatformId>& blocked = m.mind.blocked_hammocks;
  const Platform* nearest = nullptr;
  float best = 0.0f;
  for (const Platform& p : m.world.platforms) {
    if (!is_hammock(p.id) || std::find(blocked.begin(), blocked.end(), p.id) != blocked.end()) {
      continue;
    }
    const float d = std::fabs(p.y - m.y) + std::fabs((p.x0 + p.x1) * 0.5f - m.x);
    if (!nearest || d < best) {
      nearest = &p;
      best = d;
    }
  }
  return nearest;
}

void add_rest(Moment& m) {
  const Traits& tr = m.traits;
  const float t = m.tired;
  m.push("loaf", (0.4f + t) * (0.8f + 0.6f * tr.lazy) * (m.on_platform ? 1.6f : 1.0f) * m.bed_pull,
         Plan::timed(PlanKind::Loaf, m.secs(15.0, 45.0), {}));

  if (m.needs.energy > kOutingEnergy && !m.on_hammock) {
    if (const Platform* nearest = nearest_free_hammock(m)) {
      if (std::optional<Plan> route = route_to_hammock(m.router, nearest->id)) {
        const float w = (0.3f + t) * (0.6f + 0.5f * tr.adventurous) * m.sleep_weight *
                        (route->kind == PlanKind::Climb ? 1.0f - 0.6f * tr.lazy : 1.0f);
        if (Candidate* c = m.push("go_hammock", w, *route)) c->hammock = nearest->id;
      }
    }
  }

  m.push("yawn", 0.35f + 0.4f * t + 0.5f * m.unhappy, Plan::of(PlanKind::Yawn, {}));
  m.push("stretch", 0.25f + 0.4f * m.unhappy, Plan::of(PlanKind::Stretch, {}));
  m.push("groom", 0.4f + 2.0f * (100.0f - m.needs.hygiene) / 100.0f,
         Plan::timed(PlanKind::Groom, m.secs(3.0, 4.0), {}));
}

// ---- moving about and exploring -------------------------------------------------

// One wall in reach, picked at random, to climb or to scratch.
void add_wall(Moment& m) {
  const Traits& tr = m.traits;
  const float e = m.energy;
  std::vector<const Wall*> reachable;
  for (const Wall& w : m.world.walls) {
    if (can_reach_wall(w, m.world, m.body.support, m.x, m.y, m.s, m.hw)) reachable.push_back(&w);
  }
  if (reachable.empty()) return;
  const Wall& wall = *reachable[size_t(m.rng.next_u64() % reachable.size())];
  const float climb_w =
      (tr.adventurous + 0.3f) * e * (m.young ? 1.4f : 1.0f) * (wall.onto ? 1.5f : 1.0f);
  const float scratch_w = wall.kind == WallKind::Curtain ? 0.0f : 0.7f * (tr.playful + 0.3f) * e;
  const Plan walk = m.walk_to(wall_foot_x(wall, m.x, m.hw), false);
  const bool climb = m.u() < climb_w / (climb_w + scratch_w + 0.01f);
  if (Candidate* c = m.push(climb ? "go_climb" : "go_scratch", climb ? climb_w : scratch_w, walk)) {
    c->wall = wall;
  }
}

void add_moving(Moment& m) {
  const MindState& mind = m.mind;
  const Traits& tr = m.traits;
  const float e = m.energy;
  {
    const bool leave = m.u() < 0.15f + 0.3f * tr.adventurous;
    m.push("wander", 1.3f * (0.5f + tr.adventurous) * e * (m.on_platform ? 0.5f : 1.0f),
           Plan::wander(false, leave, {}));
  }
  {
    const bool leave = m.u() < 0.3f;
    m.push("dash", 0.3f * (tr.playful + 0.3f) * e * (m.young ? 1.6f : 1.0f),
           Plan::wander(true, leave, {}));
  }
  const float walkable = (m.world.max_x - m.hw) - (m.world.min_x + m.hw);
  if (walkable > kTravelWidth * m.s) {
    const float to = m.world.min_x + m.hw + m.u() * walkable;
    const bool run = m.u() < 0.08f;
    m.push_walk("travel", 0.45f * tr.adventurous * e, to, run, true);
  }
  if (!m.world.platforms.empty()) {
    m.push("jump_up", (1.2f * tr.adventurous + 0.4f) * e * (m.on_platform ? 0.7f : 1.4f),
           Plan::of(PlanKind::JumpUp, {}));
  }
  if (!m.near_bed) {
    m.push_route("go_home",
                 1.5f * tr.timid + (tr.lazy + 0.4f) * (mind.has_bed ? 0.5f : 0.2f) +
                     (mind.walked_away ? 6.0f * tr.timid : 0.0f),
                 mind.bed_x, mind.walked_away);
  }
  if (mind.post_x && m.needs.energy > kPostEnergy) {
    m.push_route("go_post", (0.4f + tr.playful) * 0.9f * e,
                 post_approach_x(*mind.post_x, m.x, m.s), false);
  }
  if (m.needs.energy > kClimbEnergy) add_wall(m);
}

// ---- the toy or the pointer -----------------------------------------------------

// The surface a toy in play lies on, when the cat is not on it already: the
// floor (for a cat off the floor), else the first platform under the toy.
std::optional<Support> toy_surface(const Moment& m, Point toy) {
  const float slack = kToyOnSurface * m.s;
  const std::optional<FloorSpan> floor = find_floor_under(m.world.floors, toy.x, toy.y - 1.0f);
  if (floor && std::fabs(floor->y - toy.y) <= slack && !m.on_floor) return Support::floor();
  for (const Platform& p : m.world.platforms) {
    if (p.x0 <= toy.x && toy.x <= p.x1 && std::fabs(p.y - toy.y) <= slack) {
      if (!(m.body.support == Support::on(p.id))) return Support::on(p.id);
      break;
    }
  }
  return std::nullopt;
}

void add_toy_way(Moment& m, Point toy) {
  const std::optional<Support> target = toy_surface(m, toy);
  if (!target) return;
  const bool to_floor = target->kind == SupportKind::Floor;
  const float w = 10.0f * (0.3f + m.energy);
  if (std::optional<Plan> way = step_plan(m.router.to(toy.x, *target), path_from(m.body), {}, true,
                                                  to_floor)) {
    m.push("to_toy", w, *way);
  } else if (to_floor) {
    m.push("to_toy", w, route_to_x(m.router, toy.x, true));
  }
}

void add_dangling_toy(Moment& m, Point toy) {
  const float s = m.s;
  const float e = m.energy;
  const float dx = std::fabs(toy.x - m.x);
  const float dy = m.y - toy.y;
  if (m.mind.toy_is_laser) {
    if (kPounceDotZone.holds(dx, dy, s)) {
      m.push("pounce_dot", 10.0f * (0.3f + e), Plan::jump_to(toy.x, std::min(toy.y, m.y), {}));
    }
    return;
  }
  if (kSwatZone.holds(dx, dy, s)) {
    m.push("swat", 9.0f * (0.3f + e), Plan::playing(PlayKind::Swat, m.secs(1.2, 1.3), {}));
  }
  if (kBellyZone.holds(dx, dy, s)) {
    m.push("belly", (0.5f + m.traits.playful) * 7.0f * (0.3f + e),
           Plan::playing(PlayKind::Belly, m.secs(2.0, 2.0), {}));
  }
  if (kHuntZone.holds(dx, dy, s)) {
    if (m.mind.slots.label == "hunt") {
      m.push("pounce", 14.0f * (0.3f + e), Plan::jump_to(toy.x, toy.y, {}));
    } else {
      m.push("hunt", 11.0f * (0.3f + e), Plan::playing(PlayKind::Hunt, m.secs(0.6, 0.8), {}));
    }
  }
}

// While the owner is at the computer.
void add_play(Moment& m) {
  const MindState& mind = m.mind;
  const Traits& tr = m.traits;
  const float e = m.energy;
  const float irr = m.irritable;
  if (!(mind.owner_idle < kOwnerHereSec) || !m.router.context.interest) return;
  const Point interest = *m.router.context.interest;
  const float chase_w = mind.toy_in_play
                            ? 8.0f * (0.3f + e)
                            : (1.0f - 0.8f * irr) * (m.unhappy + 0.6f) * (0.2f + tr.playful) *
                                  1.6f * e * (m.young ? 1.5f : 1.0f);
  m.push("chase", chase_w, Plan::timed(PlanKind::Chase, m.secs(4.0, 6.0), {}));

  if (mind.toy_in_play && mind.toy_point) add_toy_way(m, *mind.toy_point);
  if (mind.toy_dangles && mind.toy_point) add_dangling_toy(m, *mind.toy_point);

  const float alerts = float(count_care_alerts(mind.alert_needs));
  m.push("beg",
         (std::max(tr.glutton, tr.affectionate) + 0.4f) *
             (1.2f * alerts + 0.25f + (mind.treated_recently ? 0.8f : 0.0f)),
         Plan::timed(PlanKind::Beg, m.secs(3.0, 3.0), {}));

  if (m.needs.happiness < kAvoidHappiness && irr > kAvoidIrritability &&
      std::fabs(interest.x - m.x) < kPointerNoticed * m.s) {
    const float away = interest.x > m.x ? m.x - kAvoidStep * m.s : m.x + kAvoidStep * m.s;
    m.push("avoid", 2.5f * irr, Plan::walk_to(away, false, false, {}));
  }
}

// ---- the other cats ---------------------------------------------------------------

// The nearest other cat.
void add_buddy(Moment& m) {
  if (!m.mind.buddy) return;
  const OtherCat& b = *m.mind.buddy;
  const Traits& tr = m.traits;
  const float s = m.s;
  const float x = m.x;
  const float e = m.energy;
  const float t = m.tired;
  const float a = b.friendship;
  const bool same = m.body.support == b.support;
  const float d = std::fabs(b.x - x);
  const bool left_of = x < b.x;
  if (same && d < kBuddyClose * s) {
    m.push("groom_buddy", 1.3f * (tr.affectionate + 0.3f) * a * a,
           Plan::timed(PlanKind::Groom, m.secs(4.0, 3.0), {}));
    if (a > kBoopFriendship) {
      m.push("boop", 1.1f * (tr.affectionate + 0.3f) * a * a,
             Plan::walk_to(left_of ? b.x - 1.5f * m.hw : b.x + 1.5f * m.hw, false, false, {}));
    }
    if (b.resting || t > kCuddleTiredness) {
      m.push("cuddle", (1.3f * m.sleep_weight + (b.resting ? 1.2f : 0.0f)) * a,
             Plan::timed(PlanKind::Sleep, m.sleep_secs, {}));
    }
    m.push("playfight",
           (0.5f + a) * e * 1.2f * tr.playful * b.playful * (m.young ? 1.5f : 1.0f),
           Plan::timed(PlanKind::Chase, m.secs(4.0, 4.0), {}));
    if (a < kHissFriendship) {
      m.push("hiss", std::max(tr.grumpy, tr.fierce) * (0.5f - a) * 4.8f,
             Plan::facing(PlanKind::Hiss, m.secs(1.2, 1.0), b.x >= x, {}));
    }
    if (a < kAvoidFriendship) {
      m.push("avoid_buddy", (0.5f - a) * 2.0f * (tr.grumpy + 0.5f),
             Plan::walk_to(left_of ? x - kAvoidStep * s : x + kAvoidStep * s, false, false, {}));
    }
  }
  const bool approach =
      (same && d >= kBuddyClose * s) || (m.on_floor && b.support.kind == SupportKind::Platform);
  if (!approach) return;
  const float to = left_of ? b.x - kBuddyApproach * s : b.x + kBuddyApproach * s;
  m.push_walk("approach_buddy",
              (0.3f + e) * pow15(a) * 0.7f * (tr.affectionate + 0.3f) +
                  (b.resting && t > kCuddleTiredness ? m.sleep_weight * a : 0.0f),
              to, false, true);
  if (m.body.support.kind == b.support.kind && a < kPickOnFriendship &&
      tr.grumpy > kBullyGrumpiness && d < kPickOnRange * s) {
    m.push("pick_on", (1.0f - tr.timid) * e * 1.3f * tr.grumpy * (tr.playful + 0.3f),
           Plan::walk_to(to, false, false, {}));
  }
}

// The best friend, followed about.
void add_best_friend(Moment& m) {
  const MindState& mind = m.mind;
  if (!mind.best_friend || !(mind.devotion > 0.0f)) return;
  const OtherCat& f = *mind.best_friend;
  const float s = m.s;
  const bool same = m.body.support == f.support;
  const float d = std::fabs(f.x - m.x);
  const bool can_go = m.needs.energy > kOutingEnergy;
  if (can_go && same && d >= kFriendClose * s) {
    const float to = m.x < f.x ? f.x - kFriendBeside * s : f.x + kFriendBeside * s;
    m.push_walk("follow", 4.0f * mind.devotion, to, m.far(to), false);
  } else if (can_go && !same) {
    if (std::optional<Plan> way =
            step_plan(m.router.to(f.x, f.support), path_from(m.body), {}, false, false)) {
      m.push("follow", 4.0f * mind.devotion, *way);
    }
  }
  if (same && d < kFriendClose * s && f.resting) {
    m.push("cuddle", m.sleep_weight + 3.0f * mind.devotion,
           Plan::timed(PlanKind::Sleep, m.sleep_secs, {}));
  }
}

// ---- the rest -------------------------------------------------------------------

// The laser dot that went away.
void add_search(Moment& m) {
  if (!m.mind.search) return;
  const float at = *m.mind.search;
  if (std::fabs(at - m.x) < kSearchHere * m.s) {
    m.push("search", 20.0f, Plan::playing(PlayKind::Search, m.secs(3.0, 2.0), {}));
  } else {
    m.push("search_go", 20.0f, Plan::walk_to(at, false, false, {}));
  }
}

}  // namespace

std::vector<Candidate> list_candidates(MindState& mind, Router& router, Rng& rng) {
  Moment m(mind, router, rng);
  add_food(m);
  add_water(m);
  add_litter(m);
  add_sleep(m);
  add_rest(m);
  add_moving(m);
  add_play(m);
  add_buddy(m);
  add_best_friend(m);
  add_search(m);
  m.push("idle", 0.8f, Plan::timed(PlanKind::Idle, m.secs(2.0, 3.0), {}));
  m.push("sit", 1.0f, Plan::timed(PlanKind::Sit, m.secs(4.0, 6.0), {}));
  return std::move(m.list);
}

}  // namespace tavlin
