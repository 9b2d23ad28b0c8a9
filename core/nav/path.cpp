// Path finding: the nodes, the hop test between two of them, the plain
// breadth-first search, and the cached graph with its one search per decision.

#include "core/nav/path.h"

#include <algorithm>
#include <cmath>

namespace tavlin {

namespace {

float width(const PathNode& n) { return n.x1 - n.x0; }

// A wall that may carry a cat from a up onto b.
bool wall_spans(const Wall& w, const PathNode& a, const PathNode& b, float max_height) {
  return w.y0 < a.y - 10.0f && w.y0 - 1.0f <= b.y && w.y1 >= a.y - 0.8f * max_height;
}

bool climb_between(const PathNode& a, const PathNode& b, const Wall& w, float m, float gap,
                   Hop& hop) {
  if (w.kind == WallKind::Curtain) {
    const float a_lo = std::max(a.x0, w.x0 + 2.0f * m);
    const float a_hi = std::min(a.x1, w.x1 - 2.0f * m);
    const float b_lo = std::max(b.x0, w.x0 + 2.0f * m) + m;
    const float b_hi = std::min(b.x1, w.x1 - 2.0f * m) - m;
    if (!(a_hi > a_lo) || !(b_hi > b_lo)) return false;
    const float x = (b_lo + b_hi) * 0.5f;
    hop.target = ClimbTarget::over(x, b.id);
    hop.start_x = clamp_into(x, a_lo, a_hi);
    return true;
  }
  if (!(a.x0 + 0.5f * m <= w.x0 && w.x0 <= a.x1 - 0.5f * m)) return false;
  hop.start_x = w.x0;
  if (w.onto && *w.onto == b.id) {
    const float x = w.x0 + (w.facing_right ? 2.2f * m : -2.2f * m);
    hop.target = ClimbTarget::over(clamp_into(x, b.x0 + m, b.x1 - m), b.id);
    return true;
  }
  if (!(b.y > w.y0 + 10.0f)) return false;
  // A wall beside the platform: climb it and leap across onto the near end.
  const float d = w.facing_right ? w.x0 - b.x1 : b.x0 - w.x0;
  if (!(d >= -m && d <= 0.6f * gap)) return false;
  hop.target = ClimbTarget::leap_to(w.facing_right ? b.x1 - m : b.x0 + m, b.y);
  return true;
}

bool same_wall(const Wall& a, const Wall& b) {
  return a.onto == b.onto && a.id == b.id && a.x0 == b.x0 && a.x1 == b.x1 && a.y0 == b.y0 &&
         a.y1 == b.y1 && a.facing_right == b.facing_right && a.kind == b.kind;
}

bool same_surfaces(const HopGraph& g, const World& world, const Reach& reach) {
  if (g.reach.max_height != reach.max_height || g.reach.max_gap != reach.max_gap ||
      g.reach.margin != reach.margin) {
    return false;
  }
  if (g.floors.size() != world.floors.size() || g.platforms.size() != world.platforms.size() ||
      g.walls.size() != world.walls.size()) {
    return false;
  }
  for (size_t i = 0; i < g.floors.size(); ++i) {
    const FloorSpan& a = g.floors[i];
    const FloorSpan& b = world.floors[i];
    if (a.x0 != b.x0 || a.x1 != b.x1 || a.y != b.y) return false;
  }
  for (size_t i = 0; i < g.platforms.size(); ++i) {
    const Platform& a = g.platforms[i];
    const Platform& b = world.platforms[i];
    if (a.id != b.id || a.x0 != b.x0 || a.x1 != b.x1 || a.y != b.y) return false;
  }
  for (size_t i = 0; i < g.walls.size(); ++i) {
    if (!same_wall(g.walls[i], world.walls[i])) return false;
  }
  return true;
}

// The node a body stands on: for a floor, among the spans containing x the
// one nearest the body's height (the first on ties), as the body's own motion
// chooses; for a platform, the platform.
int64_t start_node(const std::vector<PathNode>& nodes, float x, float y, const Support& from) {
  int64_t best = -1;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const PathNode& n = nodes[i];
    if (from.kind == SupportKind::Floor && n.kind == NodeKind::Floor) {
      if (n.x0 <= x && x <= n.x1 &&
          (best < 0 || std::fabs(n.y - y) < std::fabs(nodes[size_t(best)].y - y))) {
        best = int64_t(i);
      }
    } else if (from.kind == SupportKind::Platform && n.kind == NodeKind::Platform &&
               n.id == from.platform) {
      return int64_t(i);
    }
  }
  return best;
}

// The node of a goal: for a floor, the span containing x that lies under the
// body (the highest at most 6 pixels above it or anywhere below, as
// find_floor_under), so that with stacked monitors "down to the floor" is the
// floor below the cat, not the first in the list; without one, the first span
// containing x. For a platform, the platform.
int64_t goal_node(const std::vector<PathNode>& nodes, float x, float body_y, const Support& to) {
  int64_t first = -1;
  int64_t under = -1;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const PathNode& n = nodes[i];
    if (to.kind == SupportKind::Platform) {
      if (n.kind == NodeKind::Platform && n.id == to.platform) return int64_t(i);
      continue;
    }
    if (to.kind != SupportKind::Floor || n.kind != NodeKind::Floor || !(n.x0 <= x && x <= n.x1)) {
      continue;
    }
    if (first < 0) first = int64_t(i);
    if (n.y >= body_y - 6.0f && (under < 0 || n.y < nodes[size_t(under)].y)) under = int64_t(i);
  }
  return under >= 0 ? under : first;
}

PathStep walk_step(float x) {
  PathStep step;
  step.kind = StepKind::Walk;
  step.x = x;
  return step;
}

// The move to make now for the first hop of the way. The take-off point is
// judged where a walk there can end on the start surface (walk_end_x, with
// the reach's edge as the half width): a curtain climb may start right at a
// surface's end, where no walk that stays on it arrives.
PathStep first_step(const Hop& hop, const PathNode& start, const PathNode& next, float from_x,
                    const Reach& reach, float min_x, float max_x) {
  // walk_to sits down instead of making a walk shorter than 3 pixels, so the
  // tolerance never drops below that.
  const float tolerance = std::max(0.5f * reach.margin, 3.0f);
  const float at = hop.kind == HopKind::Jump ? hop.from_x : hop.start_x;
  const float reachable = walk_end_x(at, min_x, max_x, XRange{start.x0, start.x1}, reach.edge);
  PathStep step;
  if (std::fabs(from_x - reachable) <= tolerance) {
    if (hop.kind == HopKind::Jump) {
      step.kind = StepKind::Jump;
      step.x = hop.to_x;
      step.y = next.y;
    } else {
      step.kind = StepKind::Climb;
      step.wall = hop.wall;
      step.target = hop.target;
    }
  } else {
    step.kind = StepKind::Walk;
    step.x = reachable;
  }
  return step;
}

}  // namespace

std::vector<PathNode> path_nodes(const World& world) {
  std::vector<PathNode> nodes;
  nodes.reserve(world.floors.size() + world.platforms.size());
  for (const FloorSpan& f : world.floors) nodes.push_back({NodeKind::Floor, {}, f.x0, f.x1, f.y});
  for (const Platform& p : world.platforms) {
    nodes.push_back({NodeKind::Platform, p.id, p.x0, p.x1, p.y});
  }
  return nodes;
}

namespace {

const Wall& wall_of(const Wall& w) { return w; }
const Wall& wall_of(const Wall* w) { return *w; }

// hop_between over any list of walls in world order.
template <class Walls>
Hop hop_over(const PathNode& a, const PathNode& b, const Walls& walls, const Reach& reach) {
  const float m = reach.margin;
  const float H = reach.max_height;
  const float G = reach.max_gap;
  Hop hop;
  if (width(a) >= 2.0f * m && width(b) >= 2.0f * m) {
    if (b.y < a.y) {
      const float gap = std::max(0.0f, std::max(a.x0, b.x0) - std::min(a.x1, b.x1));
      if (a.y - b.y <= H && gap <= G) {
        hop.kind = HopKind::Jump;
        hop.from_x = clamp_into((b.x0 + b.x1) * 0.5f, a.x0 + m, a.x1 - m);
        hop.to_x = clamp_into(hop.from_x, b.x0 + m, b.x1 - m);
        return hop;
      }
    } else if (b.y > a.y) {
      // A drop off the left end, then off the right end.
      const float from[2] = {a.x0 + m, a.x1 - m};
      const float to[2] = {std::min(a.x0 - m, b.x1 - m), std::max(a.x1 + m, b.x0 + m)};
      for (int i = 0; i < 2; ++i) {
        const bool lands = to[i] >= b.x0 + m && to[i] <= b.x1 - m;
        const bool off_a = to[i] < a.x0 || to[i] > a.x1;
        if (lands && off_a && std::fabs(to[i] - from[i]) <= G + 2.0f * m) {
          hop.kind = HopKind::Jump;
          hop.from_x = from[i];
          hop.to_x = to[i];
          return hop;
        }
      }
    }
  }
  if (b.kind != NodeKind::Platform || !(width(b) >= 2.0f * m) || !(a.y - b.y > 1.0f)) return hop;
  for (const auto& item : walls) {
    const Wall& w = wall_of(item);
    if (!wall_spans(w, a, b, H)) continue;
    if (climb_between(a, b, w, m, G, hop)) {
      hop.kind = HopKind::Climb;
      hop.wall = w;
      return hop;
    }
  }
  return Hop{};
}

// Whether a wall can start a climb from a at all, whatever the platform it
// leads to: the conditions of the climb that depend on a alone.
bool climbable_from(const Wall& w, const PathNode& a, const Reach& reach) {
  const float m = reach.margin;
  if (!(w.y0 < a.y - 10.0f && w.y1 >= a.y - 0.8f * reach.max_height)) return false;
  if (w.kind == WallKind::Curtain) {
    return std::min(a.x1, w.x1 - 2.0f * m) > std::max(a.x0, w.x0 + 2.0f * m);
  }
  return a.x0 + 0.5f * m <= w.x0 && w.x0 <= a.x1 - 0.5f * m;
}

}  // namespace

Hop hop_between(const PathNode& a, const PathNode& b, std::span<const Wall> walls,
                const Reach& reach) {
  return hop_over(a, b, walls, reach);
}

PathStep find_path(const World& world, float from_x, float from_y, const Support& from, float to_x,
                   const Support& to, const Reach& reach) {
  const std::vector<PathNode> nodes = path_nodes(world);
  const int64_t start = start_node(nodes, from_x, from_y, from);
  const int64_t goal = goal_node(nodes, to_x, from_y, to);
  if (start < 0 || goal < 0) return {};
  if (start == goal) return walk_step(to_x);

  std::vector<int64_t> came_from(nodes.size(), -1);
  std::vector<uint8_t> reached(nodes.size(), 0);
  std::vector<size_t> queue{size_t(start)};
  reached[size_t(start)] = 1;
  bool found = false;
  for (size_t head = 0; head < queue.size(); ++head) {
    const size_t taken = queue[head];
    if (taken == size_t(goal)) {
      found = true;
      break;
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
      if (reached[i]) continue;
      if (hop_between(nodes[taken], nodes[i], world.walls, reach).kind == HopKind::None) continue;
      reached[i] = 1;
      came_from[i] = int64_t(taken);
      queue.push_back(i);
    }
  }
  if (!found) return {};

  PathStep out;
  int hops = 0;
  int climbs = 0;
  size_t node = size_t(goal);
  size_t next = node;
  while (node != size_t(start)) {
    const size_t prev = size_t(came_from[node]);
    ++hops;
    if (hop_between(nodes[prev], nodes[node], world.walls, reach).kind == HopKind::Climb) ++climbs;
    next = node;
    node = prev;
  }
  const Hop first = hop_between(nodes[size_t(start)], nodes[next], world.walls, reach);
  out = first_step(first, nodes[size_t(start)], nodes[next], from_x, reach, world.min_x, world.max_x);
  out.hops = hops;
  out.climbs = climbs;
  return out;
}

HopGraph build_hop_graph(const World& world, const Reach& reach) {
  HopGraph g;
  g.reach = reach;
  g.nodes = path_nodes(world);
  g.floors = world.floors;
  g.platforms = world.platforms;
  g.walls = world.walls;
  g.first_edge.reserve(g.nodes.size() + 1);
  // Most walls stand nowhere near a given surface; testing only those that
  // could carry a cat up from it keeps a hundred-window desktop cheap.
  std::vector<const Wall*> walls;
  walls.reserve(world.walls.size());
  for (size_t a = 0; a < g.nodes.size(); ++a) {
    g.first_edge.push_back(uint32_t(g.edges.size()));
    walls.clear();
    for (const Wall& w : world.walls) {
      if (climbable_from(w, g.nodes[a], reach)) walls.push_back(&w);
    }
    for (size_t b = 0; b < g.nodes.size(); ++b) {
      if (a == b) continue;
      const Hop hop = hop_over(g.nodes[a], g.nodes[b], walls, reach);
      if (hop.kind != HopKind::None) g.edges.push_back({uint32_t(a), uint32_t(b), hop});
    }
  }
  g.first_edge.push_back(uint32_t(g.edges.size()));
  return g;
}

std::shared_ptr<const HopGraph> hop_graph(PathCache& cache, const World& world,
                                          const Reach& reach) {
  // Six cats of up to six sizes, and a spare for a world in flux.
  constexpr size_t kKeptGraphs = 8;
  for (size_t i = cache.graphs.size(); i-- > 0;) {
    if (same_surfaces(*cache.graphs[i], world, reach)) return cache.graphs[i];
  }
  if (cache.graphs.size() >= kKeptGraphs) cache.graphs.erase(cache.graphs.begin());
  cache.graphs.push_back(std::make_shared<const HopGraph>(build_hop_graph(world, reach)));
  ++cache.builds;
  return cache.graphs.back();
}

PathSearch search_paths(PathCache& cache, const World& world, const Reach& reach, float from_x,
                        float from_y, const Support& from) {
  PathSearch s;
  s.graph = hop_graph(cache, world, reach);
  s.reach = reach;
  const HopGraph& graph = *s.graph;
  s.min_x = world.min_x;
  s.max_x = world.max_x;
  s.from_x = from_x;
  s.from_y = from_y;
  s.start = start_node(graph.nodes, from_x, from_y, from);
  if (s.start < 0) return s;
  const size_t n = graph.nodes.size();
  s.via.assign(n, -1);
  s.reached.assign(n, 0);
  std::vector<uint32_t> queue;
  queue.reserve(n);
  queue.push_back(uint32_t(s.start));
  s.reached[size_t(s.start)] = 1;
  // The whole tree at once: a node's link is fixed when it is first reached,
  // before the plain search would stop at it, so every goal gets the same way.
  for (size_t head = 0; head < queue.size(); ++head) {
    const uint32_t taken = queue[head];
    for (uint32_t e = graph.first_edge[taken]; e < graph.first_edge[taken + 1]; ++e) {
      const uint32_t to = graph.edges[e].to;
      if (s.reached[to]) continue;
      s.reached[to] = 1;
      s.via[to] = int32_t(e);
      queue.push_back(to);
    }
  }
  return s;
}

PathStep path_to(const PathSearch& search, float to_x, const Support& to) {
  if (!search.graph || search.start < 0) return {};
  const HopGraph& g = *search.graph;
  const int64_t goal = goal_node(g.nodes, to_x, search.from_y, to);
  if (goal < 0) return {};
  if (goal == search.start) return walk_step(to_x);
  if (!search.reached[size_t(goal)]) return {};
  int hops = 0;
  int climbs = 0;
  int32_t edge = search.via[size_t(goal)];
  int32_t first = edge;
  uint32_t next = uint32_t(goal);
  while (edge >= 0) {
    const HopGraph::Edge& e = g.edges[size_t(edge)];
    ++hops;
    if (e.hop.kind == HopKind::Climb) ++climbs;
    first = edge;
    next = e.to;
    edge = search.via[e.from];
  }
  PathStep out = first_step(g.edges[size_t(first)].hop, g.nodes[size_t(search.start)], g.nodes[next],
                            search.from_x, search.reach, search.min_x, search.max_x);
  out.hops = hops;
  out.climbs = climbs;
  return out;
}

}  // namespace tavlin
