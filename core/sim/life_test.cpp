// Whole lives, minute by minute: a cat that is looked after and one that is
// left alone, at every pace, with activities and closed stretches drawn from a
// seeded generator.

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/rng.h"
#include "core/sim/needs.h"

namespace tavlin {
namespace {

// In seconds, the unit of cat.age and of both countdowns in live.
constexpr double kStep = 60.0;
constexpr double kDay = 86400.0;
constexpr int64_t kStartUnix = 1'700'000'000;

// Starts with no alert condition met, for example satiety 80 against the hunger limit of 25. The
// designated initializers must follow the order in which Stats and Traits declare their members.
Cat newborn() {
  Cat cat;
  cat.stats = {.satiety = 80.0f, .energy = 80.0f, .happiness = 75.0f, .hygiene = 90.0f,
               .bladder = 10.0f, .litter = 0.0f, .health = 100.0f, .bond = 30.0f,
               .weight = 1.0f, .hydration = 90.0f};
  cat.traits = {.glutton = 0.6f, .affectionate = 0.5f, .grumpy = 0.3f, .adventurous = 0.5f,
                .lazy = 0.4f, .playful = 0.7f};
  return cat;
}

// A keeper who answers each need well before its alert.
void look_after(Cat& cat, const Rates& rates) {
  Stats& s = cat.stats;
  // Each top-up starts from a low value and so ends near 90 at most: satiety 59 becomes 89. That
  // stays clear of the 95 above which a cat gains weight from overfeeding.
  if (s.satiety < 60.0f) s.satiety += 30.0f;
  if (s.hydration < 60.0f) s.hydration += 30.0f;
  // The needs step only fills the bladder, so emptying it here is what puts anything into the
  // litter box of a cared-for cat.
  if (s.bladder > 80.0f) {
    s.bladder = 0.0f;
    s.litter += rates.litter_per_use;
  }
  if (s.litter > 40.0f) s.litter = 0.0f;
  if (s.hygiene < 50.0f) s.hygiene += 40.0f;
  if (s.happiness < 60.0f) s.happiness += 20.0f;
  clamp_stats(s);
}

std::string stats_text(const Stats& s) {
  std::ostringstream out;
  out << "satiety " << s.satiety << " energy " << s.energy << " happiness " << s.happiness
      << " hygiene " << s.hygiene << " bladder " << s.bladder << " litter " << s.litter
      << " health " << s.health << " bond " << s.bond << " weight " << s.weight
      << " hydration " << s.hydration;
  return out.str();
}

// Both ends count as in range, because clamping parks a value exactly on its limit.
bool in_range(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// Empty when the cat's record is sound.
std::string record_fault(const Cat& cat) {
  const Stats& s = cat.stats;
  for (float need : {s.satiety, s.energy, s.happiness, s.hygiene, s.bladder, s.litter, s.health,
                     s.bond, s.hydration}) {
    if (!in_range(need, 0.0f, 100.0f)) return "need out of range: " + stats_text(s);
  }
  if (!in_range(s.weight, 0.75f, 1.6f)) return "weight out of range: " + stats_text(s);
  const Traits& t = cat.traits;
  for (float trait : {t.glutton, t.affectionate, t.grumpy, t.adventurous, t.lazy, t.playful}) {
    if (!in_range(trait, 0.0f, 1.0f)) return "trait out of range";
  }
  // Compares each pair once. update_alerts must add an alert only when none is pending for that
  // need, or one lapse would be counted as several care mistakes.
  for (size_t i = 0; i < cat.alerts.size(); ++i) {
    for (size_t j = i + 1; j < cat.alerts.size(); ++j) {
      if (cat.alerts[i].need == cat.alerts[j].need) return "two alerts for one need";
    }
  }
  if (cat.history.size() > kMaxHistory) return "history over its cap";
  if (!std::isfinite(cat.zero_health_secs) || cat.zero_health_secs < 0.0) {
    return "zero-health timer broken";
  }
  return {};
}

// The death fields mean something only when died is true. A run cut short by a fault returns
// before care_mistakes is filled in, so it stays 0 there.
struct LifeStory {
  bool died = false;
  double death_age = 0.0;         // seconds
  double zero_health_at_death = 0.0;
  float health_at_death = 0.0f;
  Stage stage_at_death = Stage::Kitten;
  std::vector<Stage> stages;      // reached, in order
  bool evolved = false;
  uint32_t care_mistakes = 0;
};

// Steps the cat minute by minute until it dies or max_days have passed.
// Every few hours the program may be closed for a while, run as the offline
// catch-up runs it: asleep or otherwise, with the offline flag.
LifeStory live(Cat cat, const LifeConfig& life, bool cared, uint64_t seed, double max_days) {
  const Rates rates;
  // All chance in a run comes from this one generator, so a failing seed replays the same life.
  Rng rng{seed};
  LifeStory story;
  Activity activity = Activity::Other;
  double activity_left = 0.0;
  double offline_left = 0.0;
  uint32_t mistakes = 0;
  int64_t unix = kStartUnix;
  while (cat.age < max_days * kDay) {
    // The draw happens once per open minute: at 0.0005 a closing comes on average every 2000 open
    // minutes and lasts from 10 minutes to 8 hours. It is made before offline is computed, so the
    // closed stretch begins with this very step.
    if (offline_left <= 0.0 && rng.next_f32() < 0.0005f) offline_left = double(rng.range(600.0f, 28800.0f));
    bool offline = offline_left > 0.0;
    if (offline) {
      offline_left -= kStep;
      activity = rng.next_f32() < 0.5f ? Activity::Asleep : Activity::Other;
    } else if (activity_left <= 0.0) {
      // The remainder keeps the value below Activity::Count, so the cast yields a real activity.
      activity = Activity(uint8_t(rng.next_u64() % uint64_t(Activity::Count)));
      // look_after never raises energy; sleep is how a tired cat under care gets it back.
      if (cared && cat.stats.energy < 30.0f) activity = Activity::Asleep;
      activity_left = double(rng.range(60.0f, 1800.0f));
    }
    // Also runs down while closed. Activities last 30 minutes at most, so after a longer closing
    // the first open step draws a new one.
    activity_left -= kStep;

    Stage before = cat.stage;
    unix += int64_t(kStep);
    auto events = tick_needs(cat, kStep, activity, offline, unix, life, rates);

    // Checked before look_after, whose own clamping would hide a value that the step left out of
    // range.
    std::string fault = record_fault(cat);
    if (!fault.empty()) {
      ADD_FAILURE() << fault << " at day " << cat.age / kDay;
      return story;
    }
    if (cat.stage < before) {
      ADD_FAILURE() << "stage went back at day " << cat.age / kDay;
      return story;
    }
    if (cat.care_mistakes < mistakes) {
      ADD_FAILURE() << "care mistakes went down";
      return story;
    }
    mistakes = cat.care_mistakes;
    for (const SimEvent& e : events) {
      if (e.kind == SimEventKind::StageReached) story.stages.push_back(Stage(e.data));
      if (e.kind == SimEventKind::Evolved) story.evolved = true;
    }
    // Died has to come last, after any sickness, alert or stage events of the same step. The
    // break, unlike the early returns above, still lets care_mistakes be copied.
    if (!cat.alive) {
      if (events.empty() || events.back() != SimEvent{SimEventKind::Died, 0}) {
        ADD_FAILURE() << "died without Died as the last event";
      }
      story.died = true;
      story.death_age = cat.age;
      story.zero_health_at_death = cat.zero_health_secs;
      story.health_at_death = cat.stats.health;
      story.stage_at_death = cat.stage;
      break;
    }
    // Nobody tends the cat during a closed stretch, so its needs may fall for up to 8 hours before
    // the next top-up.
    if (cared && !offline) look_after(cat, rates);
  }
  story.care_mistakes = cat.care_mistakes;
  return story;
}

struct PaceCase { const char* name; Pace pace; uint64_t seed; };
constexpr PaceCase kPaces[] = {
    {"short", Pace::Short, 0x5eed0001},
    {"normal", Pace::Normal, 0x5eed0002},
    {"long", Pace::Long, 0x5eed0003},
};

TEST(Life, CaredForCatLivesItsWholeLife) {
  for (const PaceCase& c : kPaces) {
    SCOPED_TRACE(c.name);
    const double lifespan = lifespan_days(c.pace) * kDay;
    // The two days beyond the lifespan let a cat that fails to die on time show up as a late death
    // or a survivor.
    LifeStory story = live(newborn(), LifeConfig{c.pace, false, DeathRule::OldAge}, true, c.seed,
                           lifespan_days(c.pace) + 2.0);
    std::vector<Stage> all = {Stage::Junior, Stage::Adult, Stage::Senior};
    EXPECT_EQ(story.stages, all);
    EXPECT_TRUE(story.evolved);
    ASSERT_TRUE(story.died);
    EXPECT_EQ(story.stage_at_death, Stage::Senior);
    // Of old age, in the first minute past the end of its life.
    EXPECT_GE(story.death_age, lifespan);
    EXPECT_LT(story.death_age, lifespan + kStep);
  }
}

TEST(Life, NeglectedCatDiesOnlyOfNeglect) {
  for (const PaceCase& c : kPaces) {
    SCOPED_TRACE(c.name);
    // OldAgeOrNeglect is the rule under which neglect can kill, and cared is false, so look_after
    // never runs.
    LifeStory story = live(newborn(), LifeConfig{c.pace, false, DeathRule::OldAgeOrNeglect},
                           false, c.seed, lifespan_days(c.pace) + 2.0);
    ASSERT_TRUE(story.died);
    EXPECT_LT(story.death_age, lifespan_days(c.pace) * kDay);
    EXPECT_EQ(story.health_at_death, 0.0f);
    // After a full day at zero health, and no later than the step that completes it.
    EXPECT_GE(story.zero_health_at_death, 24.0 * 3600.0);
    // In 60-second steps the timer reaches 86400 after 1440 steps at zero health; one step more
    // would give 86460 and fail this bound.
    EXPECT_LT(story.zero_health_at_death, 24.0 * 3600.0 + kStep);
    EXPECT_GT(story.care_mistakes, 0u);
  }
}

TEST(Life, NeglectedCatOutlivesItsSpanWhenDeathIsOff) {
  for (const PaceCase& c : kPaces) {
    SCOPED_TRACE(c.name);
    // Stages depend on age alone, so even a cat stuck at zero health must pass through all of
    // them.
    LifeStory story = live(newborn(), LifeConfig{c.pace, false, DeathRule::Never}, false, c.seed,
                           lifespan_days(c.pace) + 2.0);
    EXPECT_FALSE(story.died);
    std::vector<Stage> all = {Stage::Junior, Stage::Adult, Stage::Senior};
    EXPECT_EQ(story.stages, all);
  }
}

TEST(Life, StayAdultCatNeverAgesOut) {
  for (const PaceCase& c : kPaces) {
    SCOPED_TRACE(c.name);
    // Neglect can still kill under this rule, so surviving also shows that the care was enough.
    // The factor 1.2 carries each pace past its normal lifespan.
    LifeStory story = live(newborn(), LifeConfig{c.pace, true, DeathRule::OldAgeOrNeglect}, true,
                           c.seed, lifespan_days(c.pace) * 1.2);
    EXPECT_FALSE(story.died);
    std::vector<Stage> grown = {Stage::Junior, Stage::Adult};
    EXPECT_EQ(story.stages, grown);
  }
}

}  // namespace
}  // namespace tavlin
