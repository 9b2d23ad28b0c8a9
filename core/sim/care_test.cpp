#include "core/sim/care.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace tavlin {
namespace {

constexpr int64_t kNow = 1'700'000'000;
// The amount SplitMix64 adds to its state per draw, so after k draws from state s the state is s +
// k * kGolden.
constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;

// SplitMix64's output for one state, written out apart from Rng.
uint64_t mix(uint64_t z) {
  // Takes the state after the addition: the k-th draw of a generator at s is mix(s + k * kGolden).
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Has to match the conversion in care.cpp exactly, since results are compared with EXPECT_EQ.
// Dividing by 2^24 and multiplying by its inverse give the same float, as both are powers of two.
float unit(uint64_t draw) { return float(draw >> 40) / 16777216.0f; }

const Breed& builtin(std::string_view id) {
  // The list is static because the returned reference points into it. The lookup result is not
  // checked, so the id must be that of a built-in breed.
  static const std::vector<Breed> breeds = builtin_breeds();
  return *find_breed(breeds, id);
}

// Comparing the written JSON covers the saved fields in one go and shows the differing text when a
// test fails.
std::string text(const Cat& cat) { return json::write_text(cat); }

// A grown cat in a known state for the care effects.
Cat plain_cat() {
  Cat c;
  c.id = 11;
  // The values are positional and follow the order of the fields in Stats. Many needs sit at 50,
  // which leaves room for a change in either direction before clamping hides it.
  c.stats = Stats{50.0f, 50.0f, 50.0f, 50.0f, 50.0f, 20.0f, 100.0f, 50.0f, 1.0f, 50.0f};
  c.memory.bowl_food = 60.0f;
  // Age 10.5 days and day 10 belong together. If they disagreed, the first bond or friendship
  // change would clear the counters a test had just set up.
  c.age = 10.5 * 86400.0;
  c.memory.day = 10;
  return c;
}

// ---- new_cat ----------------------------------------------------------------

TEST(NewCat, EveryBuiltinBreedMakesAKittenThatLives) {
  // One generator serves the whole loop, so the kittens come from different draws.
  Rng rng{2024};
  for (std::string_view id : kBuiltinBreedIds) {
    SCOPED_TRACE(std::string(id));
    const Breed& breed = builtin(id);
    Cat cat = new_cat(breed, kNow, rng);
    EXPECT_EQ(cat.breed, breed.id);
    EXPECT_EQ(cat.stage, Stage::Kitten);
    EXPECT_EQ(cat.born_unix, kNow);
    EXPECT_TRUE(cat.alive);
    EXPECT_EQ(cat.id & 1, 1u);
    EXPECT_EQ(cat.appearance.coat, breed.coat);
    EXPECT_EQ(cat.elder.size, breed.senior.size);
    EXPECT_EQ(cat.elder.litter, breed.senior.litter);
    if (breed.fixed_name) {
      EXPECT_EQ(cat.name, *breed.fixed_name);
    } else {
      EXPECT_NE(std::find(kDefaultCatNames.begin(), kDefaultCatNames.end(), cat.name),
                kDefaultCatNames.end());
    }
    const TraitRanges& r = breed.traits;
    // Size and build are checked along with the nine traits. Comparing with lo and hi directly
    // works only while a built-in range has its bounds in order and, for a trait, stays inside
    // 0..1, because new_cat sorts the bounds and clamps.
    const std::pair<float, const Range*> traits[] = {
        {cat.traits.glutton, &r.glutton}, {cat.traits.affectionate, &r.affectionate},
        {cat.traits.grumpy, &r.grumpy},   {cat.traits.adventurous, &r.adventurous},
        {cat.traits.lazy, &r.lazy},       {cat.traits.playful, &r.playful},
        {cat.traits.fierce, &r.fierce},   {cat.traits.curious, &r.curious},
        {cat.traits.timid, &r.timid},     {cat.appearance.size, &breed.size},
        {cat.appearance.build, &breed.build}};
    for (const auto& [value, range] : traits) {
      EXPECT_GE(value, range->lo);
      EXPECT_LE(value, range->hi);
    }
    // Also shows that clamp_stats leaves the starting weight of a built-in breed unchanged.
    EXPECT_EQ(cat.stats.weight, cat.appearance.build);
    ASSERT_EQ(cat.history.size(), 1u);
    EXPECT_EQ(cat.history[0].kind.tag, HistoryTag::Born);
    EXPECT_EQ(cat.history[0].unix, kNow);

    // A day in ten-minute steps with food: the kitten grows and lives.
    const LifeConfig life{Pace::Short, false, DeathRule::OldAge};
    // 144 steps of 600 seconds make 86400 seconds, one day, which at the short pace is enough to
    // reach Junior.
    for (int i = 0; i < 144; ++i) {
      (void)tick_needs(cat, 600.0, Activity::Other, false, kNow + 600 * i, life, Rates{});
      eat_from_bowl(cat, 10.0f);
      // Refilled after each step, so hunger cannot come from an empty bowl.
      cat.memory.bowl_food = 60.0f;
    }
    EXPECT_EQ(cat.stage, Stage::Junior);
    EXPECT_TRUE(cat.alive);
  }
}

TEST(NewCat, EachValueHasItsOwnNumberedDraw) {
  Breed breed = builtin("tabby");
  Rng rng{77};
  // The copy takes the same single draw as new_cat does, which gives the test the hidden starting
  // state s of the kitten's generator.
  Rng copy = rng;
  const uint64_t s = copy.next_u64();
  Cat cat = new_cat(breed, kNow, rng);
  EXPECT_EQ(rng.state, copy.state);  // exactly one draw of the caller's generator
  auto draw = [&](uint64_t k) { return mix(s + k * kGolden); };
  auto in = [&](const Range& r, uint64_t k) {
    // Uses the same order of operations as draw_in; a different but equal formula could round
    // differently and fail the exact comparison.
    return std::min(r.lo, r.hi) + unit(draw(k)) * (std::max(r.lo, r.hi) - std::min(r.lo, r.hi));
  };
  EXPECT_EQ(cat.traits.glutton, in(breed.traits.glutton, 1));
  EXPECT_EQ(cat.traits.playful, in(breed.traits.playful, 6));
  EXPECT_EQ(cat.traits.timid, 0.0f);
  EXPECT_EQ(cat.appearance.build, in(breed.build, 10));
  EXPECT_EQ(cat.appearance.size, in(breed.size, 11));
  EXPECT_EQ(cat.appearance.pattern_seed, uint32_t(draw(12)));
  EXPECT_EQ(cat.name, kDefaultCatNames[draw(13) & 15]);
  EXPECT_EQ(cat.memory.favorite_x, 0.15f + 0.7f * unit(draw(14)));
  EXPECT_EQ(cat.memory.bowl_x, 0.05f + 0.25f * unit(draw(15)));
  EXPECT_EQ(cat.memory.litter_x, 0.7f + 0.25f * unit(draw(16)));
  EXPECT_EQ(cat.id, draw(17) | 1);
  // After 17 draws the cat keeps the generator where birth left it. Another draw during birth
  // would move this state.
  EXPECT_EQ(cat.rng.state, s + 17 * kGolden);
}

TEST(NewCat, SameSeedSameCatAndAFixedNameChangesOnlyTheName) {
  Breed generic = builtin("grey");
  Breed named = clone_breed(generic);
  named.fixed_name = "Mox";
  // Three generators in the same state, so the breed's fixed name is the only difference going
  // into the third kitten.
  Rng a{5}, b{5}, c{5};
  Cat first = new_cat(generic, kNow, a);
  Cat second = new_cat(generic, kNow, b);
  Cat third = new_cat(named, kNow, c);
  EXPECT_EQ(text(first), text(second));
  EXPECT_EQ(third.name, "Mox");
  // With the name put back, the text must be identical: a fixed name must not shift another
  // value's draw.
  third.name = first.name;
  EXPECT_EQ(text(third), text(first));

  const Stats& s = first.stats;
  EXPECT_EQ(s.satiety, 80.0f);
  EXPECT_EQ(s.energy, 80.0f);
  EXPECT_EQ(s.happiness, 75.0f);
  EXPECT_EQ(s.hygiene, 90.0f);
  EXPECT_EQ(s.bladder, 10.0f);
  EXPECT_EQ(s.litter, 0.0f);
  EXPECT_EQ(s.health, 100.0f);
  EXPECT_EQ(s.bond, 30.0f);
  EXPECT_EQ(s.hydration, 90.0f);
  EXPECT_EQ(first.memory.bowl_food, 60.0f);
  EXPECT_TRUE(first.memory.friends.empty());
  EXPECT_EQ(first.appearance.detail, 1.0f);
}

// Six generic cats adopted at once came as "Pelut, Lluna, Bigotes, Bigotes,
// Bigotes, Mia": the tabs, lists and trace could not tell them apart.
TEST(NewCat, ANameWornByALivingCatGivesWayToTheNextFree) {
  auto cats_named = [](std::initializer_list<std::string_view> names, bool alive = true) {
    std::vector<Cat> cats;
    for (std::string_view name : names) {
      Cat c;
      c.name = std::string(name);
      c.alive = alive;
      cats.push_back(c);
    }
    return cats;
  };
  std::vector<Cat> all;
  for (std::string_view name : kDefaultCatNames) all.push_back(cats_named({name})[0]);
  struct Case {
    const char* name;
    size_t drawn;
    std::vector<Cat> household;
    std::string_view want;
  };
  const Case cases[] = {
      {"nobody else", 1, {}, "Pelut"},
      {"the drawn one is free", 1, cats_named({"Mixa", "Nit"}), "Pelut"},
      {"the drawn one is worn", 1, cats_named({"Pelut"}), "Nit"},
      {"the next two are worn too", 1, cats_named({"Nit", "Pelut", "Lluna"}), "Tom"},
      {"past the last comes the first", 15, cats_named({"Kira"}), "Mixa"},
      {"worn only by a cat that died", 1, cats_named({"Pelut"}, false), "Pelut"},
      {"a name of the user's own does not count", 1, cats_named({"pelut", "Pelut the second"}), "Pelut"},
      {"all sixteen worn: the drawn one", 10, all, "Bigotes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(free_default_name(c.drawn, c.household), c.want);
  }
}

TEST(NewCat, HouseholdsOfSixAndOfSixteenWearEveryNameOnce) {
  for (size_t size : {6u, 16u, 17u}) {
    SCOPED_TRACE(size);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      std::vector<Cat> household;
      Rng rng{seed};
      for (size_t i = 0; i < size; ++i) {
        Rng alone = rng;
        Cat drawn = new_cat(builtin("tabby"), kNow, alone);
        Cat cat = new_cat(builtin("tabby"), kNow, rng, household);
        // Only the name may differ from the kitten of an empty household.
        std::string name = cat.name;
        cat.name = drawn.name;
        ASSERT_EQ(text(cat), text(drawn));
        if (i == 16) {
          EXPECT_EQ(name, drawn.name);  // nothing left: the drawn one
        }
        cat.name = name;
        household.push_back(cat);
      }
      std::set<std::string> names;
      for (const Cat& c : household) names.insert(c.name);
      EXPECT_EQ(names.size(), std::min<size_t>(size, 16)) << "seed " << seed;
    }
  }
  // A breed's fixed name stays, worn or not.
  Breed named = clone_breed(builtin("grey"));
  named.fixed_name = "Mixa";
  Rng rng{3};
  std::vector<Cat> household(1);
  household[0].name = "Mixa";
  EXPECT_EQ(new_cat(named, kNow, rng, household).name, "Mixa");
}

TEST(NewCat, RangesOfAnyOrderAndSizeGiveUsableValues) {
  // lo and hi are the bounds expected of a trait after clamping, not those of the size, which
  // new_cat does not clamp.
  struct Case { const char* name; Range range; float lo, hi; };
  // The span from -big to big overflows to infinity, so that case goes through the blending branch
  // of draw_in.
  const float big = std::numeric_limits<float>::max();
  const Case cases[] = {
      {"reversed", {1.2f, 0.8f}, 0.8f, 1.2f},
      {"past one", {2.0f, 3.0f}, 1.0f, 1.0f},
      {"below zero", {-5.0f, -1.0f}, 0.0f, 0.0f},
      {"across", {-5.0f, 5.0f}, 0.0f, 1.0f},
      {"the whole of f32", {-big, big}, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Breed breed = builtin("tabby");
    // Glutton and timid are the first and last traits in new_cat's arrays, so both ends of the
    // loop see the range.
    breed.traits.glutton = c.range;
    breed.traits.timid = c.range;
    breed.size = c.range;
    Rng rng{9};
    for (int i = 0; i < 200; ++i) {
      Cat cat = new_cat(breed, kNow, rng);
      for (float trait : {cat.traits.glutton, cat.traits.timid}) {
        ASSERT_GE(trait, c.lo);
        ASSERT_LE(trait, c.hi);
      }
      ASSERT_TRUE(std::isfinite(cat.appearance.size));
      // Picks out the reversed case by its first bound. There the size must lie in 0.8 to 1.2,
      // with the top excluded because a draw stays below 1.
      if (c.range.lo == 1.2f) {
        ASSERT_GE(cat.appearance.size, 0.8f);
        ASSERT_LT(cat.appearance.size, 1.2f);
      }
    }
  }
}

// ---- food and box -----------------------------------------------------------

TEST(Care, EatingFromTheBowl) {
  struct Case { const char* name; float bowl, satiety, amount; bool ate; float want_bowl, want_satiety; };
  // A unit of food gives 0.8 satiety: 25 units lift 40 to 60, and the 10 units left in a low bowl
  // lift it to 48. At 98.5 the cat still eats the whole 25 and satiety stops at 100, while at 99
  // it refuses.
  const Case cases[] = {
      {"eats the amount", 60.0f, 40.0f, 25.0f, true, 35.0f, 60.0f},
      {"eats what is left", 10.0f, 40.0f, 25.0f, true, 0.0f, 48.0f},
      {"empty bowl", 0.0f, 40.0f, 25.0f, false, 0.0f, 40.0f},
      {"full cat", 60.0f, 99.0f, 25.0f, false, 60.0f, 99.0f},
      {"nearly full eats to the top", 60.0f, 98.5f, 25.0f, true, 35.0f, 100.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = plain_cat();
    cat.memory.bowl_food = c.bowl;
    cat.stats.satiety = c.satiety;
    EXPECT_EQ(eat_from_bowl(cat, c.amount), c.ate);
    // A refused meal must leave the bowl and the satiety as they were.
    EXPECT_EQ(cat.memory.bowl_food, c.want_bowl);
    EXPECT_EQ(cat.stats.satiety, c.want_satiety);
  }
}

TEST(Care, DrinkingFromTheWaterBowl) {
  struct Case { const char* name; float water, hydration, amount; bool drank; float want_water, want_hydration; };
  // A unit of water holds 4 points: 40 points cost 10 units, and 2 units give only 8 points. From
  // 90 the drink still costs 10 units although hydration stops at 100.
  const Case cases[] = {
      {"drinks the amount", 50.0f, 40.0f, 40.0f, true, 40.0f, 80.0f},
      {"drinks what is left", 2.0f, 40.0f, 40.0f, true, 0.0f, 48.0f},
      {"no water", 0.0f, 40.0f, 40.0f, false, 0.0f, 40.0f},
      {"not thirsty", 50.0f, 99.0f, 40.0f, false, 50.0f, 99.0f},
      {"drinks past the top", 50.0f, 90.0f, 40.0f, true, 40.0f, 100.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = plain_cat();
    cat.stats.hydration = c.hydration;
    // The level is a plain variable outside the cat because drink_from_bowl changes it through a
    // reference.
    float water = c.water;
    EXPECT_EQ(drink_from_bowl(cat, water, c.amount), c.drank);
    EXPECT_EQ(water, c.want_water);
    EXPECT_EQ(cat.stats.hydration, c.want_hydration);
  }
}

TEST(Care, UsingTheLitterBox) {
  struct Case { const char* name; float litter; float want_litter, want_happiness, want_hygiene; };
  // A box at exactly 90 is still used: 90 + 22 is cut to 100. At 90.5 the level stays put, and the
  // cat loses 15 happiness and 10 hygiene instead.
  const Case cases[] = {
      {"clean box", 0.0f, 22.0f, 50.0f, 50.0f},
      {"dirty box", 90.0f, 100.0f, 50.0f, 50.0f},
      {"too dirty", 90.5f, 90.5f, 35.0f, 40.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = plain_cat();
    cat.stats.litter = c.litter;
    cat.stats.bladder = 95.0f;
    use_litter(cat, 22.0f);
    // The bladder must be emptied even when the box is too dirty.
    EXPECT_EQ(cat.stats.bladder, 0.0f);
    EXPECT_EQ(cat.stats.litter, c.want_litter);
    EXPECT_EQ(cat.stats.happiness, c.want_happiness);
    EXPECT_EQ(cat.stats.hygiene, c.want_hygiene);
  }
}

TEST(Care, TreatsWorthLessEachTimeInADay) {
  // Glutton 0.5: the first treat gives 15 happiness.
  struct Case { const char* name; int before; float happiness, bond, weight; };
  // Happiness is 15 / (1 + 0.5 x before), so the fourth treat gives 15 / 2.5 = 6. Extra weight
  // starts with the fourth, at 0.006 + 0.01 x (3 - 2) = 0.016.
  const Case cases[] = {
      {"first", 0, 15.0f, 0.5f, 0.006f},
      {"second", 1, 10.0f, 0.5f, 0.006f},
      {"third", 2, 7.5f, 0.0f, 0.006f},
      {"fourth", 3, 6.0f, 0.0f, 0.016f},
      {"fifth", 4, 5.0f, -0.5f, 0.026f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = plain_cat();
    cat.traits.glutton = 0.5f;
    // Starting low keeps the largest gain, 15, well under the upper limit, where clamping would
    // hide the difference between cases.
    cat.stats.happiness = 10.0f;
    // Earlier treats lie in the cat's past; give_treat looks at how many there are, not at their
    // times.
    for (int i = 0; i < c.before; ++i) cat.memory.treats.push_back(cat.age - 100.0 * (i + 1));
    give_treat(cat);
    EXPECT_EQ(cat.memory.treats.size(), size_t(c.before + 1));
    EXPECT_EQ(cat.memory.treats.back(), cat.age);
    EXPECT_EQ(cat.stats.satiety, 56.0f);
    EXPECT_FLOAT_EQ(cat.stats.happiness, 10.0f + c.happiness);
    EXPECT_FLOAT_EQ(cat.stats.bond, 50.0f + c.bond);
    EXPECT_FLOAT_EQ(cat.stats.weight, 1.0f + c.weight);
  }
}

// ---- bond -------------------------------------------------------------------

TEST(Bond, DailyCap) {
  struct Case { const char* name; float grumpy; std::vector<float> adds; float want_today; };
  // The second gain of 1 finds 2 of 3 points left and adds 2/3. The last case tells the order
  // apart: 4 halved is 2, while halving after the cap would give 1.5.
  const Case cases[] = {
      {"one small", 0.0f, {0.3f}, 0.3f},
      {"shrinks as the day fills", 0.0f, {1.0f, 1.0f}, 1.0f + 2.0f / 3.0f},
      {"a big one fills the day", 0.0f, {10.0f}, 3.0f},
      {"nothing after the cap", 0.0f, {10.0f, 1.0f, 1.0f}, 3.0f},
      {"grumpy halves", 1.0f, {1.0f}, 0.5f},
      {"grumpy halves before the cap", 1.0f, {4.0f}, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = plain_cat();
    cat.traits.grumpy = c.grumpy;
    for (float x : c.adds) add_bond(cat, x);
    EXPECT_FLOAT_EQ(cat.memory.bond_today, c.want_today);
    EXPECT_FLOAT_EQ(cat.stats.bond, 50.0f + c.want_today);
  }
}

TEST(Bond, NewDayOfAgeStartsTheCountersOver) {
  Cat cat = plain_cat();
  // Fills day 10 up to the cap, so the next gain must be worth nothing.
  cat.memory.bond_today = 3.0f;
  cat.memory.friends_today = {{5, 0.04f}};
  add_bond(cat, 1.0f);
  EXPECT_EQ(cat.stats.bond, 50.0f);  // day 10: the cap is reached

  // Exactly 11 days, the first moment of the new day.
  cat.age = 11.0 * 86400.0;
  add_bond(cat, 1.0f);
  EXPECT_EQ(cat.memory.day, 11);
  // The new gain stands alone; without the reset the counter would still be at 3.
  EXPECT_FLOAT_EQ(cat.memory.bond_today, 1.0f);
  EXPECT_EQ(cat.stats.bond, 51.0f);
  EXPECT_TRUE(cat.memory.friends_today.empty());
}

TEST(Bond, PettingByTemper) {
  struct Case {
    const char* name;
    float grumpy, affectionate, bond, happiness;
    bool enjoyed;
    bool draws;
    float want_happiness, want_bond;
  };
  // The second cat gains 1.5 x 1.5 = 2.25 happiness and 0.15 x 1.6 = 0.24 bond. The fourth loses
  // 0.3 x 0.2 = 0.06 bond, and the third has none to lose, so clamping keeps it at 0.
  const Case cases[] = {
      // Irritability 0: tolerance 1, the threshold is 100, and the draw never refuses.
      {"mild cat at full happiness", 0.0f, 0.0f, 50.0f, 100.0f, true, true, 100.0f, 50.09f},
      {"affectionate", 0.0f, 1.0f, 50.0f, 20.0f, true, true, 22.25f, 50.24f},
      // Grumpy 1 and bond 0: irritability 1, tolerance 0.3, threshold 72.
      {"grumpy and content", 1.0f, 0.0f, 0.0f, 80.0f, false, false, 80.0f, 0.0f},
      // Bond 100: irritability 0.2, tolerance 0.86, threshold 94.4.
      {"grumpy and bonded but content", 1.0f, 0.0f, 100.0f, 95.0f, false, false, 95.0f, 99.94f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = plain_cat();
    cat.traits.grumpy = c.grumpy;
    cat.traits.affectionate = c.affectionate;
    cat.stats.bond = c.bond;
    cat.stats.happiness = c.happiness;
    cat.rng.state = 1234;
    EXPECT_EQ(react_to_petting(cat), c.enjoyed);
    // A changed state shows that a draw was taken. A cat irritated by its happiness alone must
    // leave the generator untouched.
    EXPECT_EQ(cat.rng.state != 1234, c.draws);
    EXPECT_FLOAT_EQ(cat.stats.happiness, c.want_happiness);
    EXPECT_NEAR(cat.stats.bond, c.want_bond, 1e-4f);
  }
}

TEST(Bond, GrumpyUnbondedCatRefusesEightTimesInAHundredEvenWhenUnhappy) {
  int refused = 0;
  constexpr int kTries = 20000;
  Cat cat = plain_cat();
  cat.traits.grumpy = 1.0f;
  cat.rng.state = 99;
  for (int i = 0; i < kTries; ++i) {
    // Bond, happiness and the daily counter are put back before each try. Otherwise the bond would
    // grow and lower the irritability, and happiness would climb towards the threshold of 72, so
    // the chance would not stay at 0.08.
    cat.stats.bond = 0.0f;
    cat.stats.happiness = 10.0f;
    cat.memory.bond_today = 0.0f;
    if (!react_to_petting(cat)) ++refused;
  }
  // The spread of such a share over 20000 tries is about 0.0019, so the margin is roughly three
  // times that. The seed is fixed, so the outcome is the same on each run.
  EXPECT_NEAR(double(refused) / kTries, 0.08, 0.006);
}

TEST(Bond, RoughHandling) {
  struct Case { const char* name; bool strong; float grumpy, rough; float want_rough, want_happiness, want_bond; };
  // The factor is 0.3 for a mild cat and 1.3 for a fully grumpy one. Strong handling then costs
  // 1.2 happiness and 0.9 bond, or 5.2 and 3.9. The two grumpy cases also push the remembered
  // roughness past 1 to show that it is capped.
  const Case cases[] = {
      {"strong, mild cat", true, 0.0f, 0.0f, 0.15f, 48.8f, 49.1f},
      {"strong, grumpy cat", true, 1.0f, 0.9f, 1.0f, 44.8f, 46.1f},
      {"light, mild cat", false, 0.0f, 0.0f, 0.04f, 49.7f, 50.0f},
      {"light, grumpy cat", false, 1.0f, 0.98f, 1.0f, 48.7f, 49.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = plain_cat();
    cat.traits.grumpy = c.grumpy;
    cat.memory.rough_handling = c.rough;
    apply_rough_handling(cat, c.strong);
    EXPECT_FLOAT_EQ(cat.memory.rough_handling, c.want_rough);
    EXPECT_FLOAT_EQ(cat.stats.happiness, c.want_happiness);
    EXPECT_FLOAT_EQ(cat.stats.bond, c.want_bond);
  }
}

// ---- friendships ------------------------------------------------------------

TEST(Friendship, GainsAreCappedPerDayLossesAreNot) {
  struct Case { const char* name; float start; std::vector<float> changes; float want; };
  const float initial = 0.5f + 0.2f * 0.5f - 0.25f * 0.2f;  // affectionate 0.5, grumpy 0.2
  // A start of -1 means that no entry exists yet. Of two gains of 0.1 the first fills the day's
  // 0.04 and the second adds nothing; of two gains of 0.02 the second finds half the room and adds
  // 0.01.
  const Case cases[] = {
      {"new pair without change", -1.0f, {0.0f}, initial},
      {"new pair starts from the initial value", -1.0f, {0.01f}, initial + 0.01f},
      {"two gains in a day", 0.5f, {0.1f, 0.1f}, 0.54f},
      {"small gains shrink as the day fills", 0.5f, {0.02f, 0.02f}, 0.53f},
      {"losses in full", 0.5f, {-0.1f, -0.1f}, 0.3f},
      {"not below 0", 0.05f, {-0.1f}, 0.0f},
      {"not above 1", 0.99f, {0.1f}, 1.0f},
      {"NaN changes nothing", 0.5f, {std::numeric_limits<float>::quiet_NaN()}, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = plain_cat();
    cat.traits.affectionate = 0.5f;
    cat.traits.grumpy = 0.2f;
    // An entry for another cat comes first, so a lookup that took the first entry instead of
    // matching the id would be caught.
    cat.memory.friends = {{3, 0.7f}};
    if (c.start >= 0.0f) cat.memory.friends.emplace_back(5, c.start);
    for (float change : c.changes) update_friendship(cat, 5, change);
    // Holds for both kinds of case: a missing entry is appended once, and an existing one is
    // changed in place.
    ASSERT_EQ(cat.memory.friends.size(), 2u);
    EXPECT_EQ(cat.memory.friends[0], (std::pair<uint64_t, float>{3, 0.7f}));
    EXPECT_EQ(cat.memory.friends[1].first, 5u);
    EXPECT_FLOAT_EQ(cat.memory.friends[1].second, c.want);
  }
}

TEST(Friendship, DailyRoomIsPerOtherCatAndPerDay) {
  Cat cat = plain_cat();
  cat.memory.friends = {{3, 0.5f}, {5, 0.5f}};
  update_friendship(cat, 3, 1.0f);
  // Cat 3 has used up its room, and cat 5 must still get the full 0.04.
  update_friendship(cat, 5, 1.0f);
  EXPECT_FLOAT_EQ(cat.memory.friends[0].second, 0.54f);
  EXPECT_FLOAT_EQ(cat.memory.friends[1].second, 0.54f);
  cat.age += 86400.0;
  update_friendship(cat, 3, 1.0f);
  EXPECT_FLOAT_EQ(cat.memory.friends[0].second, 0.58f);
  // The new day dropped both of yesterday's entries, and only the gain for cat 3 has been added
  // since.
  EXPECT_EQ(cat.memory.friends_today.size(), 1u);
}

// ---- life -------------------------------------------------------------------

TEST(Life, SetAgeToStage) {
  struct Case {
    const char* name;
    Stage from, to;
    bool stay_adult;
    Pace pace;
    double age_days;
    Stage want;
    double want_age;
  };
  // The expected age is the start of the stage plus one second. With stay_adult the age still
  // jumps to the senior start while the stage stays Adult, and a cat already older than the target
  // keeps its age to the second.
  const Case cases[] = {
      {"junior at normal pace", Stage::Kitten, Stage::Junior, false, Pace::Normal, 0.0,
       Stage::Junior, 3 * 86400.0 + 1},
      {"adult at short pace", Stage::Kitten, Stage::Adult, false, Pace::Short, 0.5, Stage::Adult,
       4 * 86400.0 + 1},
      {"senior at long pace", Stage::Adult, Stage::Senior, false, Pace::Long, 40.0, Stage::Senior,
       767 * 86400.0 + 1},
      {"senior while staying adult", Stage::Adult, Stage::Senior, true, Pace::Short, 5.0,
       Stage::Adult, 18 * 86400.0 + 1},
      {"age never goes back", Stage::Adult, Stage::Kitten, false, Pace::Short, 6.0, Stage::Adult,
       6 * 86400.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = plain_cat();
    cat.stage = c.from;
    cat.age = c.age_days * 86400.0;
    auto events = set_age_to_stage(cat, c.to, c.stay_adult, c.pace, kNow);
    EXPECT_EQ(cat.stage, c.want);
    EXPECT_EQ(cat.age, c.want_age);
    if (c.want != c.from) {
      ASSERT_FALSE(events.empty());
      // Only the first event is compared. In the jump from Kitten to Adult it must already name
      // Adult, not the Junior stage passed on the way.
      EXPECT_EQ(events.front(), (SimEvent{SimEventKind::StageReached, uint8_t(c.want)}));
    } else {
      EXPECT_TRUE(events.empty());
    }
  }
}

TEST(Life, MemorialEntry) {
  Cat cat = plain_cat();
  cat.name = "Nit";
  cat.breed = "black";
  cat.born_unix = kNow - 1000;
  // The timestamps lie just 1000 seconds apart, so the 1.5 days can come only from the cat's age.
  // That number is exact in a float, which allows EXPECT_EQ.
  cat.age = 1.5 * 86400.0;
  cat.adult_type = AdultType::Cuddly;
  MemorialEntry e = make_memorial_entry(cat, kNow);
  EXPECT_EQ(e.name, "Nit");
  EXPECT_EQ(e.breed, "black");
  EXPECT_EQ(e.born_unix, kNow - 1000);
  EXPECT_EQ(e.died_unix, kNow);
  EXPECT_EQ(e.age_days, 1.5f);
  EXPECT_EQ(e.adult_type, AdultType::Cuddly);
}

TEST(Life, SnapshotAppearance) {
  struct Case { const char* name; Stage stage; float weight; std::optional<float> elder_size; float want_build, want_size; };
  // 1.23 x 20 = 24.6 rounds to 25 and gives 1.25; 0.976 x 20 = 19.52 rounds to 20 and gives 1.0.
  // Cutting off instead of rounding would give 1.2 and 0.95.
  const Case cases[] = {
      {"build from weight", Stage::Adult, 1.23f, std::nullopt, 1.25f, 1.02f},
      {"twentieths, to the nearest", Stage::Adult, 0.976f, std::nullopt, 1.0f, 1.02f},
      {"senior's own size", Stage::Senior, 1.0f, 0.88f, 1.0f, 0.88f},
      {"an adult keeps its size", Stage::Adult, 1.0f, 0.88f, 1.0f, 1.02f},
      {"senior without override", Stage::Senior, 1.0f, std::nullopt, 1.0f, 1.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = plain_cat();
    cat.stage = c.stage;
    cat.stats.weight = c.weight;
    cat.appearance.size = 1.02f;
    // Differs from each expected build, so a snapshot that kept the stored build instead of using
    // the weight would fail.
    cat.appearance.build = 0.9f;
    cat.elder.size = c.elder_size;
    Appearance look = snapshot_appearance(cat);
    EXPECT_EQ(look.age, c.stage);
    EXPECT_FLOAT_EQ(look.build, c.want_build);
    EXPECT_EQ(look.size, c.want_size);
  }
}

TEST(Seed, FromSystemTime) {
  constexpr uint64_t kEpoch = 116444736000000000ull;
  EXPECT_EQ(seed_from_system_time(0), 0x4F82338BAED89116ull);
  // The last tick before 1970 still gets the fixed seed; one tick later the elapsed time is 0, and
  // mixing 0 by XOR leaves the bare constant.
  EXPECT_EQ(seed_from_system_time(kEpoch - 1), 0x4F82338BAED89116ull);
  EXPECT_EQ(seed_from_system_time(kEpoch), 0xD1B54A32D192ED03ull);
  // One tick is 100 ns, so the mixed number is 100, not 1.
  EXPECT_EQ(seed_from_system_time(kEpoch + 1), 100u ^ 0xD1B54A32D192ED03ull);
  // Far future: the nanoseconds wrap rather than overflow into undefined behaviour.
  EXPECT_EQ(seed_from_system_time(~0ull), ((~0ull - kEpoch) * 100u) ^ 0xD1B54A32D192ED03ull);
}

}  // namespace
}  // namespace tavlin
