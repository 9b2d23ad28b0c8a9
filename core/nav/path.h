#pragma once
// Routes over the surfaces of the World. Every floor span and every platform
// is a node; two nodes are joined when one jump or one wall climb leads from
// the first to the second. A breadth-first search answers with the first move
// to make now and the length of the whole way.
//
// find_path is the plain algorithm. A desktop of a hundred windows makes the
// hop tests costly, so the mind builds a HopGraph once per world and cat size
// (kept in a PathCache) and searches it once per decision for all its goals
// (PathSearch); the answers are the same.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/nav/world.h"
#include "core/pet/pet.h"

namespace tavlin {

// How far one jump may go, and how far from a surface's end a cat takes off
// or lands. The mind passes max_height 140 * s, max_gap 120 * s, margin
// 0.6 * hw and edge hw.
struct Reach {
  float max_height = 140.0f;
  float max_gap = 120.0f;
  float margin = 9.6f;
  // Half the body's width: a walk ends this far from the world's sides and
  // 0.3 of it inside its surface's ends, and a take-off point is judged from
  // where such a walk ends.
  float edge = 0.0f;
};

enum class NodeKind : uint8_t { Floor, Platform };

// A surface in the search: floors first (in world order), then platforms.
struct PathNode {
  NodeKind kind = NodeKind::Floor;
  PlatformId id;  // Platform only
  float x0 = 0.0f;
  float x1 = 0.0f;
  float y = 0.0f;
};

enum class HopKind : uint8_t { None, Jump, Climb };

// The link from one node to another.
struct Hop {
  HopKind kind = HopKind::None;
  float from_x = 0.0f;   // Jump: take off here on the first node
  float to_x = 0.0f;     // Jump: land here on the second
  float start_x = 0.0f;  // Climb: where the climb starts on the first node
  Wall wall;             // Climb
  ClimbTarget target;    // Climb
};

enum class StepKind : uint8_t { None, Walk, Jump, Climb };

// The first move on the way, and how long the whole way is.
struct PathStep {
  StepKind kind = StepKind::None;
  float x = 0.0f;      // Walk: where to; Jump: the landing x
  float y = 0.0f;      // Jump: the landing y
  Wall wall;           // Climb
  ClimbTarget target;  // Climb
  int hops = 0;
  int climbs = 0;  // how many of the hops are climbs
};

std::vector<PathNode> path_nodes(const World& world);

// The hop from node a to node b, if one jump or one climb on walls leads there.
Hop hop_between(const PathNode& a, const PathNode& b, std::span<const Wall> walls,
                const Reach& reach);

// The way from a body at (from_x, from_y) on from to the point to_x on to.
// Where floor spans overlap (stacked monitors), the body starts from the span
// nearest its height, as its own motion does, and a floor goal is the span
// containing to_x below the body (find_floor_under), else the first one. No
// way from the air.
PathStep find_path(const World& world, float from_x, float from_y, const Support& from, float to_x,
                   const Support& to, const Reach& reach);

// Every hop of a world for one reach, in node order.
struct HopGraph {
  struct Edge {
    uint32_t from = 0;
    uint32_t to = 0;
    Hop hop;
  };
  Reach reach;
  std::vector<PathNode> nodes;
  std::vector<uint32_t> first_edge;  // per node, into edges; one more entry at the end
  std::vector<Edge> edges;
  // What the graph was built from, to tell when the world has changed.
  std::vector<FloorSpan> floors;
  std::vector<Platform> platforms;
  std::vector<Wall> walls;
};

HopGraph build_hop_graph(const World& world, const Reach& reach);

// The graphs of the last few worlds and cat sizes. The host keeps one for all
// cats, so cats of one size share a graph.
struct PathCache {
  std::vector<std::shared_ptr<const HopGraph>> graphs;  // most recently built last
  uint64_t builds = 0;                                  // graphs built so far
};

// The graph for this world and reach, built when no kept graph matches.
std::shared_ptr<const HopGraph> hop_graph(PathCache& cache, const World& world, const Reach& reach);

// One breadth-first search from a body, answering for any goal. It holds its
// graph, so it stays valid whatever the cache does afterwards.
struct PathSearch {
  std::shared_ptr<const HopGraph> graph;
  Reach reach;
  float min_x = 0.0f;  // the world's bounds, for the reach's edge
  float max_x = 0.0f;
  float from_x = 0.0f;
  float from_y = 0.0f;
  int64_t start = -1;        // the body's node; -1 in the air or off every surface
  std::vector<int32_t> via;  // per node: the edge it was reached by, -1 none
  std::vector<uint8_t> reached;
};

PathSearch search_paths(PathCache& cache, const World& world, const Reach& reach, float from_x,
                        float from_y, const Support& from);

// The same answer find_path gives for this goal.
PathStep path_to(const PathSearch& search, float to_x, const Support& to);

}  // namespace tavlin
