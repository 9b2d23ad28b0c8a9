/*
 * Derives a voice from a cat's look, synthesises sounds as float samples and packs samples into a
 * WAV image. synthesize_voice takes its variation from the caller's generator and passes a
 * separate noise generator to voiced, purr or hiss. builtin_clip_samples skips those draws and
 * mixes the same three with fixed seeds, so its clips come out the same each time. The
 * synthesisers do not aim at a set loudness; build_wav scales to the peak. No state is kept here
 * between calls.
 */
#include "core/voice/voice.h"

// Index: sound names; the voice of a look; voice curves; the synthesiser's
// three families (voiced, purr, hiss); the WAV image; the built-in clips.

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/convert.h"

namespace tavlin {

std::string_view sound_name(SoundKind kind) {
  static constexpr std::array<std::string_view, kSoundKinds> kNames = {
      "meow", "kitten", "trill", "purr", "hiss", "yowl", "fight"};
  // Indexed by the enum's number, so the names must stay in the order of SoundKind.
  return kNames[size_t(kind)];
}

// Relies on the numbering: the quiet kinds are 0 to 3, up to Purr. A kind inserted among them
// changes the answer for its neighbours.
bool quiet_sound(SoundKind kind) { return uint8_t(kind) <= uint8_t(SoundKind::Purr); }

Voice voice_params(const Appearance& look) {
  static constexpr std::array<float, size_t(Stage::Count)> kStageFactor = {1.6f, 1.25f, 1.0f,
                                                                             0.92f};
  // Seeded from the look's seed alone, so a cat keeps both draws as it grows and only the stage
  // and size terms move its voice.
  Rng g{uint64_t(look.pattern_seed ^ 0x5EED7015u)};
  float r1 = g.next_f32();
  float r2 = g.next_f32();
  size_t stage = std::min(size_t(look.age), size_t(Stage::Senior));
  Voice v;
  // With r1 = 0.5, stage factor 1 and size 1 the pitch is 1.0; size 2 divides it by 2^0.8, about
  // 1.74, giving 0.57. Sizes under 0.5 count as 0.5, which keeps zero out of the divisor.
  v.pitch = (0.9f + 0.2f * r1) * kStageFactor[stage] / std::pow(std::max(look.size, 0.5f), 0.8f);
  v.roughness = (look.age == Stage::Senior ? 0.25f : 0.0f) + 0.35f * r2;
  return v;
}

float curve_at(std::span<const Knot> knots, float x) {
  size_t a = knots.size() - 1;
  // Finds the first knot at or after x, so the knots must be sorted by x. If there is none, a
  // stays on the last knot.
  for (size_t i = 0; i < knots.size(); ++i) {
    if (knots[i].x >= x) {
      a = i;
      break;
    }
  }
  if (a == 0) return knots[0].y;
  const Knot& k0 = knots[a - 1];
  const Knot& k1 = knots[a];
  // Halfway between {0, 520} and {0.25, 790}, at x = 0.125, t is 0.5 and the result 655. The clamp
  // holds the curve flat past the last knot, and the small floor avoids dividing by zero when two
  // knots share an x.
  float t = std::clamp((x - k0.x) / std::max(k1.x - k0.x, 0.000001f), 0.0f, 1.0f);
  return k0.y + t * (k1.y - k0.y);
}

namespace {

constexpr float kRate = float(kVoiceRate);
constexpr float kTwoPi = 6.2831855f;
// Voices far outside a cat's would make sounds of minutes, or sum harmonics
// without end.
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;
// Rarely the limit that counts: voiced stops at 6000 Hz, which at 500 Hz leaves 11 harmonics. This
// cap is reached only below about 23.4 Hz.
constexpr int kMaxHarmonics = 256;

size_t sample_count(float seconds) {
  return size_t(std::max(0.0f, std::floor(kRate * seconds)));
}

// ---- voiced kinds: meow and kitten, trill, yowl ------------------------------

constexpr Knot kMeowPitch[] = {{0.0f, 520.0f}, {0.25f, 790.0f}, {0.6f, 700.0f}, {1.0f, 470.0f}};
// A formant curve is not a tone of its own; it is the centre of the band in which voiced makes the
// harmonics loudest.
constexpr Knot kMeowFormant[] = {{0.0f, 950.0f}, {0.3f, 1750.0f}, {0.7f, 1400.0f}, {1.0f, 750.0f}};
constexpr Knot kTrillPitch[] = {{0.0f, 420.0f}, {0.6f, 660.0f}, {1.0f, 600.0f}};
constexpr Knot kTrillFormant[] = {{0.0f, 700.0f}, {1.0f, 1150.0f}};
constexpr Knot kYowlPitch[] = {{0.0f, 380.0f}, {0.3f, 530.0f}, {0.5f, 430.0f}, {0.75f, 570.0f},
                               {1.0f, 340.0f}};
constexpr Knot kYowlFormant[] = {{0.0f, 800.0f}, {0.4f, 1300.0f}, {1.0f, 650.0f}};

struct Voiced {
  std::span<const Knot> pitch;
  std::span<const Knot> formant;
  float gain = 1.0f;  // of the pitch scale G
  float vibrato_rate = 0.0f;   // rad/s
  float vibrato_depth = 0.0f;
  // Attack and release both end up as divisors in voiced, so they must be above zero.
  float attack = 0.05f;        // s
  float release = 0.3f;        // fraction of the duration
  float tremolo_rate = 0.0f;   // rad/s; 0 for none
};

Voiced voiced_shape(SoundKind kind, float u4) {
  switch (kind) {
    case SoundKind::Trill:
      // The values are matched to the fields of Voiced by position. The last one is 26 beats a
      // second, varied by a tenth either way through u4.
      return {kTrillPitch, kTrillFormant, 1.0f, 0.0f, 0.0f, 0.02f, 0.35f,
              (0.9f + 0.2f * u4) * 26.0f * kTwoPi};
    case SoundKind::Yowl:
      return {kYowlPitch, kYowlFormant, 0.9f, 37.699112f, 0.045f, 0.12f, 0.25f, 0.0f};
    default:
      return {kMeowPitch, kMeowFormant, 1.0f, 0.0f, 0.0f, 0.05f, 0.3f, 0.0f};
  }
}

// A voiced sound of duration n seconds with pitch scale g and roughness rho.
std::vector<float> voiced(const Voiced& v, float g, float n, float rho, Rng noise) {
  std::vector<float> out(sample_count(n));
  float jitter = 0.0f;
  float phase = 0.0f;
  float release = v.release * n;
  float formant_scale = std::sqrt(g);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = float(i) / kRate;
    float x = t / n;
    float nv = noise.next_f32();
    // Moves 2% of the way to a new random target each sample, so the pitch wanders slowly and
    // stays within 8% times rho.
    jitter += ((2.0f * nv - 1.0f) * 0.08f * rho - jitter) * 0.02f;
    float vib = v.vibrato_depth * std::sin(v.vibrato_rate * t);
    float f = curve_at(v.pitch, x) * g * (1.0f + vib + jitter);
    // The phase is summed step by step because f changes with each sample; a sine of f * t would
    // jump. Dropping whole turns changes nothing, as k is an integer, and keeps the float precise.
    phase += f / kRate;
    phase -= std::floor(phase);
    float centre = curve_at(v.formant, x) * formant_scale;
    float h = 0.0f;
    // Ending at 6000 Hz keeps the harmonics below half the sample rate, 11025 Hz, beyond which
    // they would fold back as false tones.
    for (int k = 1; f > 0.0f && k <= kMaxHarmonics && f * float(k) < 6000.0f; ++k) {
      float fk = f * float(k);
      float d = (fk - centre) / 600.0f;
      h += std::exp(-(d * d)) * std::sin(kTwoPi * phase * float(k)) / std::sqrt(float(k));
    }
    float w = noise.next_f32();
    float b = (2.0f * w - 1.0f) * (0.5f * rho + 0.08f) + h;
    float e = std::min(t / v.attack, 1.0f) * std::sqrt(std::clamp((n - t) / release, 0.0f, 1.0f));
    float s = e * b;
    // Swings between 0.1 and 1. Without the test, a rate of 0 would scale the whole sound by 0.55.
    if (v.tremolo_rate > 0.0f) s *= 0.55f + 0.45f * std::sin(v.tremolo_rate * t);
    out[i] = s;
  }
  return out;
}

// ---- purr ---------------------------------------------------------------------

std::vector<float> purr(float d, float pitch, Rng noise) {
  std::vector<float> out(sample_count(d));
  float pulse_rate = 25.0f * std::pow(pitch, 0.3f);
  float m = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = float(i) / kRate;
    float w = noise.next_f32();
    // A low-pass filter: m keeps the dull part of the noise. hiss does the reverse and outputs w -
    // m, the sharp part.
    m += ((2.0f * w - 1.0f) - m) * 0.12f;
    float q = std::max(0.0f, std::sin(kTwoPi * pulse_rate * t));
    // Cubing the positive half wave narrows it into separate pulses: 0.5 becomes 0.125 while the
    // peak stays 1.
    q = q * q * q;
    float breath = 0.65f + 0.35f * std::sin(kTwoPi * t / 0.9f);
    float e = std::min(t / 0.15f, 1.0f) * std::sqrt(std::clamp((d - t) / (0.2f * d), 0.0f, 1.0f));
    out[i] = 3.0f * e * q * m * breath;
  }
  return out;
}

// ---- hiss, also the fight's noise ----------------------------------------------

std::vector<float> hiss(float d, Rng noise) {
  std::vector<float> out(sample_count(d));
  float m = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = float(i) / kRate;
    float w = 2.0f * noise.next_f32() - 1.0f;
    m += (w - m) * 0.25f;
    float burst = t < 0.04f ? 1.6f : 1.0f;
    float e = std::min(t / 0.015f, 1.0f) * std::sqrt(std::clamp((d - t) / (0.45f * d), 0.0f, 1.0f));
    out[i] = e * (w - m) * burst;
  }
  return out;
}

// Also settles how far synthesize_voice advances the caller's generator, so changing this list
// alters the sounds that follow.
bool takes_fourth_draw(SoundKind kind) {
  return kind == SoundKind::Trill || kind == SoundKind::Purr || kind == SoundKind::Hiss ||
         kind == SoundKind::Fight;
}

}  // namespace

std::vector<float> synthesize_voice(SoundKind kind, float pitch, float roughness,
                                    Rng& sound_random) {
  // NaN is caught first because std::clamp would let it through; it becomes the middle pitch, 1.
  float p = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
  float r = roughness;
  float u1 = sound_random.next_f32();
  float u2 = sound_random.next_f32();
  // The noise has its own generator, so the length of a sound does not change how much is drawn
  // from sound_random.
  Rng noise{sound_random.next_u64()};
  float u4 = takes_fourth_draw(kind) ? sound_random.next_f32() : 0.0f;
  float f = (0.93f + 0.14f * u1) * p;
  // Higher voices are shorter: at p = 1 a meow lasts 0.53 to 0.71 s, at p = 4 half that. Purr and
  // hiss take their length from u4 instead.
  float d0 = (0.85f + 0.3f * u2) / std::sqrt(p);
  switch (kind) {
    case SoundKind::Meow:
    case SoundKind::Kitten:
      return voiced(voiced_shape(kind, u4), f, 0.62f * d0, r, noise);
    case SoundKind::Trill:
      return voiced(voiced_shape(kind, u4), f, 0.3f * d0, 0.5f * r, noise);
    case SoundKind::Yowl:
      return voiced(voiced_shape(kind, u4), 0.9f * f, 1.3f * d0, std::min(r + 0.35f, 1.0f), noise);
    case SoundKind::Purr:
      return purr((0.9f + 0.2f * u4) * 1.8f, p, noise);
    case SoundKind::Hiss:
    case SoundKind::Fight:
      return hiss((0.85f + 0.3f * u4) * 0.7f, noise);
  }
  return {};
}

// ---- the WAV image ----------------------------------------------------------------

namespace {

void put_u16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void put_u32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(v >> shift));
}

void put_tag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<uint8_t> build_wav(std::span<const float> samples) {
  float peak = 0.0f;
  for (float s : samples) {
    // An infinite sample would otherwise become the peak and bring the gain to zero, silencing the
    // rest.
    if (std::isfinite(s)) peak = std::max(peak, std::fabs(s));
  }
  float gain = 18021.85f / std::max(peak, 0.000001f);
  // A data chunk holds at most 4 GiB; no sound comes near it.
  size_t count = std::min(samples.size(), size_t(0x7FFFFFF0u) / 2);
  uint32_t data_size = uint32_t(count * 2);
  std::vector<uint8_t> out;
  out.reserve(kWavHeaderBytes + data_size);
  put_tag(out, "RIFF");
  // RIFF counts what follows its first 8 bytes: the 44-byte header less 8, plus the data.
  put_u32(out, 36 + data_size);
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put_u32(out, 16);
  put_u16(out, 1);      // PCM
  put_u16(out, 1);      // one channel
  put_u32(out, kVoiceRate);
  put_u32(out, kVoiceRate * 2);
  put_u16(out, 2);      // block align
  put_u16(out, 16);     // bits per sample
  put_tag(out, "data");
  put_u32(out, data_size);
  for (size_t i = 0; i < count; ++i) {
    float s = std::isfinite(samples[i]) ? samples[i] * gain : 0.0f;
    // Clamped first, since converting an out-of-range float to int16_t is undefined.
    put_u16(out, uint16_t(int16_t(std::clamp(s, -32768.0f, 32767.0f))));
  }
  return out;
}

// ---- the built-in clips ----------------------------------------------------------

namespace {

// Adds the sound into the clip at offset seconds, scaled by gain, cut at the
// clip's end.
void mix_into(std::vector<float>& clip, const std::vector<float>& sound, float offset, float gain) {
  size_t start = sample_count(offset);
  for (size_t i = 0; i < sound.size() && start + i < clip.size(); ++i) {
    clip[start + i] += gain * sound[i];
  }
}

// Clips are 0x1000 seeds apart, so parts below that never share a seed with another clip.
Rng clip_noise(size_t i, uint64_t part) { return Rng{0xC1A5u + 0x1000u * i + part}; }

}  // namespace

std::vector<float> builtin_clip_samples(size_t i) {
  float secs = kBuiltinClipSecs[i];
  std::vector<float> clip(size_t(std::lround(double(secs) * double(kVoiceRate))), 0.0f);
  const Voiced meow = voiced_shape(SoundKind::Meow, 0.0f);
  switch (i) {
    case 0:  // meow
      mix_into(clip, voiced(meow, 1.0f, 0.72f, 0.12f, clip_noise(i, 0)), 0.0f, 1.0f);
      break;
    case 1:  // kitten: a meow an octave and a half up, played at kitten pitch
      mix_into(clip, voiced(meow, 1.6f, 0.56f, 0.05f, clip_noise(i, 0)), 0.0f, 1.0f);
      break;
    case 2: {  // trill: three rolling chirrups
      const Voiced trill = voiced_shape(SoundKind::Trill, 0.5f);
      for (int k = 0; k < 3; ++k) {
        float g = 1.0f + 0.05f * float(k);
        // The chirrups start at 0, 0.6 and 1.2 s; the last ends at 1.62 s, inside the 1.67 s clip.
        mix_into(clip, voiced(trill, g, 0.42f, 0.05f, clip_noise(i, uint64_t(k))), 0.6f * float(k),
                 1.0f);
      }
      break;
    }
    case 3:  // a short purr and a long one
    case 4:
      mix_into(clip, purr(secs - 0.01f, 1.0f, clip_noise(i, 0)), 0.0f, 1.0f);
      break;
    case 5:  // hiss
      mix_into(clip, hiss(secs - 0.01f, clip_noise(i, 0)), 0.0f, 1.0f);
      break;
    case 6:  // yowl
      mix_into(clip, voiced(voiced_shape(SoundKind::Yowl, 0.0f), 0.9f, secs - 0.01f, 0.45f,
                            clip_noise(i, 0)),
               0.0f, 1.0f);
      break;
    case 7: {  // fight: hisses and spits over two yowls
      constexpr float kHisses[] = {0.0f, 0.55f, 1.15f, 1.9f, 2.45f};
      for (size_t k = 0; k < std::size(kHisses); ++k) {
        mix_into(clip, hiss(0.6f, clip_noise(i, k)), kHisses[k], 1.0f);
      }
      const Voiced yowl = voiced_shape(SoundKind::Yowl, 0.0f);
      // Parts 10 and 11 stay clear of the hisses' 0 to 4, so the yowls do not repeat their noise.
      mix_into(clip, voiced(yowl, 0.95f, 0.9f, 0.6f, clip_noise(i, 10)), 0.25f, 0.7f);
      mix_into(clip, voiced(yowl, 0.85f, 1.0f, 0.6f, clip_noise(i, 11)), 1.5f, 0.7f);
      break;
    }
    default:
      break;
  }
  return clip;
}

}  // namespace tavlin
