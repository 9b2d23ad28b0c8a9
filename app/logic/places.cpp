#include "app/logic/places.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/base/convert.h"

namespace tavlin {

const Monitor* primary_monitor(std::span<const Monitor> monitors) {
  for (const Monitor& m : monitors) {
    if (m.bounds.left <= 0 && 0 < m.bounds.right && m.bounds.top <= 0 && 0 < m.bounds.bottom) {
      return &m;
    }
  }
  return monitors.empty() ? nullptr : &monitors.front();
}

float work_fraction_x(std::span<const Monitor> monitors, float fraction) {
  const Monitor* m = primary_monitor(monitors);
  if (!m) return 0.0f;
  return float(m->work.left) + fraction * float(m->work.right - m->work.left);
}

float litter_box_x(const SaveFile& household, std::span<const Monitor> monitors) {
  if (household.litter_x) return *household.litter_x;
  if (household.cats.empty()) return 0.0f;
  return work_fraction_x(monitors, household.cats.front().memory.litter_x);
}

float water_bowl_x(const SaveFile& household, std::span<const Monitor> monitors) {
  if (household.water_x) return *household.water_x;
  return household.cats.empty() ? 0.0f : work_fraction_x(monitors, 0.4f);
}

void place_default_props(SaveFile& household, std::span<const Monitor> monitors) {
  if (!household.litter_x) household.litter_x = litter_box_x(household, monitors);
  if (!household.water_x) household.water_x = water_bowl_x(household, monitors);
}

std::vector<float> home_xs(const std::vector<Cat>& cats, std::span<const Monitor> monitors, float scale) {
  std::vector<float> base(cats.size());
  for (size_t i = 0; i < cats.size(); ++i) {
    const Memory& m = cats[i].memory;
    base[i] = m.bowl_spot ? *m.bowl_spot : work_fraction_x(monitors, m.bowl_x);
  }
  std::vector<size_t> order(cats.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    bool spot_a = cats[a].memory.bowl_spot.has_value();
    bool spot_b = cats[b].memory.bowl_spot.has_value();
    if (spot_a != spot_b) return spot_a;
    return base[a] < base[b];
  });
  const float gap = 70.0f * scale;
  std::vector<float> placed;
  std::vector<float> out(cats.size());
  for (size_t i : order) {
    float x = base[i];
    for (;;) {
      float largest = -INFINITY;
      for (float p : placed) {
        if (std::fabs(p - x) < gap - 0.01f) largest = std::max(largest, p);
      }
      if (largest == -INFINITY) break;
      x = largest + gap;
    }
    placed.push_back(x);
    out[i] = x;
  }
  return out;
}

void rebuild_hammock_platforms(World& world, const std::vector<Hammock>& hammocks, float scale) {
  std::erase_if(world.platforms, [](const Platform& p) { return is_hammock(p.id); });
  float f = float(std::max(1, round_to<int>(scale)));
  for (size_t i = 0; i < std::min(hammocks.size(), kMaxHammocks); ++i) {
    float hx = hammocks[i][0];
    world.platforms.push_back(
        Platform{hammock_id(uint32_t(i)), hx - 19.0f * f, hx + 19.0f * f, hammocks[i][1]});
  }
}

float friendship_towards(const Cat& cat, uint64_t other_id) {
  for (const auto& [id, value] : cat.memory.friends) {
    if (id == other_id) return value;
  }
  return 0.5f + 0.2f * cat.traits.affectionate - 0.25f * cat.traits.grumpy;
}

}  // namespace tavlin
