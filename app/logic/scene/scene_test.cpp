/*
 * Checks the scene rules by handing them hand-built cats and a chosen time, then comparing
 * visibility, keys, positions and redraw delays with worked numbers. Small builders make a cat,
 * and facts_of wraps the cat list with the time, the house window flag and the held prop. The
 * larger tests walk a table of cases, and SCOPED_TRACE names the case that fails. Time is a plain
 * number in seconds, so no clock runs. Rules that take a prop's x get 500 here, which is also the
 * builders' default cat position.
 */
#include "app/logic/scene/scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavlin {
namespace {

// The default x puts the cat exactly at a prop tested at 500, so a test names an x only when
// distance matters. The id is 7 for each cat built here: the bed test relies on that number, and a
// test that must tell an owner apart sets its own id.
SceneCat cat_doing(ActionKind action, float x = 500.0f) {
  SceneCat c;
  c.id = 7;
  c.action = action;
  c.support = Support::floor();
  c.x = x;
  return c;
}

// target is where the plan ends and is judged against the prop, while x is where the cat is now.
// The label is a view and is not copied, so pass a string that outlives the cat, such as a
// literal.
SceneCat walking_to(std::string_view label, float target, float x, ActionKind action = ActionKind::Walk) {
  SceneCat c = cat_doing(action, x);
  c.arrival_label = label;
  c.arrival_x = target;
  return c;
}

// Delays compare exactly when nothing animates, else to a nanosecond.
void expect_delay(double got, double want) {
  if (want == kNoRedraw) {
    // The difference of two infinities is not a number, so the no-redraw value is compared by
    // equality and not by a tolerance.
    EXPECT_EQ(got, kNoRedraw);
  } else {
    EXPECT_NEAR(got, want, 1e-9);
  }
}

// The result holds only a span over cats, so the vector must outlive it. A temporary list works
// only when the rule is called in the same full expression, as in hammock_look(facts_of({}, 5.0,
// true), ...).
SceneFacts facts_of(const std::vector<SceneCat>& cats, double now, bool house = false,
                    std::optional<HeldProp> held = std::nullopt) {
  return SceneFacts{now, 1.0f, house, held, cats};
}

TEST(SceneGround, PropsStandOnTheFirstSpanElseTheWorkAreaElseZero) {
  const std::vector<FloorSpan> floors = {{0, 1920, 1040}, {1920, 3840, 1400}, {0, 1920, 2120}};
  // x 100 lies in the first and the third span, and the one listed first answers. x 2000 lies only
  // in the second, and x 5000 in none, so the passed fallback comes back.
  EXPECT_EQ(ground_y(floors, 100.0f, 999), 1040);
  EXPECT_EQ(ground_y(floors, 2000.0f, 999), 1400);
  EXPECT_EQ(ground_y(floors, 5000.0f, 999), 999);
  EXPECT_EQ(ground_y({}, 5000.0f, 0), 0);  // no cats: the fallback is 0
  // A mess lies on the topmost span, whatever the order of the list.
  const std::vector<FloorSpan> stacked = {{0, 1920, 2120}, {0, 1920, 1040}};
  // Both spans hold x 100, and the smaller y is the higher one on screen, so 1040 wins although it
  // is listed second.
  EXPECT_EQ(mess_ground_y(stacked, 100.0f), 1040);
  EXPECT_EQ(mess_ground_y(stacked, 3000.0f), 0);
}

TEST(SceneFactor, PropsUseTheRoundedScaleAtLeastOne) {
  // 0.4 rounds to 0 and is lifted to 1, so a small cat scale cannot make props vanish; 1.5 rounds
  // up to 2.
  EXPECT_EQ(prop_factor(0.4f), 1);
  EXPECT_EQ(prop_factor(1.2f), 1);
  EXPECT_EQ(prop_factor(1.5f), 2);
  EXPECT_EQ(prop_factor(3.0f), 3);
}

TEST(SceneLitter, VisibilityKeyAndDelay) {
  struct Case {
    const char* name;
    std::vector<SceneCat> cats;
    uint32_t uses;
    double open_until, shown_until, now;
    bool house;
    std::optional<HeldProp> held;
    bool visible;
    // Four times the flies' frame, plus 1 when dirty and 2 when the flap is open. The frame counts
    // only when dirty: a clean box at 100 s has key 0, not 1600, so its picture does not change
    // with time.
    uint64_t key;
    double delay;
  };
  const double inf = kNoRedraw;
  // At 100.3 s the flies are at floor(100.3 x 4) = 401. The walker's target, 505, is 5 pixels from
  // the box; standing 100 pixels away it counts, 200 away it does not. The held box still gets its
  // dirty key, but being hidden it asks for no redraw.
  const Case cases[] = {
      {"idle and clean: hidden", {}, 6, 0, 0, 100.0, false, {}, false, 0 * 4 + 0, inf},
      {"six uses, house open: shown, slow", {}, 6, 0, 0, 100.0, true, {}, true, 0, 0.5},
      {"six uses while its time runs", {}, 6, 0, 101.0, 100.0, false, {}, true, 0, 0.5},
      {"seven uses: flies at four frames a second", {}, 7, 0, 0, 100.3, false, {}, true, 401 * 4 + 1, 0.25},
      {"open flap after cleaning", {}, 0, 103.0, 103.0, 100.0, false, {}, true, 2, 0.25},
      {"a cat in the box", {cat_doing(ActionKind::Litter)}, 0, 0, 0, 100.0, false, {}, true, 0, 0.5},
      {"a cat walking in", {walking_to("litter", 505.0f, 600.0f)}, 0, 0, 0, 100.0, false, {}, true, 0, 0.5},
      {"a cat jumping there does not count", {walking_to("litter", 505.0f, 600.0f, ActionKind::Jump)},
       0, 0, 0, 100.0, false, {}, false, 0, inf},
      {"a walker too far away", {walking_to("litter", 505.0f, 700.0f)}, 0, 0, 0, 100.0, false, {}, false, 0, inf},
      {"held for placing: hidden even when dirty", {}, 9, 0, 0, 100.0, true, HeldProp{DragKind::LitterBox, 0},
       false, 400 * 4 + 1, inf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LitterLook look = litter_look(facts_of(c.cats, c.now, c.house, c.held), 500.0f, c.uses, c.open_until,
                                  c.shown_until);
    EXPECT_EQ(look.visible, c.visible);
    EXPECT_EQ(look.key, c.key);
    // Exact comparison works because 0.25, 0.5 and infinity have no rounding error.
    EXPECT_EQ(look.delay, c.delay);
  }
}

TEST(SceneWater, GlintsInUseAndDrinkers) {
  // The key carries the level in twentieths and the glint frame's parity.
  std::vector<SceneCat> none;
  // The glint frame lasts 0.6 s, so 0.7 s is 0.1 s into frame 1. The next step is 0.5 s away, plus
  // the hundredth that makes sure it has happened. A level of 55 is 11 twentieths.
  WaterLook shown = water_look(facts_of(none, 0.7, true), 500.0f, 55.0f, 0.0);
  EXPECT_TRUE(shown.visible);
  EXPECT_EQ(shown.frame, 1u);
  EXPECT_EQ(shown.key, 11u * 2 + 1);
  EXPECT_NEAR(shown.delay, 0.6 - 0.1 + 0.01, 1e-9);
  // 1.3 / 0.6 gives frame 2, which is even, so the glint part of the key is 0.
  WaterLook even = water_look(facts_of(none, 1.3, true), 500.0f, 100.0f, 0.0);
  EXPECT_EQ(even.key, 20u * 2 + 0);
  EXPECT_FALSE(water_look(facts_of(none, 1.0), 500.0f, 55.0f, 0.0).visible);
  EXPECT_TRUE(water_look(facts_of(none, 1.0), 500.0f, 55.0f, 2.0).visible);

  struct Case {
    const char* name;
    SceneCat cat;
    float water;
    bool visible;
  };
  // The two beggars differ only in hydration, 30 against 50, which lie on either side of the
  // thirst limit.
  SceneCat thirsty_beggar = cat_doing(ActionKind::Beg);
  thirsty_beggar.hydration = 30.0f;
  SceneCat beggar = thirsty_beggar;
  beggar.hydration = 50.0f;
  // The target, 540, is 40 pixels from the bowl. With a mouth reach of 25 that is close enough;
  // with the default reach of 0, as in the table's third case, it is not.
  SceneCat reaching = walking_to("drink", 540.0f, 800.0f, ActionKind::Fall);
  reaching.mouth_reach = 25.0f;
  const Case cases[] = {
      {"drinking", cat_doing(ActionKind::Drink), 50.0f, true},
      {"falling towards it within reach", reaching, 50.0f, true},
      {"walking to it but its mouth cannot reach", walking_to("drink", 540.0f, 800.0f), 50.0f, false},
      {"begging thirsty at an empty bowl", thirsty_beggar, 0.0f, true},
      {"begging thirsty at a full bowl", thirsty_beggar, 50.0f, false},
      {"begging, not thirsty", beggar, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SceneCat> cats = {c.cat};
    EXPECT_EQ(water_look(facts_of(cats, 10.0), 500.0f, c.water, 0.0).visible, c.visible);
  }
  // drinkers holds positions in the cat list, not ids: both cats have id 7, and the second one
  // drinks.
  std::vector<SceneCat> two = {cat_doing(ActionKind::Sit), cat_doing(ActionKind::Drink)};
  EXPECT_EQ(water_look(facts_of(two, 10.0), 500.0f, 50.0f, 0.0).drinkers, std::vector<size_t>{1});
  // Being held outranks both the open house window and a drinking cat.
  EXPECT_FALSE(water_look(facts_of(two, 10.0, true, HeldProp{DragKind::WaterBowl, 0}), 500.0f, 50.0f, 0.0).visible);
}

TEST(ScenePost, ScratchingKeepsItTwoSeconds) {
  std::vector<SceneCat> scratching = {cat_doing(ActionKind::Scratch, 510.0f)};
  // The cat is 10 pixels from the post and counts; the one at 530 further down does not. While it
  // scratches, the time to keep moves to now + 2 = 52 and no redraw is asked for.
  PostLook active = post_look(facts_of(scratching, 50.0), 500.0f, 0.0);
  EXPECT_TRUE(active.visible);
  EXPECT_EQ(active.shown_until, 52.0);
  EXPECT_EQ(active.delay, kNoRedraw);
  std::vector<SceneCat> none;
  // The time returned by the earlier call is passed back in, which is how the post outlasts the
  // scratching. One second remains, plus the hundredth.
  PostLook after = post_look(facts_of(none, 51.0), 500.0f, 52.0);
  EXPECT_TRUE(after.visible);
  EXPECT_NEAR(after.delay, 1.01, 1e-9);
  EXPECT_FALSE(post_look(facts_of(none, 52.5), 500.0f, 52.0).visible);
  std::vector<SceneCat> far = {cat_doing(ActionKind::Scratch, 530.0f)};
  EXPECT_FALSE(post_look(facts_of(far, 50.0), 500.0f, 0.0).active);
}

TEST(SceneMess, FliesMoveEveryThirdOfASecond) {
  EXPECT_EQ(fly_frame(0.0), 0u);
  EXPECT_EQ(fly_frame(0.29), 0u);
  EXPECT_EQ(fly_frame(0.31), 1u);
  // Twice the frame, plus 1 for a puddle, so the two kinds never share a key in the same frame.
  EXPECT_EQ(mess_key(false, 5), 10u);
  EXPECT_EQ(mess_key(true, 5), 11u);
  // 1.0 s is 0.1 s into the fourth 0.3 s step, leaving 0.2 s and the hundredth.
  EXPECT_NEAR(mess_delay(1.0, 1), 0.3 - 0.1 + 0.01, 1e-9);
  EXPECT_EQ(mess_delay(1.0, 0), kNoRedraw);
}

TEST(SceneHammock, WantedShownAndBlinking) {
  SceneCat resting = cat_doing(ActionKind::Sleep);
  resting.support = Support::on(hammock_id(1));
  SceneCat heading = cat_doing(ActionKind::Walk);
  heading.heading = hammock_id(1);
  // This cat has neither a heading nor an arrival plan, so only its hold on the wall and its label
  // tell that it makes for a hammock. The copy below changes the label alone and must not count.
  SceneCat climbing = cat_doing(ActionKind::Climb);
  climbing.holds_wall = true;
  climbing.label = "hammock_climb";
  SceneCat other_climb = climbing;
  other_climb.label = "explore";
  HammockHighlight none;
  HammockHighlight blink{true, 1, 10.0};
  struct Case {
    const char* name;
    std::vector<SceneCat> cats;
    double now, shown_until;
    bool house;
    HammockHighlight highlight;
    std::optional<HeldProp> held;
    bool visible;
    double delay;
  };
  const double inf = kNoRedraw;
  // The rule is asked about hammock 1, and the held prop's id is compared with that index, so
  // holding 0 changes nothing. The off phase hides the hammock even with the house open. At 10.5
  // the highlight is still on, but its end at 10.0 has passed, so blinking and its 0.08 s redraws
  // stop.
  const Case cases[] = {
      {"nobody near: hidden", {}, 5.0, 0.0, false, none, {}, false, inf},
      {"occupied", {resting}, 5.0, 0.0, false, none, {}, true, inf},
      {"a cat makes for it", {heading}, 5.0, 0.0, false, none, {}, true, inf},
      {"a cat climbs to it", {climbing}, 5.0, 0.0, false, none, {}, true, inf},
      {"a cat climbs elsewhere", {other_climb}, 5.0, 0.0, false, none, {}, false, inf},
      {"shown by its time", {}, 5.0, 7.0, false, none, {}, true, 2.01},
      {"house open", {}, 5.0, 0.0, true, none, {}, true, inf},
      {"held for placing", {resting}, 5.0, 0.0, true, none, HeldProp{DragKind::Hammock, 1}, false, inf},
      {"another one held", {resting}, 5.0, 0.0, true, none, HeldProp{DragKind::Hammock, 0}, true, inf},
      // floor(6 x 5.0) = 30 is even: the off phase; floor(6 x 5.2) = 31 is odd.
      {"blinking, off phase", {}, 5.0, 0.0, true, blink, {}, false, 0.08},
      {"blinking, on phase", {}, 5.2, 0.0, true, blink, {}, true, 0.08},
      {"the highlight has ended", {}, 10.5, 0.0, true, blink, {}, true, inf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HammockLook look = hammock_look(facts_of(c.cats, c.now, c.house, c.held), 1, c.shown_until, c.highlight);
    EXPECT_EQ(look.visible, c.visible);
    expect_delay(look.delay, c.delay);
  }
  // The highlight of another hammock does not blink this one, but asks for redraws.
  HammockLook other = hammock_look(facts_of({}, 5.0, true), 0, 0.0, blink);
  EXPECT_TRUE(other.visible);
  EXPECT_EQ(other.delay, 0.08);
  // The sitting cat at position 0 is on the floor, so only position 1 is an occupant.
  std::vector<SceneCat> lying = {cat_doing(ActionKind::Sit), resting};
  EXPECT_EQ(hammock_look(facts_of(lying, 5.0), 1, 0.0, none).occupants, std::vector<size_t>{1});
}

TEST(SceneBowl, FeedingBeggingAndEaters) {
  // The owner stands 400 pixels from the bowl, so its place alone does not show it. Its id, 1,
  // differs from the builders' 7 so that the held-bowl checks below can tell whose bowl is held.
  SceneCat owner = cat_doing(ActionKind::Sit, 900.0f);
  owner.id = 1;
  owner.bowl_food = 100.0f;
  SceneCat eater = cat_doing(ActionKind::Eat, 480.0f);
  eater.mouth_reach = 20.0f;  // its mouth is at 500, over the bowl
  SceneCat wrong_side = eater;
  wrong_side.facing_right = false;  // its mouth is at 460
  SceneCat hungry_beggar = owner;
  hungry_beggar.action = ActionKind::Beg;
  hungry_beggar.bowl_food = 0.0f;
  hungry_beggar.satiety = 30.0f;
  // The bowl's food is read from the owner, not from the cat that comes: the same cat shows the
  // bowl when the owner's is full and not when it is empty.
  SceneCat coming = walking_to("eat_other", 515.0f, 800.0f, ActionKind::Land);
  SceneCat empty_owner = owner;
  empty_owner.bowl_food = 0.0f;
  struct Case {
    const char* name;
    std::vector<SceneCat> cats;
    double now, fed_at;
    bool visible;
    std::vector<size_t> eaters;
  };
  // The limit is strict: 20 s after feeding the bowl is drawn, at exactly 25 s it is gone. A
  // fed_at of 0 at 100 s rules out the feeding time, so only the cats decide in those cases.
  const Case cases[] = {
      {"long after feeding", {owner}, 100.0, 50.0, false, {}},
      {"just fed", {owner}, 100.0, 80.0, true, {}},
      {"25 s after feeding", {owner}, 105.0, 80.0, false, {}},
      {"a cat eats at it", {owner, eater}, 100.0, 0.0, true, {1}},
      {"a cat eats facing away from it", {owner, wrong_side}, 100.0, 0.0, false, {}},
      {"a hungry owner begs at it empty", {hungry_beggar}, 100.0, 0.0, true, {}},
      {"a cat comes to eat from it", {owner, coming}, 100.0, 0.0, true, {}},
      {"a cat comes to an empty bowl", {empty_owner, coming}, 100.0, 0.0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BowlLook look = bowl_look(facts_of(c.cats, c.now), 0, 500.0f, c.fed_at);
    EXPECT_EQ(look.visible, c.visible);
    EXPECT_EQ(look.eaters, c.eaters);
    EXPECT_EQ(look.delay, c.visible ? 0.5 : kNoRedraw);
  }
  std::vector<SceneCat> one = {owner};
  EXPECT_EQ(bowl_look(facts_of(one, 100.0), 0, 500.0f, 90.0).key, 20u);
  // Fed 10 s ago with the house open, the bowl would show; the held id must equal the owner's cat
  // id, not its position 0, to hide it.
  EXPECT_FALSE(bowl_look(facts_of(one, 100.0, true, HeldProp{DragKind::FoodBowl, 1}), 0, 500.0f, 90.0).visible);
  EXPECT_TRUE(bowl_look(facts_of(one, 100.0, true, HeldProp{DragKind::FoodBowl, 2}), 0, 500.0f, 90.0).visible);
}

TEST(SceneBed, SleepingInItOrItsTime) {
  SceneCat asleep = cat_doing(ActionKind::Sleep, 510.0f);
  // Same action and x as the cat in bed, but resting on a platform: a cat asleep on a window above
  // the bed must not bring the bed out.
  SceneCat asleep_on_window = asleep;
  asleep_on_window.support = Support::on(PlatformId{42});
  std::vector<SceneCat> in_bed = {asleep};
  std::vector<SceneCat> elsewhere = {asleep_on_window};
  EXPECT_TRUE(bed_look(facts_of(in_bed, 10.0), 0, 500.0f, 0.0).visible);
  EXPECT_FALSE(bed_look(facts_of(elsewhere, 10.0), 0, 500.0f, 0.0).visible);
  BedLook timed = bed_look(facts_of(elsewhere, 10.0), 0, 500.0f, 12.0);
  EXPECT_TRUE(timed.visible);
  EXPECT_NEAR(timed.delay, 2.01, 1e-9);
  // The 7 is the id cat_doing gives, so this is the sleeper's own bed, hidden while held even
  // though the cat sleeps there.
  EXPECT_FALSE(bed_look(facts_of(in_bed, 10.0, true, HeldProp{DragKind::Bed, 7}), 0, 500.0f, 0.0).visible);
}

TEST(SceneEmote, IconMarkAndLetterPhases) {
  SceneCat sleeper = cat_doing(ActionKind::Sleep);
  // Facing left mirrors the horizontal offset, hence the negative dx in its cases.
  sleeper.facing_right = false;
  SceneCat groomer = cat_doing(ActionKind::Groom);
  groomer.last_pose = 20;
  SceneCat kneader = cat_doing(ActionKind::Sit);
  // The kneading strokes follow from the last drawn pose even though the action is Sit, whereas
  // the droplet below needs the Groom action too.
  kneader.last_pose = 19;
  SceneCat sitter = cat_doing(ActionKind::Sit);
  sitter.last_pose = 4;  // the grooming pose, but not grooming
  EmoteState heart{IconKind::Heart, 12.0, MarkKind::Exclamation, 0.0, false};
  EmoteState sparkles{IconKind::Fish, 0.0, MarkKind::Sparkles, 12.0, false};
  EmoteState nothing;
  EmoteState carrier = heart;
  carrier.carries_bubble = true;
  struct Case {
    const char* name;
    SceneCat cat;
    EmoteState state;
    double now;
    EmoteShape shape;
    // The shapes use separate number ranges: the heart is 2, letters are 1000 plus their phase,
    // and marks start from 2000 with the phase as last digit. A change of shape or phase thus
    // changes the key.
    uint64_t key;
    int32_t dx, dy;
    double delay;
  };
  // Near its end the icon has 0.02 s left, yet the delay stays at 0.05. Marks step every 0.3 s:
  // 9.1 is in step 30, phase 0, and 9.4 in step 31, phase 1, each 0.2 s before the next. At 10.9
  // the letters are at step 12, and 12 mod 3 = 0.
  const Case cases[] = {
      {"timed icon", cat_doing(ActionKind::Sit), heart, 10.0, EmoteShape::Icon, 2, 10, 2, 0.1},
      {"timed icon ending", cat_doing(ActionKind::Sit), heart, 11.98, EmoteShape::Icon, 2, 10, 2, 0.05},
      {"the icon wins over sleep", sleeper, heart, 10.0, EmoteShape::Icon, 2, -10, 2, 0.1},
      {"the carrier shows no icon", cat_doing(ActionKind::Sit), carrier, 10.0, EmoteShape::None, 0, 0, 0,
       kNoRedraw},
      {"mark, phase 0", cat_doing(ActionKind::Sit), sparkles, 9.1, EmoteShape::Mark, 2020, 12, 6, 0.21},
      {"mark, phase 1", cat_doing(ActionKind::Sit), sparkles, 9.4, EmoteShape::Mark, 2021, 12, 6, 0.21},
      {"grooming droplet sits lower", groomer, nothing, 9.1, EmoteShape::Mark, 2030, 12, 24, 0.21},
      {"kneading strokes", kneader, nothing, 9.1, EmoteShape::Mark, 2040, 12, 6, 0.21},
      {"the grooming pose without grooming", sitter, nothing, 10.0, EmoteShape::None, 0, 0, 0, kNoRedraw},
      // floor(10 / 0.9) = 11, 11 mod 3 = 2: the big Z alone.
      {"sleep letters", sleeper, nothing, 10.0, EmoteShape::Letters, 1002, -12, 4, 0.9 - 0.1 + 0.01},
      {"sleep letters, small z", sleeper, nothing, 10.9, EmoteShape::Letters, 1000, -12, 4, 0.9 - 0.1 + 0.01},
      {"awake, nothing", cat_doing(ActionKind::Walk), nothing, 10.0, EmoteShape::None, 0, 0, 0, kNoRedraw},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmoteLook look = emote_look(c.cat, c.state, c.now, 2);
    EXPECT_EQ(look.shape, c.shape);
    EXPECT_EQ(look.key, c.key);
    EXPECT_EQ(look.dx, c.dx);
    EXPECT_EQ(look.dy, c.dy);
    expect_delay(look.delay, c.delay);
  }
}

TEST(SceneEmote, KeptInsideTheWorkArea) {
  // At factor 2 the emote's x stays 16 pixels inside either edge: 3 moves to 16 and 1919 to 1904.
  EXPECT_EQ(clamp_emote_x(3, 0, 1920, 2), 16);
  EXPECT_EQ(clamp_emote_x(1919, 0, 1920, 2), 1904);
  EXPECT_EQ(clamp_emote_x(700, 0, 1920, 2), 700);
  // A work area narrower than two icons keeps its left edge.
  EXPECT_EQ(clamp_emote_x(700, 100, 110, 2), 116);
}

}  // namespace
}  // namespace tavlin
