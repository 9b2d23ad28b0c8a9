// A week in the life of three cats left to their minds on fixed desktops: the
// test plays the host (feeding twice a day, cleaning the box, an owner at the
// computer by day with treats at noon, a feather and a fish now and then),
// hands the household to the tick's own perception and point of interest, and
// runs the needs step and the body step with the mind, as the tick does.
//
// It checks what a keeper would notice: a hungry cat with food in its bowl
// gets there and eats before long, no cat hangs in one action past its end,
// every value stays finite and in range, and each cat eats, drinks, sleeps,
// uses the box, plays and gets about between surfaces.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/logic/cat_step.h"
#include "core/breed/breed.h"
#include "core/mind/mind.h"
#include "core/sim/care.h"
#include "core/sim/needs.h"

namespace tavlin {
namespace {

constexpr double kHour = 3600.0;
constexpr double kDay = 24.0 * kHour;
constexpr double kWeek = 7.0 * kDay;
constexpr int64_t kStartUnix = 1'800'000'000;
// The longest a hungry cat with food in its bowl may take to eat: a long
// sleep in bed while the owner is away, and the walk there.
constexpr double kHungerBound = 8.0 * kHour;
// The host comes back to a cat standing on a surface no sooner than this,
// keeping a week of three cats quick.
constexpr double kMinTick = 0.1;
constexpr double kNeedsStep = 1.0;

struct WindowRect {
  uint64_t id;
  float left, top, right, bottom;
  bool curtain;
};

struct Desk {
  const char* name;
  std::vector<WorkArea> areas;
  std::vector<WindowRect> windows;
  std::vector<Platform> hammocks;
  std::array<float, 3> half_widths;  // the third cat is a small one
  float scale;
};

// Surfaces the way the desktop scan makes them: a window's top is a
// platform, its sides are walls onto it, a large window is a curtain; the
// outer screen edges are walls of no window.
World desk_world(const Desk& desk) {
  World w = build_world(desk.areas);
  for (const WindowRect& r : desk.windows) {
    if (r.curtain) {
      const Wall c{std::nullopt, r.id, r.left, r.right, r.top, r.bottom, false, WallKind::Curtain};
      w.walls.push_back(c);
      w.curtains.push_back(c);
      continue;
    }
    const PlatformId id{r.id};
    w.platforms.push_back({id, r.left, r.right, r.top});
    w.walls.push_back({id, r.id, r.left, r.left, r.top, r.bottom, true, WallKind::Side});
    w.walls.push_back({id, r.id, r.right, r.right, r.top, r.bottom, false, WallKind::Side});
  }
  for (const Platform& h : desk.hammocks) w.platforms.push_back(h);
  float top = INFINITY;
  float bottom = -INFINITY;
  for (const WorkArea& a : desk.areas) {
    top = std::min(top, a.top);
    bottom = std::max(bottom, a.bottom);
  }
  w.walls.push_back({std::nullopt, 0, w.min_x, w.min_x, top, bottom, false, WallKind::Side});
  w.walls.push_back({std::nullopt, 0, w.max_x, w.max_x, top, bottom, true, WallKind::Side});
  return w;
}

std::vector<Desk> desks() {
  return {
      {"one monitor with windows, a curtain and a hammock",
       {{0.0f, 0.0f, 1920.0f, 1040.0f}},
       {{11, 150.0f, 520.0f, 900.0f, 1040.0f, false},
        {12, 1000.0f, 900.0f, 1400.0f, 1040.0f, false},
        {13, 1250.0f, 300.0f, 1750.0f, 700.0f, false},
        {14, 1450.0f, 120.0f, 1910.0f, 1040.0f, true}},
       {{hammock_id(0), 1560.0f, 1710.0f, 820.0f}},
       {16.0f, 13.0f, 7.0f},
       1.0f},
      {"a small monitor stacked over a wide one, and one beside",
       {{0.0f, -1024.0f, 1280.0f, -40.0f},
        {200.0f, 0.0f, 2120.0f, 1040.0f},
        {2120.0f, 100.0f, 3400.0f, 1000.0f}},
       {{21, 300.0f, 60.0f, 1100.0f, 1040.0f, false},
        {22, 100.0f, -600.0f, 700.0f, -40.0f, false},
        {23, 1500.0f, 850.0f, 2300.0f, 1040.0f, false},
        {24, 2500.0f, 700.0f, 3000.0f, 1000.0f, false}},
       {{hammock_id(0), 2700.0f, 2850.0f, 500.0f}},
       {18.0f, 14.0f, 8.0f},
       1.0f},
  };
}

// The monitors of a desk, work areas as wide as the monitors.
std::vector<Monitor> desk_monitors(const Desk& desk) {
  std::vector<Monitor> out;
  for (const WorkArea& a : desk.areas) {
    const ScreenRect r{int32_t(a.left), int32_t(a.top), int32_t(a.right), int32_t(a.bottom)};
    out.push_back(Monitor{r, r, 96});
  }
  return out;
}

ActionKind kind_of(const Pet& pet) { return pet.action.kind; }

// The first two cats are best friends; the third is left to its nature.
constexpr float kBestFriends = 0.9f;

struct Diary {
  std::map<ActionKind, int> actions;  // how often each action started
  double on_platform = 0.0;           // seconds spent on window tops and hammocks
  double longest_hunger = 0.0;        // seconds hungry with food in the bowl
  int meals = 0;
};

class Household {
 public:
  explicit Household(const Desk& desk, uint64_t seed)
      : desk_(desk), world_(desk_world(desk)), monitors_(desk_monitors(desk)), rng_{seed} {
    const std::vector<Breed> breeds = builtin_breeds();
    std::vector<Cat>& cats = home_.cats;
    for (size_t i = 0; i < 3; ++i) {
      Rng born{seed + i};
      Cat cat = new_cat(breeds[(i * 5) % breeds.size()], kStartUnix, born);
      cat.id = 2 * i + 1;
      cat.stats.satiety = 70.0f;
      cat.stats.hydration = 70.0f;
      cat.stats.energy = 70.0f;
      cats.push_back(cat);
      const float x = world_.floors.back().x0 + 300.0f + 250.0f * float(i);
      pets_.push_back(make_pet(x, world_.floors.back().y - 200.0f, seed * 31 + i));
      minds_.emplace_back();
      next_.push_back(0.0);
      last_needs_.push_back(0.0);
      seen_.push_back(pets_.back().action);
      hungry_since_.push_back(-1.0);
      diaries_.emplace_back();
    }
    cats[0].memory.friends = {{cats[1].id, kBestFriends}};
    cats[1].memory.friends = {{cats[0].id, kBestFriends}};
    for (const FloorSpan& f : world_.floors) lowest_floor_ = std::max(lowest_floor_, f.y);
    const FloorSpan& home = floor_of_home();
    for (size_t i = 0; i < 3; ++i) bowls_[i] = home.x0 + 120.0f + 90.0f * float(i);
    water_x_ = home.x0 + 0.4f * (home.x1 - home.x0);
    litter_x_ = home.x0 + 0.8f * (home.x1 - home.x0);
    home_.scratch_post_x = home.x0 + 0.6f * (home.x1 - home.x0);
    // The first cat has a bed; the others sleep at their favourite spots.
    cats[0].memory.bed_x = home.x0 + 0.25f * (home.x1 - home.x0);
    cats[1].memory.favorite_x = 0.5f;
    cats[2].memory.favorite_x = 0.75f;
    for (const Platform& h : desk.hammocks) home_.hammocks.push_back({(h.x0 + h.x1) * 0.5f, h.y});
  }

  void live(double until) {
    while (true) {
      const size_t i = size_t(std::min_element(next_.begin(), next_.end()) - next_.begin());
      const double now = next_[i];
      if (now > until) break;
      host_events(now);
      step(i, now);
      if (::testing::Test::HasFatalFailure() || failures_ > 5) return;
    }
  }

  const Diary& diary(size_t i) const { return diaries_[i]; }
  const Cat& cat(size_t i) const { return home_.cats[i]; }
  uint64_t graph_builds() const { return cache_.builds; }

 private:
  // The floor of the primary monitor, where the bowls and the box stand.
  const FloorSpan& floor_of_home() const {
    return *std::max_element(
        world_.floors.begin(), world_.floors.end(),
        [](const FloorSpan& a, const FloorSpan& b) { return a.x1 - a.x0 < b.x1 - b.x0; });
  }

  float scale() const { return desk_.scale; }
  float half_width(size_t i) const { return desk_.half_widths[i]; }
  float reach(size_t i) const { return 1.4f * half_width(i); }

  float mouth_x(size_t i) const {
    const Pet& p = pets_[i];
    return p.facing_right ? p.motion.x + reach(i) : p.motion.x - reach(i);
  }

  // The host ends an action only for a cat standing on a surface.
  void end_action(size_t i, double now, std::optional<Plan> forced = std::nullopt) {
    Pet& pet = pets_[i];
    if (!pet.motion.support.supported()) return;
    if (forced) minds_[i].slots.forced = forced;
    pet.action_end = now;
    next_[i] = now;
  }

  // Twice a day the bowls and the water are filled and the box is cleaned;
  // the owner sits at the computer from nine to five, gives the third cat
  // three treats at half past eleven, plays with the feather at noon and puts
  // the fish on a window at three.
  void host_events(double now) {
    const double day_time = std::fmod(now, kDay);
    const int64_t day = int64_t(now / kDay);
    std::vector<Cat>& cats = home_.cats;
    for (int meal = 0; meal < 2; ++meal) {
      const double at = double(day) * kDay + (meal == 0 ? 7.0 : 19.0) * kHour;
      if (now >= at && fed_at_ < at) {
        fed_at_ = now;
        for (size_t i = 0; i < cats.size(); ++i) {
          cats[i].memory.bowl_food = 100.0f;
          const ActionKind k = kind_of(pets_[i]);
          if (cats[i].stats.satiety < 92.0f && k != ActionKind::Jump && k != ActionKind::Fall &&
              !is_wall_action(k) && k != ActionKind::Eat) {
            end_action(i, now);
          }
        }
        home_.water = 100.0f;
        home_.litter_uses = 0;
      }
    }
    const bool at_desk = day_time >= 9.0 * kHour && day_time < 17.0 * kHour;
    if (at_desk && !owner_present_) {
      for (MindState& m : minds_) m.owner_returned = true;
    }
    owner_present_ = at_desk;
    if (at_desk && now >= next_pointer_) {
      pointer_ = Point{rng_.range(world_.min_x, world_.max_x), rng_.range(-500.0f, 1040.0f)};
      next_pointer_ = now + double(rng_.range(1.0f, 30.0f));
    }
    if (day_time >= 11.5 * kHour && treat_day_ != day) {
      treat_day_ = day;
      for (int n = 0; n < 3; ++n) give_treat(cats[2]);
    }
    feather_ = day_time >= 12.0 * kHour && day_time < 12.05 * kHour;
    const bool fish_time = day_time >= 15.0 * kHour && day_time < 15.5 * kHour;
    if (fish_time && !fish_ && fish_day_ != day) {
      fish_day_ = day;
      std::vector<const Platform*> windows;
      for (const Platform& p : world_.platforms) {
        if (!is_hammock(p.id)) windows.push_back(&p);
      }
      const Platform& top = *windows[size_t(day) % windows.size()];
      fish_ = Spot{(top.x0 + top.x1) * 0.5f, Support::on(top.id)};
    }
    if (!fish_time) fish_.reset();
  }

  // The toy as cat i sees it: the feather dangles in front of each cat.
  std::optional<ToySeen> toy_for(size_t i) const {
    const Pet& pet = pets_[i];
    if (feather_) {
      return ToySeen{ToyKind::Feather, Point{pet.motion.x + 20.0f, pet.motion.y - 20.0f}, {}};
    }
    if (fish_) {
      const PlatformId window = fish_->support.platform;
      return ToySeen{ToyKind::Fish, Point{fish_->x, find_platform(world_, window)->y}, window};
    }
    return std::nullopt;
  }

  // What the tick shows cat i, through the host's own perception; returns the
  // point the cat looks at.
  Point perceive(size_t i, double now) {
    std::vector<CatPlace> places;
    for (size_t j = 0; j < pets_.size(); ++j) places.push_back(place_of(pets_[j], minds_[j], false, false));
    Surroundings around;
    around.places = places;
    around.bowls = bowls_;
    around.litter_x = litter_x_;
    around.water_x = water_x_;
    around.monitors = monitors_;
    around.scale = scale();
    around.now = now;
    around.idle = owner_present_ ? 2.0 : 600.0;
    around.toy = toy_for(i);
    OwnSense own;
    own.reach = reach(i);
    own.fed_at = fed_at_;
    own.fresh_now = now;
    tavlin::perceive(minds_[i], home_, i, around, own);
    return point_of_interest(home_, places, std::nullopt, around.toy, pointer_);
  }

  // The first other bowl within reach that holds food, as the host allows.
  bool eat_from_other_bowl(size_t i, double gap) {
    std::vector<Cat>& cats = home_.cats;
    Cat& cat = cats[i];
    for (size_t j = 0; j < cats.size(); ++j) {
      float& food = cats[j].memory.bowl_food;
      if (j == i || !(food > 0.0f) || !(std::fabs(mouth_x(i) - bowls_[j]) < 20.0f * scale())) {
        continue;
      }
      if (cat.stats.satiety >= 99.0f) return false;
      const float amount = std::min(float(4.0 * gap), food);
      cat.stats.satiety += 0.8f * amount;
      clamp_stats(cat.stats);
      food -= amount;
      ++diaries_[i].meals;
      return true;
    }
    return false;
  }

  // What the cat's action does to its needs and to the props.
  void care(size_t i, double now, double gap) {
    Cat& cat = home_.cats[i];
    Pet& pet = pets_[i];
    const float s = scale();
    switch (kind_of(pet)) {
      case ActionKind::Eat:
        if (minds_[i].slots.label == "goal_eat" && fish_) {
          cat.stats.satiety = std::min(100.0f, cat.stats.satiety + 15.0f);
          fish_.reset();
          ++diaries_[i].meals;
        } else if (std::fabs(mouth_x(i) - bowls_[i]) < 20.0f * s &&
                   eat_from_bowl(cat, float(4.0 * gap))) {
          ++diaries_[i].meals;
          hungry_since_[i] = -1.0;
        } else if (!eat_from_other_bowl(i, gap)) {
          end_action(i, now, Plan::timed(PlanKind::Sit, 2.0, "nothing_to_eat"));
        }
        break;
      case ActionKind::Drink:
        if (!(std::fabs(mouth_x(i) - water_x_) < 20.0f * s &&
              drink_from_bowl(cat, home_.water, float(10.0 * gap)))) {
          end_action(i, now, Plan::timed(PlanKind::Sit, 2.0, "nothing_to_drink"));
        }
        break;
      case ActionKind::Groom:
        cat.stats.hygiene += float(2.0 * gap);
        clamp_stats(cat.stats);
        break;
      default:
        break;
    }
    for (Cat& c : home_.cats) c.stats.litter = std::min(100.0f, float(home_.litter_uses) * 10.0f);
  }

  // What the host does when a cat starts an action.
  void react(size_t i) {
    Cat& cat = home_.cats[i];
    const ActionKind k = kind_of(pets_[i]);
    ++diaries_[i].actions[k];
    if (k == ActionKind::Litter) {
      use_litter(cat, Rates{}.litter_per_use);
      ++home_.litter_uses;
    } else if (k == ActionKind::Accident) {
      cat.stats.bladder = 0.0f;
    }
  }

  void fail(const std::string& what, size_t i, double now) {
    ++failures_;
    const Pet& p = pets_[i];
    ADD_FAILURE() << desk_.name << ": cat " << i << " at day " << now / kDay << ": " << what << " ("
                  << to_string(p.action) << " since " << p.action_start << " until " << p.action_end
                  << ", label " << minds_[i].slots.label << ", x " << p.motion.x << ", y "
                  << p.motion.y << ", " << to_string(p.motion.support) << ")";
  }

  void check(size_t i, double now, const PoseFrame& frame) {
    const Pet& p = pets_[i];
    const Stats& st = home_.cats[i].stats;
    for (float need : {st.satiety, st.energy, st.happiness, st.hygiene, st.bladder, st.litter,
                       st.health, st.bond, st.hydration}) {
      if (!(need >= 0.0f && need <= 100.0f)) return fail("a need out of range", i, now);
    }
    if (!(st.weight >= 0.75f && st.weight <= 1.6f)) return fail("weight out of range", i, now);
    if (!home_.cats[i].alive) return fail("died", i, now);
    const Motion& m = p.motion;
    if (!std::isfinite(m.vx) || !std::isfinite(m.vy)) return fail("speed not finite", i, now);
    if (!(m.x >= world_.min_x && m.x <= world_.max_x)) return fail("outside the world", i, now);
    if (!(m.y >= world_.min_y - 300.0f && m.y <= lowest_floor_ + 1.0f)) {
      return fail("above the world or below its floors", i, now);
    }
    if (!(frame.delay >= 0.001 && frame.delay <= 60.0)) return fail("bad delay", i, now);
    if (!(frame.pose < kPoseCount)) return fail("bad pose", i, now);
    // A finished action on a surface is replaced in the same step; actions
    // without an end (falls, jumps, climbs) must not go on for minutes.
    const bool timed = std::isfinite(p.action_end);
    if (timed && m.support.supported() && !(now < p.action_end)) {
      return fail("still in an action past its end", i, now);
    }
    if (timed && !(now < p.action_end + 1.0)) return fail("hanging past its end", i, now);
    if (!timed && now - p.action_start > 120.0) return fail("open-ended for minutes", i, now);
  }

  void step(size_t i, double now) {
    Cat& cat = home_.cats[i];
    Pet& pet = pets_[i];
    // The needs follow in steps of a second or more: cheaper, and no coarser
    // than a slow tick.
    const double gap = now - last_needs_[i];
    if (gap >= kNeedsStep) {
      last_needs_[i] = now;
      tick_needs(cat, gap, activity_of(kind_of(pet)), false, kStartUnix + int64_t(now),
                 LifeConfig{}, Rates{});
      care(i, now, gap);
      if (pet.motion.support.kind == SupportKind::Platform) diaries_[i].on_platform += gap;
    }

    // A hungry cat with food in its bowl, counted until it eats.
    const bool hungry = cat.stats.satiety < 40.0f && cat.memory.bowl_food > 0.0f;
    if (!hungry) {
      hungry_since_[i] = -1.0;
    } else if (hungry_since_[i] < 0.0) {
      hungry_since_[i] = now;
    } else {
      const double waited = now - hungry_since_[i];
      diaries_[i].longest_hunger = std::max(diaries_[i].longest_hunger, waited);
      if (waited > kHungerBound) {
        fail("hungry beside a full bowl for hours", i, now);
        hungry_since_[i] = now;
      }
    }

    const Point interest = perceive(i, now);
    const StepContext ctx{world_, interest, scale(), half_width(i)};
    const PoseFrame frame = step_cat(pet, now, ctx, minds_[i], cache_);
    if (!(pet.action == seen_[i]) || pet.action_start == now) {
      if (pet.action_start == now) react(i);
      seen_[i] = pet.action;
    }
    check(i, now, frame);
    // Jumps and climbs are stepped as often as the body asks: their flight
    // is worked out for it.
    const bool standing = pet.motion.support.supported() && !is_wall_action(kind_of(pet));
    next_[i] = std::max(next_[i], now + (standing ? std::max(frame.delay, kMinTick) : frame.delay));
  }

  Desk desk_;
  World world_;
  std::vector<Monitor> monitors_;
  Rng rng_;
  PathCache cache_;
  SaveFile home_;
  std::vector<Pet> pets_;
  std::vector<MindState> minds_;
  std::vector<double> next_;
  std::vector<double> last_needs_;
  std::vector<Action> seen_;
  std::vector<double> hungry_since_;
  std::vector<Diary> diaries_;
  std::array<float, 3> bowls_{};
  float water_x_ = 0.0f;
  float litter_x_ = 0.0f;
  double fed_at_ = -kDay;
  bool owner_present_ = false;
  double next_pointer_ = 0.0;
  Point pointer_;
  int64_t treat_day_ = -1;
  bool feather_ = false;
  std::optional<Spot> fish_;
  int64_t fish_day_ = -1;
  float lowest_floor_ = -INFINITY;
  int failures_ = 0;
};

class Week : public ::testing::TestWithParam<size_t> {};

TEST_P(Week, ThreeCatsLiveTheirLives) {
  const Desk desk = desks()[GetParam()];
  Household home(desk, 0x7A711Du);
  home.live(kWeek);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE("cat " + std::to_string(i));
    const Diary& d = home.diary(i);
    auto started = [&](ActionKind k) { return d.actions.count(k) ? d.actions.at(k) : 0; };
    EXPECT_GT(d.meals, 0);
    EXPECT_GT(started(ActionKind::Eat), 7);
    EXPECT_GT(started(ActionKind::Drink), 7);
    EXPECT_GT(started(ActionKind::Sleep), 7);
    EXPECT_GT(started(ActionKind::Litter), 3);
    EXPECT_GT(started(ActionKind::Play) + started(ActionKind::Chase), 0);
    EXPECT_GT(started(ActionKind::Jump), 7);
    EXPECT_GT(started(ActionKind::Climb), 0);
    EXPECT_GT(d.on_platform, kHour);
    EXPECT_TRUE(home.cat(i).alive);
    RecordProperty("cat" + std::to_string(i) + "_longest_hunger_s", int(d.longest_hunger));
  }
  // The hop graph is built once per cat size on a world that stays put.
  EXPECT_EQ(home.graph_builds(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Desks, Week, ::testing::Values(size_t(0), size_t(1)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return std::string(info.param == 0 ? "OneMonitor" : "Stacked");
                         });

}  // namespace
}  // namespace tavlin
