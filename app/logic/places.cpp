#include "app/logic/places.h"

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

void place_default_props(SaveFile& household, std::span<const Monitor> monitors) {
  if (!household.litter_x) household.litter_x = litter_box_x(household, monitors);
  if (!household.water_x) {
    household.water_x = household.cats.empty() ? 0.0f : work_fraction_x(monitors, 0.4f);
  }
}

}  // namespace tavlin
