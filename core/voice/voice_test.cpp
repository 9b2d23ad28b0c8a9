/*
 * Checks the cat voice code from parameters to finished WAV bytes. An appearance becomes a pitch
 * and roughness, a sound kind with those values and a generator becomes float samples, and the
 * samples become a 16-bit mono file. The tests share no state: each builds its own generators from
 * fixed seeds, so a failure repeats exactly. Expected values are worked out by replaying the
 * generator's draws or from the sample rate, so a change in draw order or in tuning constants
 * shows up here.
 */
#include "core/voice/voice.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace tavlin {
namespace {

// Reads little-endian, as WAV fields are stored. Each byte is widened first, so that shifting the
// top one by 24 cannot reach the sign bit of an int. Nothing checks the range: at + 3 must lie
// inside the buffer.
uint32_t u32_at(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}

// Going through uint16_t restores the sign: bytes 9B B9 make 47515, which reads as -18021.
int16_t sample_at(const std::vector<uint8_t>& b, size_t i) {
  size_t at = kWavHeaderBytes + 2 * i;
  return int16_t(uint16_t(b[at] | b[at + 1] << 8));
}

// The seed whose first voice draw is closest to one half, found once.
uint32_t seed_for_middle_voice() {
  uint32_t best = 0;
  float best_gap = 1.0f;
  for (uint32_t s = 0; s < 4096; ++s) {
    // This xor must match how voice_params seeds its generator from pattern_seed; otherwise the
    // chosen seed would not give the adult pitch near 1 expected below.
    Rng g{uint64_t(s ^ 0x5EED7015u)};
    float gap = std::fabs(g.next_f32() - 0.5f);
    if (gap < best_gap) {
      best_gap = gap;
      best = s;
    }
  }
  return best;
}

TEST(Voice, NamesAndQuietKinds) {
  EXPECT_EQ(sound_name(SoundKind::Meow), "meow");
  EXPECT_EQ(sound_name(SoundKind::Kitten), "kitten");
  EXPECT_EQ(sound_name(SoundKind::Fight), "fight");
  EXPECT_TRUE(quiet_sound(SoundKind::Purr));
  EXPECT_FALSE(quiet_sound(SoundKind::Hiss));
}

TEST(Voice, ParamsFollowStageAndSize) {
  Appearance look;
  look.pattern_seed = seed_for_middle_voice();
  look.size = 1.0f;
  look.age = Stage::Adult;
  Voice adult = voice_params(look);
  EXPECT_NEAR(adult.pitch, 1.0f, 0.001f);
  look.age = Stage::Kitten;
  EXPECT_NEAR(voice_params(look).pitch, 1.6f * adult.pitch, 1e-5f);
  EXPECT_FLOAT_EQ(voice_params(look).roughness, adult.roughness);
  look.age = Stage::Senior;
  Voice senior = voice_params(look);
  EXPECT_NEAR(senior.pitch, 0.92f * adult.pitch, 1e-5f);
  EXPECT_NEAR(senior.roughness, adult.roughness + 0.25f, 1e-6f);
  // Back to adult, so that only the size differs from the reference. Size 2 divides the pitch by
  // 2^0.8, about 1.74.
  look.age = Stage::Adult;
  look.size = 2.0f;
  EXPECT_NEAR(voice_params(look).pitch, adult.pitch / std::pow(2.0f, 0.8f), 1e-5f);
  look.size = 0.1f;  // small sizes count as 0.5
  EXPECT_NEAR(voice_params(look).pitch, adult.pitch / std::pow(0.5f, 0.8f), 1e-5f);
}

TEST(Voice, CurveAt) {
  const Knot meow[] = {{0.0f, 520.0f}, {0.25f, 790.0f}, {0.6f, 700.0f}, {1.0f, 470.0f}};
  struct Case {
    const char* name;
    float x;
    float y;
  };
  // The first case is halfway from 520 to 790, hence 655. Outside the knots the curve holds its
  // end values.
  const Case cases[] = {
      {"between knots", 0.125f, 655.0f}, {"before the first", -1.0f, 520.0f},
      {"after the last", 2.0f, 470.0f},  {"on a knot", 0.6f, 700.0f},
      {"at the start", 0.0f, 520.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(curve_at(meow, c.x), c.y);
  }
  // Both knots share one x, and a query past them takes the later value.
  const Knot twins[] = {{0.5f, 100.0f}, {0.5f, 300.0f}};
  EXPECT_FLOAT_EQ(curve_at(twins, 0.7f), 300.0f);
}

TEST(Voice, SynthesisedLengthsAndDraws) {
  struct Case {
    SoundKind kind;
    int draws;  // draws of the sound generator
    float lo, hi;  // bounds of the duration in seconds at pitch 1
  };
  const Case cases[] = {
      {SoundKind::Meow, 3, 0.62f * 0.85f, 0.62f * 1.15f},
      {SoundKind::Kitten, 3, 0.62f * 0.85f, 0.62f * 1.15f},
      {SoundKind::Trill, 4, 0.3f * 0.85f, 0.3f * 1.15f},
      {SoundKind::Yowl, 3, 1.3f * 0.85f, 1.3f * 1.15f},
      {SoundKind::Purr, 4, 1.8f * 0.9f, 1.8f * 1.1f},
      {SoundKind::Hiss, 4, 0.7f * 0.85f, 0.7f * 1.15f},
      {SoundKind::Fight, 4, 0.7f * 0.85f, 0.7f * 1.15f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(sound_name(c.kind)));
    for (uint64_t seed : {1u, 77u, 900u}) {
      Rng rng{seed};
      std::vector<float> s = synthesize_voice(c.kind, 1.0f, 0.3f, rng);
      // Replays the same seed by the expected number of draws. Equal states prove that synthesis
      // took exactly that many, which keeps later draws from a shared generator in step.
      Rng expect{seed};
      for (int k = 0; k < c.draws; ++k) expect.next_u64();
      EXPECT_EQ(rng.state, expect.state);
      float secs = float(s.size()) / float(kVoiceRate);
      EXPECT_GE(secs, c.lo - 0.001f);
      EXPECT_LE(secs, c.hi + 0.001f);
      float peak = 0.0f;
      for (float v : s) {
        // This must come before the peak: std::max(peak, NaN) returns peak, so a NaN would
        // otherwise pass unseen.
        ASSERT_TRUE(std::isfinite(v));
        peak = std::max(peak, std::fabs(v));
      }
      EXPECT_GT(peak, 0.01f);
    }
  }
}

TEST(Voice, MeowOfMiddleDrawLastsAboutOnePointSixTwoSeconds) {
  // A generator whose second draw is within 1e-4 of one half: D0 is then 1.
  for (uint64_t seed = 0; seed < 1'000'000; ++seed) {
    Rng g{seed};
    g.next_u64();
    if (std::fabs(g.next_f32() - 0.5f) > 1e-4f) continue;
    // Starts afresh from the seed, since g has already moved on by two draws.
    Rng rng{seed};
    std::vector<float> s = synthesize_voice(SoundKind::Meow, 1.0f, 0.0f, rng);
    // 0.62 s at 22050 samples a second is 13671.
    EXPECT_NEAR(double(s.size()), 13671.0, 2.0);
    EXPECT_EQ(build_wav(s).size(), 44u + 2 * s.size());
    return;
  }
  FAIL() << "no draw near one half";
}

TEST(Voice, WildPitchStaysBounded) {
  for (float p : {0.0f, -3.0f, 1e-9f, 1e9f, std::numeric_limits<float>::infinity(),
                  std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(p);
    Rng rng{5};
    std::vector<float> s = synthesize_voice(SoundKind::Yowl, p, 0.3f, rng);
    // Four seconds is the ceiling even where pitch is zero, negative, infinite or NaN; an empty
    // result would also pass.
    EXPECT_LE(s.size(), size_t(kVoiceRate) * 4);
    for (float v : s) ASSERT_TRUE(std::isfinite(v));
  }
}

TEST(Voice, BuildWavHeaderAndGain) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> samples = {0.0f, 0.5f, -1.0f, nan, inf, -inf, 0.25f};
  std::vector<uint8_t> w = build_wav(samples);
  // Stops here on a wrong size, because the reads below index the buffer unchecked.
  ASSERT_EQ(w.size(), 44u + 14u);
  EXPECT_EQ(std::memcmp(w.data(), "RIFF", 4), 0);
  // The RIFF size leaves out its own first 8 bytes: 58 - 8 = 50.
  EXPECT_EQ(u32_at(w, 4), 36u + 14u);
  EXPECT_EQ(std::memcmp(w.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(u32_at(w, 16), 16u);
  EXPECT_EQ(w[20] | w[21] << 8, 1);
  EXPECT_EQ(w[22] | w[23] << 8, 1);
  EXPECT_EQ(u32_at(w, 24), 22050u);
  EXPECT_EQ(u32_at(w, 28), 44100u);
  EXPECT_EQ(w[32] | w[33] << 8, 2);
  EXPECT_EQ(w[34] | w[35] << 8, 16);
  EXPECT_EQ(std::memcmp(w.data() + 36, "data", 4), 0);
  EXPECT_EQ(u32_at(w, 40), 14u);
  // The loudest finite sample, -1, is scaled to about 0.55 of 32767, and fractions are cut off:
  // 0.5 gives 9010. NaN and infinities become 0 and must not count towards the peak, or an
  // infinite one would flatten the rest.
  const int16_t expected[] = {0, 9010, -18021, 0, 0, 0, 4505};
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sample_at(w, i), expected[i]);
  }
}

TEST(Voice, BuildWavOfSilenceAndNothing) {
  EXPECT_EQ(build_wav({}).size(), 44u);
  std::vector<float> quiet(10, 0.0f);
  // The peak is zero here, so the gain cannot simply be a division by it.
  std::vector<uint8_t> w = build_wav(quiet);
  for (size_t i = 0; i < quiet.size(); ++i) EXPECT_EQ(sample_at(w, i), 0);
}

TEST(Voice, BuiltinClips) {
  for (size_t i = 0; i < kBuiltinClipCount; ++i) {
    SCOPED_TRACE(i);
    std::vector<float> s = builtin_clip_samples(i);
    EXPECT_NEAR(double(s.size()) / kVoiceRate, double(kBuiltinClipSecs[i]), 1.0 / kVoiceRate);
    float peak = 0.0f;
    for (float v : s) {
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GT(peak, 0.01f);
    std::vector<uint8_t> w = build_wav(s);
    int16_t loudest = 0;
    for (size_t k = 0; k < s.size(); ++k) {
      loudest = std::max<int16_t>(loudest, int16_t(std::abs(sample_at(w, k))));
    }
    // Whatever a clip's own peak, the gain brings it to the same level, give or take one step of
    // rounding.
    EXPECT_NEAR(loudest, 18021, 1);
    EXPECT_EQ(builtin_clip_samples(i), s);  // the same every time
  }
}

}  // namespace
}  // namespace tavlin
