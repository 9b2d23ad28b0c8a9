/*
 * Checks the reactions by setting a cat's body and mind by hand, calling react_to_new_action, and
 * reading back the cats, the household, the encounter and what the recording sink was asked to do.
 * No mind or body is run forward, so a plan given to a cat shows up as a forced slot, not as
 * movement. Single-cat behaviour comes first; the social plans follow on a derived fixture with
 * three cats, where the random state is set by hand when chances are counted.
 */
#include "app/logic/encounter/reactions.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "app/logic/encounter/social_fixture.h"
#include "app/logic/needs_clock.h"
#include "app/logic/places.h"

namespace tavlin {
namespace {

// Puts the same earlier action into the body and into the `seen` argument, so tests through begin
// cannot tell the two apart. The test of called cats skips begin for that reason.
class Reactions : public SocialFixture {
 protected:
  // The body of cat i has just begun this action, after the one before.
  void begin(size_t i, const Action& action, const Action& before = Action::of(ActionKind::Idle),
             std::string_view label = "", double now = 10.0) {
    view(i).pet.previous_action = before;
    view(i).pet.action = action;
    view(i).mind.slots.label = label;
    // Made anew on each call, so a test can change bowls_, cats_hidden_ or bubble_carrier_ between
    // two calls and have it count.
    Social s = social();
    react_to_new_action(s, i, before, now);
  }
};

TEST_F(Reactions, AnEatingCatIsPutAtTheNearestBowl) {
  struct Case {
    const char* name;
    std::vector<float> bowls;
    float x;
    bool facing_right;
    float expected_x;
    bool expected_facing;
  };
  // The mouth is 20 px ahead of x. A bowl at 330 therefore puts the cat at 310, while one at 280
  // turns it left and puts it at 280 + 20 = 300, the x it already had. In the last row both bowls
  // are 10 px from the mouth, and the first one wins.
  const Case cases[] = {
      {"no bowl within 40 px", {200.0f}, 300.0f, true, 300.0f, true},
      {"a bowl ahead", {330.0f}, 300.0f, true, 310.0f, true},
      {"a bowl behind: it turns", {280.0f}, 300.0f, true, 300.0f, false},
      {"right under it: it keeps facing", {300.5f}, 300.0f, false, 320.5f, false},
      // The mouth at 320: the second bowl is nearer to it.
      {"two bowls: nearer to the mouth", {290.0f, 330.0f}, 300.0f, true, 310.0f, true},
      {"two bowls as near: the earlier cat's", {310.0f, 330.0f}, 300.0f, true, 290.0f, true},
  };
  add_cat(0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bowls_ = c.bowls;
    // Position and facing are set again for each row, because the row before has moved and perhaps
    // turned the cat.
    view(0).pet.motion.x = c.x;
    view(0).pet.facing_right = c.facing_right;
    begin(0, Action::of(ActionKind::Eat));
    EXPECT_FLOAT_EQ(x(0), c.expected_x);
    EXPECT_EQ(view(0).pet.facing_right, c.expected_facing);
  }
  EXPECT_EQ(sink_.catches.size(), std::size(cases));  // the fish is tried every time
}

TEST_F(Reactions, AHungryCatAtItsBowlEats) {
  add_cat(300.0f);
  bowls_ = {330.0f};
  cat(0).stats.satiety = 40.0f;
  cat(0).memory.bowl_food = 100.0f;
  begin(0, Action::of(ActionKind::Eat));
  // Taken after begin, so the needs step gets the position the reaction chose: x at 310, with the
  // mouth over the bowl at 330.
  std::vector<CatBodyNow> bodies{
      CatBodyNow{view(0).pet.action, view(0).pet.motion.support, x(0), view(0).pet.facing_right, kReach}};
  NeedsScene scene;
  scene.bowl_x = bowls_;
  NeedsOutcome out = advance_needs(household_, bodies, scene, 2.0, 1'700'000'002.0, Rates{});
  // The three checks together show that advance_needs accepts this position as eating: no
  // complaint of an empty bowl, less food in it and a fuller cat.
  EXPECT_TRUE(out.nothing_to_eat.empty());
  EXPECT_LT(cat(0).memory.bowl_food, 100.0f);
  EXPECT_GT(cat(0).stats.satiety, 40.0f);
}

TEST_F(Reactions, DrinkingAtTheWaterBowl) {
  // Facing left, the mouth would be at 460. Once turned right it is at 500, right over the water,
  // so x need not change.
  add_cat(480.0f);  // the water bowl is at 500
  view(0).pet.facing_right = false;
  begin(0, Action::of(ActionKind::Drink));
  EXPECT_TRUE(view(0).pet.facing_right);
  EXPECT_FLOAT_EQ(x(0), 480.0f);
  // 80 px from the water, beyond the 40 px within which a drinking cat is moved.
  view(0).pet.motion.x = 420.0f;
  begin(0, Action::of(ActionKind::Drink), Action::of(ActionKind::Sit));
  EXPECT_FLOAT_EQ(x(0), 420.0f);  // too far
}

TEST_F(Reactions, TheLitterBoxHidesTheCatAndCountsTheUse) {
  add_cat(780.0f);
  add_cat(100.0f);
  household_.litter_uses = 3;
  // A bladder that is not empty, so that the zero below can only come from the reaction.
  cat(0).stats.bladder = 80.0f;
  begin(0, Action::of(ActionKind::Litter), Action::walk(800.0f, false), "litter");
  EXPECT_FLOAT_EQ(x(0), 800.0f);
  // Emptied at once: with a full bladder the mind would send the cat into
  // the box again and again, and it would never come out.
  EXPECT_FLOAT_EQ(cat(0).stats.bladder, 0.0f);
  // One call only: the window is hidden on entering and nothing has shown it yet.
  EXPECT_EQ(sink_.windows, (std::vector<std::pair<size_t, bool>>{{0, false}}));
  EXPECT_DOUBLE_EQ(sink_.doors.back().first, 10.6);
  // Entering does not count as a use; the count goes up when the cat leaves.
  EXPECT_EQ(household_.litter_uses, 3u);

  // Now is 15 here, so the door times become 15 + 0.6 and 15 + 2.0.
  begin(0, Action::of(ActionKind::Sit), Action::of(ActionKind::Litter), "sit", 15.0);
  EXPECT_EQ(household_.litter_uses, 4u);
  // The fourth use gives 4 * 10 = 40, also for the cat that never went in, since the level is
  // shared.
  for (size_t i : {0u, 1u}) EXPECT_FLOAT_EQ(cat(i).stats.litter, 40.0f);  // every cat's box
  EXPECT_EQ(sink_.windows.back(), (std::pair<size_t, bool>{0, true}));
  EXPECT_DOUBLE_EQ(sink_.doors.back().first, 15.6);
  EXPECT_DOUBLE_EQ(sink_.doors.back().second, 17.0);

  // Full after ten uses; while the cats are hidden for a full-screen program
  // the cat stays hidden with them.
  household_.litter_uses = 12;
  cats_hidden_ = true;
  // The number of window calls is compared, because a cat left hidden makes no call that could be
  // looked for.
  size_t shown = sink_.windows.size();
  begin(0, Action::of(ActionKind::Sit), Action::of(ActionKind::Litter));
  // This is the thirteenth use, and the level is held at 100.
  EXPECT_FLOAT_EQ(cat(1).stats.litter, 100.0f);
  EXPECT_EQ(sink_.windows.size(), shown);
}

// A call lifts a cat out of what it does through Dragged, which no tick sees:
// what it has left is the action last reacted to. Compared with the body's
// own previous action, a cat called out of the box stayed hidden for hours.
TEST_F(Reactions, ACalledCatLeavesWhatItWasSeenDoing) {
  struct Case {
    const char* name;
    Action seen;
    Action now_doing;
    bool shown_again;
    uint32_t uses;  // after 3
    size_t messes;
    int saves;
    bool target_kept;
  };
  // Each row gives what was seen, what the body does now, and the effects expected from leaving
  // the seen action. Only the litter box shows the window and adds a use, only the accident leaves
  // a mess and saves, and only the chase drops the target.
  const Case cases[] = {
      {"out of the litter box", Action::of(ActionKind::Litter), Action::of(ActionKind::Fall), true, 4,
       0, 0, true},
      {"out of an accident", Action::of(ActionKind::Accident), Action::of(ActionKind::Fall), false, 3,
       1, 1, true},
      {"out of a chase", Action::of(ActionKind::Chase), Action::of(ActionKind::Fall), false, 3, 0, 0,
       false},
      {"out of a nap", Action::of(ActionKind::Sleep), Action::of(ActionKind::Fall), false, 3, 0, 0,
       true},
      {"landing after the call", Action::of(ActionKind::Fall), Action::of(ActionKind::Land), false, 3,
       0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Household, views and sink are all replaced, since uses, messes and recorded calls would
    // otherwise carry over into the next row.
    household_ = SaveFile{};
    views_.clear();
    sink_ = RecordingSink{};
    add_cat(300.0f);
    add_cat(900.0f);
    household_.litter_uses = 3;
    // Every row starts with a target, so keeping it is as visible as losing it.
    view(0).social_target = id(1);
    // Deliberately different from the seen action: a reaction based on previous_action would find
    // Dragged in each row and miss what the cat left.
    view(0).pet.previous_action = Action::of(ActionKind::Dragged);
    view(0).pet.action = c.now_doing;
    Social s = social();
    react_to_new_action(s, 0, c.seen, 10.0);
    // Searches all the window calls, so the check does not depend on where in the sequence the cat
    // was shown.
    bool shown = std::find(sink_.windows.begin(), sink_.windows.end(),
                           std::pair<size_t, bool>{0, true}) != sink_.windows.end();
    EXPECT_EQ(shown, c.shown_again);
    EXPECT_EQ(household_.litter_uses, c.uses);
    EXPECT_EQ(household_.messes.size(), c.messes);
    EXPECT_EQ(sink_.saves, c.saves);
    EXPECT_EQ(view(0).social_target.has_value(), c.target_kept);
  }
}

TEST_F(Reactions, AnAccidentLeavesAMessButIsNoUseOfTheBox) {
  add_cat(300.0f);
  household_.litter_uses = 10;
  // Nine rounds, one more than the floor can hold, so the last one runs with the mess list already
  // full.
  for (int n = 0; n < 9; ++n) {
    SCOPED_TRACE(n);
    cat(0).stats.bladder = 95.0f;
    // Cleared so that the plan read further down is the one this round forced.
    view(0).mind.slots.forced.reset();
    // The bladder empties as the accident starts: kept full, the mind chose
    // the same accident again and again and the cat never finished it.
    begin(0, Action::of(ActionKind::Accident), Action::of(ActionKind::Idle), "accident");
    EXPECT_FLOAT_EQ(cat(0).stats.bladder, 0.0f);
    // The mess comes on leaving, so at this point only those of earlier rounds are there.
    EXPECT_EQ(household_.messes.size(), std::min<size_t>(n, 8));
    begin(0, Action::of(ActionKind::Sit), Action::of(ActionKind::Accident));
    EXPECT_EQ(household_.messes.size(), std::min<size_t>(n + 1, 8));  // eight at most
    // The cat stays at 300 in all rounds, because the walk is only forced as a plan and never
    // carried out here.
    EXPECT_FLOAT_EQ(household_.messes.back().x, 300.0f);
    EXPECT_EQ(household_.litter_uses, 10u);
    EXPECT_EQ(view(0).icon_kind, IconKind::WaterDrop);
    EXPECT_DOUBLE_EQ(view(0).icon_until, 13.0);
    // It walks away from the mess, on its own surface.
    const auto& forced = view(0).mind.slots.forced;
    ASSERT_TRUE(forced);
    // The side is random, so only the distance is checked: at least 70 px and less than 140 px.
    float away = std::fabs(forced->x - 300.0f);
    EXPECT_GE(away, 70.0f);
    EXPECT_LT(away, 140.0f);
    EXPECT_FALSE(forced->run);
    EXPECT_FALSE(forced->leave);
    // The ninth accident asks for a save too, although it adds no mess.
    EXPECT_EQ(sink_.saves, n + 1);
  }
  // Each mess is one kind or the other by a coin toss. The result hangs on the random sequence, so
  // drawing more or fewer numbers in leave_accident can change it.
  bool puddle = false, pile = false;
  for (const Mess& m : household_.messes) (m.puddle ? puddle : pile) = true;
  EXPECT_TRUE(puddle && pile);
}

TEST_F(Reactions, NapsTeachTheFavouriteSpot) {
  add_cat(250.0f);  // a quarter across a work area of 1000 px
  Memory& memory = cat(0).memory;
  // Starts away from the spot being taught, so a change to 0.25 stands out.
  memory.favorite_x = 0.8f;
  memory.nap_spots = {};
  // The count of spot 2 runs 1, 1.97, 2.9109, 3.8236, so the favourite moves on the fourth nap.
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    begin(0, Action::of(ActionKind::Sleep), Action::of(ActionKind::Walk));
    EXPECT_EQ(memory.favorite_x, n < 4 ? 0.8f : 0.25f);  // only past 3
  }
  // The oldest nap has faded three times and the newest not at all.
  EXPECT_FLOAT_EQ(memory.nap_spots[2], 1.0f + 0.97f + 0.97f * 0.97f + 0.97f * 0.97f * 0.97f);
  EXPECT_EQ(memory.nap_spots[0], 0.0f);

  // The edge of the work area counts in the last spot; ties go to the later spot.
  Memory fresh;
  learn_nap_spot(fresh, 1.0f);
  EXPECT_EQ(fresh.nap_spots[9], 1.0f);
  // A negative fraction is taken as 0 and lands in the first spot.
  learn_nap_spot(fresh, -0.5f);
  EXPECT_EQ(fresh.nap_spots[0], 1.0f);
  // Both counts fade to 3.88 and the new nap gives spot 5 only 1.0. Spot 9 wins the tie as the
  // later one, and its middle is 0.95.
  fresh.nap_spots = {4.0f, 0, 0, 0, 0, 0, 0, 0, 0, 4.0f};
  learn_nap_spot(fresh, 0.5f);
  EXPECT_FLOAT_EQ(fresh.favorite_x, 0.95f);
}

TEST_F(Reactions, ABeggingCatShowsWhatItWants) {
  struct Case {
    const char* name;
    std::vector<Need> alerts;
    std::string_view label;
    bool treated;
    float bowl_food, water;
    IconKind icon;
  };
  // The rows follow the order in which beg_icon decides: sickness, then the labels, then the
  // alerts, and the heart when nothing else applies. Food in the bowl turns the same hunger alert
  // from a fish into a heart.
  const Case cases[] = {
      {"sick first", {Need::Hunger, Need::Sick}, "beg_food", false, 0.0f, 0.0f, IconKind::Cross},
      {"food by its label", {}, "beg_food", false, 50.0f, 50.0f, IconKind::Fish},
      {"water by its label", {}, "beg_water", false, 50.0f, 50.0f, IconKind::WaterDrop},
      {"the box by its label", {}, "beg_litter", false, 50.0f, 50.0f, IconKind::LitterTray},
      {"a spoiled cat wants candy", {}, "beg", true, 50.0f, 50.0f, IconKind::Candy},
      {"hungry at an empty bowl", {Need::Hunger}, "beg", false, 0.0f, 50.0f, IconKind::Fish},
      {"hungry at a full bowl", {Need::Hunger}, "beg", false, 50.0f, 50.0f, IconKind::Heart},
      {"thirsty with no water", {Need::Thirst}, "beg", false, 50.0f, 0.0f, IconKind::WaterDrop},
      {"a dirty box", {Need::Litter}, "greet", false, 50.0f, 50.0f, IconKind::LitterTray},
      {"dirty fur", {Need::Dirty}, "beg", false, 50.0f, 50.0f, IconKind::WaterDrop},
      {"just affection", {Need::Lonely}, "greet", false, 50.0f, 50.0f, IconKind::Heart},
  };
  add_cat(300.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cat(0).alerts.clear();
    for (Need need : c.alerts) cat(0).alerts.push_back(Alert{need});
    cat(0).memory.bowl_food = c.bowl_food;
    household_.water = c.water;
    view(0).mind.treated_recently = c.treated;
    // Cleared for each row, so the comparison below proves exactly one meow per begging.
    sink_.sounds.clear();
    begin(0, Action::of(ActionKind::Beg), Action::of(ActionKind::Sit), c.label);
    EXPECT_EQ(view(0).icon_kind, c.icon);
    EXPECT_DOUBLE_EQ(view(0).icon_until, 13.5);
    EXPECT_EQ(sink_.sounds, (std::vector<std::pair<size_t, SoundKind>>{{0, SoundKind::Meow}}));
  }

  // The cat that carries the speech bubble begs silently.
  bubble_carrier_ = id(0);
  // Set to zero first, so a reaction that showed an icon would be noticed.
  view(0).icon_until = 0.0;
  sink_.sounds.clear();
  begin(0, Action::of(ActionKind::Beg), Action::of(ActionKind::Sit), "beg_food");
  EXPECT_EQ(view(0).icon_until, 0.0);
  EXPECT_TRUE(sink_.sounds.empty());
}

TEST_F(Reactions, AChaseEndsWithItsTarget) {
  add_cat(300.0f);
  // No cat here has this id; the reaction keeps or clears the target without looking it up.
  view(0).social_target = 99;
  begin(0, Action::of(ActionKind::Sit), Action::of(ActionKind::Walk));
  EXPECT_EQ(view(0).social_target, 99u);
  begin(0, Action::of(ActionKind::Sit), Action::of(ActionKind::Chase));
  EXPECT_FALSE(view(0).social_target);
}

// Three cats: number 0 acts, number 1 is its nearest buddy, and number 2 shows what happens when
// number 1 cannot be chosen. Feelings not set by a test start at 0.5, as the expected sums show.
class SocialPlans : public Reactions {
 protected:
  void SetUp() override {
    add_cat(300.0f);
    add_cat(320.0f);  // the buddy, within a boop of it
    add_cat(900.0f);  // farther off
  }
  // Replaces the whole list, so any other feeling this cat had is gone. It works one way only: the
  // other cat's feeling is not touched.
  void like(size_t from, size_t to, float value) { cat(from).memory.friends = {{id(to), value}}; }
};

TEST_F(SocialPlans, Cuddle) {
  struct Case {
    const char* name;
    float buddy_likes;
    float buddy_energy;
    ActionKind buddy_action;
    bool buddy_sleeps;
  };
  // The first row meets all the conditions; each of the others breaks just one of them.
  const Case cases[] = {
      {"a fond, tired buddy joins", 0.6f, 70.0f, ActionKind::Sit, true},
      {"not fond enough", 0.5f, 70.0f, ActionKind::Sit, false},
      {"not tired", 0.6f, 85.0f, ActionKind::Sit, false},
      {"already asleep", 0.6f, 70.0f, ActionKind::Sleep, false},
      {"in the middle of a jump", 0.6f, 70.0f, ActionKind::Jump, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both lists are emptied because the gain of 0.02 would add up over the rows and run into the
    // daily limit.
    cat(0).memory.friends.clear();
    cat(0).memory.friends_today.clear();
    like(1, 0, c.buddy_likes);
    cat(1).stats.energy = c.buddy_energy;
    view(1).pet.action = Action::of(c.buddy_action);
    // An end far in the future, so that 10.0 below shows that the sleep was cut in at once.
    view(1).pet.action_end = 1e9;
    view(1).mind.slots.forced.reset();
    begin(0, Action::of(ActionKind::Sleep), Action::of(ActionKind::Idle), "cuddle");
    EXPECT_EQ(view(1).mind.slots.forced.has_value(), c.buddy_sleeps);
    if (c.buddy_sleeps) {
      EXPECT_EQ(view(1).mind.slots.forced->kind, PlanKind::Sleep);
      EXPECT_DOUBLE_EQ(view(1).mind.slots.forced->seconds, 120.0);
      EXPECT_EQ(view(1).pet.action_end, 10.0);
    }
    EXPECT_FLOAT_EQ(friendship_towards(cat(0), id(1)), 0.52f);  // in every case
    // The buddy's own feeling does not move, even when it joins.
    EXPECT_FLOAT_EQ(friendship_towards(cat(1), id(0)), c.buddy_likes);
  }
}

TEST_F(SocialPlans, BoopSit) {
  // The cats start back to back with flip set, so both turns and the clearing of flip can be seen.
  view(0).pet.facing_right = false;
  view(1).pet.facing_right = true;
  view(0).pet.flip = view(1).pet.flip = true;
  begin(0, Action::of(ActionKind::Sit), Action::walk(305.0f, false), "boop_sit");
  EXPECT_TRUE(view(0).pet.facing_right);
  EXPECT_FALSE(view(1).pet.facing_right);
  EXPECT_FALSE(view(0).pet.flip || view(1).pet.flip);
  ASSERT_TRUE(view(1).mind.slots.forced);
  EXPECT_EQ(view(1).mind.slots.forced->kind, PlanKind::Sit);
  for (auto [self, other] : {std::pair{0, 1}, std::pair{1, 0}}) {
    EXPECT_EQ(view(self).icon_kind, IconKind::Heart);
    EXPECT_DOUBLE_EQ(view(self).icon_until, 12.0);
    EXPECT_FLOAT_EQ(friendship_towards(cat(self), id(other)), 0.53f);
  }

  // Out of reach (2.4 x 14 px) nothing happens.
  view(1).pet.motion.x = 334.0f;
  // Removes the plan left by the first boop, which would otherwise pass for a new one.
  view(1).mind.slots.forced.reset();
  begin(0, Action::of(ActionKind::Sit), Action::walk(306.0f, false), "boop_sit");
  EXPECT_FALSE(view(1).mind.slots.forced);
}

TEST_F(SocialPlans, PlayfightBetweenFriendsIsPlayOrAGreeting) {
  int greetings = 0, plays = 0;
  for (uint64_t n = 0; n < 200; ++n) {
    // The encounter, the feeling, the plans and the targets are reset on each pass, because a
    // greeting or a chase leaves them changed.
    encounter_.reset();
    like(0, 1, 0.7f);
    for (size_t i : {0u, 1u}) {
      view(i).mind.slots.forced.reset();
      view(i).social_target.reset();
    }
    // Each pass starts from its own number, so the run covers many draws and still gives the same
    // result every time.
    random_.state = n;
    begin(0, Action::of(ActionKind::Chase), Action::of(ActionKind::Idle), "playfight");
    if (encounter_) {
      ++greetings;
      EXPECT_FALSE(encounter_->fight);
      // A greeting returns before any target is set; only the play branch sets both.
      EXPECT_FALSE(view(0).social_target);
    } else {
      ++plays;
      EXPECT_EQ(view(0).social_target, id(1));
      EXPECT_EQ(view(1).social_target, id(0));
      ASSERT_TRUE(view(1).mind.slots.forced);
      EXPECT_EQ(view(1).mind.slots.forced->kind, PlanKind::Chase);
      EXPECT_EQ(view(0).icon_kind, IconKind::MusicNotes);
    }
  }
  // An even coin gives about 100 of each in 200 passes; 60 leaves wide room on both sides.
  EXPECT_GT(greetings, 60);
  EXPECT_GT(plays, 60);
}

TEST_F(SocialPlans, PlayfightAtFriendshipPointFourIsAFight) {
  // Exactly on the limit, which counts as unfriendly, so no coin can turn this into play.
  like(0, 1, 0.4f);
  begin(0, Action::of(ActionKind::Chase), Action::of(ActionKind::Idle), "playfight");
  ASSERT_TRUE(encounter_);
  EXPECT_TRUE(encounter_->fight);
  EXPECT_EQ(encounter_->a, id(0));

  // When no fight can start, the rough play still costs them.
  encounter_.reset();
  // The buddy is now on another support, which keeps the encounter from starting. The third cat is
  // sent far away so that the buddy remains the nearest.
  view(1).pet.motion.support = Support::on(PlatformId{5});  // the buddy jumped onto a window
  view(1).pet.motion.x = 300.0f;
  view(2).pet.motion.x = 5000.0f;
  cat(0).stats.happiness = 2.0f;
  begin(0, Action::of(ActionKind::Chase), Action::of(ActionKind::Idle), "playfight");
  EXPECT_FALSE(encounter_);
  EXPECT_EQ(view(0).social_target, id(1));
  for (auto [self, other] : {std::pair{0, 1}, std::pair{1, 0}}) {
    EXPECT_EQ(view(self).mark_kind, MarkKind::Brackets);
  }
  // 0.4 - 0.04 for the first cat and 0.5 - 0.04 for the buddy, each from its own starting value.
  EXPECT_FLOAT_EQ(friendship_towards(cat(0), id(1)), 0.36f);
  EXPECT_FLOAT_EQ(friendship_towards(cat(1), id(0)), 0.46f);
  // 2 - 3 stops at 0, while the buddy goes from 50 to 47.
  EXPECT_FLOAT_EQ(cat(0).stats.happiness, 0.0f);
  EXPECT_FLOAT_EQ(cat(1).stats.happiness, 47.0f);
}

TEST_F(SocialPlans, GroomBuddy) {
  // Sitting is one of the still actions in which a groomed buddy is turned to face its groomer.
  view(1).pet.action = Action::of(ActionKind::Sit);
  view(1).pet.facing_right = true;  // turned away from the groomer on its left
  cat(1).stats.hygiene = 98.0f;
  begin(0, Action::of(ActionKind::Groom), Action::of(ActionKind::Walk), "groom_buddy");
  ASSERT_TRUE(view(1).mind.slots.forced);
  EXPECT_EQ(view(1).mind.slots.forced->kind, PlanKind::Loaf);
  EXPECT_DOUBLE_EQ(view(1).mind.slots.forced->seconds, 6.0);
  EXPECT_FALSE(view(1).pet.facing_right);
  EXPECT_EQ(view(0).icon_kind, IconKind::Heart);
  EXPECT_FLOAT_EQ(friendship_towards(cat(0), id(1)), 0.54f);
  EXPECT_FLOAT_EQ(friendship_towards(cat(1), id(0)), 0.54f);  // +0.05 capped at 0.04 a day
  // 98 + 6 is held at 100.
  EXPECT_FLOAT_EQ(cat(1).stats.hygiene, 100.0f);
  EXPECT_FLOAT_EQ(cat(1).stats.happiness, 54.0f);
}

// A cat hidden in a fight's cloud or the covered litter box was groomed
// through the walls: its hygiene rose while it was out of sight.
TEST_F(SocialPlans, HiddenCatsAreNobodysBuddy) {
  struct Case {
    const char* name;
    bool in_cloud;
    ActionKind action;
  };
  // Two separate ways of being out of sight: the hidden flag, and the litter action without that
  // flag.
  const Case cases[] = {
      {"in a fight's cloud", true, ActionKind::Crouch},
      {"inside the litter box", false, ActionKind::Litter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view(1).hidden = c.in_cloud;
    view(1).pet.action = Action::of(c.action);
    cat(1).stats.hygiene = 50.0f;
    cat(2).stats.hygiene = 50.0f;
    begin(0, Action::of(ActionKind::Groom), Action::of(ActionKind::Walk), "groom_buddy");
    EXPECT_FLOAT_EQ(cat(1).stats.hygiene, 50.0f);
    // Cat 2 is 600 px away and still gets the 6 points, so distance alone does not rule out a
    // buddy.
    EXPECT_FLOAT_EQ(cat(2).stats.hygiene, 56.0f);  // the next nearest is groomed instead
  }
}

TEST_F(SocialPlans, AvoidBuddyAndHiss) {
  begin(0, Action::walk(150.0f, false), Action::of(ActionKind::Idle), "avoid_buddy");
  EXPECT_FALSE(encounter_);
  EXPECT_EQ(view(0).mark_kind, MarkKind::Brackets);
  // Only the avoider's own feeling falls, from 0.5 by 0.01.
  EXPECT_FLOAT_EQ(friendship_towards(cat(0), id(1)), 0.49f);

  // A grumpy avoider sometimes picks a fight.
  cat(0).traits.grumpy = 0.9f;
  int fights = 0;
  // A chance of 0.3 gives about 60 fights in 200 passes, and the limits below lie 30 to either
  // side.
  for (uint64_t n = 0; n < 200; ++n) {
    encounter_.reset();
    random_.state = n;
    begin(0, Action::walk(150.0f + float(n), false), Action::of(ActionKind::Idle), "avoid_buddy");
    fights += encounter_.has_value();
  }
  EXPECT_GT(fights, 30);
  EXPECT_LT(fights, 90);

  // A hissing cat hisses at its nearest buddy, which flees.
  encounter_.reset();
  sink_.sounds.clear();
  // Back to a mild temper, after the passes that needed a grumpy one.
  cat(0).traits.grumpy = 0.0f;
  view(1).mind.slots.forced.reset();
  begin(0, Action::of(ActionKind::Hiss), Action::of(ActionKind::Idle), "hiss");
  EXPECT_EQ(sink_.sounds, (std::vector<std::pair<size_t, SoundKind>>{{0, SoundKind::Hiss}}));
  EXPECT_EQ(view(1).mark_kind, MarkKind::Exclamation);
  ASSERT_TRUE(view(1).mind.slots.forced);
  // The buddy stands at 320, to the right of the hissing cat at 300, so fleeing takes it further
  // right.
  EXPECT_GT(view(1).mind.slots.forced->x, 320.0f);

  // The label alone is not enough: the action must match.
  view(1).mind.slots.forced.reset();
  begin(0, Action::of(ActionKind::Sit), Action::of(ActionKind::Idle), "hiss");
  EXPECT_FALSE(view(1).mind.slots.forced);
}

}  // namespace
}  // namespace tavlin
