#pragma once
// Where the shared things stand on the desktop: places saved as fractions of
// the primary monitor's work area, and the defaults of the litter box and the
// water bowl.

#include <span>

#include <optional>
#include <vector>

#include "app/logic/desktop_scan.h"
#include "core/nav/world.h"
#include "core/record/save.h"

namespace tavlin {

// The monitor whose rectangle holds the point (0, 0); else the first one;
// nullptr when there are none.
const Monitor* primary_monitor(std::span<const Monitor> monitors);

// The screen x of a fraction 0..1 of the primary work area's width; 0 when
// there is no monitor at all.
float work_fraction_x(std::span<const Monitor> monitors, float fraction);

// The litter box: its saved place, else the first cat's preferred fraction,
// else 0 when there are no cats.
float litter_box_x(const SaveFile& household, std::span<const Monitor> monitors);

// The water bowl: its saved place, else 40 % across the primary work area,
// else 0 when there are no cats.
float water_bowl_x(const SaveFile& household, std::span<const Monitor> monitors);

// Gives the litter box and the water bowl a place when they have none. The
// scratching post stays where the user puts it, and nowhere until then.
void place_default_props(SaveFile& household, std::span<const Monitor> monitors);

// ---- food bowls -------------------------------------------------------------

// The x of every cat's food bowl, in cat order: each starts at its placed
// spot, else at its fraction of the primary work area; cats with a placed
// spot go first, then by that x, and a bowl that would stand closer than
// 70 px (scaled) to one already placed moves right of it.
std::vector<float> home_xs(const std::vector<Cat>& cats, std::span<const Monitor> monitors, float scale);

// ---- hammocks ---------------------------------------------------------------

// Replaces the world's hammock platforms with one per hammock, 38 px
// (scaled by whole pixels) wide, centred on the hammock; a hand-edited save
// with more than kMaxHammocks hangs only the first ones.
void rebuild_hammock_platforms(World& world, const std::vector<Hammock>& hammocks, float scale);

// ---- other cats -------------------------------------------------------------

// How much this cat likes the other: the stored friendship, else a first
// impression from its own temperament.
float friendship_towards(const Cat& cat, uint64_t other_id);

}  // namespace tavlin
