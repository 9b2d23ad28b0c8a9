#pragma once
// Needs by the wall clock: every cat's needs advanced by the real time since
// the last run, and what the cats' current actions do meanwhile (eating at a
// bowl, drinking, grooming, playing, sleeping beside a friend), with the
// litter box and the messes weighing on every cat.

#include <cstdint>
#include <span>
#include <vector>

#include "app/logic/household.h"
#include "core/mind/mind.h"
#include "core/nav/world.h"
#include "core/pet/action.h"
#include "core/record/save.h"
#include "core/sim/needs.h"

namespace tavlin {

// Longer gaps than this are caught up in the simplified offline way.
inline constexpr double kOnlineGapSecs = 300.0;

// What the needs step sees of one cat's body.
struct CatBodyNow {
  Action action;
  Support support;
  float x = 0.0f;
  bool facing_right = true;
  float reach = 0.0f;     // eating reach: mouth x is x +- reach
  bool dragged = false;   // held by the pointer
};

struct NeedsScene {
  float scale = 1.0f;
  float water_x = 0.0f;           // the water bowl's eat point
  std::vector<float> bowl_x;      // each cat's bowl, in cat order
  bool laser_out = false;
};

struct NeedsOutcome {
  std::vector<CatEvents> events;        // per cat, in cat order
  std::vector<size_t> nothing_to_eat;   // cats at a bowl with nothing for them
  std::vector<size_t> stop_action;      // cats whose current action ends now
};

float mouth_x(const CatBodyNow& body);

// Advances the household's cats over gap seconds of wall-clock time ending
// at unix_now. bodies and scene.bowl_x run parallel to the cats.
NeedsOutcome advance_needs(SaveFile& household, std::span<const CatBodyNow> bodies,
                           const NeedsScene& scene, double gap, double unix_now, const Rates& rates);

}  // namespace tavlin
