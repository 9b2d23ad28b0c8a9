#pragma once
// One cat's part of the tick over plain data: what the cat perceives of the
// household and of the other cats, the body factors set every tick, the point
// it looks at, the spread of the cats sharing a hammock after the scene is
// drawn, and the ride along on windows that moved between two scans.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "app/logic/desktop_scan.h"
#include "app/logic/kinds.h"
#include "app/logic/toys/lost_toy.h"
#include "core/art/sprite.h"
#include "core/mind/mind.h"
#include "core/nav/world.h"
#include "core/pet/pet.h"
#include "core/record/save.h"

namespace tavlin {

// For this long after feeding a hungry cat goes to its bowl before anything else.
inline constexpr double kFreshBowlSec = 30.0;
// Below this friendship a cat will not share a hammock with another.
inline constexpr float kHammockFriendship = 0.35f;
// Above this friendship the other cat is the best friend.
inline constexpr float kBestFriendship = 0.85f;

// What the other cats see of one cat's body; one per cat, in cat order.
struct CatPlace {
  Support support;
  float x = 0.0f;
  float y = 0.0f;
  Action action;
  bool dragged = false;               // held by the pointer
  bool hidden = false;                // in a fight's cloud or the covered litter box
  std::optional<PlatformId> heading;  // the hammock its mind is on the way to
  bool forced = false;                // a forced plan waits in its mind
};

// A cat hidden in a fight's cloud (in_cloud) or inside the litter box is out
// of the other cats' and the ball's reach.
CatPlace place_of(const Pet& pet, const MindState& mind, bool dragged, bool in_cloud);

// The toy that is out, as the cats see it.
struct ToySeen {
  ToyKind kind = ToyKind::Feather;
  Point point;
  std::optional<PlatformId> window;  // the fish: the window it lies on
};

// What one tick shows every cat.
struct Surroundings {
  std::span<const CatPlace> places;  // every cat, in cat order
  std::span<const float> bowls;      // each cat's food bowl x, in cat order
  float litter_x = 0.0f;
  float water_x = 0.0f;  // the water bowl itself, not an eat point
  std::span<const Monitor> monitors;
  float scale = 1.0f;
  double now = 0.0;   // seconds since start
  double idle = 0.0;  // the user's idle seconds
  std::optional<ToySeen> toy;
};

// What only this cat knows.
struct OwnSense {
  float reach = 0.0f;           // eating reach, see eating_reach
  double fed_at = -INFINITY;    // when the bowls were last filled
  double fresh_now = 0.0;       // the clock read again for this cat
  double shy_until = 0.0;       // keeps away until then
  std::optional<LostToy> lost;  // a laser dot it looks for
};

// Half the body's width: pixel factor x sprite width x 0.35.
float half_width(uint64_t sprite_width, int32_t factor);
// How far from a bowl the cat stands to eat: factor x (1.15 body + 0.6 head).
float eating_reach(const SpriteMetrics& metrics, int32_t factor);
// The cat eats from the side it stands on.
float eat_point(float bowl_x, float cat_x, float reach);

// Loafing or sleeping.
bool resting(const Action& action);

// The nearest other cat neither held by the pointer nor hidden: the horizontal distance,
// plus 400 * s on another surface; the first on ties.
std::optional<size_t> nearest_cat(std::span<const CatPlace> places, size_t cat, float scale);

// Fills the perception of the household's cat `cat` into its mind: needs and
// traits, the props, the toy, the nearest cat, the best friend with the
// devotion, and the hammocks it keeps away from.
void perceive(MindState& mind, const SaveFile& household, size_t cat, const Surroundings& around,
              const OwnSense& own);

// Sneaking, fast chasing, the chance to grab walls and the climbs' stopping
// heights, written into the body every tick.
void set_body_factors(Pet& pet, const SaveFile& household, size_t cat, const Surroundings& around,
                      const OwnSense& own, const SpriteMetrics& metrics, int32_t factor);

// What the cat looks at: the living cat it chases or plays with, else a toy
// other than the fish, else the cursor.
Point point_of_interest(const SaveFile& household, std::span<const CatPlace> places,
                        std::optional<uint64_t> social_target, const std::optional<ToySeen>& toy,
                        Point cursor);

// ---- hammocks ---------------------------------------------------------------

struct HammockMove {
  size_t cat = 0;
  float x = 0.0f;  // where it rests now
};

struct HammockSpread {
  std::vector<size_t> drop;  // cats sent down: forced DropDown, action ended
  std::vector<HammockMove> moves;
  double delay = INFINITY;  // 0.03 s while a cat moves
};

// At most two friends stay on one hammock, the resting first; the others are
// sent down. A lone cat rests in the middle, a pair side by side, moving
// there at 14 px a second (in whole pixels of the scale).
HammockSpread spread_hammock_cats(const SaveFile& household, std::span<const CatPlace> places,
                                  float scale, double since_last_scene);

// ---- rescans ----------------------------------------------------------------

// How far a cat standing on `support` rides along with its window between two
// scans: the window's move, across and up or down, when it kept its width,
// else nothing. The cat keeps standing on the window's top: a scan that sees
// a move before the window's own move event would otherwise leave a resting
// cat inside the window, as that event then finds nothing left to carry.
Point ride_along(const Support& support, std::span<const Platform> before,
                 std::span<const Platform> after);

}  // namespace tavlin
