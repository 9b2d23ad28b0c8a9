#pragma once
// SplitMix64: the one random generator of the simulation. Every saved cat,
// every body and the host carry one; the state is saved with the cat.

#include <cstdint>

namespace tavlin {

struct Rng {
  uint64_t state = 0;

  uint64_t next_u64() {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // A float in [0, 1) from the top 24 bits of one draw.
  float next_f32() { return float(next_u64() >> 40) * (1.0f / 16777216.0f); }

  // A float in [lo, hi) from one draw.
  float range(float lo, float hi) { return lo + (hi - lo) * next_f32(); }
};

}  // namespace tavlin
