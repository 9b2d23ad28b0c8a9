/*
 * Tests the encounter stages, their results and the hiss by driving them with made-up times and
 * reading what changed. Each helper builds a fresh Social over the fixture's cats, views,
 * generator and recording sink, so state carries over from one call to the next and can be altered
 * in between. Nothing moves the cats by itself: a test sets their x where the approach needs it.
 * Random lengths are checked as ranges or worked back from the deadline, and the generator's state
 * is set where a draw decides the outcome.
 */
#include "app/logic/encounter/encounter.h"

#include <gtest/gtest.h>

#include "app/logic/encounter/social_fixture.h"
#include "app/logic/places.h"

namespace tavlin {
namespace {

// A general generator whose next two draws are equal (both 13422347 / 2^24).
constexpr uint64_t kEqualDrawsState = 210078;

// Every test begins with two cats 200 px apart, so the middle of a fight lies at x 500 and cat 0
// stands on the left.
class Encounters : public SocialFixture {
 protected:
  void SetUp() override {
    add_cat(400.0f);
    add_cat(600.0f);
  }

  bool start(bool fight, double now = 10.0) {
    Social s = social();
    return start_encounter(s, id(0), id(1), fight, now);
  }
  double step(double now) {
    Social s = social();
    return step_encounter(s, now);
  }
  // Runs the encounter until its cloud shows, with both cats hidden.
  void run_to_cloud(bool fight) {
    // A failed assertion here leaves only this helper, not the test that called it.
    ASSERT_TRUE(start(fight, 10.0));
    // 10 s after the start is past the longest face-off, 3.5 s. The cats are still 200 px apart,
    // so the approach does not end in the same step.
    step(20.0);  // the face-off is over: they run together
    // A gap of 10 px is below the meeting distance, and 20.5 is well before the approach deadline
    // of 23, so it is closeness that raises the cloud.
    view(0).pet.motion.x = 495.0f;
    view(1).pet.motion.x = 505.0f;
    step(20.5);
    ASSERT_EQ(encounter_->stage, EncounterStage::Cloud);
  }
  void expect_both_visible() {
    EXPECT_FALSE(view(0).hidden);
    EXPECT_FALSE(view(1).hidden);
    EXPECT_FALSE(encounter_.has_value());
    EXPECT_GE(sink_.cloud_hides, 1);
  }
};

// Each case spoils one condition in an otherwise valid pair, then checks that the refusal left no
// trace: no draw, no plan, no ended action and no sound.
TEST_F(Encounters, RefusedWhenEitherCatCannotMeet) {
  struct Case {
    const char* name;
    void (*setup)(Encounters&);
  };
  const Case cases[] = {
      {"in the air", [](Encounters& t) { t.view(0).pet.motion.support = Support::air(); }},
      {"hidden", [](Encounters& t) { t.view(1).hidden = true; }},
      {"held by the pointer", [](Encounters& t) { t.view(1).dragged = true; }},
      {"in the Dragged action", [](Encounters& t) { t.view(0).pet.action = Action::of(ActionKind::Dragged); }},
      {"climbing a wall",
       [](Encounters& t) {
         // The action and the held wall are set together, as either one alone would not cause a
         // refusal.
         t.view(0).pet.action = Action::climb(false, false);
         t.view(0).pet.held_wall = Wall{};
       }},
      {"perched on a wall",
       [](Encounters& t) {
         t.view(1).pet.action = Action::of(ActionKind::Perch);
         t.view(1).pet.held_wall = Wall{};
       }},
      {"on a window and on the floor",
       [](Encounters& t) { t.view(1).pet.motion.support = Support::on(PlatformId{42}); }},
      {"on two windows",
       [](Encounters& t) {
         t.view(0).pet.motion.support = Support::on(PlatformId{41});
         t.view(1).pet.motion.support = Support::on(PlatformId{42});
       }},
      {"one already running",
       [](Encounters& t) { t.encounter_ = Encounter{}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    encounter_.reset();
    // Both cats are rebuilt for each case, so that the fault set by the case before does not cause
    // the refusal.
    for (size_t i : {0u, 1u}) {
      view(i) = FakeView{};
      view(i).pet = make_pet(400.0f + 200.0f * float(i), 1000.0f, 1);
      view(i).pet.motion.support = Support::floor();
      // A far-off end time, so that an action cut short would show up as a changed value.
      view(i).pet.action_end = 1e9;
    }
    c.setup(*this);
    // Taken after the setup, since one case has an encounter running that the refusal must leave
    // in place.
    std::optional<Encounter> before = encounter_;
    uint64_t draws = random_.state;
    EXPECT_FALSE(start(true));
    // An unchanged state proves that no random value was used.
    EXPECT_EQ(random_.state, draws);
    EXPECT_EQ(encounter_.has_value(), before.has_value());
    for (size_t i : {0u, 1u}) {
      EXPECT_FALSE(view(i).mind.slots.forced);
      EXPECT_EQ(view(i).pet.action_end, 1e9);
    }
  }
  EXPECT_TRUE(sink_.sounds.empty());

  // The same platform is one surface; a missing cat or a cat with itself is not.
  encounter_.reset();
  for (size_t i : {0u, 1u}) view(i) = FakeView{};
  for (size_t i : {0u, 1u}) view(i).pet.motion.support = Support::on(PlatformId{42});
  Social s = social();
  // The first two calls must fail without storing an encounter, or the valid third one would be
  // refused as well.
  EXPECT_FALSE(start_encounter(s, id(0), 12345, true, 10.0));
  EXPECT_FALSE(start_encounter(s, id(0), id(0), true, 10.0));
  EXPECT_TRUE(start_encounter(s, id(0), id(1), true, 10.0));
}

// Follows one fight from start to finish, checking both sides of the time and distance limits as
// it goes.
TEST_F(Encounters, StagesOfAFight) {
  EXPECT_EQ(step(5.0), 60.0);  // nothing runs
  ASSERT_TRUE(start(true, 10.0));
  ASSERT_TRUE(encounter_);
  // The face-off length is random, so it is worked back from the deadline and used for all later
  // times.
  const double g = encounter_->deadline - 10.0;
  EXPECT_GE(g, 2.0);
  EXPECT_LT(g, 3.5);
  for (size_t i : {0u, 1u}) {
    SCOPED_TRACE(i);
    const auto& forced = view(i).mind.slots.forced;
    ASSERT_TRUE(forced);
    EXPECT_EQ(forced->kind, PlanKind::Crouch);
    EXPECT_DOUBLE_EQ(forced->seconds, g + 5.0);
    EXPECT_EQ(forced->facing_right, i == 0);  // towards the other cat
    EXPECT_EQ(view(i).pet.action_end, 10.0);
    EXPECT_EQ(view(i).mark_kind, MarkKind::Brackets);
    EXPECT_DOUBLE_EQ(view(i).mark_until, 10.0 + g);
  }
  // The cat passed first yowls, once.
  EXPECT_EQ(sink_.sounds, (std::vector<std::pair<size_t, SoundKind>>{{0, SoundKind::Yowl}}));
  // A second encounter is refused while this one runs.
  EXPECT_FALSE(start(false, 10.5));

  // Face-off: nothing until the deadline; then they run at each other.
  for (size_t i : {0u, 1u}) view(i).mind.slots.forced.reset();
  // Just before the deadline the step changes nothing and asks for the usual 0.1 s; the plans were
  // cleared above so that a new one would be noticed.
  EXPECT_EQ(step(10.0 + g - 0.01), 0.1);
  EXPECT_FALSE(view(0).mind.slots.forced);
  // Exactly at the deadline counts as over.
  step(10.0 + g);
  ASSERT_EQ(encounter_->stage, EncounterStage::Approach);
  ASSERT_TRUE(view(0).mind.slots.forced);
  EXPECT_EQ(view(0).mind.slots.forced->kind, PlanKind::WalkTo);
  // Each runs to the other's starting place, 600 for cat 0 and 400 for cat 1.
  EXPECT_EQ(view(0).mind.slots.forced->x, 600.0f);
  EXPECT_TRUE(view(0).mind.slots.forced->run);
  EXPECT_EQ(view(1).mind.slots.forced->x, 400.0f);

  // Approach: still apart, then close enough (1.4 x the half width of 14 = 19.6 px).
  const double t = 10.0 + g;
  step(t + 1.0);
  EXPECT_EQ(encounter_->stage, EncounterStage::Approach);
  // 19 px apart, just inside the 19.6 px limit.
  view(0).pet.motion.x = 490.0f;
  view(1).pet.motion.x = 509.0f;
  // A height unlike the other cat's, to show that the cloud takes its y from the first cat.
  view(0).pet.motion.y = 900.0f;
  step(t + 1.5);
  ASSERT_EQ(encounter_->stage, EncounterStage::Cloud);
  EXPECT_TRUE(view(0).hidden);
  EXPECT_TRUE(view(1).hidden);
  EXPECT_EQ(sink_.windows, (std::vector<std::pair<size_t, bool>>{{0, false}, {1, false}}));
  // The fight sound comes from the second cat, the yowl before it from the first.
  EXPECT_EQ(sink_.sounds.back(), (std::pair<size_t, SoundKind>{1, SoundKind::Fight}));
  EXPECT_FLOAT_EQ(encounter_->cloud_x, 499.5f);
  EXPECT_FLOAT_EQ(encounter_->cloud_y, 900.0f);
  const double cloud_secs = encounter_->deadline - (t + 1.5);
  EXPECT_GE(cloud_secs, 3.0);
  EXPECT_LT(cloud_secs, 4.5);
  // The step that hides the cats also draws the first frame, so no moment passes with neither on
  // show.
  ASSERT_EQ(sink_.clouds.size(), 1u);  // shown at once

  // Cloud: one frame every 1/9 s, keyed by the frame number.
  const double mid_cloud = t + 2.0;
  double wait = step(mid_cloud);
  // The wait is 0.11 s less the time already gone, plus 5 ms: above 0.005 and at most 0.115, with
  // a little room for rounding.
  EXPECT_GT(wait, 0.005);
  EXPECT_LE(wait, 0.1151);
  const CloudFrame& frame = sink_.clouds.back();
  const uint64_t n = uint64_t(std::floor(9.0 * mid_cloud));
  EXPECT_EQ(frame.seed, n);
  EXPECT_EQ(frame.key, 5000 + n % 1000);
  EXPECT_EQ(frame.factor, 2);  // round(1.5 x scale 1)
  EXPECT_EQ(frame.first_color, to_bgr(cat(0).appearance.coat.base));
  EXPECT_EQ(frame.second_color, to_bgr(cat(1).appearance.coat.base));
  EXPECT_FLOAT_EQ(frame.x, 499.5f);
  EXPECT_FLOAT_EQ(frame.y, 900.0f);

  // Out of the cloud: both visible, then the aftermath, then over.
  double out = encounter_->deadline + 0.01;
  size_t hides = size_t(sink_.cloud_hides);
  step(out);
  EXPECT_EQ(size_t(sink_.cloud_hides), hides + 1);
  ASSERT_TRUE(encounter_);
  EXPECT_EQ(encounter_->stage, EncounterStage::Aftermath);
  EXPECT_FALSE(view(0).hidden);
  EXPECT_FALSE(view(1).hidden);
  EXPECT_EQ(sink_.windows.back(), (std::pair<size_t, bool>{1, true}));
  EXPECT_TRUE(view(0).pet.facing_right);
  EXPECT_FALSE(view(1).pet.facing_right);
  // 1.3 x the half width on either side of the cloud.
  EXPECT_FLOAT_EQ(x(0), 499.5f - 18.2f);
  EXPECT_FLOAT_EQ(x(1), 499.5f + 18.2f);
  // The aftermath lasts 5 s from the step that ended the cloud: still there at 4.9, gone at
  // exactly 5.0.
  step(out + 4.9);
  EXPECT_TRUE(encounter_);
  step(out + 5.0);
  EXPECT_FALSE(encounter_);
  EXPECT_EQ(step(out + 5.1), 60.0);
}

TEST_F(Encounters, AGreetingHasNoSoundsNorWatchersAndBringsThemCloser) {
  // Curious and only 50 px from the middle, this cat would come to watch a fight; it must stay
  // unmoved by a greeting.
  size_t curious = add_cat(550.0f);
  cat(curious).traits.curious = 1.0f;
  run_to_cloud(false);
  EXPECT_TRUE(sink_.sounds.empty());
  EXPECT_TRUE(encounter_->watchers.empty());
  EXPECT_FALSE(view(curious).mind.slots.forced);
  EXPECT_EQ(view(0).icon_kind, IconKind::MusicNotes);
  step(encounter_->deadline + 0.01);
  for (auto [self, other] : {std::pair{0, 1}, std::pair{1, 0}}) {
    // 0.5 to begin with, plus 0.03, in both directions.
    EXPECT_FLOAT_EQ(friendship_towards(cat(self), id(other)), 0.53f);
    EXPECT_EQ(view(self).icon_kind, IconKind::MusicNotes);
  }
  // One walks off, the other follows it.
  size_t walker = view(0).mind.slots.forced->kind == PlanKind::WalkTo ? 0 : 1;
  // The draw decides who walks off, so the roles are read from the plans instead of being assumed.
  size_t follower = 1 - walker;
  EXPECT_EQ(view(follower).mind.slots.forced->kind, PlanKind::Chase);
  EXPECT_EQ(view(follower).social_target, id(walker));
  // Measured from the place where the walker left the cloud; the sign is dropped because either
  // cat may be the walker.
  EXPECT_FLOAT_EQ(std::fabs(view(walker).mind.slots.forced->x - x(walker)), 220.0f);
}

// Interrupts the scene in mid-cloud. A held cat gives the short 0.05 s delay, a missing one the
// usual 0.1 s.
TEST_F(Encounters, PickedUpOrRemovedCatsCloseItWithBothVisible) {
  struct Case {
    const char* name;
    void (*during)(Encounters&);
    double delay;
  };
  const Case cases[] = {
      {"a fighter picked up", [](Encounters& t) { t.view(0).dragged = true; }, 0.05},
      {"a fighter in the Dragged action",
       [](Encounters& t) { t.view(1).pet.action = Action::of(ActionKind::Dragged); }, 0.05},
      {"a fighter removed", [](Encounters& t) { t.remove(1); }, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilt from nothing each time, because the last case removes a cat and the window calls are
    // counted from zero.
    household_.cats.clear();
    views_.clear();
    encounter_.reset();
    sink_ = RecordingSink{};
    add_cat(400.0f);
    add_cat(600.0f);
    run_to_cloud(true);
    c.during(*this);
    // At 21.0 the cloud that began at 20.5 has at least 2 s left, so the closing comes from the
    // interruption and not from the deadline.
    EXPECT_EQ(step(21.0), c.delay);
    EXPECT_FALSE(encounter_);
    EXPECT_EQ(sink_.cloud_hides, 1);
    // Hidden twice for the cloud, then every remaining cat shown once.
    ASSERT_EQ(sink_.windows.size(), 2 + views_.size());
    for (size_t i = 0; i < views_.size(); ++i) {
      EXPECT_FALSE(view(i).hidden);
      EXPECT_EQ(sink_.windows[2 + i], (std::pair<size_t, bool>{i, true}));
    }
  }
}

// While all cats are hidden for a full-screen program, closing clears their own flags but must
// make no window calls.
TEST_F(Encounters, ClosingDuringFullScreenLeavesTheWindowsToTheWatch) {
  run_to_cloud(true);
  cats_hidden_ = true;
  view(0).dragged = true;
  // Counted after the cloud has hidden both windows, so any later call would raise the number.
  size_t shown = sink_.windows.size();
  step(21.0);
  EXPECT_FALSE(view(0).hidden);
  EXPECT_FALSE(view(1).hidden);
  EXPECT_EQ(sink_.windows.size(), shown);
}

// Calls end_encounter directly with chosen traits, health and generator state, so that the loser
// is known beforehand.
TEST_F(Encounters, FightResult) {
  struct Case {
    const char* name;
    float a_fierce, b_fierce, a_health, b_health;
    uint64_t rng_state;
    size_t loser;
  };
  // A fierceness gap of 1 is worth 1.2 points, more than the draws can make up. 100 points of
  // health are worth just 0.5, which uneven draws could overturn, so that case and the tie use
  // equal draws.
  const Case cases[] = {
      {"the fiercer cat wins", 1.0f, 0.0f, 100.0f, 100.0f, 7, 1},
      {"whatever the draws", 0.0f, 1.0f, 100.0f, 100.0f, 7, 0},
      {"health counts", 0.0f, 0.0f, 100.0f, 0.0f, kEqualDrawsState, 1},
      {"a tie makes the second cat lose", 0.5f, 0.5f, 80.0f, 80.0f, kEqualDrawsState, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i : {0u, 1u}) {
      Cat& k = cat(i);
      // Forgetting the friends brings friendship back to its starting value, as each case lowers
      // it.
      k.memory.friends.clear();
      // The second cat has 3 left, less than the 6 a fight costs, to reach the lower limit; the
      // first goes from 50 to 44.
      k.stats.happiness = i == 0 ? 50.0f : 3.0f;
      view(i).mind.slots.forced.reset();
      view(i).social_target.reset();
    }
    cat(0).traits.fierce = c.a_fierce;
    cat(1).traits.fierce = c.b_fierce;
    cat(0).stats.health = c.a_health;
    cat(1).stats.health = c.b_health;
    random_.state = c.rng_state;
    encounter_ = Encounter{{}, id(0), id(1), 0.0, 500.0f, 1000.0f, true, EncounterStage::Cloud};
    Social s = social();
    end_encounter(s, id(0), id(1), true, 500.0f, 30.0);

    const size_t loser = c.loser;
    const size_t winner = 1 - c.loser;
    const auto& flee = view(loser).mind.slots.forced;
    ASSERT_TRUE(flee);
    EXPECT_EQ(flee->kind, PlanKind::WalkTo);
    EXPECT_TRUE(flee->run);
    EXPECT_TRUE(flee->leave);
    // Away from the cloud: the first cat comes out on its left.
    EXPECT_FLOAT_EQ(flee->x, x(loser) + (loser == 0 ? -350.0f : 350.0f));
    EXPECT_EQ(view(loser).icon_kind, IconKind::WaterDrop);
    EXPECT_DOUBLE_EQ(view(loser).icon_until, 32.0);
    const auto& chase = view(winner).mind.slots.forced;
    ASSERT_TRUE(chase);
    EXPECT_EQ(chase->kind, PlanKind::Chase);
    EXPECT_DOUBLE_EQ(chase->seconds, 3.0);
    EXPECT_EQ(view(winner).social_target, id(loser));
    EXPECT_EQ(view(winner).mark_kind, MarkKind::Brackets);
    // 0.5 less 0.05, the same for winner and loser.
    EXPECT_FLOAT_EQ(friendship_towards(cat(0), id(1)), 0.45f);
    EXPECT_FLOAT_EQ(friendship_towards(cat(1), id(0)), 0.45f);
    EXPECT_FLOAT_EQ(cat(0).stats.happiness, 44.0f);
    EXPECT_FLOAT_EQ(cat(1).stats.happiness, 0.0f);  // not below 0
    // Both actions end at the time passed in, so the new plans need not wait.
    EXPECT_EQ(view(0).pet.action_end, 30.0);
  }
}

// Places a third cat near a fight and checks which of the reactions it shows: watching, fleeing,
// waking or none.
TEST_F(Encounters, Onlookers) {
  struct Case {
    const char* name;
    float x;  // the fight's middle is at 500
    Traits traits;
    float to_a, to_b;  // its friendships
    ActionKind action;
    // What it does.
    bool watches, strong, brackets, flees, wakes;
  };
  auto traits = [](float curious, float timid, float lazy) {
    Traits t;
    t.curious = curious;
    t.timid = timid;
    t.lazy = lazy;
    return t;
  };
  // Distances are from 500: x 1000 is inside the 700 px watching range and 1300 outside; 250 and
  // 700 are inside the 300 px range for fleeing and waking, 850 outside.
  const Case cases[] = {
      {"a close friend of one fighter", 1000.0f, traits(0, 0, 0), 0.9f, 0.4f, ActionKind::Idle,
       true, true, true, false, false},
      {"a close friend of both", 1000.0f, traits(0, 0, 0), 0.9f, 0.9f, ActionKind::Idle, true, true,
       false, false, false},
      {"a curious cat", 300.0f, traits(0.8f, 0, 0), 0.5f, 0.5f, ActionKind::Sit, true, false, false,
       false, false},
      {"too far to watch", 1300.0f, traits(0.8f, 0, 0), 0.5f, 0.5f, ActionKind::Sit, false, false,
       false, false, false},
      {"a timid cat nearby", 250.0f, traits(0, 0.8f, 0), 0.5f, 0.5f, ActionKind::Sit, false, false,
       false, true, false},
      {"a timid cat farther off", 850.0f, traits(0, 0.8f, 0), 0.5f, 0.5f, ActionKind::Sit, false,
       false, false, false, false},
      {"a lazy incurious timid sleeper", 250.0f, traits(0.2f, 0.8f, 0.9f), 0.5f, 0.5f,
       ActionKind::Sleep, false, false, false, false, false},
      {"a lazy incurious timid cat awake", 250.0f, traits(0.2f, 0.8f, 0.9f), 0.5f, 0.5f,
       ActionKind::Sit, false, false, false, true, false},
      {"a loafer that is not timid", 700.0f, traits(0, 0.3f, 0), 0.5f, 0.5f, ActionKind::Loaf,
       false, false, false, false, true},
      {"a lazy incurious loafer", 700.0f, traits(0.2f, 0.3f, 0.9f), 0.5f, 0.5f, ActionKind::Loaf,
       false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the onlooker of the case before, so the new one is the only candidate.
    household_.cats.resize(2);
    views_.resize(2);
    encounter_.reset();
    for (size_t i : {0u, 1u}) view(i).mind.slots = PlanSlots{};
    size_t k = add_cat(c.x, c.action);
    cat(k).traits = c.traits;
    cat(k).memory.friends = {{id(0), c.to_a}, {id(1), c.to_b}};
    ASSERT_TRUE(start(true, 10.0));
    const auto& forced = view(k).mind.slots.forced;
    const auto& queued = view(k).mind.slots.queued;
    ASSERT_EQ(encounter_->watchers.size(), c.watches ? 1u : 0u);
    if (c.watches) {
      const Watcher& w = encounter_->watchers[0];
      EXPECT_EQ(w.id, id(k));
      EXPECT_EQ(w.strong, c.strong);
      // In each watching case the friendship with a is equal or higher, so a is the one favoured.
      EXPECT_EQ(w.favoured, id(0));  // a on equal friendship
      ASSERT_TRUE(forced);
      EXPECT_EQ(forced->kind, PlanKind::WalkTo);
      // 75 px from the middle, on the side the cat came from.
      EXPECT_FLOAT_EQ(forced->x, c.x < 500.0f ? 425.0f : 575.0f);
      EXPECT_TRUE(forced->run);
      EXPECT_TRUE(forced->leave);
      ASSERT_TRUE(queued);
      EXPECT_EQ(queued->label, "watch_fight");
      EXPECT_EQ(queued->kind, PlanKind::Sit);
      EXPECT_GE(queued->seconds, 6.0);
      EXPECT_LT(queued->seconds, 9.0);
    }
    // Kind and time are checked together, so that the mark must be the partisan's own, 2.5 s from
    // the start.
    EXPECT_EQ(view(k).mark_kind == MarkKind::Brackets && view(k).mark_until == 12.5, c.brackets);
    if (c.flees) {
      ASSERT_TRUE(forced);
      // The cats that flee all stand left of the fight, so they go further left: from 250 to -50.
      EXPECT_FLOAT_EQ(forced->x, c.x - 300.0f);
      EXPECT_TRUE(forced->run);
      EXPECT_DOUBLE_EQ(view(k).shy_until, 10.0 + 15.0 * double(c.traits.timid));
      EXPECT_EQ(view(k).mark_kind, MarkKind::Exclamation);
      EXPECT_DOUBLE_EQ(view(k).mark_until, 11.5);
    }
    if (!c.watches && !c.flees) {
      EXPECT_FALSE(forced);
    }
    // For a cat that merely wakes, the ended action is the only sign, since it gets no plan.
    EXPECT_EQ(view(k).pet.action_end == 10.0, c.watches || c.flees || c.wakes);
  }
}

// Checks that a close friend goes where its favourite will be, which depends on whether that one
// lost or won.
TEST_F(Encounters, AFriendWhoWatchedGroomsTheLoser) {
  size_t k = add_cat(1000.0f);
  cat(k).memory.friends = {{id(0), 0.9f}, {id(1), 0.4f}};
  // With full fierceness on one side the result does not hang on the draws.
  cat(1).traits.fierce = 1.0f;  // a loses
  run_to_cloud(true);
  ASSERT_EQ(encounter_->watchers.size(), 1u);
  // Clears the watching plans, so that the plans read below can only come from the result.
  view(k).mind.slots = PlanSlots{};
  step(encounter_->deadline + 0.01);
  const auto& flee = view(0).mind.slots.forced;
  const auto& to_friend = view(k).mind.slots.forced;
  ASSERT_TRUE(flee);
  ASSERT_TRUE(to_friend);
  EXPECT_EQ(to_friend->x, flee->x);  // where a runs to
  EXPECT_FALSE(to_friend->run);
  EXPECT_TRUE(to_friend->leave);
  ASSERT_TRUE(view(k).mind.slots.queued);
  EXPECT_EQ(view(k).mind.slots.queued->label, "groom_buddy");
  EXPECT_EQ(view(k).mind.slots.queued->kind, PlanKind::Groom);
  // 0.9 plus 0.04 for the grooming, counted from the watcher towards its friend.
  EXPECT_FLOAT_EQ(friendship_towards(cat(k), id(0)), 0.94f);

  // Had a won, the friend would come to the cloud instead.
  household_.cats.resize(2);
  views_.resize(2);
  sink_ = RecordingSink{};
  encounter_.reset();
  k = add_cat(1000.0f);
  cat(k).memory.friends = {{id(0), 0.9f}, {id(1), 0.4f}};
  cat(1).traits.fierce = 0.0f;
  cat(0).traits.fierce = 1.0f;
  run_to_cloud(true);
  // Saved before the step that ends the cloud, to compare with the friend's destination.
  float cloud = encounter_->cloud_x;
  step(encounter_->deadline + 0.01);
  ASSERT_TRUE(view(k).mind.slots.forced);
  EXPECT_EQ(view(k).mind.slots.forced->x, cloud);
}

// Cat 0 at 400 hisses at cat 1 at 600, so fleeing means going right.
class Hiss : public Encounters {
 protected:
  void hiss(double now = 10.0) {
    Social s = social();
    hiss_at(s, id(0), id(1), now);
  }
};

TEST_F(Hiss, StartlesAndSendsTheTargetAway) {
  struct Case {
    const char* name;
    float grumpy, timid;
    ActionKind action;
    bool flees, runs;
  };
  // None of these tempers exceeds 0.6, so no fight can start and the outcome does not depend on
  // the draws. Temper 0 is below the 0.3 limit for running, 0.4 above it.
  const Case cases[] = {
      {"a calm cat runs off", 0.0f, 0.6f, ActionKind::Sit, true, true},
      {"a touchy cat walks off", 0.4f, 0.0f, ActionKind::Idle, true, false},
      {"a sleeper does nothing more", 0.0f, 0.6f, ActionKind::Sleep, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cat(1).traits.grumpy = c.grumpy;
    cat(1).traits.timid = c.timid;
    // Without this the 0.01 lost in one case would carry over into the next.
    cat(1).memory.friends.clear();
    view(1).pet.action = Action::of(c.action);
    view(1).pet.action_end = 1e9;
    view(1).mind.slots.forced.reset();
    hiss();
    EXPECT_EQ(view(0).mark_kind, MarkKind::Brackets);
    EXPECT_DOUBLE_EQ(view(0).mark_until, 11.8);
    EXPECT_EQ(view(1).mark_kind, MarkKind::Exclamation);
    EXPECT_DOUBLE_EQ(view(1).mark_until, 11.2);
    EXPECT_DOUBLE_EQ(view(1).shy_until, 10.0 + 15.0 * double(c.timid));
    const auto& forced = view(1).mind.slots.forced;
    EXPECT_EQ(forced.has_value(), c.flees);
    if (c.flees) {
      // Away from the hisser, which stands to the left.
      EXPECT_GE(forced->x, 600.0f + 120.0f);
      // The draw is below 1, so the upper end of 220 px is not reached.
      EXPECT_LT(forced->x, 600.0f + 220.0f);
      EXPECT_EQ(forced->run, c.runs);
      EXPECT_EQ(view(1).pet.action_end, 10.0);
      // The starting friendship falls with grumpiness: at 0.4 it is 0.5 - 0.1 = 0.4, and the hiss
      // takes another 0.01.
      EXPECT_FLOAT_EQ(friendship_towards(cat(1), id(0)), 0.5f - 0.25f * c.grumpy - 0.01f);
    } else {
      // The sleeper is marked and turned shy like the others, but its action is left to run.
      EXPECT_EQ(view(1).pet.action_end, 1e9);
    }
  }
  EXPECT_FALSE(encounter_);
}

// Temper 0.8 and friendship 0.2 pass both fixed tests, which leaves the fight to the 0.35 draw
// alone.
TEST_F(Hiss, AGrumpyCatThatDislikesTheHisserSometimesFights) {
  cat(1).traits.grumpy = 0.8f;
  int fights = 0;
  const int kTries = 2000;
  for (int n = 0; n < kTries; ++n) {
    encounter_.reset();
    // Set again on each try, as every hiss without a fight lowers it.
    cat(1).memory.friends = {{id(0), 0.2f}};
    view(1).mind.slots.forced.reset();
    // Fixed states spread over the tries make the count the same on every run.
    random_.state = uint64_t(n) * 977;
    hiss();
    if (encounter_) {
      ++fights;
      EXPECT_EQ(encounter_->a, id(1));  // the target starts it
      EXPECT_TRUE(encounter_->fight);
      // Starting a fight leaves friendship as it was; the loss comes with the result.
      EXPECT_FLOAT_EQ(friendship_towards(cat(1), id(0)), 0.2f);
    } else {
      ASSERT_TRUE(view(1).mind.slots.forced);
      EXPECT_FALSE(view(1).mind.slots.forced->run);  // grumpy 0.8: it walks
      EXPECT_FLOAT_EQ(friendship_towards(cat(1), id(0)), 0.19f);
    }
  }
  // The spread expected over 2000 tries is about 0.011, so 0.04 leaves ample room.
  EXPECT_NEAR(double(fights) / kTries, 0.35, 0.04);

  // A fight that cannot start: the target goes on as if none was asked for.
  Rng probe{0};
  // Looks for the first state whose next draw falls below 0.35, so the hiss gets as far as asking
  // for a fight and is refused there, not by chance.
  for (uint64_t n = 0;; ++n) {
    probe.state = n;
    if (probe.next_f32() < 0.35f) {
      random_.state = n;
      break;
    }
  }
  encounter_.reset();
  view(1).mind.slots.forced.reset();
  view(0).pet.motion.support = Support::air();  // the hisser jumped
  hiss();
  EXPECT_FALSE(encounter_);
  ASSERT_TRUE(view(1).mind.slots.forced);
  // The walk away shows that the refusal fell through to the ordinary reaction.
  EXPECT_EQ(view(1).mind.slots.forced->kind, PlanKind::WalkTo);
}

}  // namespace
}  // namespace tavlin
