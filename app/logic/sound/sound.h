#pragma once
// Which sound a cat makes, and whether it may make one now: the user's WAV
// files from the sounds folders (checked and made safe first), the built-in
// clips played faster or slower for the cat's voice, or the synthesiser; the
// walk over a WAV image's chunks; the rule that keeps sounds from piling up.
// The file system and the player come in through SoundHost.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/base/rng.h"
#include "core/record/cat.h"
#include "core/voice/voice.h"

namespace tavlin {

inline constexpr uint64_t kMaxUserWavBytes = 16u << 20;  // larger files are not read
inline constexpr double kSameCatGapSecs = 3.0;          // between two sounds of one cat
// A sound holds back the quiet sounds of every cat for as long as its samples
// last, but never longer than this: the longest built-in clip played slowest
// lasts about 4 s.
inline constexpr double kMaxSoundBusySecs = 5.0;
// The user's files the player is given: PCM of 8, 16, 24 or 32 bits or
// floating point of 32 or 64, plain or in the extensible format.
inline constexpr uint32_t kMinWavRate = 8000;    // samples per second
inline constexpr uint32_t kMaxWavRate = 192000;
inline constexpr uint16_t kMaxWavChannels = 8;

// ---- the user's files ---------------------------------------------------------

// A file of the kind: extension "wav" in any letter case, and a stem that,
// in lower case, begins with the kind's name ("Meow-happy.WAV" is a meow).
bool is_sound_file(const std::filesystem::path& path, SoundKind kind);

// The files of the kind among a folder's entries, in listing order.
std::vector<std::filesystem::path> sound_files(std::span<const std::filesystem::path> listing,
                                               SoundKind kind);

// ---- WAV images -----------------------------------------------------------------

// What the player needs of an image: its byte rate and how many data bytes
// it really holds.
struct WavFacts {
  uint32_t byte_rate = 0;
  uint64_t data_bytes = 0;
};

// Walks the chunks of a RIFF/WAVE image to its "data" chunk. None when it is
// no RIFF/WAVE image, holds no "fmt " chunk before its "data" chunk, has a
// byte rate of 0 or ends before a "data" chunk.
std::optional<WavFacts> read_wav(std::span<const uint8_t> image);

// A user's file made safe for the system's player: a whole "fmt " chunk of a
// sample format it plays, whose byte rate is the sample rate x the block
// align, before the "data" chunk; the RIFF and data sizes lowered to the
// bytes present (the image ends with the data then). None when that cannot
// be had; the built-in clip plays instead.
std::optional<std::vector<uint8_t>> safe_user_wav(std::span<const uint8_t> bytes);

// Plays a built-in clip faster or slower for the voice: u (0..1) varies it a
// little; a kitten's clip is made for a kitten's pitch of 1.6. Only the
// header's sample and byte rates change.
void repitch_clip(std::vector<uint8_t>& image, float pitch, SoundKind kind, float u);

// ---- playing ----------------------------------------------------------------------

// A cat sounds at most every 3 s, and a quiet sound gives way to one still
// playing.
bool may_sound(SoundKind kind, double now, double last_sound, double busy_until);

// The file system and the system's player.
class SoundHost {
 public:
  virtual ~SoundHost() = default;
  // The folder's entries in listing order; none when it cannot be listed.
  virtual std::vector<std::filesystem::path> list(const std::filesystem::path& folder) = 0;
  // The whole file; none when it cannot be read or holds more than 16 MiB.
  virtual std::optional<std::vector<uint8_t>> read(const std::filesystem::path& file) = 0;
  // Starts the image from memory without waiting, replacing the sound in
  // progress. The image stays alive until the next play.
  virtual void play(std::span<const uint8_t> image) = 0;
};

// The files of SoundHost from the file system: a folder that cannot be
// listed gives nothing, subfolders are passed over, entries that cannot be
// read are skipped.
class FolderSoundHost : public SoundHost {
 public:
  std::vector<std::filesystem::path> list(const std::filesystem::path& folder) override;
  std::optional<std::vector<uint8_t>> read(const std::filesystem::path& file) override;
};

// The sound now playing.
struct SoundState {
  std::vector<uint8_t> buffer;  // the image the player reads from
  double busy_until = 0.0;      // seconds since start; 0 after a stop
};

struct SoundRequest {
  SoundKind kind = SoundKind::Meow;
  Stage stage = Stage::Adult;
  Voice voice;
  std::string_view breed;  // the cat's breed id
  std::optional<std::filesystem::path> data_dir;
};

// One sound for one cat, or nothing. clips are the built-in images in the
// order of kBuiltinClipKinds. True when a sound was started; then the cat's
// last sound time is now.
bool play_cat_sound(SoundState& state, Rng& sound_random, double& last_sound,
                    const SoundRequest& request, std::span<const std::span<const uint8_t>> clips,
                    SoundHost& host, double now);

}  // namespace tavlin
