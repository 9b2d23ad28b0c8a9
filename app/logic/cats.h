#pragma once
// The household's cats as they come and go: adopting one (and the refusals),
// what the simulation's events show over a cat, the death flow with its
// memorial entry and message, the end of follow mode, and the climbing route
// a following cat takes towards a pointer held high.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/logic/kinds.h"
#include "app/logic/slot.h"
#include "core/base/rng.h"
#include "core/breed/breed.h"
#include "core/nav/world.h"
#include "core/pet/pet.h"
#include "core/pet/step.h"
#include "core/record/save.h"
#include "core/record/settings.h"
#include "core/sim/needs.h"

namespace tavlin {

// The menus and panels adopt up to this many cats; the command line may add more.
inline constexpr size_t kMaxAdoptedCats = 6;

// The cat's breed has a fixed name: the cat keeps it and cannot be renamed.
bool is_own_cat(const Cat& cat, const std::vector<Breed>& breeds);

// ---- adopting ---------------------------------------------------------------

struct Adoption {
  std::optional<Cat> cat;  // the new cat, or none when refused
  std::string refusal;     // the message to show when refused
};

// A new cat of breed_index (none: a random eligible breed), aged to the start
// stage. Refused with "adopt.full" at six cats, and also when no breed is
// eligible; with "adopt.already" for a named breed whose cat lives. Those two
// refusals leave rng untouched. A breed index past the list gives nothing.
Adoption adopt_cat(const std::vector<Cat>& cats, const std::vector<Breed>& breeds,
                   std::optional<size_t> breed_index, Stage start, const LifeConfig& life,
                   double now_unix, Rng& rng, Lang lang);

// ---- the simulation's events ------------------------------------------------

inline constexpr double kEventIconSecs = 4.0;

struct SimReaction {
  std::optional<IconKind> icon;  // shown for kEventIconSecs; the last event's wins
  bool died = false;             // the events after the death are not handled
};

SimReaction react_to_sim_events(std::span<const SimEvent> events);

// ---- the death flow ---------------------------------------------------------

// "died.message" for the cat: its name, and its age in whole days.
std::string death_message(Lang lang, const Cat& cat);

// The death of cat `index`: its memorial entry, and its message added to the
// pending one. Returns the kitten that comes when it was the last cat (none
// when no breed is eligible). The caller then removes the cat and adds the
// kitten.
std::optional<Cat> mourn_cat(SaveFile& household, size_t index, const std::vector<Breed>& breeds,
                             double now_unix, Lang lang, std::optional<std::string>& pending,
                             Rng& rng);

// ---- follow mode ------------------------------------------------------------

// Follow mode off. A followed cat (nullptr when it is gone) that is perched on
// a wall following the pointer lets go of it.
void end_follow(FollowMode& mode, Pet* followed, double now);

// Whether a cat's window shows when the cats come back from hiding for a
// full-screen program: not while it is in a fight's dust cloud or inside the
// covered litter box; those come out on their own.
bool shown_after_full_screen(bool in_cloud, ActionKind action);

// What follow mode knows when the pointer is far above the cat.
struct FollowContext {
  Point cursor;
  float x = 0.0f;  // the cat
  float y = 0.0f;
  float half_width = 0.0f;
  float scale = 1.0f;
  std::optional<XRange> span;  // of the surface the cat stands on
};

struct ScoredPlan {
  Plan plan;
  float score = 0.0f;  // the smallest wins
};

// A curtain across the pointer is climbed straight away; a side wall on the
// cat's own surface within 160 px (scaled) of the pointer is walked to, then
// climbed. The climb perches 25 px (scaled) below the pointer, within the
// wall. Anything else gives none.
std::optional<ScoredPlan> climb_route_to_pointer(const Wall& wall, const FollowContext& context);

}  // namespace tavlin
