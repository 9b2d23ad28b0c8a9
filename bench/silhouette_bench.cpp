// One silhouette frame at the largest size: the costliest renderer. Frames
// are cached, but the first frame of each pose is drawn on the UI thread.
//   build/native/bench/silhouette_bench

#include <benchmark/benchmark.h>

#include "core/art/render.h"
#include "core/silhouette/silhouette.h"

namespace tavlin {
namespace {

Appearance largest_dark_cat() {
  Appearance look;
  look.coat.base = {24, 22, 28};
  look.coat.eye = {230, 200, 40};
  look.size = 1.3f;
  look.build = 1.6f;
  look.age = Stage::Adult;
  look.detail = 4.0f;
  return look;
}

void silhouette_frame(benchmark::State& state) {
  const Appearance look = largest_dark_cat();
  PoseFrame frame;
  frame.pose = uint8_t(state.range(0));
  frame.frame = 1;
  for (auto _ : state) benchmark::DoNotOptimize(render_silhouette(look, frame));
}
BENCHMARK(silhouette_frame)->Arg(0)->Arg(2)->Arg(3)->Arg(6)->Arg(29)->Unit(benchmark::kMillisecond);

void pixel_art_frame(benchmark::State& state) {
  const Appearance look = largest_dark_cat();
  PoseFrame frame;
  frame.pose = uint8_t(state.range(0));
  frame.frame = 1;
  for (auto _ : state) benchmark::DoNotOptimize(render_sprite(look, frame));
}
BENCHMARK(pixel_art_frame)->Arg(0)->Arg(29)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavlin

BENCHMARK_MAIN();
