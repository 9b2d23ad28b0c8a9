// The cost of one cat sound on the UI thread: a built-in clip copied and
// re-pitched (what nearly every sound does), a user's file checked and made
// safe, and the synthesiser for a kind without a clip.
//   build/native/bench/sound_bench

#include <benchmark/benchmark.h>

#include "app/logic/sound/sound.h"
#include "core/voice/voice.h"

namespace {

using tavlin::SoundKind;

// A host with an empty disk: it lists no files and fails every read. play only hands the bytes to
// DoNotOptimize, so no audio device enters the timing.
class NoFiles : public tavlin::SoundHost {
 public:
  std::vector<std::filesystem::path> list(const std::filesystem::path&) override { return {}; }
  std::optional<std::vector<uint8_t>> read(const std::filesystem::path&) override { return std::nullopt; }
  void play(std::span<const uint8_t> image) override { benchmark::DoNotOptimize(image.data()); }
};

void BM_BuiltinClipSound(benchmark::State& state) {
  // The images own the bytes that clips merely views, so they must outlive the loop. Building them
  // here keeps that cost out of the measured time.
  std::vector<std::vector<uint8_t>> images;
  std::vector<std::span<const uint8_t>> clips;
  for (size_t i = 0; i < tavlin::kBuiltinClipCount; ++i) {
    images.push_back(tavlin::build_wav(tavlin::builtin_clip_samples(i)));
  }
  for (const auto& c : images) clips.emplace_back(c);
  tavlin::SoundState sound;
  tavlin::Rng rng{7};
  NoFiles host;
  tavlin::SoundRequest request{SoundKind::Purr, tavlin::Stage::Adult, {1.1f, 0.2f}, "tabby", std::nullopt};
  double now = 0.0;
  for (auto _ : state) {
    // The last time and busy_until are set back on each pass, so that no pass starts with what the
    // previous one left in them.
    double last = -INFINITY;
    sound.busy_until = 0.0;
    benchmark::DoNotOptimize(tavlin::play_cat_sound(sound, rng, last, request, clips, host, now));
    now += 10.0;
  }
}
BENCHMARK(BM_BuiltinClipSound);

void BM_SafeUserFile(benchmark::State& state) {
  std::vector<uint8_t> file = tavlin::build_wav(tavlin::builtin_clip_samples(7));  // 3.15 s
  for (auto _ : state) benchmark::DoNotOptimize(tavlin::safe_user_wav(file));
}
BENCHMARK(BM_SafeUserFile);

void BM_SynthesisedMeow(benchmark::State& state) {
  // Seeded once outside the loop: runs repeat, while the passes continue one random sequence.
  tavlin::Rng rng{3};
  for (auto _ : state) {
    benchmark::DoNotOptimize(tavlin::build_wav(tavlin::synthesize_voice(SoundKind::Meow, 1.0f, 0.2f, rng)));
  }
}
BENCHMARK(BM_SynthesisedMeow);

// One iteration makes the whole set, so the reported time has to be divided by kBuiltinClipCount
// for the cost of one clip.
void BM_AllBuiltinClips(benchmark::State& state) {
  for (auto _ : state) {
    for (size_t i = 0; i < tavlin::kBuiltinClipCount; ++i) {
      benchmark::DoNotOptimize(tavlin::builtin_clip_samples(i));
    }
  }
}
BENCHMARK(BM_AllBuiltinClips)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
