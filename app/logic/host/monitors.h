#pragma once
// The displays as the program last saw them, against what Windows shows now:
// whether the list changed, and where a cat that stands on no display any
// more comes back.

#include <optional>
#include <span>

#include "app/logic/desktop_scan.h"
#include "core/nav/world.h"

namespace tavlin {

// Whether the displays differ from the ones the world was built from: added,
// taken away, moved, resized, or another work area or DPI.
bool monitors_changed(std::span<const Monitor> held, std::span<const Monitor> now);

// Where a cat at (x, y) (its feet) comes back when no monitor shows it: on
// the nearest monitor, at the nearest point of its work area that leaves room
// for the cat's half width on both sides. None while some monitor's
// rectangle holds the point just above its feet, and when there is no
// monitor. A position that is not a number comes back at the top of the
// first monitor.
std::optional<Point> return_point(std::span<const Monitor> monitors, float x, float y, float half_width);

}  // namespace tavlin
