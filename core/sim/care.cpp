// Care effects and relations.
//
//   birth          new_cat
//   food and box   eat_from_bowl, drink_from_bowl, use_litter, give_treat
//   bond           add_bond, react_to_petting, apply_rough_handling
//   friendships    initial_friendship, update_friendship
//   life           set_age_to_stage, make_memorial_entry, snapshot_appearance
//   seed           seed_from_system_time

#include "core/sim/care.h"

#include <algorithm>
#include <cmath>

#include "core/base/convert.h"
#include "core/sim/history.h"

namespace tavlin {

namespace {

constexpr double kSecsPerDay = 86400.0;
// Both the most bond points gained in a day and the divisor that shrinks gains as the day fills,
// so it must stay above 0.
constexpr float kBondPerDay = 3.0f;
constexpr float kFriendshipPerDay = 0.04f;

// NaN lands on lo.
float clamp01(float v) {
  if (!(v >= 0.0f)) return 0.0f;
  return v > 1.0f ? 1.0f : v;
}

// A value of the range for a uniform draw u in [0, 1), bounds in either order.
float draw_in(const Range& r, float u) {
  // Reversed bounds work too: {1.2, 0.8} with u = 0.25 gives 0.8 + 0.25 x 0.4 = 0.9.
  const float lo = std::min(r.lo, r.hi);
  const float hi = std::max(r.lo, r.hi);
  const float span = hi - lo;
  // Bounds near the ends of f32 overflow the span; blending stays finite.
  if (!std::isfinite(span)) return lo * (1.0f - u) + hi * u;
  return lo + u * span;
}

// Keeps the top 24 bits, as many as a float holds exactly, so the result cannot round up to 1.
float uniform(uint64_t draw) { return float(draw >> 40) * (1.0f / 16777216.0f); }

// The daily counters start over on the first change of a new day of age.
void roll_day(Cat& cat) {
  const int64_t today = floor_to<int64_t>(cat.age / kSecsPerDay);
  Memory& m = cat.memory;
  // Within the same day the counters must survive, or the daily caps would not hold.
  if (m.day == today) return;
  m.day = today;
  m.bond_today = 0.0f;
  m.friends_today.clear();
}

// The pointer leads into the list, so appending to that list may invalidate it; null means there
// is no entry.
float* find_friend(FriendList& list, uint64_t id) {
  for (auto& [other, value] : list) {
    if (other == id) return &value;
  }
  return nullptr;
}

}  // namespace

// ---- birth ------------------------------------------------------------------

std::string_view free_default_name(size_t drawn, std::span<const Cat> household) {
  for (size_t k = 0; k < kDefaultCatNames.size(); ++k) {
    std::string_view name = kDefaultCatNames[(drawn + k) % kDefaultCatNames.size()];
    bool worn = std::any_of(household.begin(), household.end(),
                            [&](const Cat& c) { return c.alive && c.name == name; });
    if (!worn) return name;
  }
  return kDefaultCatNames[drawn % kDefaultCatNames.size()];
}

Cat new_cat(const Breed& breed, int64_t now_unix, Rng& rng, std::span<const Cat> household) {
  // Every value comes from its own numbered draw of a generator started from
  // one draw of the caller's, so adding a value later changes none of these.
  Rng local{rng.next_u64()};
  std::array<uint64_t, 18> draw{};
  for (size_t k = 1; k < draw.size(); ++k) draw[k] = local.next_u64();

  Cat cat;
  const TraitRanges& r = breed.traits;
  Traits& t = cat.traits;
  float* traits[] = {&t.glutton, &t.affectionate, &t.grumpy,  &t.adventurous, &t.lazy,
                     &t.playful, &t.fierce,       &t.curious, &t.timid};
  const Range* ranges[] = {&r.glutton, &r.affectionate, &r.grumpy,  &r.adventurous, &r.lazy,
                           &r.playful, &r.fierce,       &r.curious, &r.timid};
  for (size_t i = 0; i < std::size(traits); ++i) {
    // A user's breed may give any range; a trait outside 0..1 would skew
    // every later weighted choice.
    *traits[i] = clamp01(draw_in(*ranges[i], uniform(draw[1 + i])));
  }
  const float build = draw_in(breed.build, uniform(draw[10]));
  const float size = draw_in(breed.size, uniform(draw[11]));
  const auto pattern_seed = uint32_t(draw[12]);
  cat.memory.favorite_x = 0.15f + 0.7f * uniform(draw[14]);
  cat.memory.bowl_x = 0.05f + 0.25f * uniform(draw[15]);
  cat.memory.litter_x = 0.7f + 0.25f * uniform(draw[16]);
  cat.id = draw[17] | 1;
  cat.rng = local;

  cat.name = breed.fixed_name ? *breed.fixed_name : std::string(free_default_name(draw[13] & 15, household));
  cat.breed = breed.id;
  cat.born_unix = now_unix;

  Stats& s = cat.stats;
  s.satiety = 80.0f;
  s.energy = 80.0f;
  s.happiness = 75.0f;
  s.hygiene = 90.0f;
  s.bladder = 10.0f;
  s.litter = 0.0f;
  s.health = 100.0f;
  s.bond = 30.0f;
  s.weight = build;
  s.hydration = 90.0f;
  clamp_stats(s);

  cat.appearance.coat = breed.coat;
  cat.appearance.size = size;
  cat.appearance.build = build;
  cat.appearance.age = Stage::Kitten;
  cat.appearance.pattern_seed = pattern_seed;
  cat.appearance.detail = 1.0f;
  cat.elder = breed.senior;
  cat.memory.bowl_food = 60.0f;

  log_history(cat, now_unix, HistoryTag::Born);
  return cat;
}

// ---- food and box -----------------------------------------------------------

bool eat_from_bowl(Cat& cat, float amount) {
  float& food = cat.memory.bowl_food;
  // Written as negated comparisons so that a NaN counts as a refusal.
  if (!(food > 0.0f) || !(cat.stats.satiety < 99.0f) || !(amount > 0.0f)) return false;
  const float take = std::min(amount, food);
  food -= take;
  cat.stats.satiety += 0.8f * take;
  clamp_stats(cat.stats);
  return true;
}

bool drink_from_bowl(Cat& cat, float& water, float amount) {
  if (!(water > 0.0f) || !(cat.stats.hydration < 99.0f) || !(amount > 0.0f)) return false;
  const float drunk = std::min(amount, 4.0f * water);
  cat.stats.hydration += drunk;
  // The water pays for the full drink even when clamp_stats cuts hydration at the top; 40 points
  // cost 10 units.
  water = std::max(0.0f, water - drunk / 4.0f);
  clamp_stats(cat.stats);
  return true;
}

void use_litter(Cat& cat, float litter_per_use) {
  Stats& s = cat.stats;
  if (s.litter > 90.0f) {
    s.happiness -= 15.0f;
    s.hygiene -= 10.0f;
  } else {
    s.litter += litter_per_use;
  }
  s.bladder = 0.0f;
  clamp_stats(s);
}

void give_treat(Cat& cat) {
  // Counted before this treat is added, so the first one has n = 0 and gets the full happiness.
  // With glutton 0 the gains run 10, 6.67, 5.
  const float n = float(cat.memory.treats.size());
  cat.memory.treats.push_back(cat.age);
  Stats& s = cat.stats;
  s.satiety += 6.0f;
  s.happiness += 10.0f * (cat.traits.glutton + 1.0f) / (1.0f + 0.5f * n);
  // The first two treats raise the bond within the daily cap, the third and fourth leave it alone,
  // and from the fifth on it drops directly.
  if (n < 2.0f) {
    add_bond(cat, 0.5f);
  } else if (n > 3.0f) {
    s.bond -= 0.5f;
  }
  s.weight += 0.006f + 0.01f * std::max(0.0f, n - 2.0f);
  clamp_stats(s);
}

// ---- bond -------------------------------------------------------------------

void add_bond(Cat& cat, float amount) {
  // Must come first, or yesterday's gains would use up today's room.
  roll_day(cat);
  Memory& m = cat.memory;
  const float room = std::max(0.0f, kBondPerDay - m.bond_today);
  // Gains shrink with the room left: on a fresh day an amount of 1 adds 1, a second adds 1 x 2 /
  // 3. The outer min keeps a large amount from passing the cap.
  const float added =
      std::min(amount * (1.0f - 0.5f * cat.traits.grumpy) * room / kBondPerDay, room);
  m.bond_today += added;
  cat.stats.bond += added;
  clamp_stats(cat.stats);
}

bool react_to_petting(Cat& cat) {
  const Traits& t = cat.traits;
  Stats& s = cat.stats;
  // A full bond takes away 80 % of the grumpiness: grumpy 1 at bond 100 leaves 0.2.
  const float irritability = t.grumpy * (1.0f - 0.8f * std::clamp(s.bond / 100.0f, 0.0f, 1.0f));
  const float tolerance =
      std::clamp(1.0f - 0.7f * irritability + 0.3f * t.affectionate, 0.0f, 1.0f);
  // Here a high happiness is what irritates; the limit runs from 60 at tolerance 0 to 100 at
  // tolerance 1.
  bool irritated = s.happiness > 60.0f + 40.0f * tolerance;
  // The draw is taken only when the cat is not irritated yet, so swapping the two checks would
  // change the generator's later values.
  if (!irritated) irritated = cat.rng.next_f32() < 0.08f * irritability;
  if (irritated) {
    s.bond -= 0.3f * irritability;
    clamp_stats(s);
    return false;
  }
  s.happiness += 1.5f * (0.5f + t.affectionate);
  add_bond(cat, 0.15f * (t.affectionate + 0.6f));
  clamp_stats(s);
  return true;
}

void apply_rough_handling(Cat& cat, bool strong) {
  Stats& s = cat.stats;
  float& rough = cat.memory.rough_handling;
  const float grumpy = cat.traits.grumpy;
  const float c = 0.3f + grumpy;
  if (strong) {
    // Capped here because clamp_stats sees only the stats, not the memory.
    rough = std::min(1.0f, rough + 0.15f);
    s.happiness -= 4.0f * c;
    s.bond -= 3.0f * c;
  } else {
    rough = std::min(1.0f, rough + 0.04f);
    s.happiness -= c;
    s.bond -= 0.2f * grumpy;
  }
  clamp_stats(s);
}

// ---- friendships ------------------------------------------------------------

float initial_friendship(const Cat& cat) {
  // For traits in 0..1 this stays between 0.25 and 0.7.
  return 0.5f + 0.2f * cat.traits.affectionate - 0.25f * cat.traits.grumpy;
}

void update_friendship(Cat& cat, uint64_t other_id, float change) {
  roll_day(cat);
  Memory& m = cat.memory;
  // A NaN change would be saved as a friendship of nothing at all.
  if (change != change) change = 0.0f;
  // A loss skips this block, so it neither counts towards the day nor frees room for more gains.
  if (change > 0.0f) {
    float* today = find_friend(m.friends_today, other_id);
    const float room = std::max(0.0f, kFriendshipPerDay - (today ? *today : 0.0f));
    change = std::min(change * room / kFriendshipPerDay, room);
    if (today) {
      *today += change;
    } else {
      m.friends_today.emplace_back(other_id, change);
    }
  }
  float* stored = find_friend(m.friends, other_id);
  // The first change, even one of 0, stores an entry; from then on the traits no longer set the
  // starting value.
  const float current = stored ? *stored : initial_friendship(cat);
  const float value = clamp01(current + change);
  if (stored) {
    *stored = value;
  } else {
    m.friends.emplace_back(other_id, value);
  }
}

// ---- life -------------------------------------------------------------------

std::vector<SimEvent> set_age_to_stage(Cat& cat, Stage stage, bool stay_adult, Pace pace,
                                       int64_t now_unix) {
  // One second past the start, so that rounding cannot leave the cat just short of the stage.
  const double start = double(stage_start_days(pace, stage)) * kSecsPerDay + 1.0;
  cat.age = std::max(cat.age, start);
  std::vector<SimEvent> events;
  update_stage(cat, stay_adult, pace, now_unix, events);
  return events;
}

MemorialEntry make_memorial_entry(const Cat& cat, int64_t died_unix) {
  MemorialEntry entry;
  entry.name = cat.name;
  entry.breed = cat.breed;
  entry.born_unix = cat.born_unix;
  entry.died_unix = died_unix;
  entry.age_days = float(cat.age / kSecsPerDay);
  entry.adult_type = cat.adult_type;
  return entry;
}

Appearance snapshot_appearance(const Cat& cat) {
  Appearance look = cat.appearance;
  look.age = cat.stage;
  // Rounding to steps of 0.05 keeps the look steady while the weight drifts slightly: 1.23 x 20 =
  // 24.6 gives 25, so 1.25.
  look.build = std::round(cat.stats.weight * 20.0f) / 20.0f;
  if (cat.stage == Stage::Senior && cat.elder.size) look.size = *cat.elder.size;
  return look;
}

// ---- seed -------------------------------------------------------------------

uint64_t seed_from_system_time(uint64_t filetime) {
  constexpr uint64_t kUnixEpoch = 116444736000000000ull;  // 1970 in 100-ns units since 1601
  // Before 1970 the unsigned subtraction below would wrap, so a fixed seed is returned instead.
  if (filetime < kUnixEpoch) return 0x4F82338BAED89116ull;
  return ((filetime - kUnixEpoch) * 100u) ^ 0xD1B54A32D192ED03ull;
}

}  // namespace tavlin
