/*
 * Checks the path from a key event to a cat's reaction, and the order in which Escape ends things.
 * The tests are tables of named cases run in a loop, with SCOPED_TRACE putting the case name into
 * a failure message. Key state and random generators are built afresh for each case, so cases can
 * be added or reordered freely. Times and pointer positions are passed in as plain numbers, which
 * lets the limits be tested without a clock or a screen.
 */
#include "app/logic/host/typing.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace tavlin {
namespace {

// The events of a case run in order through one KeyState, so what each should give depends on
// those before it. With A, B, A the last A is a new press, because only B is remembered by then.
TEST(TypingKeys, AutoRepeatCountsOnceAndEscapeIsToldApart) {
  struct Event {
    bool released;
    uint16_t vkey;
    KeyPress want;
  };
  struct Case {
    const char* name;
    std::vector<Event> events;
  };
  // Two different keys, neither of them Escape, so both give Other when newly pressed.
  const uint16_t a = 0x41, b = 0x42;
  const Case cases[] = {
      {"a held key repeats until released",
       {{false, a, KeyPress::Other},
        {false, a, KeyPress::Repeat},
        {false, a, KeyPress::Repeat},
        {true, a, KeyPress::Released},
        {false, a, KeyPress::Other}}},
      {"another key while one is held is a new press",
       {{false, a, KeyPress::Other}, {false, b, KeyPress::Other}, {false, a, KeyPress::Other}}},
      {"any key up ends the hold",
       {{false, a, KeyPress::Other}, {false, b, KeyPress::Other}, {true, a, KeyPress::Released},
        {false, b, KeyPress::Other}}},
      {"escape, and its auto-repeat does nothing more",
       {{false, kEscapeKey, KeyPress::Escape},
        {false, kEscapeKey, KeyPress::Repeat},
        {true, kEscapeKey, KeyPress::Released},
        {false, kEscapeKey, KeyPress::Escape}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyState keys;
    for (size_t i = 0; i < c.events.size(); ++i) {
      // The index tells which event of the sequence failed.
      SCOPED_TRACE(i);
      EXPECT_EQ(note_key(keys, c.events[i].released, c.events[i].vkey), c.events[i].want);
    }
  }
}

TEST(TypingKeys, BurstNeedsEighteenPressesInThreeSecondsAndRestsAMinute) {
  struct Case {
    const char* name;
    std::vector<double> presses;  // the last press is the one judged
    double last_reaction;
    bool want;
  };
  // Makes n evenly spaced presses: spread(18, 0.0, 0.1) runs from 0.0 to 1.7, well inside the 3 s
  // window.
  auto spread = [](size_t n, double from, double step) {
    std::vector<double> out;
    for (size_t i = 0; i < n; ++i) out.push_back(from + double(i) * step);
    return out;
  };
  const double never = -INFINITY;
  // Only the last press is moved. At 3.05 the press at 0.0 drops out and the one at 0.1 stays,
  // which leaves 17, one too few.
  std::vector<double> first_too_old = spread(18, 0.0, 0.1);
  first_too_old.back() = 3.05;  // the first press is then 3.05 s old
  // Here 3.0 - 0.0 is not greater than 3.0, so the first press is kept and the count reaches 18.
  std::vector<double> first_just_in = spread(18, 0.0, 0.1);
  first_just_in.back() = 3.0;  // exactly 3 s old: it stays
  // The two rest cases end with a press at 101.7. A last reaction at 42.0 is then 59.7 s old, just
  // too recent, while 101.7 - 60.0 puts it a full minute back.
  const Case cases[] = {
      {"17 presses: nothing", spread(17, 0.0, 0.1), never, false},
      {"the 18th within 3 s", spread(18, 0.0, 0.1), never, true},
      {"a press more than 3 s old drops out", first_too_old, never, false},
      {"a press exactly 3 s old stays", first_just_in, never, true},
      {"within a minute of the last reaction", spread(18, 100.0, 0.1), 42.0, false},
      {"a minute after the last reaction", spread(18, 100.0, 0.1), 101.7 - 60.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyState keys;
    keys.last_reaction = c.last_reaction;
    bool got = false;
    // Each result overwrites the one before, so only the answer to the last press is judged.
    for (double t : c.presses) got = typing_burst(keys, t);
    EXPECT_EQ(got, c.want);
  }
}

TEST(TypingKeys, AReactionForgetsThePressesAndAFailedOneKeepsThem) {
  KeyState keys;
  // The presses run from 0.0 to 1.7, and only the 18th, at i == 17, may report a burst.
  for (int i = 0; i < 18; ++i) EXPECT_EQ(typing_burst(keys, 0.1 * i), i == 17);
  // No cat could react: the next press tries again.
  EXPECT_TRUE(typing_burst(keys, 1.85));
  note_typing_reaction(keys, 1.85);
  EXPECT_TRUE(keys.times.empty());
  // These are again 18 presses within the window, the last at 3.7, but the reaction at 1.85 is
  // less than a minute old, so the rest alone holds the burst back.
  for (int i = 0; i < 18; ++i) EXPECT_FALSE(typing_burst(keys, 2.0 + 0.1 * i));
}

TEST(TypingCats, OnlyACatFreeOnTheFloorReacts) {
  struct Case {
    const char* name;
    TypingCandidate cat;
    bool want;
  };
  TypingCandidate floor{500.0f, Support::floor(), ActionKind::Sit};
  // Copies the cat that can react and changes one thing about it, so a false result can only come
  // from that change.
  auto with = [&](auto change) {
    TypingCandidate c = floor;
    change(c);
    return c;
  };
  const Case cases[] = {
      {"sitting on the floor", floor, true},
      {"walking on the floor", with([](auto& c) { c.action = ActionKind::Walk; }), true},
      {"on a window", with([](auto& c) { c.support = Support::on(PlatformId{7}); }), false},
      {"in the air", with([](auto& c) { c.support = Support::air(); }), false},
      {"loafing", with([](auto& c) { c.action = ActionKind::Loaf; }), false},
      {"asleep", with([](auto& c) { c.action = ActionKind::Sleep; }), false},
      {"dragged", with([](auto& c) { c.action = ActionKind::Dragged; }), false},
      {"eating", with([](auto& c) { c.action = ActionKind::Eat; }), false},
      {"drinking", with([](auto& c) { c.action = ActionKind::Drink; }), false},
      {"at the litter box", with([](auto& c) { c.action = ActionKind::Litter; }), false},
      {"hidden in a fight", with([](auto& c) { c.hidden = true; }), false},
      {"held by the pointer", with([](auto& c) { c.held = true; }), false},
      {"carrying a bubble", with([](auto& c) { c.carries_bubble = true; }), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(can_react_to_typing(c.cat), c.want);
  }
}

TEST(TypingCats, TheNearestAbleCatReactsTheFirstOnTies) {
  TypingCandidate sit{0.0f, Support::floor(), ActionKind::Sit};
  // Cats stand on the floor unless a case says otherwise, so most entries need only their x.
  auto at = [&](float x, Support s = Support::floor()) {
    TypingCandidate c = sit;
    c.x = x;
    c.support = s;
    return c;
  };
  struct Case {
    const char* name;
    std::vector<TypingCandidate> cats;
    float cursor_x;
    std::optional<size_t> want;
  };
  // The expected value is an index into the full list, counting cats that cannot react. In the
  // case of the nearer cat on a window, the cat at distance 0 is skipped and index 0, at distance
  // 100, is chosen.
  const Case cases[] = {
      {"no cats", {}, 100.0f, std::nullopt},
      {"nearest wins", {at(0.0f), at(90.0f), at(300.0f)}, 100.0f, 1},
      {"equal distances: the first", {at(50.0f), at(150.0f)}, 100.0f, 0},
      {"a nearer cat on a window is passed over", {at(0.0f), at(100.0f, Support::on(PlatformId{3}))},
       100.0f, 0},
      {"only cats on windows: none", {at(100.0f, Support::on(PlatformId{3}))}, 100.0f,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(typing_cat(c.cats, c.cursor_x), c.want);
  }
}

TEST(TypingCats, SwatNearbyWalkFromAfarGrumpyOnlyMarks) {
  // Seed 6 draws about 0.74 first and 0.45 second.
  const uint64_t seed = 6;
  // A second generator with the same seed shows the draws in advance, so the expected swat times
  // follow from them instead of being written out.
  Rng look{seed};
  const double first = double(look.next_f32());
  const double second = double(look.next_f32());
  // The grumpy cases need the first draw between 0.7 and 0.8: below it the cat at 0.8 is only
  // annoyed, above it the cat at 0.7 goes on to swat. Should the generator ever change, the test
  // stops here and not in a puzzling case further down.
  ASSERT_GT(first, 0.7);
  ASSERT_LT(first, 0.8);
  struct Case {
    const char* name;
    float grumpy, playful, x, cursor_x;
    MarkKind mark;
    double mark_secs;
    std::optional<PlanKind> plan;
    std::optional<bool> facing_right;
    float walk_x;
    bool run;
    double swat_secs;
    int draws;
  };
  // With this scale the swat reach is 140 * 1.5 = 210 pixels. A pointer 209.85 away is swatted at;
  // one exactly 210 away makes the cat walk from 500 towards 710 and stop at 620.
  const float s = 1.5f;
  const double now = 50.0;
  const Case cases[] = {
      {"grumpy, the draw below it: only annoyed", 0.8f, 0.0f, 500.0f, 520.0f, MarkKind::Brackets,
       2.0, std::nullopt, std::nullopt, 0.0f, false, 0.0, 1},
      {"grumpy, the draw above it: a swat with the next draw", 0.7f, 0.0f, 500.0f, 520.0f,
       MarkKind::Exclamation, 1.2, PlanKind::Play, true, 0.0f, false, 2.0 + 1.5 * second, 2},
      {"grumpy 0.6 is not grumpy: no draw for it", 0.6f, 0.0f, 500.0f, 520.0f,
       MarkKind::Exclamation, 1.2, PlanKind::Play, true, 0.0f, false, 2.0 + 1.5 * first, 1},
      {"just inside the swat reach, to the left", 0.0f, 0.0f, 500.0f, 500.0f - 139.9f * s,
       MarkKind::Exclamation, 1.2, PlanKind::Play, false, 0.0f, false, 2.0 + 1.5 * first, 1},
      {"at the swat reach: walks up to the pointer", 0.0f, 0.4f, 500.0f, 500.0f + 140.0f * s,
       MarkKind::Exclamation, 1.2, PlanKind::WalkTo, std::nullopt, 500.0f + 80.0f * s, false, 0.0,
       0},
      {"a playful cat runs, from the right", 0.0f, 0.7f, 900.0f, 100.0f, MarkKind::Exclamation,
       1.2, PlanKind::WalkTo, std::nullopt, 100.0f + 60.0f * s, true, 0.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rng random{seed};
    TypingReaction r = react_to_typing(c.grumpy, c.playful, c.x, c.cursor_x, s, now, random);
    EXPECT_EQ(r.mark, c.mark);
    EXPECT_DOUBLE_EQ(r.mark_until, now + c.mark_secs);
    EXPECT_EQ(r.facing_right, c.facing_right);
    // Comparing the generator's state after the expected number of draws also catches an extra or
    // missing draw that would leave the reaction itself unchanged.
    Rng after{seed};
    for (int i = 0; i < c.draws; ++i) after.next_f32();
    EXPECT_EQ(random.state, after.state);
    // An assertion, because the lines below read the plan and the expected kind, which must both
    // be there.
    ASSERT_EQ(r.plan.has_value(), c.plan.has_value());
    // The cat that is only annoyed has no plan, so nothing is left to check for it.
    if (!r.plan) continue;
    EXPECT_EQ(r.plan->kind, *c.plan);
    if (r.plan->kind == PlanKind::Play) {
      EXPECT_EQ(r.plan->play, PlayKind::Swat);
      EXPECT_NEAR(r.plan->seconds, c.swat_secs, 1e-6);
    } else {
      EXPECT_FLOAT_EQ(r.plan->x, c.walk_x);
      EXPECT_EQ(r.plan->run, c.run);
      EXPECT_TRUE(r.plan->leave);
    }
  }
}

TEST(Escape, PutsDownThePlacingThenTheToyThenFollowMode) {
  struct Case {
    const char* name;
    bool placing, toy;
    FollowMode follow;
    EscapeDoes want;
  };
  // The case with both placing and a toy out proves the order, since either alone would give an
  // answer. Bored has a case of its own because any follow mode but Off is ended.
  const Case cases[] = {
      {"placing a hammock", true, false, FollowMode::Off, EscapeDoes::CancelPlacing},
      {"placing with the laser out", true, true, FollowMode::Off, EscapeDoes::CancelPlacing},
      {"the laser out", false, true, FollowMode::Off, EscapeDoes::PutToyAway},
      {"following", false, false, FollowMode::Following, EscapeDoes::StopFollowing},
      {"bored of following", false, false, FollowMode::Bored, EscapeDoes::StopFollowing},
      {"nothing going on", false, false, FollowMode::Off, EscapeDoes::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(escape_does(c.placing, c.toy, c.follow), c.want);
  }
}

}  // namespace
}  // namespace tavlin
