/*
 * Plays a closed period for one cat as a loop of short steps: each settles whether it sleeps, lets
 * it eat, drink and use the litter where a level calls for it, and only then runs its needs on.
 */
#include "core/sim/offline.h"

#include <algorithm>

#include "core/base/convert.h"
#include "core/sim/care.h"

namespace tavlin {

namespace {

constexpr double kStepSecs = 60.0;

}  // namespace

std::vector<SimEvent> catch_up_offline(Cat& cat, double gap, int64_t now_unix,
                                       const LifeConfig& life, const Rates& rates, float& water) {
  std::vector<SimEvent> events;
  // NaN and negative gaps (a clock set back) replay nothing.
  gap = gap > 0.0 ? std::min(gap, kMaxOfflineSecs) : 0.0;
  if (gap == 0.0 || !cat.alive) return events;

  // Truncating both gap here and done below makes the last stamp exactly now_unix: a gap of 90.5
  // gives now_unix - 30, then now_unix.
  const int64_t start = now_unix - trunc_to<int64_t>(gap);
  // The limit is 30 here but 25 in the loop, so a cat at 27 starts asleep, yet would not drop off
  // at 27 once awake.
  bool asleep = cat.stats.energy < 30.0f;
  double done = 0.0;
  while (done < gap && cat.alive) {
    // Wide bounds keep a tired cat asleep until it is really rested.
    if (asleep && cat.stats.energy > 95.0f) {
      asleep = false;
    } else if (!asleep && cat.stats.energy < 25.0f) {
      asleep = true;
    }
    const double step = std::min(kStepSecs, gap - done);
    if (cat.stats.satiety < 50.0f && cat.memory.bowl_food > 0.0f) eat_from_bowl(cat, 25.0f);
    if (cat.stats.hydration < 50.0f) drink_from_bowl(cat, water, 40.0f);
    if (cat.stats.bladder > 85.0f) use_litter(cat, rates.litter_per_use);
    done += step;
    auto step_events = tick_needs(cat, step, asleep ? Activity::Asleep : Activity::Other, true,
                                  start + trunc_to<int64_t>(done), life, rates);
    events.insert(events.end(), step_events.begin(), step_events.end());
  }
  return events;
}

}  // namespace tavlin
