#pragma once
// Where a chased laser dot went away, kept by each cat for its search.

namespace tavlin {

// Where a vanished laser dot was last seen, and until when the cat looks.
struct LostToy {
  float x = 0.0f;
  double until = 0.0;
};

}  // namespace tavlin
