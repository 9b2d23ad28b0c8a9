/*
 * Checks what a cat perceives, how its body factors are set and how hammocks and moving windows
 * shift it, without a window or a real clock. Household builds the save data and the matching
 * places, and each test changes just the values it is about. Most tests are tables whose rows sit
 * on or next to a limit, and SCOPED_TRACE puts the row's name into a failure. The expected numbers
 * follow from the helper's fixed layout and its time of 100 s.
 */
#include "app/logic/cat_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tavlin {
namespace {

// A household of n cats with the ids 1, 3, 5, ... and every cat standing on
// the floor 100 px apart; friendships are set per row.
struct Household {
  SaveFile save;
  // Places and bowls run parallel to save.cats: entry i belongs to cat i in all three.
  std::vector<CatPlace> places;
  std::vector<float> bowls;
  std::vector<Monitor> monitors;

  // Cat i stands at 100 x (i + 1) on the floor at 760, the bottom of the work area, and its bowl
  // is at 50 x (i + 1). The odd ids never equal the index, so code that mixes up the two fails
  // here.
  explicit Household(size_t n) {
    Monitor m;
    m.bounds = {0, 0, 1000, 800};
    m.work = {0, 0, 1000, 760};
    monitors.push_back(m);
    for (size_t i = 0; i < n; ++i) {
      Cat cat;
      cat.id = 2 * i + 1;
      cat.name = "cat" + std::to_string(i);
      save.cats.push_back(cat);
      CatPlace place;
      place.support = Support::floor();
      place.x = 100.0f * float(i + 1);
      place.y = 760.0f;
      place.action = Action::of(ActionKind::Idle);
      places.push_back(place);
      bowls.push_back(50.0f * float(i + 1));
    }
  }
  uint64_t id(size_t i) const { return save.cats[i].id; }
  // Sets one direction only: the other cat's feelings stay as they are. It adds an entry and does
  // not replace one, so call it once for each pair and direction.
  void likes(size_t from, size_t to, float friendship) {
    save.cats[from].memory.friends.emplace_back(id(to), friendship);
  }
  // The result holds views into this household's vectors. It must not outlive the household, and
  // adding cats afterwards would leave the views dangling, while changing an existing place shows
  // through.
  Surroundings around() const {
    Surroundings s;
    s.places = places;
    s.bowls = bowls;
    s.monitors = monitors;
    s.now = 100.0;
    return s;
  }
  // Starts from a new mind on every call, so these results do not depend on an earlier perception.
  MindState perceived(size_t cat, const OwnSense& own = {}) const {
    MindState mind;
    perceive(mind, save, cat, around(), own);
    return mind;
  }
};

// The cat lies on the only hammock. It must not count itself as an occupant, a neighbour or the
// owner of another bowl.
TEST(CatStep, LoneCatSeesNoOtherCat) {
  Household h(1);
  h.save.hammocks.push_back({500.0f, 300.0f});
  h.places[0].support = Support::on(hammock_id(0));
  MindState mind = h.perceived(0);
  EXPECT_FALSE(mind.buddy);
  EXPECT_FALSE(mind.best_friend);
  EXPECT_EQ(mind.devotion, 0.0f);
  EXPECT_TRUE(mind.blocked_hammocks.empty());
  EXPECT_TRUE(mind.slots.other_food.empty());
}

// Follows both the choice and the strength. In the row with 1.0 and 0.1 the formula gives (1.0 -
// 0.1) x 2 = 1.8, which is cut to 1.
TEST(CatStep, BestFriendAndDevotion) {
  struct Case {
    const char* name;
    size_t cats;
    std::vector<float> friendships;  // of cat 0 towards cats 1, 2, ...; < 0: none stored
    std::optional<size_t> best;
    float devotion;
  };
  const Case cases[] = {
      {"one other cat, liked 0.9: the mean stands at 0.6", 2, {0.9f}, 1, 0.6f},
      {"0.85 is not above the bar", 2, {0.85f}, std::nullopt, 0.0f},
      {"stands out from the other", 3, {0.55f, 0.95f}, 2, 0.8f},
      {"two equal friends: the first, no devotion", 3, {0.9f, 0.9f}, 1, 0.0f},
      {"devotion is at most 1", 3, {1.0f, 0.1f}, 1, 1.0f},
      {"no stored friendship: 0.5 + 0.2 affectionate, too low", 2, {-1.0f}, std::nullopt, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Household h(c.cats);
    // This raises the friendship assumed when none is stored to 0.7, which must still stay under
    // the bar of 0.85. Rows with stored values are not affected.
    h.save.cats[0].traits.affectionate = 1.0f;
    for (size_t k = 0; k < c.friendships.size(); ++k) {
      // A negative value means that nothing is stored, so the lookup has to fall back on the cat's
      // traits.
      if (c.friendships[k] >= 0.0f) h.likes(0, k + 1, c.friendships[k]);
    }
    MindState mind = h.perceived(0);
    ASSERT_EQ(mind.best_friend.has_value(), c.best.has_value());
    if (c.best) {
      EXPECT_EQ(mind.best_friend->x, h.places[*c.best].x);
      // Friendships start at cat 1 while best is a cat index, hence the shift by one.
      EXPECT_EQ(mind.best_friend->friendship, c.friendships[*c.best - 1]);
    }
    EXPECT_NEAR(mind.devotion, c.devotion, 1e-5f);
  }
}

// The rows separate the two reasons for blocking: one disliked cat is enough, and so are two liked
// ones. In each of them a cat on its way counts like one already there.
TEST(CatStep, BlockedHammocks) {
  // Cat 0 looks at hammock 0; cats 1 and 2 are on it, heading for it, or elsewhere.
  enum class Where { Away, On, Heading, OnOther };
  struct Case {
    const char* name;
    Where first, second;
    float likes_first, likes_second;
    bool blocked;
  };
  const Case cases[] = {
      {"a friendly pair on it", Where::On, Where::On, 0.8f, 0.8f, true},
      {"one friendly cat on it", Where::On, Where::Away, 0.8f, 0.8f, false},
      {"one disliked cat on it", Where::On, Where::Away, 0.3f, 0.8f, true},
      {"a disliked cat on its way there", Where::Heading, Where::Away, 0.3f, 0.8f, true},
      {"one on it, one on its way", Where::On, Where::Heading, 0.8f, 0.8f, true},
      {"0.35 is still liked enough", Where::On, Where::Away, 0.35f, 0.8f, false},
      {"a disliked cat on another hammock", Where::OnOther, Where::Away, 0.1f, 0.8f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Household h(3);
    h.save.hammocks = {{300.0f, 400.0f}, {700.0f, 400.0f}};
    // Both likings belong to cat 0, since it is the cat that decides. What the others think of it
    // plays no part.
    h.likes(0, 1, c.likes_first);
    h.likes(0, 2, c.likes_second);
    Where where[] = {c.first, c.second};
    for (size_t k = 0; k < 2; ++k) {
      CatPlace& p = h.places[k + 1];
      if (where[k] == Where::On) p.support = Support::on(hammock_id(0));
      if (where[k] == Where::OnOther) p.support = Support::on(hammock_id(1));
      // A cat on its way still stands on the floor, so only its heading can give it away.
      if (where[k] == Where::Heading) p.heading = hammock_id(0);
    }
    MindState mind = h.perceived(0);
    const auto& blocked = mind.blocked_hammocks;
    // Counting the id, and not just looking for it, also shows that a hammock blocked for both
    // reasons is listed once.
    EXPECT_EQ(std::count(blocked.begin(), blocked.end(), hammock_id(0)), c.blocked ? 1 : 0);
  }
}

// Moves the cats so that each rule decides once: held cats, the cost of another surface, ties and
// hidden cats.
TEST(CatStep, NearestCat) {
  Household h(4);
  h.places[0].x = 500.0f;
  h.places[1].x = 520.0f;
  h.places[1].dragged = true;  // held cats are not seen
  h.places[2].x = 560.0f;
  h.places[2].support = Support::on(PlatformId{7});  // 60 + 400 on another surface
  h.places[3].x = 900.0f;
  // Cat 2 costs 60 + 400 = 460 and cat 3 costs 400, so cat 3 wins although it is farther off on
  // the screen.
  EXPECT_EQ(nearest_cat(h.places, 0, 1.0f), 3u);
  // At half the scale the extra cost is 200, so cat 2 costs 260 and now wins.
  EXPECT_EQ(nearest_cat(h.places, 0, 0.5f), 2u);
  h.places[3].x = 100.0f;
  h.places[2].support = Support::floor();
  h.places[2].x = 900.0f;  // 400 either way: the first wins
  EXPECT_EQ(nearest_cat(h.places, 0, 1.0f), 2u);
  Household lone(1);
  EXPECT_FALSE(nearest_cat(lone.places, 0, 1.0f));

  MindState mind = h.perceived(0);
  ASSERT_TRUE(mind.buddy);
  // The buddy in the mind must be the same cat that nearest_cat finds, here cat 2 at 900.
  EXPECT_EQ(mind.buddy->x, 900.0f);
  // Nor are cats in a fight's cloud or inside the litter box.
  Pet pet;
  MindState own;
  EXPECT_FALSE(place_of(pet, own, false, false).hidden);
  EXPECT_TRUE(place_of(pet, own, false, true).hidden);
  pet.action = Action::of(ActionKind::Litter);
  EXPECT_TRUE(place_of(pet, own, false, false).hidden);
  // With cat 2 hidden, the tie is gone and cat 3 at 100 is next.
  h.places[2].hidden = true;
  EXPECT_EQ(nearest_cat(h.places, 0, 1.0f), 3u);
  EXPECT_EQ(h.perceived(0).buddy->x, 100.0f);
}

// Perceives twice with the same mind. The first pass puts the times just inside their limits and
// the second exactly on them, so it also shows that old values are overwritten.
TEST(CatStep, PropsFoodAndTimes) {
  Household h(3);
  h.places[0].x = 400.0f;
  // The cat at 400 has its own bowl on the left and the others on the right, so both sides of the
  // eat point are covered.
  h.bowls = {300.0f, 450.0f, 700.0f};
  h.save.cats[1].memory.bowl_food = 20.0f;
  // This bowl is empty and must be missing from other_food; only 450 - 20 = 430 remains.
  h.save.cats[2].memory.bowl_food = 0.0f;
  h.save.cats[0].memory.favorite_x = 0.25f;
  h.save.cats[0].age = 20000.0;
  h.save.cats[0].memory.treats = {1000.0, 5000.0, 9500.0};
  h.save.litter_uses = 10;
  Surroundings around = h.around();
  around.water_x = 600.0f;
  around.litter_x = 800.0f;
  OwnSense own;
  own.reach = 20.0f;
  own.fed_at = 70.0;
  // The bowls were filled at 70 and stay fresh for 30 s, so 99.9 is the last moment in the test
  // that still counts and 100.0 is too late.
  own.fresh_now = 99.9;
  own.shy_until = 100.0;  // over exactly now
  MindState mind;
  perceive(mind, h.save, 0, around, own);
  EXPECT_EQ(mind.slots.bowl_x, 320.0f);  // left of the cat: eats from the right
  EXPECT_EQ(mind.slots.other_food, std::vector<float>{430.0f});
  EXPECT_EQ(mind.slots.water_x, 580.0f);
  EXPECT_EQ(mind.slots.litter_x, 800.0f);
  EXPECT_FALSE(mind.has_bed);
  // No bed is set, so the favourite fraction 0.25 of the 1000 px wide work area gives 250.
  EXPECT_EQ(mind.bed_x, 250.0f);
  // There are three treats, and the last one lies 20000 - 9500 = 10500 s back, under the limit of
  // 10800.
  EXPECT_TRUE(mind.treated_recently);
  EXPECT_TRUE(mind.litter_dirty);
  EXPECT_TRUE(mind.bowl_just_filled);
  EXPECT_FALSE(mind.walked_away);

  own.fresh_now = 100.0;
  h.save.cats[0].memory.bed_x = 640.0f;
  // Exactly 10800 s after the last treat no longer counts as recent.
  h.save.cats[0].age = 9500.0 + 10800.0;
  perceive(mind, h.save, 0, around, own);
  EXPECT_FALSE(mind.bowl_just_filled);
  EXPECT_TRUE(mind.has_bed);
  EXPECT_EQ(mind.bed_x, 640.0f);
  EXPECT_FALSE(mind.treated_recently);
}

// Each row checks the mind and the body together, because the laser sets a field in both: the cat
// knows it as a laser and its body runs fast.
TEST(CatStep, Toys) {
  struct Case {
    const char* name;
    std::optional<ToySeen> toy;
    bool in_play, dangles, laser, goal;
  };
  const Point at{300.0f, 500.0f};
  const Case cases[] = {
      {"no toy", std::nullopt, false, false, false, false},
      {"feather", ToySeen{ToyKind::Feather, at, {}}, true, true, false, false},
      {"laser", ToySeen{ToyKind::Laser, at, {}}, true, true, true, false},
      {"ball", ToySeen{ToyKind::Ball, at, {}}, true, false, false, false},
      {"fish on a window", ToySeen{ToyKind::Fish, at, PlatformId{42}}, false, false, false, true},
      {"fish still falling", ToySeen{ToyKind::Fish, at, {}}, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Household h(1);
    Surroundings around = h.around();
    around.toy = c.toy;
    MindState mind;
    Pet pet;
    perceive(mind, h.save, 0, around, {});
    set_body_factors(pet, h.save, 0, around, {}, SpriteMetrics{}, 1);
    EXPECT_EQ(mind.toy_in_play, c.in_play);
    // A toy point exists exactly when a toy is in play, so other code can rely on either one. A
    // fish sets neither.
    EXPECT_EQ(mind.toy_point.has_value(), c.in_play);
    EXPECT_EQ(mind.toy_dangles, c.dangles);
    EXPECT_EQ(mind.toy_is_laser, c.laser);
    EXPECT_EQ(pet.fast, c.laser);
    ASSERT_EQ(mind.goal.has_value(), c.goal);
    if (c.goal) {
      EXPECT_EQ(mind.goal->support, Support::on(PlatformId{42}));
    }
  }
  // A lost laser dot is looked for until its time is up.
  Household h(1);
  OwnSense own;
  // The search lasts until 100.5 while the clock stands at 100. Below, an end at exactly 100
  // already counts as over.
  own.lost = LostToy{250.0f, 100.5};
  EXPECT_EQ(h.perceived(0, own).search, 250.0f);
  own.lost->until = 100.0;
  EXPECT_FALSE(h.perceived(0, own).search);
}

// Goes down the order of choice: a living target, then a toy, then the cursor. Id 3 is cat 1 at
// (200, 760), and id 9 belongs to nobody.
TEST(CatStep, PointOfInterest) {
  struct Case {
    const char* name;
    std::optional<uint64_t> target;
    bool target_dead;
    std::optional<ToySeen> toy;
    Point expected;
  };
  const Point cursor{5.0f, 6.0f};
  const ToySeen ball{ToyKind::Ball, {70.0f, 80.0f}, {}};
  const ToySeen fish{ToyKind::Fish, {90.0f, 10.0f}, PlatformId{4}};
  const Case cases[] = {
      {"the cat it chases", 3, false, ball, {200.0f, 760.0f}},
      {"its target was rehomed: the toy", 9, false, ball, {70.0f, 80.0f}},
      {"its target was rehomed, no toy: the cursor", 9, false, std::nullopt, cursor},
      {"its target died: the cursor", 3, true, std::nullopt, cursor},
      {"the fish is no point to look at", std::nullopt, false, fish, cursor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Household h(2);
    // A dead cat stays in the list, so finding the id is not enough and the flag must be checked
    // too.
    h.save.cats[1].alive = !c.target_dead;
    Point p = point_of_interest(h.save, h.places, c.target, c.toy, cursor);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
  }
}

// The first two rows test shyness with the other cat 900 px off, so that crowding cannot cause the
// result. The rest turn shyness off and change one condition of crowding at a time.
TEST(CatStep, Sneaking) {
  struct Case {
    const char* name;
    float timid;
    bool shy;
    float other_dx;     // the other cat's distance on the same floor
    bool other_rests;
    bool other_elsewhere;
    float friendship;
    bool sneak;
  };
  const Case cases[] = {
      {"a shy timid cat", 0.5f, true, 900.0f, false, false, 0.5f, true},
      {"not timid enough to sneak when shy", 0.4f, true, 900.0f, false, false, 0.5f, false},
      {"a very timid cat near a cat it fears", 0.8f, false, 90.0f, false, false, 0.1f, true},
      {"... which sleeps", 0.8f, false, 90.0f, true, false, 0.1f, false},
      {"... on another surface", 0.8f, false, 90.0f, false, true, 0.1f, false},
      {"... 100 px away", 0.8f, false, 100.0f, false, false, 0.1f, false},
      {"... that it likes", 0.8f, false, 90.0f, false, false, 0.2f, false},
      {"timid, not very timid", 0.7f, false, 90.0f, false, false, 0.1f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Household h(2);
    h.save.cats[0].traits.timid = c.timid;
    h.likes(0, 1, c.friendship);
    // The other cat is placed relative to cat 0, so other_dx is the distance compared with 100 px.
    // Exactly 100 is already far enough.
    h.places[1].x = h.places[0].x + c.other_dx;
    if (c.other_rests) h.places[1].action = Action::of(ActionKind::Sleep);
    if (c.other_elsewhere) h.places[1].support = Support::on(PlatformId{3});
    OwnSense own;
    // The household's clock is at 100, so 200 lies in the future and 0 has long passed.
    own.shy_until = c.shy ? 200.0 : 0.0;
    Pet pet;
    set_body_factors(pet, h.save, 0, h.around(), own, SpriteMetrics{}, 1);
    EXPECT_EQ(pet.sneak, c.sneak);
  }
}

// The junior's sum is 1.10 and the lazy senior's 0.25 - 0.35 = -0.10, so these two rows reach the
// upper and the lower limit. The adult and the kitten differ only by the 0.15 for youth.
TEST(CatStep, GrabChanceAndClimbHeights) {
  struct Case {
    const char* name;
    Stage stage;
    float adventurous, playful, lazy;
    float chance;
  };
  const Case cases[] = {
      {"plain adult", Stage::Adult, 0.0f, 0.0f, 0.0f, 0.25f},
      {"a kitten", Stage::Kitten, 0.0f, 0.0f, 0.0f, 0.40f},
      {"a daring junior, at most 0.95", Stage::Junior, 1.0f, 1.0f, 0.0f, 0.95f},
      {"a lazy senior, at least 0.05", Stage::Senior, 0.0f, 0.0f, 1.0f, 0.05f},
  };
  SpriteMetrics m;
  // Simple sizes, all different, so that a mixed-up field would change the result.
  m.unit = 2.0f;
  m.body_length = 20.0f;
  m.head = 10.0f;
  m.ear = 4.0f;
  m.ground_y = 60.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Household h(1);
    h.save.cats[0].stage = c.stage;
    h.save.cats[0].traits.adventurous = c.adventurous;
    h.save.cats[0].traits.playful = c.playful;
    h.save.cats[0].traits.lazy = c.lazy;
    Pet pet;
    set_body_factors(pet, h.save, 0, h.around(), {}, m, 2);
    EXPECT_NEAR(pet.grab_chance, c.chance, 1e-6f);
    // The curtain height does not depend on stage or traits, so each row expects the same 2 x (60
    // - 29) = 62.
    EXPECT_FLOAT_EQ(pet.top_curtain, 2.0f * (60.0f - (24.0f + 4.0f + 1.0f)));
  }
}

// Shows who stays, who is sent down and who moves. In the third row cat 2 is compared only with
// cat 0, since cat 1 was turned away before it and takes up no place.
TEST(CatStep, HammockSpread) {
  // Three cats on hammock 0 at x 500; each row says who rests and who likes whom.
  struct Case {
    const char* name;
    std::vector<bool> resting;
    std::vector<std::pair<size_t, size_t>> dislikes;  // (from, to), friendship 0.2
    std::vector<bool> forced;
    std::vector<size_t> drop;
    std::vector<size_t> moved;
  };
  const Case cases[] = {
      {"two resting friends stay, the third goes", {false, true, true}, {}, {}, {0}, {1, 2}},
      {"all rest: the first two stay", {true, true, true}, {}, {}, {2}, {0, 1}},
      {"the second dislikes the first: the third stays", {true, true, true}, {{1, 0}}, {}, {1}, {0, 2}},
      {"a cat already sent down is not sent again", {false, true, true}, {}, {true, false, false}, {},
       {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Household h(3);
    h.save.hammocks.push_back({500.0f, 300.0f});
    for (size_t i = 0; i < 3; ++i) {
      h.places[i].support = Support::on(hammock_id(0));
      // The cats lie at 470, 485 and 500. Each is farther than one step from its aim of 489.55 or
      // 510.45 in these rows, so every move is a full step.
      h.places[i].x = 470.0f + 15.0f * float(i);
      h.places[i].action = Action::of(c.resting[i] ? ActionKind::Loaf : ActionKind::Idle);
      if (!c.forced.empty()) h.places[i].forced = c.forced[i];
    }
    // Only dislikes are stored. The friendship assumed for the other pairs is above 0.35, so they
    // put up with each other.
    for (auto [from, to] : c.dislikes) h.likes(from, to, 0.2f);
    HammockSpread spread = spread_hammock_cats(h.save, h.places, 1.0f, 0.05);
    EXPECT_EQ(spread.drop, c.drop);
    std::vector<size_t> moved;
    for (const HammockMove& m : spread.moves) moved.push_back(m.cat);
    // The moves are listed from left to right, the order in which the places are given out.
    EXPECT_EQ(moved, c.moved);
    // 14 px a second for 0.05 s, towards 500 -+ 10.45.
    for (const HammockMove& m : spread.moves) {
      EXPECT_NEAR(std::fabs(m.x - h.places[m.cat].x), 0.7f, 1e-4f);
    }
    EXPECT_EQ(spread.delay, 0.03);
  }
}

TEST(CatStep, HammockSpreadMovesALoneCatToTheMiddle) {
  struct Case {
    const char* name;
    float x;
    float scale;
    double since;
    std::optional<float> moved_to;
  };
  const Case cases[] = {
      {"walks right by 14 px a second", 490.0f, 1.0f, 0.05, 490.7f},
      {"at most 0.1 s a step, in whole pixels of the scale", 490.0f, 2.4f, 1.0, 492.8f},
      {"never past the middle", 499.0f, 1.0f, 0.1, 500.0f},
      {"close enough", 500.4f, 1.0f, 0.1, std::nullopt},
      {"no time has passed", 490.0f, 1.0f, -1.0, 490.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Household h(1);
    h.save.hammocks.push_back({500.0f, 300.0f});
    h.places[0].support = Support::on(hammock_id(0));
    h.places[0].x = c.x;
    h.places[0].action = Action::of(ActionKind::Sleep);
    HammockSpread spread = spread_hammock_cats(h.save, h.places, c.scale, c.since);
    EXPECT_TRUE(spread.drop.empty());
    // Half a pixel or less gives no move, while the row with no time passed still gives one that
    // leaves the cat where it is, since it has yet to reach the middle.
    ASSERT_EQ(spread.moves.size(), c.moved_to ? 1u : 0u);
    if (c.moved_to) {
      EXPECT_NEAR(spread.moves[0].x, *c.moved_to, 1e-4f);
    }
  }
}

// Only a window found in both scans with the same width carries its cat. The rows for a lost and a
// new window each leave out one of the two scans.
TEST(CatStep, RideAlong) {
  // Window 5 is 200 px wide. The resized row makes it 240 px wide and must give no shift, although
  // its left edge moved by 40.
  const std::vector<Platform> before{{PlatformId{5}, 100.0f, 300.0f, 400.0f},
                                     {PlatformId{6}, 500.0f, 700.0f, 400.0f}};
  struct Case {
    const char* name;
    Support support;
    std::vector<Platform> after;
    float dx, dy;
  };
  const Case cases[] = {
      {"moved 40 px right", Support::on(PlatformId{5}), {{PlatformId{5}, 140.0f, 340.0f, 400.0f}}, 40.0f, 0.0f},
      // A resting cat seen on a window moved by the scan first: it stays on
      // its top, not 100 px inside the window.
      {"moved right and up", Support::on(PlatformId{5}), {{PlatformId{5}, 140.0f, 340.0f, 300.0f}}, 40.0f,
       -100.0f},
      {"resized: stays", Support::on(PlatformId{5}), {{PlatformId{5}, 140.0f, 380.0f, 400.0f}}, 0.0f, 0.0f},
      {"gone: stays", Support::on(PlatformId{5}), {{PlatformId{6}, 0.0f, 200.0f, 400.0f}}, 0.0f, 0.0f},
      {"on the floor", Support::floor(), {{PlatformId{5}, 140.0f, 340.0f, 400.0f}}, 0.0f, 0.0f},
      {"a new window", Support::on(PlatformId{9}), {{PlatformId{9}, 140.0f, 340.0f, 400.0f}}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Point by = ride_along(c.support, before, c.after);
    EXPECT_EQ(by.x, c.dx);
    EXPECT_EQ(by.y, c.dy);
  }
}

}  // namespace
}  // namespace tavlin
