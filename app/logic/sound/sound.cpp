/*
 * Picks, checks and starts one cat sound. play_cat_sound is the way in: may_sound decides first,
 * then user_sound lists a folder, draws a matching file and passes its bytes through
 * safe_user_wav. When that yields nothing, a built-in clip goes through repitch_clip, or the
 * synthesiser builds an image. Whatever the source, read_wav must accept the image before the host
 * gets it, and its byte rate and data size set how long the shared SoundState counts as busy.
 */
#include "app/logic/sound/sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "core/base/convert.h"
#include "core/breed/breed.h"

namespace tavlin {

// ---- the user's files ---------------------------------------------------------

namespace {

// Lowers only A to Z. The bytes of a multi-byte UTF-8 character are 0x80 or above, so they pass
// through unchanged.
std::string lower_utf8(const std::filesystem::path& p) {
  std::u8string u = p.u8string();
  std::string out(u.begin(), u.end());
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

bool is_sound_file(const std::filesystem::path& path, SoundKind kind) {
  std::filesystem::path name = path.filename();
  if (lower_utf8(name.extension()) != ".wav") return false;
  return lower_utf8(name.stem()).starts_with(sound_name(kind));
}

std::vector<std::filesystem::path> sound_files(std::span<const std::filesystem::path> listing,
                                               SoundKind kind) {
  std::vector<std::filesystem::path> out;
  for (const std::filesystem::path& p : listing) {
    if (is_sound_file(p, kind)) out.push_back(p);
  }
  return out;
}

// ---- WAV images -----------------------------------------------------------------

namespace {

// Little-endian, as RIFF stores numbers. There is no bounds check: the caller must know that b
// holds at + 4 bytes.
uint32_t u32_at(std::span<const uint8_t> b, uint64_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}

uint16_t u16_at(std::span<const uint8_t> b, uint64_t at) {
  return uint16_t(b[at] | b[at + 1] << 8);
}

void put_u32(std::span<uint8_t> b, uint64_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k));
}

bool tag_at(std::span<const uint8_t> b, uint64_t at, const char (&tag)[5]) {
  return b.size() >= at + 4 && std::memcmp(b.data() + at, tag, 4) == 0;
}

bool riff_wave(std::span<const uint8_t> b) {
  return b.size() >= 12 && tag_at(b, 0, "RIFF") && tag_at(b, 8, "WAVE");
}

// The position after a chunk of size s at p, with its pad byte; 64-bit, so
// a size near 4 GiB cannot wrap.
uint64_t next_chunk(uint64_t p, uint32_t s) { return p + 8 + uint64_t(s) + (s & 1u); }

// The format record of the "fmt " chunk at p with size s describes samples
// the player plays, and its rates agree with each other: a byte rate that is
// not the sample rate x the block align would time the sound wrongly.
bool playable_format(std::span<const uint8_t> b, uint64_t p, uint32_t s) {
  constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
  if (s < 16 || p + 8 + 16 > b.size()) return false;
  uint16_t tag = u16_at(b, p + 8);
  uint16_t channels = u16_at(b, p + 10);
  uint32_t rate = u32_at(b, p + 12);
  uint32_t byte_rate = u32_at(b, p + 16);
  uint16_t block_align = u16_at(b, p + 20);
  uint16_t bits = u16_at(b, p + 22);
  if (tag == kExtensible) {
    // The sample format is the first two bytes of the sub-format GUID.
    if (s < 40 || p + 8 + 40 > b.size()) return false;
    // The GUID starts 24 bytes into the record, hence p + 8 + 24. From here on an extensible
    // format is judged like a plain one.
    tag = u16_at(b, p + 32);
  }
  bool sample_ok = (tag == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                   (tag == kFloat && (bits == 32 || bits == 64));
  // For 16-bit stereo at 44100 the block align must be 2 x 2 = 4 and the byte rate 44100 x 4 =
  // 176400.
  return sample_ok && channels >= 1 && channels <= kMaxWavChannels && rate >= kMinWavRate &&
         rate <= kMaxWavRate && block_align == channels * (bits / 8) &&
         uint64_t(byte_rate) == uint64_t(rate) * block_align;
}

}  // namespace

std::optional<WavFacts> read_wav(std::span<const uint8_t> image) {
  if (!riff_wave(image)) return std::nullopt;
  const uint64_t n = image.size();
  uint64_t p = 12;
  bool format = false;
  uint32_t byte_rate = 0;
  // p <= n comes first because n - p is unsigned and would wrap once a chunk size has carried p
  // past the end.
  while (p <= n && n - p >= 8) {
    uint32_t s = u32_at(image, p + 4);
    if (tag_at(image, p, "fmt ")) {
      // The byte rate fills p + 16 to p + 19, so this walk needs no more of the chunk than that;
      // safe_user_wav asks for the whole record.
      if (p + 20 <= n) {
        byte_rate = u32_at(image, p + 16);
        format = true;
      }
    } else if (tag_at(image, p, "data")) {
      if (!format || byte_rate == 0) return std::nullopt;
      return WavFacts{byte_rate, std::min<uint64_t>(s, n - p - 8)};
    }
    p = next_chunk(p, s);
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> safe_user_wav(std::span<const uint8_t> bytes) {
  if (bytes.size() > kMaxUserWavBytes || !riff_wave(bytes)) return std::nullopt;
  const uint64_t n = bytes.size();
  uint64_t p = 12;
  bool format = false;
  while (p <= n && n - p >= 8) {
    uint32_t s = u32_at(bytes, p + 4);
    if (tag_at(bytes, p, "fmt ")) {
      // Each "fmt " chunk met before the data must pass, so a bad second one refuses the file even
      // after a good first.
      format = playable_format(bytes, p, s);
      if (!format) return std::nullopt;
    } else if (tag_at(bytes, p, "data")) {
      if (!format) return std::nullopt;
      uint64_t data = std::min<uint64_t>(s, n - p - 8);
      // Chunks ahead of the data are kept; whatever follows the data is left behind, so both sizes
      // are rewritten below.
      std::vector<uint8_t> out(bytes.begin(), bytes.begin() + std::ptrdiff_t(p + 8 + data));
      put_u32(out, p + 4, uint32_t(data));
      // The RIFF size leaves out its own tag and size field: an image of 64 bytes stores 56.
      put_u32(out, 4, uint32_t(out.size() - 8));
      return out;
    }
    p = next_chunk(p, s);
  }
  return std::nullopt;
}

void repitch_clip(std::vector<uint8_t>& image, float pitch, SoundKind kind, float u) {
  // The offsets 24, 28 and 32 used below hold the rates and the block align only when "fmt " is
  // the first chunk, at 12. Other images stay as they are.
  if (image.size() < kWavHeaderBytes || !tag_at(image, 0, "RIFF") || !tag_at(image, 8, "WAVE") ||
      !tag_at(image, 12, "fmt ")) {
    return;
  }
  float k = kind == SoundKind::Kitten ? 1.6f : 1.0f;
  // A NaN pitch counts as the clip's own, so the ratio becomes 1 and only u varies the rate.
  float p = std::isnan(pitch) ? k : pitch;
  // A meow of pitch 2 with u = 0.5 gives 1.0 x min(1.414, 1.3), which turns 22050 into 28665.
  float factor = (0.96f + 0.08f * u) * std::clamp(std::sqrt(std::max(p, 0.0f) / k), 0.8f, 1.3f);
  uint32_t rate = round_to<uint32_t>(float(u32_at(image, 24)) * factor);
  put_u32(image, 24, rate);
  // The byte rate has to follow the sample rate, because read_wav's facts time the sound by it.
  put_u32(image, 28, rate * uint32_t(u16_at(image, 32)));
}

// ---- the file system ----------------------------------------------------------------

std::vector<std::filesystem::path> FolderSoundHost::list(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    // A separate error code keeps a failed type query from ending the loop; is_directory answers
    // false then, and the entry is listed.
    std::error_code kind_error;
    if (it->is_directory(kind_error)) continue;
    out.push_back(it->path());
  }
  return out;
}

std::optional<std::vector<uint8_t>> FolderSoundHost::read(const std::filesystem::path& file) {
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(file, ec);
  // The size is checked before the buffer is allocated, so a huge file costs no memory.
  if (ec || size > kMaxUserWavBytes) return std::nullopt;
  std::ifstream f(file, std::ios::binary);
  if (!f) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  f.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  // Fewer bytes than measured, as when the file shrank in between, count as a failed read.
  if (f.gcount() != std::streamsize(bytes.size())) return std::nullopt;
  return bytes;
}

// ---- playing ----------------------------------------------------------------------

bool may_sound(SoundKind kind, double now, double last_sound, double busy_until) {
  // A gap of exactly 3 s passes, and so does a last_sound of minus infinity, for a cat that has
  // not sounded yet.
  if (now - last_sound < kSameCatGapSecs) return false;
  return !(busy_until > now && quiet_sound(kind));
}

namespace {

// The user's file for the kind: from the breed's own folder when it has
// files of the kind, else from the sounds folder. None when neither has one,
// or the chosen file cannot be read or made safe.
std::optional<std::vector<uint8_t>> user_sound(const SoundRequest& r, SoundKind kind,
                                               Rng& sound_random, SoundHost& host) {
  if (!r.data_dir) return std::nullopt;
  std::filesystem::path sounds = *r.data_dir / "sounds";
  std::vector<std::filesystem::path> folders;
  // A path is built only from an id that is one plain name.
  if (is_plain_id(r.breed)) folders.push_back(sounds / std::filesystem::path(std::u8string(r.breed.begin(), r.breed.end())));
  folders.push_back(sounds);
  for (const std::filesystem::path& folder : folders) {
    std::vector<std::filesystem::path> listing = host.list(folder);
    std::vector<std::filesystem::path> files = sound_files(listing, kind);
    if (files.empty()) continue;
    const std::filesystem::path& file = files[sound_random.next_u64() % files.size()];
    std::optional<std::vector<uint8_t>> bytes = host.read(file);
    // The first folder with a matching file decides. A failure here does not move on to the next
    // folder; the caller falls back to a clip.
    if (!bytes) return std::nullopt;
    return safe_user_wav(*bytes);
  }
  return std::nullopt;
}

}  // namespace

bool play_cat_sound(SoundState& state, Rng& sound_random, double& last_sound,
                    const SoundRequest& request, std::span<const std::span<const uint8_t>> clips,
                    SoundHost& host, double now) {
  SoundKind kind = request.kind;
  // Done before the gate and the file search, so a kitten looks for kitten files and clips, not
  // for meow ones.
  if (kind == SoundKind::Meow && request.stage == Stage::Kitten) kind = SoundKind::Kitten;
  if (!may_sound(kind, now, last_sound, state.busy_until)) return false;

  std::optional<std::vector<uint8_t>> image = user_sound(request, kind, sound_random, host);
  if (!image) {
    std::vector<size_t> of_kind;
    for (size_t i = 0; i < clips.size() && i < kBuiltinClipKinds.size(); ++i) {
      if (kBuiltinClipKinds[i] == kind) of_kind.push_back(i);
    }
    // The number is drawn even when no clip fits; max keeps the modulo from dividing by zero then.
    size_t pick = size_t(sound_random.next_u64() % std::max<uint64_t>(of_kind.size(), 1));
    if (!of_kind.empty()) {
      std::span<const uint8_t> clip = clips[of_kind[pick]];
      image.emplace(clip.begin(), clip.end());
      float u = sound_random.next_f32();
      repitch_clip(*image, request.voice.pitch, kind, u);
    } else {
      image = build_wav(synthesize_voice(kind, request.voice.pitch, request.voice.roughness,
                                         sound_random));
    }
  }

  // Checked before anything is stored, so a refused image leaves the buffer, the busy time and
  // last_sound untouched.
  std::optional<WavFacts> facts = read_wav(*image);
  if (!facts) return false;
  // The host gets a view of the vector's heap storage. The move into state.buffer hands that
  // storage over without copying, so the view stays valid.
  host.play(*image);
  // The player may still read the old image until this play has started.
  state.buffer = std::move(*image);
  // read_wav refuses a byte rate of 0, so the division is sound. 80000 bytes at 8000 per second
  // would be 10 s and count as 5.
  state.busy_until = now + std::min(double(facts->data_bytes) / double(facts->byte_rate), kMaxSoundBusySecs);
  last_sound = now;
  return true;
}

}  // namespace tavlin
