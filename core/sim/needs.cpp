// The needs step.
//
//   balance.json   read(Value, Rates&)
//   stage tables   stage_start_days, lifespan_days
//   clamping       clamp_stats, clamp_traits
//   alerts         alert_holds
//   the step       tick_needs, update_stage

#include "core/sim/needs.h"

#include <algorithm>
#include <cmath>

#include "core/base/check.h"
#include "core/sim/history.h"

namespace tavlin {

namespace {

constexpr double kSecsPerHour = 3600.0;
constexpr double kSecsPerDay = 86400.0;
constexpr double kSecsPerWeek = 604800.0;

// Health below this makes a cat sick, above the second it recovers; the gap
// keeps a cat near one threshold from flickering between the two.
constexpr float kSickBelow = 35.0f;
// The step gives a sick cat no health back, so passing this limit takes a raise from outside the
// step.
constexpr float kRecoveredAbove = 60.0f;

// In the needs' order: hunger, thirst, sleep, litter, dirty, lonely, sick.
constexpr std::array<Need, size_t(Need::Count)> kAlertOrder = {
    Need::Hunger, Need::Thirst, Need::Sleep, Need::Litter, Need::Dirty, Need::Lonely, Need::Sick};

// NaN lands on lo: std::clamp would let it through.
float clamp_need(float v, float lo, float hi) {
  // Every comparison with NaN is false, so the negated form catches it where v < lo would not.
  if (!(v >= lo)) return lo;
  return v > hi ? hi : v;
}

}  // namespace

// ---- balance.json -----------------------------------------------------------

namespace {

Status read_rate(const json::Value& v, float& out, float fallback) {
  // Only a value of the wrong kind is an error that stops the read.
  if (v.kind != json::Kind::Number) return json::type_error(v, "f32");
  double x = 0.0;
  // A number too large for an f32, like a negative one, takes the member's
  // default instead of failing the whole file.
  if (!json::read(v, x).ok() || !(x >= 0.0 && x <= double(std::numeric_limits<float>::max()))) {
    x = fallback;
  }
  // The range test above must come first, since converting a double beyond the float range is
  // undefined.
  out = float(x);
  return {};
}

}  // namespace

// Accepts an object keyed by field name or an array in field order. Fields that are absent keep
// their defaults and unknown keys are skipped, but a repeated known key is an error. Values are
// stored as they are read, so a failure can leave out partly filled.
Status read(const json::Value& v, Rates& out) {
  constexpr auto& fields = json::Record<Rates>::fields;
  static const Rates kDefaults{};
  out = Rates{};
  if (v.kind == json::Kind::Object) {
    std::array<bool, fields.size()> seen{};
    for (size_t m = 0; m < v.keys.size(); ++m) {
      for (size_t i = 0; i < fields.size(); ++i) {
        if (v.keys[m] != fields[i].key) continue;
        if (seen[i]) return json::duplicate_field(fields[i].key);
        seen[i] = true;
        TAVLIN_TRY(read_rate(v.items[m], out.*(fields[i].member), kDefaults.*(fields[i].member)));
      }
    }
    return {};
  }
  if (v.kind == json::Kind::Array) {
    // Rejected before the loop, which would otherwise index past the last field.
    if (v.items.size() > fields.size()) {
      return json::invalid_length(v.items.size(), json::struct_name<Rates>() + " with " +
                                                      std::to_string(fields.size()) + " elements");
    }
    // A shorter array is accepted: three items set the first three fields and the rest stay at
    // their defaults.
    for (size_t i = 0; i < v.items.size(); ++i) {
      TAVLIN_TRY(read_rate(v.items[i], out.*(fields[i].member), kDefaults.*(fields[i].member)));
    }
    return {};
  }
  return json::type_error(v, json::struct_name<Rates>());
}

// ---- stage tables -----------------------------------------------------------

int stage_start_days(Pace pace, Stage stage) {
  // The stage may equal kStageCount, one past the last, because lifespan_days passes Stage::Count
  // to add up every stage. The loop below reads only the stages before the given one, so that
  // stays in bounds.
  TAVLIN_CHECK(size_t(pace) < kPaceCount && size_t(stage) <= kStageCount, "stage table index");
  const auto& days = kStageDays[size_t(pace)];
  int start = 0;
  for (size_t i = 0; i < size_t(stage); ++i) start += days[i];
  return start;
}

int lifespan_days(Pace pace) { return stage_start_days(pace, Stage::Count); }

// ---- clamping ---------------------------------------------------------------

void clamp_stats(Stats& s) {
  for (float* need : {&s.satiety, &s.energy, &s.happiness, &s.hygiene, &s.bladder, &s.litter,
                      &s.health, &s.bond, &s.hydration}) {
    *need = clamp_need(*need, 0.0f, 100.0f);
  }
  // The top of 1.6 leaves room above 1.3, where an adult turns Chubby, and 1.45, where weight
  // costs health.
  s.weight = clamp_need(s.weight, 0.75f, 1.6f);
}

void clamp_traits(Traits& t) {
  for (float* trait : {&t.glutton, &t.affectionate, &t.grumpy, &t.adventurous, &t.lazy,
                       &t.playful}) {
    *trait = clamp_need(*trait, 0.0f, 1.0f);
  }
}

// ---- alerts -----------------------------------------------------------------

bool alert_holds(const Cat& cat, Need need) {
  // The limits are strict: satiety of exactly 25 is no hunger. Sick follows the flag and not the
  // health value, so that alert lasts until the cat recovers.
  const Stats& s = cat.stats;
  switch (need) {
    case Need::Hunger: return s.satiety < 25.0f;
    case Need::Thirst: return s.hydration < 25.0f;
    case Need::Sleep: return s.energy < 15.0f;
    case Need::Litter: return s.litter > 70.0f;
    case Need::Dirty: return s.hygiene < 25.0f;
    case Need::Lonely: return s.happiness < 25.0f;
    case Need::Sick: return cat.sick;
    case Need::Count: break;
  }
  return false;
}

// ---- the step ---------------------------------------------------------------

namespace {

void emit(std::vector<SimEvent>& events, SimEventKind kind, uint8_t data = 0) {
  events.push_back(SimEvent{kind, data});
}

// The first match wins, so weight 1.4 with 8 mistakes gives Chubby, not Grumpy. Bond 70 with 4
// mistakes matches no branch and stays Balanced, with the traits untouched. It shifts the traits
// each time it runs, so it must run once per cat.
AdultType choose_adult_type(Cat& cat) {
  Traits& t = cat.traits;
  const Stats& s = cat.stats;
  AdultType type = AdultType::Balanced;
  if (s.weight > 1.3f) {
    type = AdultType::Chubby;
    t.glutton += 0.15f;
    t.lazy += 0.2f;
  } else if (cat.care_mistakes >= 6) {
    type = AdultType::Grumpy;
    t.grumpy += 0.3f;
    t.affectionate -= 0.2f;
  } else if (s.bond > 60.0f && cat.care_mistakes < 3) {
    type = AdultType::Cuddly;
    t.affectionate += 0.2f;
    t.grumpy -= 0.2f;
  } else if (s.bond < 30.0f) {
    type = AdultType::Independent;
    t.affectionate -= 0.15f;
    t.adventurous += 0.15f;
  }
  clamp_traits(t);
  return type;
}

// Steps 3 to 13 of the needs: decay, bond, box, weight and health over g
// (scaled hours), ending clamped.
void advance_stats(Cat& cat, float g, Activity activity, bool offline, const Rates& rates) {
  // Order matters here: the bond, weight and damage tests read values already changed in this
  // step, and these may lie outside their ranges until the clamp at the end.
  Stats& s = cat.stats;
  const Traits& t = cat.traits;
  TAVLIN_CHECK(size_t(cat.stage) < kStageCount, "cat stage");
  const float stage_factor = kStageFactor[size_t(cat.stage)];
  const bool asleep = activity == Activity::Asleep;
  const bool senior = cat.stage == Stage::Senior;

  // The glutton trait scales hunger from 0.7 at zero to 1.3 at one.
  s.satiety -= stage_factor * rates.satiety_decay * g * (0.7f + 0.6f * t.glutton);

  const float thirst = rates.thirst * g;
  s.hydration -= asleep ? thirst * 0.5f : thirst;

  switch (activity) {
    case Activity::Resting: s.energy += 0.3f * rates.energy_gain_asleep * g; break;
    case Activity::Asleep: s.energy += rates.energy_gain_asleep * g; break;
    // Play tires every cat alike, whatever its age or health.
    case Activity::Exercise: s.energy -= 2.5f * rates.energy_decay_awake * g; break;
    default: {
      const float loss = stage_factor * rates.energy_decay_awake * g * (0.8f + 0.5f * t.lazy);
      s.energy -= cat.sick ? loss * 1.5f : loss;
      break;
    }
  }

  // For playful 0.7 and affectionate 0.5 this is 0.7 + 0.42 + 0.15 = 1.27, and 0.381 when asleep.
  float mood = 0.7f + 0.6f * t.playful + 0.3f * t.affectionate;
  if (asleep) mood *= 0.3f;
  s.happiness -= rates.happiness_decay * g * mood;
  if (activity == Activity::Exercise) {
    s.happiness += 25.0f * g;
    s.weight -= 0.02f * g;
  }

  s.hygiene -= rates.hygiene_decay * g;

  // The elder factor applies only to a senior that has one set; otherwise the bladder fills at the
  // plain rate.
  const float litter_factor = senior && cat.elder.litter ? *cat.elder.litter : 1.0f;
  const float bladder = rates.bladder_gain * g * litter_factor;
  s.bladder += asleep ? bladder * 0.5f : bladder;

  // Grumpiness damps the bond both ways: at 1.0 it halves gains and losses alike.
  const float bond_weight = 1.0f - 0.5f * cat.traits.grumpy;
  const bool well_met = s.satiety > 30.0f && s.hydration > 30.0f && s.litter < 70.0f &&
                        s.hygiene > 30.0f && s.happiness > 30.0f;
  // Matters only when the needs are not well met: satiety 20 costs bond at the fade rate, satiety
  // 10 at the neglect rate. Poor hygiene alone never makes it critical.
  const bool critical =
      s.satiety < 15.0f || s.hydration < 15.0f || s.litter > 85.0f || s.happiness < 15.0f;
  if (!well_met) {
    s.bond -= bond_weight * g * (critical ? rates.bond_neglect : rates.bond_fade);
  } else if (!offline && cat.memory.rough_handling < 0.3f) {
    // Care counts only while the user is there to give it.
    s.bond += bond_weight * g * rates.bond_care;
  } else {
    // The needs are met, but the program is closed or rough handling is 0.3 or more, so the bond
    // fades.
    s.bond -= bond_weight * g * rates.bond_fade;
  }

  // Comes after the bond decision, so this loss affects the bond from the next step on, but it
  // already counts for the damage below.
  if (s.litter > 70.0f) {
    s.happiness -= 2.0f * g;
    s.hygiene -= g;
  }

  // Satiety from 90 to 95 leaves the weight alone. Between 30 and 90 the weight drifts towards
  // 1.0: at 1.2 it loses 0.0004 per scaled hour.
  if (s.satiety > 95.0f) {
    s.weight += 0.0015f * g * (t.glutton + 0.5f);
  } else if (s.satiety < 30.0f) {
    s.weight -= 0.006f * g;
  } else if (s.satiety < 90.0f) {
    s.weight += 0.002f * g * (1.0f - s.weight);
  }

  // The causes add up: starving and parched together cost 6 points per scaled hour, which empties
  // full health in under 17. Health grows only when there is no damage at all and the cat is not
  // sick.
  float damage = 0.0f;
  if (s.satiety < 15.0f) damage += 3.0f;
  if (s.hydration < 15.0f) damage += 3.0f;
  if (s.hygiene < 20.0f) damage += 1.5f;
  if (s.litter > 85.0f) damage += 1.0f;
  if (s.happiness < 15.0f) damage += 1.0f;
  if (s.weight > 1.45f) damage += 0.5f;
  // Old age wears a senior down steadily: it never regains health.
  if (senior) damage += 0.3f;
  if (damage > 0.0f) {
    s.health -= damage * g;
  } else if (!cat.sick) {
    s.health += 2.0f * g;
  }

  clamp_stats(s);
}

// Must run after the stats have moved and before update_alerts, which reads the sick flag. At most
// one change happens per step.
void update_sickness(Cat& cat, int64_t now_unix, std::vector<SimEvent>& events) {
  if (!cat.sick && cat.stats.health < kSickBelow) {
    cat.sick = true;
    emit(events, SimEventKind::BecameSick);
    log_history(cat, now_unix, HistoryTag::Sick);
  } else if (cat.sick && cat.stats.health > kRecoveredAbove) {
    cat.sick = false;
    emit(events, SimEventKind::Recovered);
    log_history(cat, now_unix, HistoryTag::Recovered);
  }
}

void update_alerts(Cat& cat, std::vector<SimEvent>& events) {
  // Settled alerts go first, so a need that lapses again later gets a new start time and can be
  // counted as another mistake.
  std::erase_if(cat.alerts, [&](const Alert& a) { return !alert_holds(cat, a.need); });
  for (Need need : kAlertOrder) {
    if (!alert_holds(cat, need)) continue;
    bool pending = std::any_of(cat.alerts.begin(), cat.alerts.end(),
                               [&](const Alert& a) { return a.need == need; });
    if (pending) continue;
    // The start is taken from the cat's age, not the wall clock, so count_care_mistakes can
    // measure it by subtracting ages.
    cat.alerts.push_back(Alert{need, cat.age, false});
    emit(events, SimEventKind::AlertRaised, uint8_t(need));
  }
}

void count_care_mistakes(Cat& cat, const Rates& rates, int64_t now_unix,
                         std::vector<SimEvent>& events) {
  const double allowed = double(rates.mistake_after_hours) * kSecsPerHour;
  for (Alert& alert : cat.alerts) {
    // An alert counts once, and only when strictly older than the allowance: with 2 hours allowed,
    // at more than 7200 seconds.
    if (alert.counted || !(cat.age - alert.since > allowed)) continue;
    alert.counted = true;
    cat.care_mistakes += 1;
    emit(events, SimEventKind::CareMistake, uint8_t(alert.need));
    log_history(cat, now_unix, HistoryTag::CareMistake, uint8_t(alert.need));
  }
}

bool dies_now(const Cat& cat, const LifeConfig& life, const Rates& rates) {
  // A cat dies of neglect only after health has really been at zero, even
  // when balance.json allows no time there at all.
  const bool neglected = cat.zero_health_secs > 0.0 &&
                         cat.zero_health_secs >= double(rates.neglect_death_hours) * kSecsPerHour;
  // Before the senior stage, or with stay_adult set, age cannot kill. Only the rule that includes
  // neglect can end such a life.
  if (life.stay_adult || cat.stage != Stage::Senior) {
    return life.death == DeathRule::OldAgeOrNeglect && neglected;
  }
  const bool old = cat.age >= double(lifespan_days(life.pace)) * kSecsPerDay;
  switch (life.death) {
    case DeathRule::Never: return false;
    case DeathRule::OldAge: return old;
    case DeathRule::OldAgeOrNeglect: return old || neglected;
    case DeathRule::Count: break;
  }
  return false;
}

}  // namespace

std::vector<SimEvent> tick_needs(Cat& cat, double dt, Activity activity, bool offline,
                                 int64_t now_unix, const LifeConfig& life, const Rates& rates) {
  std::vector<SimEvent> events;
  // A dead cat, or a step that is zero, negative, NaN or infinite, changes nothing and returns no
  // events.
  if (!(dt > 0.0) || !std::isfinite(dt) || !cat.alive) return events;
  cat.age += dt;

  const float hours = float(dt / kSecsPerHour);
  // The offline factor slows the needs only; age, rough handling, trait drift and the zero-health
  // timer run on the full time.
  const float g = offline ? hours * rates.offline_factor : hours;
  advance_stats(cat, g, activity, offline, rates);

  Memory& memory = cat.memory;
  // Rough handling fades by 0.05 an hour, so 1.0 takes 20 hours to clear.
  memory.rough_handling = std::max(0.0f, memory.rough_handling - 0.05f * hours);
  // Treats of the last day make the next one worth less; older ones are forgotten.
  std::erase_if(memory.treats, [&](double at) { return !(cat.age - at < kSecsPerDay); });

  // Each call feeds the next: sickness sets the flag that alerts read, alerts feed the mistakes,
  // and the stage step picks an adult type from the mistakes counted so far.
  update_sickness(cat, now_unix, events);
  update_alerts(cat, events);
  count_care_mistakes(cat, rates, now_unix, events);
  update_stage(cat, life.stay_adult, life.pace, now_unix, events);

  const float weeks = float(dt / kSecsPerWeek);
  // Runs from -1 at bond 0 to 1 at bond 100. A week at full bond adds 0.15 to affectionate and,
  // without rough handling, takes 0.1 from grumpy.
  const float bond_lean = (cat.stats.bond - 50.0f) / 50.0f;
  cat.traits.affectionate += weeks * 0.15f * bond_lean;
  cat.traits.grumpy += weeks * (0.2f * memory.rough_handling - 0.1f * bond_lean);
  clamp_traits(cat.traits);

  // A step that ends at zero health counts in full, and one that ends above zero starts the timer
  // over. It must be updated before dies_now reads it.
  cat.zero_health_secs = cat.stats.health <= 0.0f ? cat.zero_health_secs + dt : 0.0;

  if (dies_now(cat, life, rates)) {
    cat.alive = false;
    emit(events, SimEventKind::Died);
    log_history(cat, now_unix, HistoryTag::Died);
  }
  return events;
}

void update_stage(Cat& cat, bool stay_adult, Pace pace, int64_t now_unix,
                  std::vector<SimEvent>& events) {
  const double days = cat.age / kSecsPerDay;
  if (days < stage_start_days(pace, Stage::Junior)) return;
  // Starts from the last stage and narrows down by age, so a long gap can jump over stages and
  // report only the one reached.
  Stage target = Stage::Senior;
  if (days < stage_start_days(pace, Stage::Adult)) {
    target = Stage::Junior;
  } else if (stay_adult || days < stage_start_days(pace, Stage::Senior)) {
    target = Stage::Adult;
  }
  // A stage never goes back, so a senior stays one even if stay_adult is switched on or a slower
  // pace is chosen.
  if (target <= cat.stage) return;

  cat.stage = target;
  emit(events, SimEventKind::StageReached, uint8_t(target));
  log_history(cat, now_unix, HistoryTag::Stage, uint8_t(target));

  // A cat that skips the adult stage after a long gap gets no adult type.
  if (target != Stage::Adult || cat.adult_type) return;
  // Guarded by the adult_type test above, so the type is chosen and its trait shifts are applied
  // only once.
  AdultType type = choose_adult_type(cat);
  cat.adult_type = type;
  emit(events, SimEventKind::Evolved, uint8_t(type));
  log_history(cat, now_unix, HistoryTag::Evolved, uint8_t(type));
}

}  // namespace tavlin
