#pragma once
// Where the shared things stand on the desktop, and where the cats are to
// each other: places saved as fractions of the primary monitor's work area,
// the defaults of the litter box and the water bowl, the food bowls side by
// side, the hammock platforms, the cat at a point and the windows that carry
// cats.

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "app/logic/cat_step.h"
#include "app/logic/desktop_scan.h"
#include "core/nav/world.h"
#include "core/record/save.h"

namespace tavlin {

// The monitor whose rectangle holds the point (0, 0); else the first one;
// nullptr when there are none.
const Monitor* primary_monitor(std::span<const Monitor> monitors);

// The monitors that places are measured on: every display, or, when none is
// known, the display of the first cat (none without cats either).
std::span<const Monitor> monitors_for_places(std::span<const Monitor> monitors,
                                             const Monitor* first_cat_monitor);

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

// Where a cat's bowl would stand alone: its placed spot, else its fraction
// of the primary work area.
float bowl_base_x(const Cat& cat, std::span<const Monitor> monitors);

// True when cat a's bowl is placed before cat b's: cats with a placed spot
// first, then by base x; equal cats keep their list order.
bool order_cats(const std::vector<Cat>& cats, std::span<const Monitor> monitors, size_t a, size_t b);

// The x of every cat's food bowl, in cat order: each starts at its placed
// spot, else at its fraction of the primary work area; cats with a placed
// spot go first, then by that x, and a bowl that would stand closer than
// 70 px (scaled) to one already placed moves right of it.
std::vector<float> home_xs(const std::vector<Cat>& cats, std::span<const Monitor> monitors, float scale);
float home_x(const std::vector<Cat>& cats, std::span<const Monitor> monitors, float scale, size_t index);

// For placing one cat's bowl: (index, bowl x) of every other cat, in cat
// order, and the x values of such a list.
std::vector<std::pair<size_t, float>> other_bowls(std::span<const float> home_xs, size_t except);
std::vector<float> bowl_xs(std::span<const std::pair<size_t, float>> bowls);

// ---- hammocks ---------------------------------------------------------------

// Replaces the world's hammock platforms with one per hammock, 38 px
// (scaled by whole pixels) wide, centred on the hammock; a hand-edited save
// with more than kMaxHammocks hangs only the first ones.
void rebuild_hammock_platforms(World& world, const std::vector<Hammock>& hammocks, float scale);

// ---- other cats -------------------------------------------------------------

// How much this cat likes the other: the stored friendship, else a first
// impression from its own temperament.
float friendship_towards(const Cat& cat, uint64_t other_id);

// The platforms the cats stand on, in cat order, repeats kept.
std::vector<PlatformId> platform_windows(std::span<const CatPlace> places);

// From start on, the first cat neither held nor hidden whose feet are near the
// point: within 0.9 of its half body width along x and 20 px (scaled) along
// y. half_widths runs parallel to places. To look further, call again from
// the one after it.
std::optional<size_t> cat_near_point(size_t start, std::span<const CatPlace> places,
                                     std::span<const float> half_widths, Point point, float scale);

}  // namespace tavlin
