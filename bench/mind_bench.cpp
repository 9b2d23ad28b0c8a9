// How long one decision of the mind takes with six cats on a desktop of a
// hundred windows: with the hop graph kept from the previous decision, and
// right after the desktop changed (the graph is built anew first).

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "core/base/rng.h"
#include "core/mind/mind.h"
#include "core/nav/path.h"

namespace tavlin {
namespace {

// Two monitors and a hundred windows scattered over them: their tops are
// platforms, their sides walls onto them, every tenth a curtain; and three
// hammocks.
World hundred_windows() {
  const std::array<WorkArea, 2> areas = {WorkArea{0.0f, 0.0f, 1920.0f, 1040.0f},
                                         WorkArea{1920.0f, 0.0f, 4480.0f, 1400.0f}};
  World w = build_world(areas);
  Rng rng{100};
  for (uint64_t i = 0; i < 100; ++i) {
    const uint64_t id = 1000 + i;
    const float left = rng.range(-100.0f, 4300.0f);
    const float right = left + rng.range(200.0f, 1200.0f);
    const float top = rng.range(50.0f, 1200.0f);
    const float bottom = top + rng.range(100.0f, 900.0f);
    if (i % 10 == 9) {
      w.walls.push_back({std::nullopt, id, left, right, top, bottom, false, WallKind::Curtain});
      continue;
    }
    w.platforms.push_back({PlatformId{id}, left, right, top});
    w.walls.push_back({PlatformId{id}, id, left, left, top, bottom, true, WallKind::Side});
    w.walls.push_back({PlatformId{id}, id, right, right, top, bottom, false, WallKind::Side});
  }
  for (uint32_t h = 0; h < 3; ++h) {
    const float x = 600.0f + 1200.0f * float(h);
    w.platforms.push_back({hammock_id(h), x, x + 150.0f, 500.0f});
  }
  return w;
}

struct Cat {
  MindState mind;
  BodyView body;
  float half_width;
};

// Six cats with busy minds: hungry, with a toy out on a window, a fish to
// chase, a friend elsewhere and hammocks about, so that a decision asks for
// many routes.
std::vector<Cat> six_cats(const World& w) {
  std::vector<Cat> cats;
  for (size_t i = 0; i < 6; ++i) {
    Cat c;
    MindState& m = c.mind;
    m.needs = Stats{45.0f, 60.0f, 50.0f, 70.0f, 65.0f, 20.0f, 90.0f, 50.0f, 1.0f, 50.0f};
    m.traits = Traits{0.5f, 0.6f, 0.3f, 0.7f, 0.3f, 0.8f, 0.2f, 0.5f, 0.4f};
    m.bowl_food = 50.0f;
    m.water = 50.0f;
    m.slots.bowl_x = 300.0f + 40.0f * float(i);
    m.slots.water_x = 900.0f;
    m.slots.litter_x = 1500.0f;
    m.slots.other_food = {340.0f, 380.0f};
    m.post_x = 1200.0f;
    m.bed_x = 2500.0f;
    m.owner_idle = 1.0;
    m.toy_in_play = true;
    m.toy_point = Point{w.platforms[3].x0 + 20.0f, w.platforms[3].y - 5.0f};
    m.goal = Spot{w.platforms[7].x0 + 30.0f, Support::on(w.platforms[7].id)};
    m.buddy = OtherCat{Support::floor(), 400.0f, 0.7f, 0.5f, false};
    m.best_friend =
        OtherCat{Support::on(w.platforms[12].id), w.platforms[12].x0 + 10.0f, 0.9f, 0.5f, true};
    m.devotion = 0.6f;
    const Platform& p = w.platforms[20 + i * 7];
    c.body = i % 2 == 0 ? BodyView{Support::floor(),
                                   Action::of(ActionKind::Sit),
                                   Action::of(ActionKind::Idle),
                                   500.0f + 600.0f * float(i),
                                   i < 3 ? 1040.0f : 1400.0f,
                                   true}
                        : BodyView{Support::on(p.id),
                                   Action::of(ActionKind::Sit),
                                   Action::of(ActionKind::Idle),
                                   (p.x0 + p.x1) * 0.5f,
                                   p.y,
                                   true};
    c.half_width = 16.0f;
    cats.push_back(c);
  }
  return cats;
}

void decide(Cat& c, const World& w, PathCache& cache, Rng& rng) {
  MindState mind = c.mind;  // every decision starts from the same mind
  const StepContext ctx{w, Point{800.0f, 900.0f}, 1.0f, c.half_width};
  benchmark::DoNotOptimize(choose_plan(mind, c.body, ctx, rng, cache));
}

// The desktop stays put: the graph is reused.
void BM_DecisionKeptGraph(benchmark::State& state) {
  const World w = hundred_windows();
  std::vector<Cat> cats = six_cats(w);
  PathCache cache;
  Rng rng{1};
  size_t i = 0;
  for (auto _ : state) {
    decide(cats[i], w, cache, rng);
    i = (i + 1) % cats.size();
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_DecisionKeptGraph)->Unit(benchmark::kMicrosecond);

// A window moves before six cats decide in the same tick: one graph is built,
// then shared by the six decisions. Reported per decision.
void BM_SixDecisionsAfterAWindowMoved(benchmark::State& state) {
  World w = hundred_windows();
  std::vector<Cat> cats = six_cats(w);
  PathCache cache;
  Rng rng{1};
  const float base = w.platforms[50].x0;
  uint32_t moves = 0;
  for (auto _ : state) {
    // Never back to a place the cache still holds.
    w.platforms[50].x0 = base + float(++moves % 64);
    for (Cat& c : cats) decide(c, w, cache, rng);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 6);
}
BENCHMARK(BM_SixDecisionsAfterAWindowMoved)->Unit(benchmark::kMicrosecond);

// Building the hop graph alone.
void BM_BuildGraph(benchmark::State& state) {
  const World w = hundred_windows();
  const Reach reach{140.0f, 120.0f, 9.6f, 16.0f};
  size_t edges = 0;
  for (auto _ : state) {
    const HopGraph g = build_hop_graph(w, reach);
    edges = g.edges.size();
    benchmark::DoNotOptimize(edges);
  }
  state.counters["nodes"] = double(w.floors.size() + w.platforms.size());
  state.counters["edges"] = double(edges);
}
BENCHMARK(BM_BuildGraph)->Unit(benchmark::kMicrosecond);

// The same decision without the graph: every route by the plain search.
void BM_PlainRoutes(benchmark::State& state) {
  const World w = hundred_windows();
  const std::vector<Cat> cats = six_cats(w);
  const Reach reach{140.0f, 120.0f, 9.6f, 16.0f};
  size_t i = 0;
  for (auto _ : state) {
    const Cat& c = cats[i];
    // The routes a busy decision asks for: bowl, water, litter, home, post,
    // hammock, toy, friend and fish.
    for (int q = 0; q < 9; ++q) {
      const Platform& p = w.platforms[size_t(q * 11) % w.platforms.size()];
      benchmark::DoNotOptimize(find_path(w, c.body.x, c.body.y, c.body.support, p.x0 + 20.0f,
                                         q % 2 ? Support::on(p.id) : Support::floor(), reach));
    }
    i = (i + 1) % cats.size();
  }
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_PlainRoutes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavlin

BENCHMARK_MAIN();
