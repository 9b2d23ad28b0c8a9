#pragma once
// The time the program was closed, replayed in simplified form: the cats eat
// from their bowls, drink and use the box by themselves, sleep when tired, and
// their needs run at the offline rates, in steps of at most a minute.

#include <cstdint>
#include <vector>

#include "core/record/cat.h"
#include "core/record/settings.h"
#include "core/sim/needs.h"

namespace tavlin {

// The longest closed time that is replayed: 90 days, s.
inline constexpr double kMaxOfflineSecs = 7776000.0;

// Replays gap seconds (at most 90 days) that ended at now_unix; water is the
// shared water level, drunk from as the cat goes. Returns the events of every
// step in order; nothing happens to a dead cat or over no time.
std::vector<SimEvent> catch_up_offline(Cat& cat, double gap, int64_t now_unix,
                                       const LifeConfig& life, const Rates& rates, float& water);

}  // namespace tavlin
