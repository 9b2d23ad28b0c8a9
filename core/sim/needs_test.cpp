/*
 * Drives the needs step through tables of small GoogleTest cases and checks the numbers,
 * thresholds, event order and history entries it must produce. The step tests start from calm_cat,
 * change the few fields under test, advance it through tick and compare the result with a worked
 * value. still_rates silences decay so that one rule shows by itself, while the hourly table uses
 * the default Rates, so a changed default there needs new expectations here. The CareMistakes
 * fixture keeps one cat across several steps because an alert has to age between calls. The stage
 * and clamp tests call their functions directly, without a step around them.
 */
#include "core/sim/needs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace tavlin {
namespace {

// Times are in seconds, as in the cat's age and dt, so the tables can speak of hours and days and
// convert with these two factors.
constexpr double kHour = 3600.0;
constexpr double kDay = 86400.0;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
// One fixed wall-clock time goes into every step, so the stamp on a history entry can be compared
// exactly.
constexpr int64_t kNow = 1'700'000'000;

// An adult at normal pace, far from the next stage, with every need well met
// and satiety in the band that leaves weight alone.
Cat calm_cat() {
  Cat cat;
  // At normal pace an adult lasts from day 13 to day 163 (3 + 10, then 150 more), so 20 days
  // leaves room for steps of many days. At short pace the same age is already past day 18, where
  // seniors begin, so tests with that pace set their own age or stage.
  cat.age = 20.0 * kDay;
  cat.stage = Stage::Adult;
  cat.adult_type = AdultType::Balanced;
  // Satiety 92 lies in the 90 to 95 band where weight holds still, and the other values are clear
  // of the alert, bond and damage thresholds. A test that moves one of them can therefore blame
  // the outcome on that one.
  cat.stats = {.satiety = 92.0f, .energy = 80.0f, .happiness = 80.0f, .hygiene = 80.0f,
               .bladder = 10.0f, .litter = 0.0f, .health = 100.0f, .bond = 50.0f,
               .weight = 1.0f, .hydration = 80.0f};
  return cat;
}

// Rates under which no need decays, so a step shows one rule alone.
Rates still_rates() {
  // Bond rates, the offline factor and the two hour limits keep their defaults. Effects that are
  // not in Rates, such as the cost of a dirty box or health damage, still apply under these rates.
  Rates r;
  r.satiety_decay = 0.0f;
  r.thirst = 0.0f;
  r.energy_decay_awake = 0.0f;
  r.energy_gain_asleep = 0.0f;
  r.happiness_decay = 0.0f;
  r.hygiene_decay = 0.0f;
  r.bladder_gain = 0.0f;
  return r;
}

// Wraps tick_needs with the defaults most cases want: the tuned rates, an activity that changes no
// formula, the program open and a default life. The cat is changed in place, and what comes back
// is the event list of this one step.
std::vector<SimEvent> tick(Cat& cat, double dt, const Rates& rates = {},
                           Activity activity = Activity::Other, bool offline = false,
                           LifeConfig life = {}) {
  return tick_needs(cat, dt, activity, offline, kNow, life, rates);
}

// The JSON text stands in for a comparison of whole cats: equal text before and after means that
// no saved field moved.
std::string text_of(const Cat& cat) { return json::write_text(cat); }

// Looks for the kind alone and ignores data and position. Tests that care about order compare the
// whole list instead.
bool has_event(const std::vector<SimEvent>& events, SimEventKind kind) {
  return std::any_of(events.begin(), events.end(),
                     [&](const SimEvent& e) { return e.kind == kind; });
}

// ---- no step ----------------------------------------------------------------

TEST(TickNeeds, DoesNothingWithoutTimeOrLife) {
  // The non-finite values matter because NaN fails every ordered comparison, so a guard written
  // only as dt <= 0 would let it through and spoil the age and the needs.
  struct Case { const char* name; double dt; bool alive; };
  const Case cases[] = {
      {"zero", 0.0, true},
      {"negative", -60.0, true},
      {"NaN", std::numeric_limits<double>::quiet_NaN(), true},
      {"infinite", std::numeric_limits<double>::infinity(), true},
      {"minus infinite", -std::numeric_limits<double>::infinity(), true},
      {"dead cat", 3600.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = calm_cat();
    cat.alive = c.alive;
    std::string before = text_of(cat);
    EXPECT_TRUE(tick(cat, c.dt).empty());
    EXPECT_EQ(text_of(cat), before);
  }
}

// ---- per-hour rates ---------------------------------------------------------

TEST(TickNeeds, HourlyChangeOfEachNeed) {
  // A row names one member of Stats and its signed change over one hour. The trailing members
  // default to a healthy, online cat with neutral traits, so a row spells out only what it varies.
  struct Case {
    const char* name;
    Stage stage;
    Activity activity;
    float Stats::*need;
    float change;
    bool sick = false;
    bool offline = false;
    float glutton = 0.0f;
    float lazy = 0.0f;
    float playful = 0.0f;
    float affectionate = 0.0f;
    // Empty means no breed factor. The two rows that set it to 2 show that it doubles the bladder
    // rate of a senior, 9 to 18, and leaves an adult at 9.
    std::optional<float> elder_litter = {};
  };
  // Factors multiply. With glutton 0 satiety falls at 0.7 of its rate, 6 × 0.7 = 4.2, and with
  // glutton 1 at 1.3, so a kitten loses 6 × 1.3 × 1.3 = 10.14. The lazy, sick junior loses 5 ×
  // 1.15 × 1.3 × 1.5 = 11.2125 energy. Exercise costs a flat 12.5 whatever the stage or sickness,
  // and lifts happiness by 25 less the usual 2.1, which gives 22.9. Resting regains 0.3 of the
  // sleeping rate, 5.4.
  const Case cases[] = {
      {"satiety, adult", Stage::Adult, Activity::Other, &Stats::satiety, -4.2f},
      {"satiety, kitten glutton", Stage::Kitten, Activity::Other, &Stats::satiety, -10.14f,
       false, false, 1.0f},
      {"satiety, senior", Stage::Senior, Activity::Other, &Stats::satiety, -3.78f},
      {"satiety, offline", Stage::Adult, Activity::Other, &Stats::satiety, -1.47f, false, true},
      {"hydration, awake", Stage::Adult, Activity::Moving, &Stats::hydration, -7.0f},
      {"hydration, asleep", Stage::Adult, Activity::Asleep, &Stats::hydration, -3.5f},
      {"energy, resting", Stage::Adult, Activity::Resting, &Stats::energy, 5.4f},
      {"energy, asleep", Stage::Adult, Activity::Asleep, &Stats::energy, 18.0f},
      {"energy, asleep offline", Stage::Adult, Activity::Asleep, &Stats::energy, 6.3f, false,
       true},
      {"energy, awake adult", Stage::Adult, Activity::Eating, &Stats::energy, -4.0f},
      {"energy, awake junior lazy sick", Stage::Junior, Activity::Other, &Stats::energy,
       -11.2125f, true, false, 0.0f, 1.0f},
      {"energy, exercise kitten", Stage::Kitten, Activity::Exercise, &Stats::energy, -12.5f},
      {"energy, exercise senior sick", Stage::Senior, Activity::Exercise, &Stats::energy, -12.5f,
       true},
      {"happiness, awake", Stage::Adult, Activity::Other, &Stats::happiness, -2.1f},
      {"happiness, playful affectionate", Stage::Adult, Activity::Other, &Stats::happiness,
       -4.8f, false, false, 0.0f, 0.0f, 1.0f, 1.0f},
      {"happiness, asleep", Stage::Adult, Activity::Asleep, &Stats::happiness, -0.63f},
      {"happiness, exercise", Stage::Adult, Activity::Exercise, &Stats::happiness, 22.9f},
      // Less 0.02 for the play, and the fed band draws the lighter cat back by 0.002 × 0.02.
      {"weight, exercise", Stage::Adult, Activity::Exercise, &Stats::weight, -0.01996f},
      {"hygiene", Stage::Adult, Activity::Other, &Stats::hygiene, -2.0f},
      {"bladder, awake", Stage::Adult, Activity::Other, &Stats::bladder, 9.0f},
      {"bladder, asleep", Stage::Adult, Activity::Asleep, &Stats::bladder, 4.5f},
      {"bladder, senior with breed factor", Stage::Senior, Activity::Other, &Stats::bladder,
       18.0f, false, false, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f},
      {"bladder, breed factor only for seniors", Stage::Adult, Activity::Other, &Stats::bladder,
       9.0f, false, false, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh cat for each row keeps the changes of one case out of the next.
    Cat cat = calm_cat();
    cat.stage = c.stage;
    cat.age = 0.0;  // stages only move forward, so the given one stays
    cat.sick = c.sick;
    // Halfway between falling ill below 35 and recovering above 60, so the sick flag set above
    // survives the step and its factor applies for the whole hour.
    cat.stats.health = 50.0f;  // neither sick nor recovered by the step
    cat.stats.happiness = 50.0f;  // room to rise with play
    cat.traits.glutton = c.glutton;
    cat.traits.lazy = c.lazy;
    cat.traits.playful = c.playful;
    cat.traits.affectionate = c.affectionate;
    cat.elder.litter = c.elder_litter;
    // Read after the setup, since happiness was just moved to 50 and the difference must start
    // from there.
    float before = cat.stats.*c.need;
    tick(cat, kHour, Rates{}, c.activity, c.offline);
    EXPECT_NEAR(cat.stats.*c.need - before, c.change, 1e-4f);
  }
}

// ---- bond -------------------------------------------------------------------

TEST(TickNeeds, BondByHowWellNeedsAreMet) {
  // The five needs that decide the bond. Energy and bladder are left out and stay at calm_cat's
  // values.
  struct Case {
    const char* name;
    float satiety, hydration, litter, hygiene, happiness;
    float change;
    bool offline = false;
    float rough = 0.0f;
    float grumpy = 0.0f;
  };
  // A need is well met only strictly beyond its limit: above 30, or below 70 for litter. Critical
  // is strictly below 15, with litter at 85.1 also counting, and hygiene is not critical even at
  // 0. A fully grumpy cat takes half of both the gain and the neglect loss, 0.08 to 0.04 and 0.3
  // to 0.15. While closed, even a well met cat fades, by 0.04 × 0.35 = 0.014.
  const Case cases[] = {
      {"well met", 92, 80, 0, 80, 80, 0.08f},
      {"well met, grumpy cat gains half", 92, 80, 0, 80, 80, 0.04f, false, 0.0f, 1.0f},
      {"well met while closed fades", 92, 80, 0, 80, 80, -0.014f, true},
      {"well met but handled roughly", 92, 80, 0, 80, 80, -0.04f, false, 0.3f},
      {"satiety exactly 30 is not well met", 30, 80, 0, 80, 80, -0.04f},
      {"hydration 30", 92, 30, 0, 80, 80, -0.04f},
      {"litter 70", 92, 80, 70, 80, 80, -0.04f},
      {"hygiene 30", 92, 80, 0, 30, 80, -0.04f},
      {"happiness 30", 92, 80, 0, 80, 30, -0.04f},
      {"satiety 15 is low, not critical", 15, 80, 0, 80, 80, -0.04f},
      {"satiety 14.9 is critical", 14.9f, 80, 0, 80, 80, -0.3f},
      {"hydration 14.9 is critical", 92, 14.9f, 0, 80, 80, -0.3f},
      {"litter 85.1 is critical", 92, 80, 85.1f, 80, 80, -0.3f},
      {"happiness 14.9 is critical", 92, 80, 0, 80, 14.9f, -0.3f},
      {"hygiene 0 alone is not critical", 92, 80, 0, 0, 80, -0.04f},
      {"critical, grumpy cat loses half", 14.9f, 80, 0, 80, 80, -0.15f, false, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = calm_cat();
    cat.stats.satiety = c.satiety;
    cat.stats.hydration = c.hydration;
    cat.stats.litter = c.litter;
    cat.stats.hygiene = c.hygiene;
    cat.stats.happiness = c.happiness;
    // Rough handling fades by 0.05 an hour, so 0.3 is still 0.25 at the end of the step. That is
    // enough to turn the gain of a well met cat into the ordinary fade.
    cat.memory.rough_handling = c.rough;
    cat.traits.grumpy = c.grumpy;
    tick(cat, kHour, still_rates(), Activity::Other, c.offline);
    // Near 50 neighbouring floats are about 0.000004 apart, so this tolerance allows for little
    // more than rounding.
    EXPECT_NEAR(cat.stats.bond - 50.0f, c.change, 1e-5f);
  }
}

// These costs do not come from Rates, which is why they show up under still_rates. The limit is
// strict: exactly 70 costs nothing, while 70.5 costs 2 happiness and 1 hygiene in the hour.
TEST(TickNeeds, DirtyBoxCostsMoodAndCleanliness) {
  struct Case { const char* name; float litter; float happiness_change; float hygiene_change; };
  const Case cases[] = {
      {"box at 70 is fine", 70.0f, 0.0f, 0.0f},
      {"box above 70", 70.5f, -2.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = calm_cat();
    cat.stats.litter = c.litter;
    tick(cat, kHour, still_rates());
    EXPECT_NEAR(cat.stats.happiness - 80.0f, c.happiness_change, 1e-5f);
    EXPECT_NEAR(cat.stats.hygiene - 80.0f, c.hygiene_change, 1e-5f);
  }
}

// ---- weight -----------------------------------------------------------------

TEST(TickNeeds, WeightFollowsSatiety) {
  // Weight starts at the given value and want is the absolute result, not a change, so the two
  // clamped rows can state the bound itself.
  struct Case { const char* name; float satiety; float weight; float glutton; double hours;
                float want; };
  // Between 30 and 90 the weight closes 0.002 of its distance to 1 per hour: from 1.2 that is
  // 0.002 × 0.2 = 0.0004, giving 1.1996. Below 30 a flat 0.006 an hour goes, whatever the weight.
  // The 1000-hour rows would overshoot by far, 0.76 less 6, and so show that the bounds hold
  // within a single long step.
  const Case cases[] = {
      {"overfed gains", 96.0f, 1.0f, 0.5f, 1.0, 1.0015f},
      {"95 is in the steady band", 95.0f, 1.0f, 0.5f, 1.0, 1.0f},
      {"90 is in the steady band", 90.0f, 1.2f, 0.0f, 1.0, 1.2f},
      {"fed moves towards 1 from above", 50.0f, 1.2f, 0.0f, 1.0, 1.1996f},
      {"fed moves towards 1 from below", 30.0f, 0.9f, 0.0f, 1.0, 0.9002f},
      {"hungry loses", 29.0f, 1.0f, 0.0f, 1.0, 0.994f},
      {"no heavier than 1.6", 100.0f, 1.59f, 1.0f, 1000.0, 1.6f},
      {"no lighter than 0.75", 0.0f, 0.76f, 0.0f, 1000.0, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = calm_cat();
    cat.stats.satiety = c.satiety;
    cat.stats.weight = c.weight;
    cat.traits.glutton = c.glutton;
    // Satiety does not move under still_rates, so one long step stays in the same weight band from
    // start to end.
    tick(cat, c.hours * kHour, still_rates());
    EXPECT_NEAR(cat.stats.weight, c.want, 1e-5f);
  }
}

// ---- health and sickness ----------------------------------------------------

TEST(TickNeeds, HealthDamageAndRecovery) {
  // The change comes first because every row needs it; the members after it default to a well
  // cared for adult, and a row lists values only as far as the one it changes.
  struct Case {
    const char* name;
    float change;
    float satiety = 92.0f, hydration = 80.0f, hygiene = 80.0f, litter = 0.0f,
          happiness = 80.0f, weight = 1.0f;
    Stage stage = Stage::Adult;
    bool sick = false;
  };
  // Damage adds up, and recovery of 2 an hour applies only when there is none: a starving cat
  // loses the full 3, not 1. The last damage row is the sum 3 + 3 + 1.5 + 1 + 1 + 0.5 + 0.3 =
  // 10.3. A sick cat with all needs met stands still, so it needs outside help to get well.
  const Case cases[] = {
      {"well cat recovers", 2.0f},
      {"sick cat does not recover by itself", 0.0f, 92, 80, 80, 0, 80, 1.0f, Stage::Adult, true},
      {"starving", -3.0f, 14.0f},
      {"parched", -3.0f, 92, 14.0f},
      {"filthy", -1.5f, 92, 80, 19.0f},
      {"full box", -1.0f, 92, 80, 80, 86.0f},
      {"miserable", -1.0f, 92, 80, 80, 0, 14.0f},
      {"obese", -0.5f, 92, 80, 80, 0, 80, 1.5f},
      // Old age wears a senior down even when every need is met.
      {"senior", -0.3f, 92, 80, 80, 0, 80, 1.0f, Stage::Senior},
      {"everything at once", -10.3f, 10, 10, 10, 90, 10, 1.5f, Stage::Senior},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = calm_cat();
    // Health starts at 50 so it can move both ways. Even the worst row ends at 39.7, above the 35
    // where a cat falls ill, so sickness does not enter the sum.
    cat.stats = {.satiety = c.satiety, .energy = 80.0f, .happiness = c.happiness,
                 .hygiene = c.hygiene, .bladder = 10.0f, .litter = c.litter, .health = 50.0f,
                 .bond = 50.0f, .weight = c.weight, .hydration = c.hydration};
    cat.stage = c.stage;
    cat.sick = c.sick;
    tick(cat, kHour, still_rates());
    EXPECT_NEAR(cat.stats.health - 50.0f, c.change, 1e-4f);
  }
}

// Two thresholds keep a cat near one limit from flipping at each step. Between 35 and 60 the flag
// keeps the value it had, and both limits are strict.
TEST(TickNeeds, SicknessHysteresis) {
  struct Case { const char* name; bool sick; float health; bool want_sick; };
  const Case cases[] = {
      {"falls ill below 35", false, 34.9f, true},
      {"35 is still well", false, 35.0f, false},
      {"well cat between thresholds stays well", false, 50.0f, false},
      {"sick cat between thresholds stays sick", true, 50.0f, true},
      {"60 is still sick", true, 60.0f, true},
      {"recovers above 60", true, 60.1f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = calm_cat();
    cat.sick = c.sick;
    cat.stats.health = c.health;
    // A cat that is already sick would have its alert pending, so the row starts from that state.
    if (c.sick) cat.alerts.push_back({Need::Sick, cat.age, false});
    // One second is too short to blur the thresholds: a well cat regains 2 / 3600, about 0.0006,
    // so 34.9 is still below 35 when the check runs.
    auto events = tick(cat, 1.0, still_rates());
    EXPECT_EQ(cat.sick, c.want_sick);
    EXPECT_EQ(has_event(events, SimEventKind::BecameSick), !c.sick && c.want_sick);
    EXPECT_EQ(has_event(events, SimEventKind::Recovered), c.sick && !c.want_sick);
    size_t logged = std::count_if(cat.history.begin(), cat.history.end(), [](const auto& e) {
      return e.kind.tag == HistoryTag::Sick || e.kind.tag == HistoryTag::Recovered;
    });
    // A change of state leaves one entry in the history and a step without a change leaves none.
    EXPECT_EQ(logged, c.sick != c.want_sick ? 1u : 0u);
  }
}

// The order shows that sickness is settled before the alerts are looked at, so the same step that
// makes the cat ill also raises the alert for it.
TEST(TickNeeds, FallingIllRaisesTheSickAlertAfterTheEvent) {
  Cat cat = calm_cat();
  cat.stats.health = 20.0f;
  auto events = tick(cat, 1.0, still_rates());
  std::vector<SimEvent> want = {{SimEventKind::BecameSick, 0},
                                {SimEventKind::AlertRaised, uint8_t(Need::Sick)}};
  EXPECT_EQ(events, want);
  // One entry for two events: falling ill goes into the history, raising an alert does not.
  ASSERT_EQ(cat.history.size(), 1u);
  EXPECT_EQ(cat.history[0].kind, (HistoryKind{HistoryTag::Sick, 0}));
  EXPECT_EQ(cat.history[0].unix, kNow);
}

// ---- alerts and care mistakes -----------------------------------------------

TEST(TickNeeds, AlertThresholds) {
  struct Case { const char* name; float Stats::*need; float value; std::optional<Need> alert; };
  // Each need is tried exactly on its limit, where no alert may come, and a tenth beyond it.
  // Litter runs the other way, since a higher value is worse.
  const Case cases[] = {
      {"satiety 25", &Stats::satiety, 25.0f, {}},
      {"satiety 24.9", &Stats::satiety, 24.9f, Need::Hunger},
      {"hydration 25", &Stats::hydration, 25.0f, {}},
      {"hydration 24.9", &Stats::hydration, 24.9f, Need::Thirst},
      {"energy 15", &Stats::energy, 15.0f, {}},
      {"energy 14.9", &Stats::energy, 14.9f, Need::Sleep},
      {"litter 70", &Stats::litter, 70.0f, {}},
      {"litter 70.1", &Stats::litter, 70.1f, Need::Litter},
      {"hygiene 25", &Stats::hygiene, 25.0f, {}},
      {"hygiene 24.9", &Stats::hygiene, 24.9f, Need::Dirty},
      {"happiness 25", &Stats::happiness, 25.0f, {}},
      {"happiness 24.9", &Stats::happiness, 24.9f, Need::Lonely},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = calm_cat();
    cat.stats.*c.need = c.value;
    auto events = tick(cat, 1.0, still_rates());
    // A row without an alert expects an empty list, so a stray event of another kind fails the
    // test too.
    std::vector<SimEvent> want;
    if (c.alert) want.push_back({SimEventKind::AlertRaised, uint8_t(*c.alert)});
    EXPECT_EQ(events, want);
    ASSERT_EQ(cat.alerts.size(), want.size());
    if (c.alert) {
      EXPECT_EQ(cat.alerts[0].need, *c.alert);
      // The alert is stamped with the age after the step, not before it, and the time it may go
      // unanswered is counted from there. Both are whole seconds here, so exact equality holds.
      EXPECT_EQ(cat.alerts[0].since, cat.age);
      EXPECT_FALSE(cat.alerts[0].counted);
    }
  }
}

TEST(TickNeeds, AlertsRaisedInNeedOrder) {
  // The needs are lowered in a different order from the one expected, so the result cannot come
  // from the order of these assignments.
  Cat cat = calm_cat();
  cat.stats.happiness = 10.0f;
  cat.stats.litter = 90.0f;
  cat.stats.satiety = 10.0f;
  cat.stats.hydration = 10.0f;
  auto events = tick(cat, 1.0, still_rates());
  std::vector<SimEvent> want = {{SimEventKind::AlertRaised, uint8_t(Need::Hunger)},
                                {SimEventKind::AlertRaised, uint8_t(Need::Thirst)},
                                {SimEventKind::AlertRaised, uint8_t(Need::Litter)},
                                {SimEventKind::AlertRaised, uint8_t(Need::Lonely)}};
  EXPECT_EQ(events, want);
}

// A cat whose hunger alert is pending: fed or not, stepped in minutes.
class CareMistakes : public ::testing::Test {
 protected:
  void SetUp() override {
    // 20 is below the alert limit of 25 but above the critical 15, so the alert stays pending for
    // days without starving the cat and bringing sickness events into the lists.
    cat.stats.satiety = 20.0f;
    // One second is enough to raise the alert. Its event is dropped here, so later lists begin
    // after it.
    tick(cat, 1.0, rates);
    ASSERT_EQ(cat.alerts.size(), 1u);
  }

  // Splits a long time into steps of at most a minute, as the offline catch-up does, and joins
  // their events in order. The last step takes the remainder: 90 seconds run as 60 and 30.
  std::vector<SimEvent> advance(double seconds) {
    std::vector<SimEvent> all;
    for (double done = 0.0; done < seconds; done += 60.0) {
      auto events = tick(cat, std::min(60.0, seconds - done), rates);
      all.insert(all.end(), events.begin(), events.end());
    }
    return all;
  }

  // Counts history entries for hunger alone, so that the log can be checked against the
  // care_mistakes counter.
  size_t mistakes_logged() const {
    return std::count_if(cat.history.begin(), cat.history.end(), [](const HistoryEntry& e) {
      return e.kind == HistoryKind{HistoryTag::CareMistake, uint8_t(Need::Hunger)};
    });
  }

  Cat cat = calm_cat();
  // A test may change these before it advances. GoogleTest builds a new fixture for each test, so
  // the change does not reach the others.
  Rates rates = still_rates();
};

TEST_F(CareMistakes, AnsweredInTimeCostsNothing) {
  advance(2.0 * kHour);
  cat.stats.satiety = 80.0f;
  // Feeding by itself does not touch the alert; the next step sees that its condition no longer
  // holds and removes it without an event.
  EXPECT_TRUE(advance(60.0).empty());
  EXPECT_TRUE(cat.alerts.empty());
  // Five more hours exceed the limit of three, which shows that the removed alert is not still
  // being timed.
  advance(5.0 * kHour);
  EXPECT_EQ(cat.care_mistakes, 0u);
  EXPECT_EQ(mistakes_logged(), 0u);
}

TEST_F(CareMistakes, CountedOnceAfterTheAllowedTime) {
  double since = cat.alerts[0].since;
  // Exactly the allowed three hours is not yet a mistake.
  EXPECT_TRUE(tick(cat, 3.0 * kHour, rates).empty());
  // Confirms that the step ended exactly on the limit; otherwise the missing mistake would prove
  // nothing about the strict comparison. The ages are whole seconds, which a double holds exactly.
  ASSERT_EQ(cat.age - since, 3.0 * kHour);
  EXPECT_EQ(cat.care_mistakes, 0u);

  std::vector<SimEvent> want = {{SimEventKind::CareMistake, uint8_t(Need::Hunger)}};
  EXPECT_EQ(tick(cat, 1.0, rates), want);
  // The cat is still hungry and the alert still pending, but its counted flag stops it from being
  // charged again, however long it is ignored.
  EXPECT_TRUE(advance(48.0 * kHour).empty());
  EXPECT_EQ(cat.care_mistakes, 1u);
  EXPECT_EQ(mistakes_logged(), 1u);
  ASSERT_EQ(cat.alerts.size(), 1u);
  EXPECT_TRUE(cat.alerts[0].counted);

  // Fed, the counted alert goes; hungry again, a new one can count again.
  cat.stats.satiety = 80.0f;
  advance(60.0);
  EXPECT_TRUE(cat.alerts.empty());
  cat.stats.satiety = 20.0f;
  // The new alert is raised in the first minute and passes its three hours well before the fourth
  // is over, which makes the second mistake.
  advance(4.0 * kHour);
  EXPECT_EQ(cat.care_mistakes, 2u);
}

TEST_F(CareMistakes, AllowedTimeComesFromRates) {
  rates.mistake_after_hours = 0.5f;
  // The extra minute is needed because reaching the limit exactly does not count: after 1800
  // seconds there is no mistake, after 1860 there is.
  advance(0.5 * kHour + 60.0);
  EXPECT_EQ(cat.care_mistakes, 1u);
}

// ---- stages and adult types -------------------------------------------------

TEST(Stages, StartDaysAndLifespanPerPace) {
  struct Case { const char* name; Pace pace; int junior, adult, senior, life; };
  // Each start is the sum of the stages before it. At normal pace that is 3, 3 + 10 = 13 and 13 +
  // 150 = 163, and the last 60 days bring the life to 223.
  const Case cases[] = {
      {"short", Pace::Short, 1, 4, 18, 25},
      {"normal", Pace::Normal, 3, 13, 163, 223},
      {"long", Pace::Long, 7, 37, 767, 1132},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(stage_start_days(c.pace, Stage::Kitten), 0);
    EXPECT_EQ(stage_start_days(c.pace, Stage::Junior), c.junior);
    EXPECT_EQ(stage_start_days(c.pace, Stage::Adult), c.adult);
    EXPECT_EQ(stage_start_days(c.pace, Stage::Senior), c.senior);
    EXPECT_EQ(lifespan_days(c.pace), c.life);
  }
}

TEST(Stages, StageFromAge) {
  struct Case { const char* name; Pace pace; double days; Stage from; Stage want;
                bool stay_adult = false; };
  // A stage begins exactly on its day. From an age past several starts the cat goes straight to
  // the last one reached: a short-pace kitten of 30 days becomes a senior in one call. With
  // stay_adult the growth ends at adult, but a cat that is already senior stays so.
  const Case cases[] = {
      {"short, kitten just before a day", Pace::Short, 0.999, Stage::Kitten, Stage::Kitten},
      {"short, junior at 1", Pace::Short, 1.0, Stage::Kitten, Stage::Junior},
      {"short, adult at 4", Pace::Short, 4.0, Stage::Junior, Stage::Adult},
      {"short, adult before 18", Pace::Short, 17.99, Stage::Adult, Stage::Adult},
      {"short, senior at 18", Pace::Short, 18.0, Stage::Adult, Stage::Senior},
      {"normal, kitten before 3", Pace::Normal, 2.99, Stage::Kitten, Stage::Kitten},
      {"normal, junior at 3", Pace::Normal, 3.0, Stage::Kitten, Stage::Junior},
      {"normal, junior before 13", Pace::Normal, 12.99, Stage::Junior, Stage::Junior},
      {"normal, adult at 13", Pace::Normal, 13.0, Stage::Junior, Stage::Adult},
      {"normal, senior at 163", Pace::Normal, 163.0, Stage::Adult, Stage::Senior},
      {"long, junior at 7", Pace::Long, 7.0, Stage::Kitten, Stage::Junior},
      {"long, adult at 37", Pace::Long, 37.0, Stage::Junior, Stage::Adult},
      {"long, adult before 767", Pace::Long, 766.9, Stage::Adult, Stage::Adult},
      {"long, senior at 767", Pace::Long, 767.0, Stage::Adult, Stage::Senior},
      {"kitten straight to senior", Pace::Short, 30.0, Stage::Kitten, Stage::Senior},
      {"stays adult", Pace::Short, 500.0, Stage::Adult, Stage::Adult, true},
      {"stays adult, a kitten grows only to adult", Pace::Short, 500.0, Stage::Kitten,
       Stage::Adult, true},
      {"never back: senior too young for it", Pace::Long, 20.0, Stage::Senior, Stage::Senior},
      {"never back: senior with stay adult", Pace::Short, 30.0, Stage::Senior, Stage::Senior,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = calm_cat();
    // calm_cat already has a type, which would hide whether update_stage assigned one.
    cat.adult_type.reset();
    cat.age = c.days * kDay;
    cat.stage = c.from;
    std::vector<SimEvent> events;
    update_stage(cat, c.stay_adult, c.pace, kNow, events);
    EXPECT_EQ(cat.stage, c.want);
    bool moved = c.want != c.from;
    ASSERT_EQ(cat.history.empty(), !moved);
    if (moved) {
      ASSERT_FALSE(events.empty());
      // The first event names the final stage, so a jump over several stages does not begin by
      // reporting the ones in between.
      EXPECT_EQ(events[0], (SimEvent{SimEventKind::StageReached, uint8_t(c.want)}));
      EXPECT_EQ(cat.history[0].kind, (HistoryKind{HistoryTag::Stage, uint8_t(c.want)}));
      EXPECT_NEAR(cat.history[0].age_days, float(c.days), 1e-3f);
    } else {
      EXPECT_TRUE(events.empty());
    }
    // Only a cat that reaches adult now is given a type.
    EXPECT_EQ(cat.adult_type.has_value(), c.want == Stage::Adult && moved);
  }
}

TEST(Stages, AdultTypeRulesInOrder) {
  struct Case {
    const char* name;
    float weight;
    uint32_t mistakes;
    float bond;
    AdultType want;
    Traits change;  // of glutton, affectionate, grumpy, adventurous, lazy
  };
  // The rules are tried in order and the first match wins: weight above 1.3, then six mistakes,
  // then a bond above 60 with at most two mistakes, then a bond below 30, and otherwise Balanced.
  // Rows that satisfy two rules pin that order, such as weight 1.31 with nine mistakes, which
  // gives Chubby.
  const Case cases[] = {
      {"heavy cat is chubby before all else", 1.31f, 9, 90.0f, AdultType::Chubby,
       {.glutton = 0.15f, .lazy = 0.2f}},
      {"1.3 is not chubby", 1.3f, 6, 90.0f, AdultType::Grumpy,
       {.affectionate = -0.2f, .grumpy = 0.3f}},
      {"six mistakes beat a strong bond", 1.0f, 6, 90.0f, AdultType::Grumpy,
       {.affectionate = -0.2f, .grumpy = 0.3f}},
      {"six mistakes beat a weak bond", 1.0f, 6, 10.0f, AdultType::Grumpy,
       {.affectionate = -0.2f, .grumpy = 0.3f}},
      {"strong bond, few mistakes", 1.0f, 2, 60.5f, AdultType::Cuddly,
       {.affectionate = 0.2f, .grumpy = -0.2f}},
      {"strong bond, three mistakes", 1.0f, 3, 60.5f, AdultType::Balanced, {}},
      {"bond 60 is not strong", 1.0f, 0, 60.0f, AdultType::Balanced, {}},
      {"weak bond", 1.0f, 5, 29.9f, AdultType::Independent,
       {.affectionate = -0.15f, .adventurous = 0.15f}},
      {"bond 30 is not weak", 1.0f, 0, 30.0f, AdultType::Balanced, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = calm_cat();
    cat.stage = Stage::Junior;
    cat.adult_type.reset();
    cat.stats.weight = c.weight;
    cat.stats.bond = c.bond;
    cat.care_mistakes = c.mistakes;
    // Starting in the middle leaves room for the largest shift, 0.3, in either direction, so no
    // clamping distorts the differences.
    Traits start{.glutton = 0.5f, .affectionate = 0.5f, .grumpy = 0.5f, .adventurous = 0.5f,
                 .lazy = 0.5f, .playful = 0.5f};
    cat.traits = start;
    std::vector<SimEvent> events;
    // The 20-day-old junior is past day 13, so this one call both makes it an adult and chooses
    // the type.
    update_stage(cat, false, Pace::Normal, kNow, events);
    std::vector<SimEvent> want = {{SimEventKind::StageReached, uint8_t(Stage::Adult)},
                                  {SimEventKind::Evolved, uint8_t(c.want)}};
    EXPECT_EQ(events, want);
    EXPECT_EQ(cat.adult_type, c.want);
    ASSERT_EQ(cat.history.size(), 2u);
    EXPECT_EQ(cat.history[1].kind, (HistoryKind{HistoryTag::Evolved, uint8_t(c.want)}));
    EXPECT_FLOAT_EQ(cat.traits.glutton, 0.5f + c.change.glutton);
    EXPECT_FLOAT_EQ(cat.traits.affectionate, 0.5f + c.change.affectionate);
    EXPECT_FLOAT_EQ(cat.traits.grumpy, 0.5f + c.change.grumpy);
    EXPECT_FLOAT_EQ(cat.traits.adventurous, 0.5f + c.change.adventurous);
    EXPECT_FLOAT_EQ(cat.traits.lazy, 0.5f + c.change.lazy);
    EXPECT_FLOAT_EQ(cat.traits.playful, 0.5f);
  }
}

TEST(Stages, AdultTypeKeepsTraitsInRange) {
  Cat cat = calm_cat();
  cat.stage = Stage::Junior;
  cat.adult_type.reset();
  // Seven mistakes select Grumpy, whose shifts would take affectionate to 0.1 - 0.2 = -0.1 and
  // grumpy to 0.9 + 0.3 = 1.2. Both must stop at the bound.
  cat.care_mistakes = 7;
  cat.traits.affectionate = 0.1f;
  cat.traits.grumpy = 0.9f;
  std::vector<SimEvent> events;
  update_stage(cat, false, Pace::Normal, kNow, events);
  EXPECT_EQ(cat.adult_type, AdultType::Grumpy);
  EXPECT_EQ(cat.traits.affectionate, 0.0f);
  EXPECT_EQ(cat.traits.grumpy, 1.0f);
}

TEST(Stages, AdultTypeIsChosenOnce) {
  Cat cat = calm_cat();
  cat.stage = Stage::Junior;
  cat.adult_type = AdultType::Cuddly;
  // This weight would select Chubby if the type were chosen again. The missing Evolved event shows
  // that an existing type skips the choice altogether.
  cat.stats.weight = 1.5f;
  std::vector<SimEvent> events;
  update_stage(cat, false, Pace::Normal, kNow, events);
  std::vector<SimEvent> want = {{SimEventKind::StageReached, uint8_t(Stage::Adult)}};
  EXPECT_EQ(events, want);
  EXPECT_EQ(cat.adult_type, AdultType::Cuddly);
}

// ---- trait drift ------------------------------------------------------------

TEST(TickNeeds, TraitsDriftWithBondAndRoughHandling) {
  struct Case { const char* name; float bond; float rough; float affectionate, grumpy; };
  // A bond of 50 is neutral. At 100, a week adds 0.15 to affectionate and takes 0.1 from grumpy,
  // and at 0 the same amounts go the other way.
  const Case cases[] = {
      {"neutral bond", 50.0f, 0.0f, 0.5f, 0.5f},
      {"full bond, a week", 100.0f, 0.0f, 0.65f, 0.4f},
      {"no bond, a week", 0.0f, 0.0f, 0.35f, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = calm_cat();
    cat.traits.affectionate = 0.5f;
    cat.traits.grumpy = 0.5f;
    cat.stats.bond = c.bond;
    // No decay, and bond care switched off so the bond stays where it is.
    Rates rates = still_rates();
    // With the default rates the bond would move during the week and the drift would no longer be
    // a simple product. The neglect rate can stay, since no need is critical here.
    rates.bond_care = 0.0f;
    rates.bond_fade = 0.0f;
    tick(cat, 7.0 * kDay, rates);
    EXPECT_NEAR(cat.traits.affectionate, c.affectionate, 1e-5f);
    EXPECT_NEAR(cat.traits.grumpy, c.grumpy, 1e-5f);
  }
}

TEST(TickNeeds, RoughHandlingFadesAndMakesGrumpy) {
  Cat cat = calm_cat();
  cat.memory.rough_handling = 1.0f;
  cat.traits.grumpy = 0.5f;
  Rates rates = still_rates();
  rates.bond_fade = 0.0f;  // the bond stays at 50 and leaves the drift to rough handling
  // Ten hours at 0.05 take rough handling from 1 to 0.5. Had the offline factor applied, only
  // 0.175 would have gone.
  tick(cat, 10.0 * kHour, rates, Activity::Other, /*offline=*/true);
  // Fades by unscaled hours even offline; the drift uses what is left.
  EXPECT_NEAR(cat.memory.rough_handling, 0.5f, 1e-6f);
  // Ten hours are 10 / 168 of a week, times the weekly 0.2 and the 0.5 that is left, about 0.006.
  // Using the starting value of 1 would give twice that.
  EXPECT_NEAR(cat.traits.grumpy, 0.5f + float(10.0 / 168.0) * 0.2f * 0.5f, 1e-6f);
  tick(cat, 100.0 * kHour, rates);
  // The fade stops at exactly 0 instead of going negative.
  EXPECT_EQ(cat.memory.rough_handling, 0.0f);
}

TEST(TickNeeds, TreatsOlderThanADayAreForgotten) {
  Cat cat = calm_cat();
  // Treat times are on the cat's age clock, not the wall clock, and the day is measured back from
  // the age after the step.
  double now = cat.age + 60.0;
  // The second entry is exactly a day old and goes as well, so a treat is kept only while it is
  // strictly younger than a day.
  cat.memory.treats = {now - kDay - 1.0, now - kDay, now - kDay + 1.0, now - 10.0};
  tick(cat, 60.0, still_rates());
  std::vector<double> want = {now - kDay + 1.0, now - 10.0};
  EXPECT_EQ(cat.memory.treats, want);
}

// ---- zero health and death --------------------------------------------------

TEST(Death, ByRule) {
  // Each row is a single one-minute step. Age and time at zero health are set just before or just
  // after the limit, so that this minute decides the outcome.
  struct Case {
    const char* name;
    DeathRule rule;
    bool stay_adult;
    Stage stage;
    double age_days;       // before the one-minute step
    float health;          // held there by starvation when 0
    double zero_hours;     // at zero health before the step
    bool dies;
    float neglect_hours = 24.0f;
  };
  constexpr double kShortLife = 25.0;
  // One minute as a fraction of a day, the unit of age_days.
  constexpr double kMinute = 60.0 / kDay;
  // Half a minute before the end, the step carries the cat past it; two minutes before, it stops a
  // minute short. The neglect rows do the same in hours, where 0.5 / 60 is half a minute. Old age
  // takes only seniors and is off with stay_adult, while neglect takes any stage but needs the
  // OldAgeOrNeglect rule and health at zero now, not merely a long timer.
  const Case cases[] = {
      {"old age: senior dies at the end of life", DeathRule::OldAge, false, Stage::Senior,
       kShortLife - 0.5 * kMinute, 80, 0, true},
      {"old age: not a minute early", DeathRule::OldAge, false, Stage::Senior,
       kShortLife - 2.0 * kMinute, 80, 0, false},
      {"old age: neglect does not kill", DeathRule::OldAge, false, Stage::Adult, 10, 0, 100,
       false},
      {"old age: neglected senior lives to its end", DeathRule::OldAge, false, Stage::Senior, 20,
       0, 100, false},
      {"never: old senior lives on", DeathRule::Never, false, Stage::Senior, 5000, 0, 1000,
       false},
      {"neglect: adult after a day at zero health", DeathRule::OldAgeOrNeglect, false,
       Stage::Adult, 10, 0, 24.0 - 0.5 / 60.0, true},
      {"neglect: not before the day is out", DeathRule::OldAgeOrNeglect, false, Stage::Adult, 10,
       0, 24.0 - 2.0 / 60.0, false},
      {"neglect: the timer restarts with any health", DeathRule::OldAgeOrNeglect, false,
       Stage::Adult, 10, 50, 100, false},
      {"neglect: senior at its end", DeathRule::OldAgeOrNeglect, false, Stage::Senior,
       kShortLife, 80, 0, true},
      {"neglect: senior at zero health", DeathRule::OldAgeOrNeglect, false, Stage::Senior, 20, 0,
       30, true},
      {"stay adult: no death of old age", DeathRule::OldAge, true, Stage::Adult, 5000, 80, 0,
       false},
      {"stay adult: a senior no longer dies of old age", DeathRule::OldAge, true, Stage::Senior,
       5000, 80, 0, false},
      {"stay adult: neglect still kills", DeathRule::OldAgeOrNeglect, true, Stage::Adult, 5000,
       0, 30, true},
      // Regression: a zero allowance in balance.json killed every healthy cat at once.
      {"no allowance: a healthy cat lives", DeathRule::OldAgeOrNeglect, false, Stage::Adult, 10,
       80, 0, false, 0.0f},
      {"no allowance: zero health kills at once", DeathRule::OldAgeOrNeglect, false,
       Stage::Adult, 10, 0, 0, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = calm_cat();
    cat.stage = c.stage;
    cat.age = c.age_days * kDay;
    cat.stats.health = c.health;
    if (c.health <= 0.0f) {
      cat.stats.satiety = 5.0f;  // starving keeps health at zero
      // A sick cat does not regain health, and with the flag already set the step does not report
      // falling ill.
      cat.sick = true;
    }
    cat.zero_health_secs = c.zero_hours * kHour;
    Rates rates = still_rates();
    rates.neglect_death_hours = c.neglect_hours;
    LifeConfig life{Pace::Short, c.stay_adult, c.rule};
    auto events = tick(cat, 60.0, rates, Activity::Other, false, life);
    EXPECT_EQ(!cat.alive, c.dies);
    EXPECT_EQ(has_event(events, SimEventKind::Died), c.dies);
    if (c.dies) {
      // Death is the last thing a step reports, whatever alerts came before it, and it is also the
      // last history entry.
      EXPECT_EQ(events.back(), (SimEvent{SimEventKind::Died, 0}));
      EXPECT_EQ(cat.history.back().kind, (HistoryKind{HistoryTag::Died, 0}));
      std::string after = text_of(cat);
      // A dead cat is frozen: another hour gives no events and leaves the saved text as it was.
      EXPECT_TRUE(tick(cat, kHour, rates, Activity::Other, false, life).empty());
      EXPECT_EQ(text_of(cat), after);
    }
  }
}

TEST(Death, ZeroHealthTimer) {
  Cat cat = calm_cat();
  cat.stats.satiety = 5.0f;
  cat.stats.health = 0.0f;
  cat.sick = true;
  tick(cat, 60.0, still_rates());
  tick(cat, 90.0, still_rates());
  // The timer adds up dt itself, 60 + 90, and so counts seconds and not steps.
  EXPECT_EQ(cat.zero_health_secs, 150.0);
  cat.stats.satiety = 80.0f;
  // Food alone would not do: a sick cat does not recover by itself, so health would stay at 0 and
  // the timer would run on.
  cat.sick = false;
  tick(cat, 60.0, still_rates());
  EXPECT_GT(cat.stats.health, 0.0f);
  // The small gain of one minute is enough to clear the whole timer; it does not run down
  // gradually.
  EXPECT_EQ(cat.zero_health_secs, 0.0);
}

TEST(Death, OldAgeStepBecomesSeniorFirst) {
  Cat cat = calm_cat();
  cat.age = 17.0 * kDay;
  // The step goes from day 17, still adult at short pace, to exactly day 25, the whole life. Since
  // old age takes only seniors, the stage must be updated before death is checked, or the cat
  // would outlive this step.
  auto events = tick(cat, 8.0 * kDay, Rates{}, Activity::Other, false,
                     LifeConfig{Pace::Short, false, DeathRule::OldAge});
  auto senior = std::find(events.begin(), events.end(),
                          SimEvent{SimEventKind::StageReached, uint8_t(Stage::Senior)});
  ASSERT_NE(senior, events.end());
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), (SimEvent{SimEventKind::Died, 0}));
  // The stage event has to come strictly before the last event, which is the death. The checks
  // above make sure that both iterators are valid to compare.
  EXPECT_LT(senior, events.end() - 1);
  EXPECT_EQ(cat.stage, Stage::Senior);
  EXPECT_FALSE(cat.alive);
}

// ---- clamping ---------------------------------------------------------------

TEST(Clamp, StatsIntoRange) {
  struct Case { const char* name; float in; float need; float weight; };
  // The same input goes into every member, so an in-range need of 50 is at the same time a weight
  // far above 1.6. NaN goes to the lower bound, while infinity goes to the bound on its own side.
  const Case cases[] = {
      {"inside", 50.0f, 50.0f, 1.6f},
      {"below", -3.0f, 0.0f, 0.75f},
      {"above", 150.0f, 100.0f, 1.6f},
      // Regression: NaN passed through and was saved as null, making save.json unreadable.
      {"NaN", kNaN, 0.0f, 0.75f},
      {"infinite", kInf, 100.0f, 1.6f},
      {"minus infinite", -kInf, 0.0f, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stats s{c.in, c.in, c.in, c.in, c.in, c.in, c.in, c.in, c.in, c.in};
    clamp_stats(s);
    for (float need : {s.satiety, s.energy, s.happiness, s.hygiene, s.bladder, s.litter,
                       s.health, s.bond, s.hydration}) {
      EXPECT_EQ(need, c.need);
    }
    EXPECT_EQ(s.weight, c.weight);
  }
}

// The bounds themselves are allowed values and must come back unchanged.
TEST(Clamp, WeightBounds) {
  for (float w : {0.75f, 1.0f, 1.6f}) {
    Stats s;
    s.weight = w;
    clamp_stats(s);
    EXPECT_EQ(s.weight, w);
  }
}

TEST(Clamp, TraitsIntoRangeExceptTheFixedThree) {
  // Filled by position, so the values depend on the order of members in Traits. The last three are
  // out of range on purpose, to show that they are left as they are.
  Traits t{1.5f, -0.5f, kNaN, 2.0f, 0.25f, -kInf, 1.5f, -0.5f, 7.0f};
  clamp_traits(t);
  EXPECT_EQ(t.glutton, 1.0f);
  EXPECT_EQ(t.affectionate, 0.0f);
  EXPECT_EQ(t.grumpy, 0.0f);
  EXPECT_EQ(t.adventurous, 1.0f);
  EXPECT_EQ(t.lazy, 0.25f);
  EXPECT_EQ(t.playful, 0.0f);
  EXPECT_EQ(t.fierce, 1.5f);
  EXPECT_EQ(t.curious, -0.5f);
  EXPECT_EQ(t.timid, 7.0f);
}

// ---- any dt -----------------------------------------------------------------

TEST(TickNeeds, AnyStepLeavesEveryNeedInRange) {
  struct Case { const char* name; double dt; bool offline; Activity activity; };
  // The extremes aim at the arithmetic. The smallest double vanishes when divided into hours, and
  // 1e300 seconds are finite, so they count as a step, yet their hours exceed the largest f32 and
  // turn infinite there. Products and differences of infinities can then give NaN.
  const Case cases[] = {
      {"a nanosecond", 1e-9, false, Activity::Exercise},
      {"a smallest step", std::numeric_limits<double>::denorm_min(), false, Activity::Other},
      {"five hours at once", 5.0 * kHour, false, Activity::Asleep},
      {"a closed year", 365.0 * kDay, true, Activity::Other},
      {"ages", 1e15, false, Activity::Exercise},
      {"beyond f32 hours", 1e300, false, Activity::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cat cat = calm_cat();
    // Starting as a newborn without a type lets the long steps also run through growth, the choice
    // of type and death.
    cat.stage = Stage::Kitten;
    cat.age = 0.0;
    cat.adult_type.reset();
    tick(cat, c.dt, Rates{}, c.activity, c.offline,
         LifeConfig{Pace::Normal, false, DeathRule::OldAgeOrNeglect});
    const Stats& s = cat.stats;
    for (float need : {s.satiety, s.energy, s.happiness, s.hygiene, s.bladder, s.litter,
                       s.health, s.bond, s.hydration}) {
      // NaN fails both comparisons, so this check catches it as well as a value out of range.
      EXPECT_TRUE(need >= 0.0f && need <= 100.0f) << need;
    }
    EXPECT_TRUE(s.weight >= 0.75f && s.weight <= 1.6f) << s.weight;
    for (float trait : {cat.traits.glutton, cat.traits.affectionate, cat.traits.grumpy}) {
      EXPECT_TRUE(trait >= 0.0f && trait <= 1.0f) << trait;
    }
    // The timer has no upper bound to be clamped to, so it is checked only for having stayed
    // finite.
    EXPECT_TRUE(std::isfinite(cat.zero_health_secs));
  }
}

}  // namespace
}  // namespace tavlin
