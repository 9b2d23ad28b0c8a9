/*
 * Turns monitor work areas into floor spans, world bounds and seams, and answers geometric
 * questions about where a body stands, walks, climbs or lands. Y grows downwards, so a smaller y
 * is higher up. Floor spans may overlap in x when monitors are stacked, so the lookups differ in
 * how they choose among them: first in the list, nearest in height, or next below. The wall test
 * builds on these lookups. Returned pointers refer into the caller's vectors and last only until
 * those change.
 */
#include "core/nav/world.h"

#include <algorithm>
#include <cmath>

namespace tavlin {

std::string to_string(const Support& support) {
  switch (support.kind) {
    case SupportKind::Air:
      return "Air";
    case SupportKind::Floor:
      return "Floor";
    case SupportKind::Platform:
      return "Platform(" + std::to_string(support.platform.v) + ")";
  }
  return "?";
}

World build_world(std::span<const WorkArea> areas) {
  World world;
  std::vector<FloorSpan> spans;
  spans.reserve(areas.size());
  for (const WorkArea& a : areas) spans.push_back({a.left, a.right, a.bottom});
  // Merging below looks only at the last span kept, so spans must come in order of left end.
  // Stability keeps equal left ends in the order of the areas, which decides what first_floor_at
  // returns for stacked monitors.
  std::stable_sort(spans.begin(), spans.end(),
                   [](const FloorSpan& a, const FloorSpan& b) { return a.x0 < b.x0; });
  for (const FloorSpan& s : spans) {
    if (!world.floors.empty()) {
      FloorSpan& last = world.floors.back();
      if (std::fabs(s.y - last.y) < 1.0f && s.x0 <= last.x1 + 1.0f) {
        // The max matters when the new span lies wholly inside the last one: 0..1000 followed by
        // 200..600 must stay 1000 wide.
        last.x1 = std::max(last.x1, s.x1);
        continue;
      }
    }
    world.floors.push_back(s);
  }
  for (const WorkArea& a : areas) {
    world.min_x = std::min(world.min_x, a.left);
    world.min_y = std::min(world.min_y, a.top);
    world.max_x = std::max(world.max_x, a.right);
  }
  for (const WorkArea& a : areas) {
    for (const WorkArea& b : areas) {
      // Edges must meet within 1.5 and the heights must overlap, so monitors touching only at a
      // corner give no seam.
      if (std::fabs(a.right - b.left) < 1.5f && a.top < b.bottom && a.bottom > b.top) {
        world.seams.push_back(a.right);
      }
    }
  }
  return world;
}

std::optional<FloorSpan> find_floor_under(const std::vector<FloorSpan>& floors, float x, float y) {
  const FloorSpan* best = nullptr;
  for (const FloorSpan& s : floors) {
    // The 6 px of slack still finds a floor slightly above y. With floors at -40 and 1040, y = 60
    // gives 1040.
    if (s.x0 <= x && x <= s.x1 && s.y >= y - 6.0f && (!best || s.y < best->y)) best = &s;
  }
  if (!best) return std::nullopt;
  return *best;
}

const FloorSpan* first_floor_at(const std::vector<FloorSpan>& floors, float x) {
  for (const FloorSpan& s : floors) {
    if (s.x0 <= x && x <= s.x1) return &s;
  }
  return nullptr;
}

const FloorSpan* floor_near(const std::vector<FloorSpan>& floors, float x, float y) {
  const FloorSpan* best = nullptr;
  for (const FloorSpan& s : floors) {
    if (s.x0 <= x && x <= s.x1 && (!best || std::fabs(s.y - y) < std::fabs(best->y - y))) {
      best = &s;
    }
  }
  return best;
}

const Platform* find_platform(const World& world, PlatformId id) {
  for (const Platform& p : world.platforms) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

std::optional<XRange> span_of_support(const World& world, const Support& support, float x) {
  switch (support.kind) {
    case SupportKind::Air:
      return std::nullopt;
    case SupportKind::Floor:
      if (const FloorSpan* s = first_floor_at(world.floors, x)) return XRange{s->x0, s->x1};
      return std::nullopt;
    case SupportKind::Platform:
      if (const Platform* p = find_platform(world, support.platform)) return XRange{p->x0, p->x1};
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<XRange> span_under_body(const World& world, const Support& support, float x,
                                      float y) {
  // Height matters only for floors, where span_of_support would take the first span at x even if
  // the body stands on another.
  if (support.kind != SupportKind::Floor) return span_of_support(world, support, x);
  if (const FloorSpan* s = floor_near(world.floors, x, y)) return XRange{s->x0, s->x1};
  return std::nullopt;
}

float walk_end_x(float x, float min_x, float max_x, const std::optional<XRange>& surface,
                 float half_width) {
  float end = clamp_into(x, min_x + half_width, max_x - half_width);
  // Applied last, so the surface's ends win over the world's sides.
  if (surface) end = clamp_into(end, surface->x0 + 0.3f * half_width, surface->x1 - 0.3f * half_width);
  return end;
}

float wall_foot_x(const Wall& wall, float x, float margin) {
  if (wall.kind == WallKind::Side) return wall.x0;
  const float lo = wall.x0 + margin;
  // On a curtain narrower than two margins the inner max keeps the bounds ordered, and the foot is
  // x0 + margin.
  return clamp_into(x, lo, std::max(wall.x1 - margin, lo));
}

bool can_reach_wall(const Wall& wall, const World& world, const Support& support, float x, float y,
                    float scale, float half_width) {
  const float foot = wall_foot_x(wall, x, half_width);
  bool on_own_surface = false;
  if (auto span = span_under_body(world, support, x, y)) {
    on_own_surface = span->x0 + 2.0f <= foot && foot <= span->x1 - 2.0f;
  }
  // A body on the floor may also walk to a neighbouring span if its height is within 2 of y.
  if (!on_own_surface && support.kind == SupportKind::Floor) {
    const FloorSpan* s = floor_near(world.floors, foot, y);
    on_own_surface = s && std::fabs(s->y - y) <= 2.0f;
  }
  if (!on_own_surface) return false;
  if (!(std::fabs(foot - x) < 260.0f * scale)) return false;
  // At y = 800 and scale 1, the wall's top must be above 760 and its bottom below 740.
  if (!(wall.y0 < y - 40.0f * scale && wall.y1 > y - 60.0f * scale)) return false;
  return wall.y0 > world.min_y - 1.0f;
}

std::optional<Point> find_landing(float wanted_x, const Platform& platform, float half_width,
                                  float max_distance) {
  const float x =
      clamp_into(wanted_x, platform.x0 + 1.5f * half_width, platform.x1 - 1.5f * half_width);
  // The limit applies to the shift made by clamping: for a platform 400..600 and half width 16, a
  // wanted 390 becomes 424, which needs max_distance above 34.
  if (std::fabs(x - wanted_x) < max_distance) return Point{x, platform.y};
  return std::nullopt;
}

}  // namespace tavlin
