#pragma once
// Where the shared things stand on the desktop: places saved as fractions of
// the primary monitor's work area, and the defaults of the litter box and the
// water bowl.

#include <span>

#include "app/logic/desktop_scan.h"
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

// Gives the litter box and the water bowl a place when they have none. The
// scratching post stays where the user puts it, and nowhere until then.
void place_default_props(SaveFile& household, std::span<const Monitor> monitors);

}  // namespace tavlin
