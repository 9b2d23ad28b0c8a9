#pragma once
// The toy as the tick hands it to the cats' perception.

#include <optional>

#include "app/logic/cat_step.h"

namespace tavlin {

struct App;

// The toy as the cats see it; none when no toy is out.
std::optional<ToySeen> toy_seen(const App& app);

}  // namespace tavlin
