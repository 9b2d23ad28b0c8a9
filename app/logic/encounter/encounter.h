#pragma once
// Greetings and fights between two cats. An encounter is a small staged
// scene: both cats crouch facing each other, run together, vanish into a
// dust cloud and come out with a result. After a fight the loser flees, the
// winner chases it, onlookers who are close friends of a fighter come to
// groom it, and friendship and mood drop; after a greeting one walks off, the
// other follows, and they like each other a little more. At most one runs at a time. Every random value is one
// draw of the general generator, in the order the rules reach it.

#include <cstdint>

#include "app/logic/encounter/social.h"

namespace tavlin {

// False, with nothing changed, when one already runs, a cat is missing, in
// the air, hidden, held or holding a wall, or the two stand on different
// surfaces.
bool start_encounter(Social& social, uint64_t a, uint64_t b, bool fight, double now);

// Advances the encounter in progress; the delay until it next needs a look,
// 60 s when none runs.
double step_encounter(Social& social, double now);

// The cats come out of the cloud on either side, with the result.
void end_encounter(Social& social, uint64_t a, uint64_t b, bool fight, float cloud_x, double now);

// Drops the encounter; the cloud goes and every cat hidden in it shows again.
void close_encounter(Social& social);

// A hiss from one cat at another: the target is startled and keeps away for
// a while; a touchy target that dislikes the hisser may start a fight, any
// other that is awake flees.
void hiss_at(Social& social, uint64_t hisser, uint64_t target, double now);

}  // namespace tavlin
