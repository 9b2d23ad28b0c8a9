#pragma once
// A cat's voice: the sound kinds, the pitch and roughness that follow from a
// cat's look, the small synthesiser that makes a meow, trill, purr, hiss or
// yowl from them, the built-in clips it renders for the program's data, and
// the WAV image (16-bit PCM, one channel, 22050 samples per second) that the
// system's player is handed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/base/rng.h"
#include "core/record/cat.h"

namespace tavlin {

// The name is also the prefix of the user's own file names.
enum class SoundKind : uint8_t {
  Meow = 0,
  Kitten = 1,
  Trill = 2,
  Purr = 3,
  Hiss = 4,
  Yowl = 5,
  Fight = 6,
};
inline constexpr int kSoundKinds = 7;

// "meow", "kitten", ... "fight".
std::string_view sound_name(SoundKind kind);
// Meow, kitten, trill and purr give way to a sound that still plays.
bool quiet_sound(SoundKind kind);

inline constexpr uint32_t kVoiceRate = 22050;  // samples per second

struct Voice {
  float pitch = 1.0f;      // 1 for a middle adult voice; scales every frequency
  float roughness = 0.0f;  // 0..0.6: breath noise and pitch wander
};

// The voice of a cat from the appearance its window draws: its seed, its
// current stage and its size.
Voice voice_params(const Appearance& look);

// A point of a voice curve: x a fraction of the sound's duration, y in Hz.
struct Knot {
  float x = 0.0f;
  float y = 0.0f;
};

// The curve through the knots at x, straight between knots and flat beyond
// the ends. The knots must not be empty.
float curve_at(std::span<const Knot> knots, float x);

// One sound of the kind in the voice, 22050 samples per second. Takes two
// or three draws of the sound generator. A pitch that is not a number or lies
// outside 0.25..4 is taken at the nearest end of that range.
std::vector<float> synthesize_voice(SoundKind kind, float pitch, float roughness, Rng& sound_random);

// The WAV image of the samples, the loudest at 0.55 of full scale; samples
// that are not finite are silence.
std::vector<uint8_t> build_wav(std::span<const float> samples);
inline constexpr size_t kWavHeaderBytes = 44;

// The built-in clips, in their fixed order, and their lengths in seconds.
inline constexpr size_t kBuiltinClipCount = 8;
inline constexpr std::array<SoundKind, kBuiltinClipCount> kBuiltinClipKinds = {
    SoundKind::Meow, SoundKind::Kitten, SoundKind::Trill, SoundKind::Purr,
    SoundKind::Purr, SoundKind::Hiss,   SoundKind::Yowl,  SoundKind::Fight};
inline constexpr std::array<float, kBuiltinClipCount> kBuiltinClipSecs = {
    0.74f, 0.58f, 1.67f, 1.53f, 3.00f, 0.73f, 0.80f, 3.15f};

// The samples of built-in clip i (i < kBuiltinClipCount): always the same,
// made by the synthesiser with fixed draws.
std::vector<float> builtin_clip_samples(size_t i);

}  // namespace tavlin
