/*
 * Turns saved fractions, saved places and cat positions into desktop coordinates and lookups. Most
 * positions go through the primary monitor's work area; the bowls are then spread so that they
 * keep a minimum distance. No state is held here: the functions answer from their arguments, and
 * only the default props and the hammock platforms are written back into the object passed in.
 */
#include "app/logic/places.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/base/convert.h"

namespace tavlin {

const Monitor* primary_monitor(std::span<const Monitor> monitors) {
  for (const Monitor& m : monitors) {
    // Left and top count as inside, right and bottom don't, so a monitor that ends at x = 0 leaves
    // the origin to its neighbour.
    if (m.bounds.left <= 0 && 0 < m.bounds.right && m.bounds.top <= 0 && 0 < m.bounds.bottom) {
      return &m;
    }
  }
  return monitors.empty() ? nullptr : &monitors.front();
}

// The result is a view of the caller's monitors or of the single one pointed to, which must
// outlive it.
std::span<const Monitor> monitors_for_places(std::span<const Monitor> monitors,
                                             const Monitor* first_cat_monitor) {
  if (!monitors.empty() || !first_cat_monitor) return monitors;
  return std::span<const Monitor>(first_cat_monitor, 1);
}

// The fraction isn't clamped. On a work area from 2000 to 3000, 0.5 gives 2500.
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

// A place once filled counts as saved, so calling again, even with other monitors, leaves it
// alone.
void place_default_props(SaveFile& household, std::span<const Monitor> monitors) {
  if (!household.litter_x) household.litter_x = litter_box_x(household, monitors);
  if (!household.water_x) household.water_x = water_bowl_x(household, monitors);
}

// A placed spot is a screen x already; only bowl_x is a fraction and needs the monitors.
float bowl_base_x(const Cat& cat, std::span<const Monitor> monitors) {
  const Memory& m = cat.memory;
  return m.bowl_spot ? *m.bowl_spot : work_fraction_x(monitors, m.bowl_x);
}

// Gives false for equal cats in both directions, as a sort's comparison must.
bool order_cats(const std::vector<Cat>& cats, std::span<const Monitor> monitors, size_t a, size_t b) {
  bool spot_a = cats[a].memory.bowl_spot.has_value();
  bool spot_b = cats[b].memory.bowl_spot.has_value();
  if (spot_a != spot_b) return spot_a;
  return bowl_base_x(cats[a], monitors) < bowl_base_x(cats[b], monitors);
}

// Sorts indices instead of cats, so each x can be written back under its cat's own index. The sort
// is stable, which lets the cat listed first keep a contested spot.
std::vector<float> home_xs(const std::vector<Cat>& cats, std::span<const Monitor> monitors, float scale) {
  std::vector<size_t> order(cats.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return order_cats(cats, monitors, a, b); });
  const float gap = 70.0f * scale;
  std::vector<float> placed;
  std::vector<float> out(cats.size());
  for (size_t i : order) {
    float x = bowl_base_x(cats[i], monitors);
    // Moving past one bowl can bring x too close to another further right, so the check repeats
    // until none is near. With bowls at 300 and 370, a start of 330 is near both and goes to 370 +
    // 70 = 440. Each turn moves x right, so the loop ends.
    for (;;) {
      float largest = -INFINITY;
      for (float p : placed) {
        // The 0.01 of slack keeps rounding from treating a bowl exactly one gap away as too close.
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

// One bowl's place depends on the others, so the whole row is worked out. An index past the last
// cat throws std::out_of_range.
float home_x(const std::vector<Cat>& cats, std::span<const Monitor> monitors, float scale, size_t index) {
  return home_xs(cats, monitors, scale).at(index);
}

std::vector<std::pair<size_t, float>> other_bowls(std::span<const float> home_xs, size_t except) {
  std::vector<std::pair<size_t, float>> out;
  for (size_t i = 0; i < home_xs.size(); ++i) {
    if (i != except) out.emplace_back(i, home_xs[i]);
  }
  return out;
}

std::vector<float> bowl_xs(std::span<const std::pair<size_t, float>> bowls) {
  std::vector<float> out;
  for (const auto& bowl : bowls) out.push_back(bowl.second);
  return out;
}

void rebuild_hammock_platforms(World& world, const std::vector<Hammock>& hammocks, float scale) {
  // Old hammocks go first, so repeated calls don't pile up; other platforms stay.
  std::erase_if(world.platforms, [](const Platform& p) { return is_hammock(p.id); });
  // A scale of 1.7 rounds to 2, so a hammock at 500 spans 462 to 538. The floor of 1 keeps small
  // scales from giving no width.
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
  // With affectionate 1 and grumpy 0.4 this gives 0.5 + 0.2 - 0.1 = 0.6.
  return 0.5f + 0.2f * cat.traits.affectionate - 0.25f * cat.traits.grumpy;
}

std::vector<PlatformId> platform_windows(std::span<const CatPlace> places) {
  std::vector<PlatformId> out;
  for (const CatPlace& place : places) {
    if (place.support.kind == SupportKind::Platform) out.push_back(place.support.platform);
  }
  return out;
}

// The index returned counts from the start of places, not from start. half_widths must be at least
// as long as places, and both distances must be strictly below their limits.
std::optional<size_t> cat_near_point(size_t start, std::span<const CatPlace> places,
                                     std::span<const float> half_widths, Point point, float scale) {
  for (size_t i = start; i < places.size(); ++i) {
    const CatPlace& place = places[i];
    if (place.dragged || place.hidden) continue;
    if (std::fabs(place.x - point.x) < half_widths[i] * 0.9f &&
        std::fabs(place.y - point.y) < 20.0f * scale) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace tavlin
