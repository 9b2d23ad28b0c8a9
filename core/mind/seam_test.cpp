// Places on the other monitor, played out by the body with the whole mind: a
// cat that has chosen to go somewhere across a seam must get there and do
// what it went for without choosing again on the way, as a walk on one floor
// does. The way over a step between two floors takes several plans (a walk
// to the take-off, the jump up or the step down, the walk on); every one of
// them must carry the label of the choice until the cat arrives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/mind/mind.h"

namespace tavlin {
namespace {

constexpr float kSeam = 1280.0f;
// The left monitor 1280x800, the right one 1024 wide and a given height.
std::vector<WorkArea> two_monitors(float right_bottom) {
  return {{0.0f, 0.0f, kSeam, 800.0f}, {kSeam, 0.0f, kSeam + 1024.0f, right_bottom}};
}

struct Floors {
  const char* name;
  float right_bottom;
  bool one_floor;  // the two merge into one floor span
};
const Floors kFloors[] = {
    {"right floor 32 px higher", 768.0f, false},
    {"floors at equal heights", 800.0f, true},
    {"right floor 3 px higher", 797.0f, false},
};

// Where the cat starts and where its place lies, well away from the seam.
struct Side {
  const char* name;
  float start;
  float place;
};
// A walk lasts a minute at most; the places lie within a minute's walk.
const Side kSides[] = {
    {"left to right", 900.0f, 1700.0f},
    {"right to left", 1700.0f, 900.0f},
};

const PlatformId kHammock = hammock_id(0);

// The floor at x, away from the seam.
float floor_at(const World& world, float x) { return first_floor_at(world.floors, x)->y; }

// One kind of place: how the mind is set up to want it, the labels the way
// there may show, and when the cat is there.
struct Place {
  const char* name;
  std::string_view label;  // the choice that sets out
  std::set<std::string_view> way;
  bool heading = false;  // the way there is the hammock heading
  std::function<void(MindState&, World&, float place)> want;
  std::function<bool(const Pet&, const World&, float place)> there;
};

bool acting(const Pet& pet, ActionKind kind) { return pet.action.kind == kind; }

bool standing_near(const Pet& pet, const World& world, float x, float within) {
  return pet.motion.support.kind == SupportKind::Floor && std::fabs(pet.motion.x - x) < within &&
         std::fabs(pet.motion.y - floor_at(world, x)) < 1.0f;
}

// The best friend standing on the floor at x, awake.
OtherCat friend_at(float x) { return OtherCat{Support::floor(), x, 0.95f, 0.5f, false}; }

const std::vector<Place>& places() {
  static const std::vector<Place> list{
      {"the own bowl", "go_eat", {"go_eat"}, false,
       [](MindState& m, World&, float at) {
         m.needs.satiety = 55.0f;
         m.bowl_food = 60.0f;
         m.slots.bowl_x = at;
       },
       [](const Pet& p, const World&, float) { return acting(p, ActionKind::Eat); }},
      {"another cat's bowl", "go_eat_other", {"go_eat_other"}, false,
       [](MindState& m, World&, float at) {
         m.needs.satiety = 45.0f;
         m.bowl_food = 0.0f;
         m.slots.other_food = {at};
       },
       [](const Pet& p, const World&, float) { return acting(p, ActionKind::Eat); }},
      {"the water bowl", "go_drink", {"go_drink"}, false,
       [](MindState& m, World&, float at) {
         m.needs.hydration = 45.0f;
         m.slots.water_x = at;
       },
       [](const Pet& p, const World&, float) { return acting(p, ActionKind::Drink); }},
      {"the litter box", "go_litter", {"go_litter"}, false,
       [](MindState& m, World&, float at) {
         m.needs.bladder = 62.0f;
         m.slots.litter_x = at;
       },
       [](const Pet& p, const World&, float) { return acting(p, ActionKind::Litter); }},
      {"the nap spot", "go_nap_spot", {"go_nap_spot"}, false,
       [](MindState& m, World&, float at) {
         m.needs.energy = 45.0f;
         m.bed_x = at;
         m.has_bed = true;
       },
       [](const Pet& p, const World& w, float at) { return standing_near(p, w, at, 14.0f); }},
      {"home", "go_home", {"go_home"}, false,
       [](MindState& m, World&, float at) {
         m.traits.timid = 0.9f;
         m.bed_x = at;
       },
       [](const Pet& p, const World& w, float at) { return standing_near(p, w, at, 14.0f); }},
      {"a hammock", "go_hammock", {"go_hammock", "hammock_jump", "hammock_climb"}, true,
       [](MindState& m, World& w, float at) {
         m.needs.energy = 40.0f;
         const float y = floor_at(w, at) - 100.0f;  // a jump up from the floor
         w.platforms.push_back(Platform{kHammock, at - 19.0f, at + 19.0f, y});
       },
       [](const Pet& p, const World&, float) { return p.motion.support == Support::on(kHammock); }},
      {"the scratching post", "go_post", {"go_post", "scratch_post"}, false,
       [](MindState& m, World&, float at) {
         m.traits.playful = 0.9f;
         m.post_x = at;
       },
       [](const Pet& p, const World&, float) { return acting(p, ActionKind::Scratch); }},
      {"the best friend", "follow", {"follow"}, false,
       [](MindState& m, World&, float at) {
         m.best_friend = friend_at(at);
         m.buddy = friend_at(at);
         m.devotion = 0.3f;
       },
       [](const Pet& p, const World& w, float at) { return standing_near(p, w, at, 70.0f); }},
  };
  return list;
}

struct Trip {
  bool chosen = false;  // the first decision set out for the place
  bool there = false;
  std::vector<std::string> labels;  // every decision up to arriving
  double seconds = 0.0;
};

// With woke set the cat's first choice ends a sleep: a cat stretches or yawns
// at the decision after the one that follows a sleep, on its way by then.
Trip play(const Place& place, const Floors& floors, const Side& side, float hw, bool woke,
          uint64_t seed) {
  World world = build_world(two_monitors(floors.right_bottom));
  MindState mind;
  mind.needs = Stats{80.0f, 80.0f, 80.0f, 80.0f, 20.0f, 10.0f, 90.0f, 50.0f, 1.0f, 90.0f};
  mind.traits = Traits{0.5f, 0.5f, 0.2f, 0.5f, 0.5f, 0.5f, 0.2f, 0.5f, 0.3f};
  mind.bowl_food = 0.0f;
  mind.water = 60.0f;
  mind.slots.bowl_x = mind.slots.water_x = mind.slots.litter_x = side.start;
  mind.bed_x = side.start;
  mind.owner_idle = 60.0;
  place.want(mind, world, side.place);

  Pet pet = make_pet(side.start, floor_at(world, side.start), seed);
  pet.motion.support = Support::floor();
  pet.action = Action::of(woke ? ActionKind::Sleep : ActionKind::Idle);
  pet.action_end = 0.0;
  pet.top_side = 2.0f * hw;
  pet.top_curtain = hw;
  PathCache cache;
  const StepContext ctx{world, std::nullopt, 1.0f, hw};
  Trip run;
  uint64_t seen = 0;
  double now = 0.0;
  while (now < 240.0) {
    const PoseFrame frame = step_cat(pet, now, ctx, mind, cache);
    if (mind.slots.decisions != seen) {
      seen = mind.slots.decisions;
      if (run.labels.empty() && mind.slots.label != place.label) return run;
      run.chosen = true;
      run.labels.emplace_back(mind.slots.label);
    }
    if (place.there(pet, world, side.place)) {
      run.there = true;
      break;
    }
    // Past its first choice the cat must keep to the way there.
    if (!place.way.count(mind.slots.label)) break;
    now += std::clamp(frame.delay, 0.01, 0.05);
  }
  run.seconds = now;
  return run;
}

std::string joined(const std::vector<std::string>& labels) {
  std::string out;
  for (const std::string& l : labels) out += (out.empty() ? "" : " ") + l;
  return out;
}

// The way to a place on the other monitor ended at the seam: the walk up
// stopped at the step, and after the jump or the step down the cat chose
// afresh (and mostly slept by the seam).
TEST(AcrossASeam, EveryPlaceChosenIsReachedWithoutChoosingAgain) {
  constexpr int kRunsEach = 6;
  auto check = [&](const Place& place, const Floors& floors, const Side& side, float hw,
                   bool woke) {
    SCOPED_TRACE(std::string(place.name) + ", " + floors.name + ", " + side.name + ", hw " +
                 std::to_string(int(hw)) + (woke ? ", just woken" : ""));
    int runs = 0;
    for (uint64_t seed = 1; seed < 3000 && runs < kRunsEach; ++seed) {
      const Trip run = play(place, floors, side, hw, woke, seed);
      if (!run.chosen) continue;
      ++runs;
      EXPECT_TRUE(run.there) << "seed " << seed << " after " << run.seconds
                             << " s: " << joined(run.labels);
    }
    EXPECT_EQ(runs, kRunsEach) << "the place was seldom chosen first";
  };
  for (const Place& place : places()) {
    for (const Floors& floors : kFloors) {
      for (const Side& side : kSides) {
        for (float hw : {14.0f, 20.0f}) {
          check(place, floors, side, hw, false);
          // Waking, the cat stretches at the decision after the next one, on
          // its way by then; only a way across the floors must outlast it.
          if (!floors.one_floor && !place.heading) check(place, floors, side, hw, true);
        }
      }
    }
  }
}

// A cat that sets out for a place on its own floor keeps no way: it chooses
// afresh when the walk ends, as before.
TEST(AcrossASeam, OnlyAPlaceAcrossTheFloorsIsKept) {
  struct Case {
    const char* name;
    float right_bottom;
    float x;
    float to;
    bool kept;
  };
  const Case cases[] = {
      {"up onto the higher floor", 768.0f, 400.0f, 1900.0f, true},
      {"down onto the lower floor", 768.0f, 1900.0f, 400.0f, true},
      {"the same floor", 768.0f, 400.0f, 1100.0f, false},
      {"across a seam with the floors merged", 800.0f, 400.0f, 1900.0f, false},
      {"a step too high to jump", 600.0f, 400.0f, 1900.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const World world = build_world(two_monitors(c.right_bottom));
    const BodyView body{Support::floor(), Action::of(ActionKind::Sit), Action::of(ActionKind::Idle),
                        c.x, floor_at(world, c.x), true};
    const StepContext ctx{world, std::nullopt, 1.0f, 14.0f};
    PathCache cache;
    Router router(body, ctx, cache);
    const std::optional<Way> way = way_across(router, c.to, false, "go_drink");
    ASSERT_EQ(way.has_value(), c.kept);
    if (c.kept) {
      EXPECT_FLOAT_EQ(way->x, c.to);
      EXPECT_EQ(way->label, "go_drink");
      EXPECT_EQ(way->tries, kWayTries);
    }
  }
}

// Food just put out calls a cat away from its way: to the bowl across the
// seam by a way of its own, to one on its own floor by a plain walk.
TEST(AcrossASeam, AFreshBowlTakesTheWayToItsBowl) {
  struct Case {
    const char* name;
    float bowl_x;
    bool kept;
  };
  const Case cases[] = {
      {"the bowl on the higher floor", 1700.0f, true},
      {"the bowl on the cat's own floor", 300.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const World world = build_world(two_monitors(768.0f));
    MindState mind;
    mind.needs = Stats{50.0f, 80.0f, 80.0f, 80.0f, 20.0f, 10.0f, 90.0f, 50.0f, 1.0f, 90.0f};
    mind.traits.glutton = 1.0f;  // a fresh bowl always calls it
    mind.bowl_food = 100.0f;
    mind.bowl_just_filled = true;
    mind.slots.bowl_x = c.bowl_x;
    mind.way = Way{400.0f, false, "go_nap_spot", kWayTries};  // on its way elsewhere
    const BodyView body{Support::floor(), Action::of(ActionKind::Sit), Action::of(ActionKind::Idle),
                        900.0f, 800.0f, true};
    PathCache cache;
    Rng rng{3};
    const StepContext ctx{world, std::nullopt, 1.0f, 14.0f};
    const Plan plan = choose_plan(mind, body, ctx, rng, cache);
    EXPECT_EQ(plan.label, "go_eat");
    ASSERT_EQ(mind.way.has_value(), c.kept);
    if (c.kept) {
      EXPECT_EQ(mind.way->label, "go_eat");
      EXPECT_FLOAT_EQ(mind.way->x, c.bowl_x);
    }
  }
}

// A cat as thirsty as the one that slept by the seam: tired, the owner away,
// so that sleeping weighs nearly as much as drinking. Wherever the water
// stands, it gets there and drinks, on every seed.
TEST(AcrossASeam, AThirstyCatCrossesAndDrinks) {
  for (const Side& side : kSides) {
    int set_out = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(std::string(side.name) + ", seed " + std::to_string(seed));
      World world = build_world(two_monitors(768.0f));
      MindState mind;
      mind.needs = Stats{80.0f, 35.0f, 60.0f, 80.0f, 20.0f, 10.0f, 90.0f, 50.0f, 1.0f, 5.0f};
      mind.traits = Traits{0.5f, 0.5f, 0.2f, 0.5f, 0.5f, 0.5f, 0.2f, 0.5f, 0.3f};
      mind.water = 80.0f;
      mind.slots.water_x = side.place;
      mind.slots.bowl_x = mind.slots.litter_x = mind.bed_x = side.start;
      mind.owner_idle = 400.0;
      Pet pet = make_pet(side.start, floor_at(world, side.start), seed);
      pet.motion.support = Support::floor();
      pet.action = Action::of(ActionKind::Idle);
      pet.action_end = 0.0;
      pet.top_side = 28.0f;
      pet.top_curtain = 14.0f;
      PathCache cache;
      const StepContext ctx{world, std::nullopt, 1.0f, 14.0f};
      std::string_view first;
      bool drank = false;
      double now = 0.0;
      while (now < 150.0 && !drank) {
        const PoseFrame frame = step_cat(pet, now, ctx, mind, cache);
        if (first.empty()) first = mind.slots.label;
        drank = pet.action.kind == ActionKind::Drink;
        now += std::clamp(frame.delay, 0.01, 0.05);
      }
      if (first != "go_drink") continue;  // it chose to do something else first
      ++set_out;
      EXPECT_TRUE(drank) << "at x=" << pet.motion.x << " " << to_string(pet.action) << " ("
                         << mind.slots.label << ")";
      if (drank) {
        EXPECT_NEAR(pet.motion.x, side.place, 14.0f);
        EXPECT_FLOAT_EQ(pet.motion.y, floor_at(world, side.place));
      }
    }
    EXPECT_GE(set_out, 10) << side.name;
  }
}

}  // namespace
}  // namespace tavlin
