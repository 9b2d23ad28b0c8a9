/*
 * Tests the sound code at three levels: the pure checks on names, WAV bytes and times;
 * play_cat_sound against an in-memory FakeHost; and FolderSoundHost on a real temporary folder.
 * The WAV tests start from an intact image made by tone or wav_of and damage one part of it. The
 * playing tests recognise the source of a sound from the image the host recorded: built-in clips
 * differ in data size, and user files come through byte for byte when intact. Times are passed in
 * as plain numbers, so no test waits.
 */
#include "app/logic/sound/sound.h"

#include <cstring>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "core/base/temp_folder.h"

namespace tavlin {
namespace {

namespace fs = std::filesystem;

// The helpers of the same name in sound.cpp have internal linkage, so the tests carry their own.
// The caller must keep at + 4 within b.
uint32_t u32_at(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}

void put_u32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k));
}

// A sawtooth of 50 samples a period. The tests rely on the layout of the result: a 44-byte header
// with the data size at 40, then two bytes a sample, so tone(10) is 64 bytes long.
std::vector<uint8_t> tone(size_t samples) {
  std::vector<float> s(samples);
  for (size_t i = 0; i < samples; ++i) s[i] = float(i % 50) / 50.0f - 0.5f;
  return build_wav(s);
}

// A WAV image with the format fields as given and data_bytes of silence;
// sub_format makes it an extensible one with that sample format.
struct WavFormat {
  // The defaults agree with each other: one channel of 2 bytes gives a block align of 2, and 22050
  // x 2 = 44100. The test rows fill the fields by position, so their order matters.
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint32_t byte_rate = 44100;
  uint16_t block_align = 2;
  uint16_t bits = 16;
  uint16_t sub_format = 0;
};

// Writes the fields as given without checking that they agree, which is what lets the tests build
// headers that must be refused. The data starts at 44, or at 68 in the extensible form.
std::vector<uint8_t> wav_of(const WavFormat& f, uint32_t data_bytes) {
  std::vector<uint8_t> w;
  auto tag = [&](std::string_view t) {
    for (char c : t) w.push_back(uint8_t(c));
  };
  auto u16 = [&](uint16_t v) { w.push_back(uint8_t(v)); w.push_back(uint8_t(v >> 8)); };
  auto u32 = [&](uint32_t v) { u16(uint16_t(v)); u16(uint16_t(v >> 16)); };
  bool ext = f.sub_format != 0;
  tag("RIFF");
  // The RIFF size is not known yet; the last step fills it in.
  u32(0);
  tag("WAVE");
  tag("fmt ");
  // The extensible record is the 16 plain bytes plus 2 for the extension's size and the 22 bytes
  // it announces.
  u32(ext ? 40 : 16);
  u16(f.tag);
  u16(f.channels);
  u32(f.rate);
  u32(f.byte_rate);
  u16(f.block_align);
  u16(f.bits);
  if (ext) {
    u16(22);      // the extension's size
    u16(f.bits);  // valid bits
    u32(0);       // channel mask
    u16(f.sub_format);
    w.insert(w.end(), 14, 0);  // the rest of the GUID
  }
  tag("data");
  u32(data_bytes);
  w.insert(w.end(), data_bytes, 0);
  put_u32(w, 4, uint32_t(w.size() - 8));
  return w;
}

// Pins the edges of the name match. "mymeow" contains the kind's name but does not begin with it,
// only the last dot starts an extension, and std::filesystem takes ".wav" as a stem without one.
TEST(SoundFiles, Matching) {
  struct Case {
    const char* path;
    SoundKind kind;
    bool match;
  };
  const Case cases[] = {
      {"sounds/Meow-happy.WAV", SoundKind::Meow, true},
      {"sounds/kittens.wav", SoundKind::Kitten, true},
      {"sounds/mymeow.wav", SoundKind::Meow, false},
      {"sounds/meow1.wav", SoundKind::Kitten, false},
      {"sounds/meow.wave", SoundKind::Meow, false},
      {"sounds/meow.wav.txt", SoundKind::Meow, false},
      {"sounds/meow", SoundKind::Meow, false},
      {"sounds/.wav", SoundKind::Meow, false},
      {"sounds/purr.x.wav", SoundKind::Purr, true},
      {"sounds/HISS.wAv", SoundKind::Hiss, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(is_sound_file(c.path, c.kind), c.match);
  }
  // meow2 stands before meow1 to show that the listing order is kept and nothing is sorted.
  std::vector<fs::path> listing = {"a/meow2.wav", "a/hiss.wav", "a/meow1.wav"};
  EXPECT_EQ(sound_files(listing, SoundKind::Meow), (std::vector<fs::path>{"a/meow2.wav", "a/meow1.wav"}));
}

TEST(Wav, ReadsItsOwnImages) {
  std::vector<uint8_t> w = tone(100);
  auto facts = read_wav(w);
  ASSERT_TRUE(facts);
  // 22050 samples per second of 2 bytes each; 100 samples make the 200 data bytes below.
  EXPECT_EQ(facts->byte_rate, 44100u);
  EXPECT_EQ(facts->data_bytes, 200u);
}

// An image with extra chunks: "LIST" (odd size, padded) between fmt and data.
std::vector<uint8_t> with_list_chunk() {
  std::vector<uint8_t> w = tone(10);
  // Size 3 counts the letters only. With the 8-byte chunk header and the pad byte the chunk takes
  // 12 bytes.
  std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // 36 is where the data chunk starts: 12 bytes of RIFF header and 24 of "fmt ". It moves to 48,
  // and a walk that forgot the pad byte would look for it at 47.
  w.insert(w.begin() + 36, list.begin(), list.end());
  put_u32(w, 4, uint32_t(w.size() - 8));
  return w;
}

TEST(Wav, Walk) {
  struct Case {
    const char* name;
    std::vector<uint8_t> image;
    std::optional<uint64_t> data;  // bytes, none when it does not play
  };
  std::vector<uint8_t> w = tone(10);
  // Edits a copy, so each case starts from the intact image and differs from it in one place.
  auto edit = [&](auto f) {
    std::vector<uint8_t> c = w;
    f(c);
    return c;
  };
  // Offsets in the 64-byte image: 12 "fmt ", 16 its size, 28 the byte rate, 36 "data", 40 its
  // size. A data size of 0xFFFFFFFF is cut to 64 - 44 = 20. The size 0xFFFFFFFE would carry a
  // 32-bit position from 12 back to 18; in 64 bits it ends the walk.
  std::vector<Case> cases = {
      {"own image", w, 20},
      {"an odd chunk before data", with_list_chunk(), 20},
      {"not RIFF", edit([](auto& c) { c[0] = 'X'; }), {}},
      {"not WAVE", edit([](auto& c) { c[8] = 'X'; }), {}},
      {"data before fmt", edit([](auto& c) { std::memcpy(c.data() + 12, "junk", 4); }), {}},
      {"byte rate 0", edit([](auto& c) { put_u32(c, 28, 0); }), {}},
      {"data size past the end is cut", edit([](auto& c) { put_u32(c, 40, 0xFFFFFFFF); }), 20},
      {"ends inside the header", std::vector<uint8_t>(w.begin(), w.begin() + 30), {}},
      {"eleven bytes", std::vector<uint8_t>(w.begin(), w.begin() + 11), {}},
      {"a chunk size near 4 GiB", edit([](auto& c) { put_u32(c, 16, 0xFFFFFFFE); }), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto facts = read_wav(c.image);
    // ASSERT and not EXPECT, so a mismatch ends the test before an empty optional is read below.
    ASSERT_EQ(facts.has_value(), c.data.has_value());
    if (facts) {
      EXPECT_EQ(facts->data_bytes, *c.data);
    }
  }
}

TEST(Wav, SafeUserFiles) {
  std::vector<uint8_t> w = tone(10);
  auto edit = [&](auto f) {
    std::vector<uint8_t> c = w;
    f(c);
    return c;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::optional<size_t> size;  // of the safe image; none when refused
  };
  // The image is 64 bytes long. Cutting 5 leaves 59 bytes with 15 of data, and 9 bytes of junk
  // bring it to 73 but are dropped again. Offsets 22 and 32 are the low bytes of the channel count
  // and the block align. Renaming the data chunk to LIST lets the walk step over it to the end, so
  // no data is found.
  std::vector<Case> cases = {
      {"own image unchanged", w, w.size()},
      {"data size past the end is lowered", edit([](auto& c) { put_u32(c, 40, 1000); }), w.size()},
      {"RIFF size past the end is lowered", edit([](auto& c) { put_u32(c, 4, 0xFFFFFFF0); }), w.size()},
      {"truncated in the data", std::vector<uint8_t>(w.begin(), w.end() - 5), w.size() - 5},
      {"junk after the data is dropped", edit([](auto& c) { c.insert(c.end(), 9, 0x55); }), w.size()},
      {"a short fmt chunk", edit([](auto& c) { put_u32(c, 16, 8); }), {}},
      {"no channels", edit([](auto& c) { c[22] = 0; }), {}},
      {"no block align", edit([](auto& c) { c[32] = 0; }), {}},
      {"no data chunk", std::vector<uint8_t>(w.begin(), w.begin() + 36), {}},
      {"fmt cut short", std::vector<uint8_t>(w.begin(), w.begin() + 30), {}},
      {"data before fmt", edit([](auto& c) { std::memcpy(c.data() + 12, "data", 4); }), {}},
      {"a chunk running past the end", edit([](auto& c) { std::memcpy(c.data() + 36, "LIST", 4); }), {}},
      {"too big", std::vector<uint8_t>(kMaxUserWavBytes + 1, 0), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto safe = safe_user_wav(c.bytes);
    ASSERT_EQ(safe.has_value(), c.size.has_value());
    if (!safe) continue;
    EXPECT_EQ(safe->size(), *c.size);
    // Both sizes must match the bytes returned, whatever the input claimed. 44 holds as the header
    // length because the accepted cases all have a 16-byte "fmt " chunk directly before the data.
    EXPECT_EQ(u32_at(*safe, 4), safe->size() - 8);
    EXPECT_EQ(u32_at(*safe, 40), safe->size() - 44);
  }
}

// Each refused row was played before, timed by its header: a byte rate of 1
// made half a second of sound hold back every quiet sound for 22,050 s.
TEST(Wav, UserFileFormats) {
  struct Case {
    const char* name;
    WavFormat format;
    bool plays;
  };
  // Many refused rows are consistent except for one rule, so that rule alone decides. Nine
  // channels of 2 bytes do give a block align of 18 and 8000 x 18 = 144000, which leaves the
  // channel limit. The too-wide block align of 4 comes with a matching 88200, which leaves the
  // sample width.
  const Case cases[] = {
      {"16-bit mono", {}, true},
      {"8-bit stereo at 8000", {1, 2, 8000, 16000, 2, 8}, true},
      {"24-bit stereo at 192000", {1, 2, 192000, 1152000, 6, 24}, true},
      {"32-bit floating point", {3, 1, 48000, 192000, 4, 32}, true},
      {"extensible PCM", {0xFFFE, 2, 44100, 176400, 4, 16, 1}, true},
      {"extensible floating point", {0xFFFE, 1, 44100, 176400, 4, 32, 3}, true},
      {"a byte rate of 1", {1, 1, 22050, 1, 2, 16}, false},
      {"a byte rate one too high", {1, 1, 22050, 44101, 2, 16}, false},
      {"a block align too wide for the samples", {1, 1, 22050, 88200, 4, 16}, false},
      {"a rate of one sample per second", {1, 1, 1, 2, 2, 16}, false},
      {"a rate below what the player plays", {1, 1, 4000, 8000, 2, 16}, false},
      {"a rate above what the player plays", {1, 1, 384000, 768000, 2, 16}, false},
      {"compressed samples", {2, 1, 22050, 11100, 256, 4}, false},
      {"12-bit samples", {1, 1, 22050, 44100, 2, 12}, false},
      {"16-bit floating point", {3, 1, 22050, 44100, 2, 16}, false},
      {"nine channels", {1, 9, 8000, 144000, 18, 16}, false},
      {"extensible with compressed samples", {0xFFFE, 1, 22050, 44100, 2, 16, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> w = wav_of(c.format, 1000);
    EXPECT_EQ(safe_user_wav(w).has_value(), c.plays);
  }
  // An extensible header cut off before its sample format.
  std::vector<uint8_t> ext = wav_of({0xFFFE, 1, 22050, 44100, 2, 16, 1}, 0);
  // A size of 24 passes the first test for 16 bytes but not the one for 40. The sub-format would
  // start at 12 + 32 = 44, just behind the 44 bytes kept, so it must not be read.
  put_u32(ext, 16, 24);
  EXPECT_FALSE(safe_user_wav(std::vector<uint8_t>(ext.begin(), ext.begin() + 44)));
}

// Any file, however broken: the check never reads outside it, and what it
// lets through is an image whose every size fits the bytes it holds.
TEST(Wav, FuzzedFilesStayInside) {
  // Starting from an image with an extra chunk lets the edits hit the chunk walk as well as the
  // format fields.
  std::vector<uint8_t> seed = with_list_chunk();
  // A fixed seed repeats the same 100000 files on each run, so a failure can be reproduced.
  Rng rng{12345};
  int passed = 0;
  for (int round = 0; round < 100000; ++round) {
    std::vector<uint8_t> c = seed;
    int edits = 1 + int(rng.next_u64() % 6);
    for (int e = 0; e < edits; ++e) {
      size_t at = size_t(rng.next_u64() % c.size());
      // The four edits overwrite one byte, cut the tail, overwrite a 32-bit field, or insert a
      // byte and so shift all that follows.
      switch (rng.next_u64() % 4) {
        case 0: c[at] = uint8_t(rng.next_u64()); break;
        case 1: c.resize(at); break;
        case 2:
          if (at + 4 <= c.size()) put_u32(c, at, uint32_t(rng.next_u64()));
          break;
        case 3: c.insert(c.begin() + std::ptrdiff_t(at), uint8_t(rng.next_u64())); break;
      }
      // A cut at 0 leaves nothing, and the next edit would take a remainder by a size of 0. This
      // break leaves the loop over the edits; those above only leave the switch.
      if (c.empty()) break;
    }
    (void)read_wav(c);
    auto safe = safe_user_wav(c);
    if (!safe) continue;
    ++passed;
    // The least an accepted image can hold: 12 bytes of RIFF header, 8 + 16 of "fmt " and the
    // 8-byte header of an empty data chunk.
    ASSERT_GE(safe->size(), 44u);
    EXPECT_EQ(u32_at(*safe, 4), safe->size() - 8);
    auto facts = read_wav(*safe);
    // What safe_user_wav lets through must also satisfy read_wav, since play_cat_sound runs the
    // one after the other.
    ASSERT_TRUE(facts);
    EXPECT_LE(facts->data_bytes, safe->size());
  }
  // Guards against a test that proves nothing because almost every file was refused before the
  // checks above.
  EXPECT_GT(passed, 100);
}

TEST(Wav, Repitch) {
  struct Case {
    const char* name;
    float pitch;
    SoundKind kind;
    float u;
    uint32_t rate;
  };
  // With u = 0.5 the variation is 0.96 + 0.04 = 1, so the voice alone decides. The square root of
  // 2.0 is above 1.3 and that of 0.1 below 0.8, which gives 22050 x 1.3 = 28665 and 22050 x 0.8 =
  // 17640. With u = 0 it is 22050 x 0.96 = 21168.
  const Case cases[] = {
      {"middle voice", 1.0f, SoundKind::Meow, 0.5f, 22050},
      {"high voice capped at 1.3", 2.0f, SoundKind::Meow, 0.5f, 28665},
      {"low voice capped at 0.8", 0.1f, SoundKind::Meow, 0.5f, 17640},
      {"kitten clip for a kitten's voice", 1.6f, SoundKind::Kitten, 0.5f, 22050},
      {"u varies it", 1.0f, SoundKind::Meow, 0.0f, 21168},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> w = tone(10);
    std::vector<uint8_t> before = w;
    repitch_clip(w, c.pitch, c.kind, c.u);
    EXPECT_EQ(u32_at(w, 24), c.rate);
    // The block align of 16-bit mono is 2, so the byte rate must stay twice the sample rate.
    EXPECT_EQ(u32_at(w, 28), c.rate * 2);
    EXPECT_TRUE(std::equal(w.begin() + 44, w.end(), before.begin() + 44));
  }
  std::vector<uint8_t> short_one(20, 0);
  // 20 bytes are too few for a header, so the call must return without touching the rates at 24
  // and 28.
  repitch_clip(short_one, 2.0f, SoundKind::Meow, 0.5f);
  EXPECT_EQ(short_one, std::vector<uint8_t>(20, 0));
}

TEST(Sound, BusyRule) {
  struct Case {
    const char* name;
    SoundKind kind;
    double now, last, busy;
    bool ok;
  };
  // A last time of minus infinity stands for a cat that has not sounded yet. The last two rows sit
  // either side of the 3 s gap: 10 - 8 is too soon even for a hiss, while 10 - 7 just passes.
  const Case cases[] = {
      {"free", SoundKind::Meow, 10, -INFINITY, 0, true},
      {"a quiet sound waits for one still playing", SoundKind::Meow, 10, -INFINITY, 10.5, false},
      {"a hiss cuts in", SoundKind::Hiss, 10, -INFINITY, 10.5, true},
      {"the same cat 2 s later", SoundKind::Hiss, 10, 8, 0, false},
      {"the same cat 3 s later", SoundKind::Meow, 10, 7, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(may_sound(c.kind, c.now, c.last, c.busy), c.ok);
  }
}

// A data folder in memory and a player that records what it was given.
class FakeHost : public SoundHost {
 public:
  // Paths are compared as written and not resolved, so "sounds/.." is a key of its own.
  std::map<fs::path, std::vector<fs::path>> folders;
  std::map<fs::path, std::vector<uint8_t>> files;
  std::vector<std::vector<uint8_t>> played;

  std::vector<fs::path> list(const fs::path& folder) override {
    auto it = folders.find(folder);
    return it == folders.end() ? std::vector<fs::path>{} : it->second;
  }
  std::optional<std::vector<uint8_t>> read(const fs::path& file) override {
    auto it = files.find(file);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  // Copies the bytes, because the span is only good until a later play replaces the image behind
  // it.
  void play(std::span<const uint8_t> image) override { played.emplace_back(image.begin(), image.end()); }

  // Adds the file to its folder's listing and stores its bytes separately. Clearing files alone
  // therefore leaves entries that are listed but cannot be read.
  void put(const fs::path& file, std::vector<uint8_t> bytes) {
    folders[file.parent_path()].push_back(file);
    files[file] = std::move(bytes);
  }
};

struct Playing : ::testing::Test {
  std::vector<std::vector<uint8_t>> clip_images;
  // Views into clip_images: a byte changed there is seen here without rebuilding the list.
  std::vector<std::span<const uint8_t>> clips;
  FakeHost host;
  SoundState state;
  Rng rng{99};
  fs::path data = "data";

  void SetUp() override {
    // Each clip gets its own length so that clip_of can tell them apart: clip 5 has 150 samples,
    // or 300 data bytes, and (300 / 2 - 100) / 10 = 5. This works because repitch_clip leaves the
    // data size alone.
    for (size_t i = 0; i < kBuiltinClipCount; ++i) clip_images.push_back(tone(100 + 10 * i));
    for (const auto& c : clip_images) clips.emplace_back(c);
  }

  // last belongs to one cat and is passed by the test, while state and rng are shared by all cats
  // of the fixture.
  bool play(SoundKind kind, double now, double& last, Stage stage = Stage::Adult,
            std::string_view breed = "tabby") {
    SoundRequest r{kind, stage, Voice{1.0f, 0.0f}, breed, data};
    return play_cat_sound(state, rng, last, r, clips, host, now);
  }
  // The clip a played image came from, by its data size.
  size_t clip_of(const std::vector<uint8_t>& image) { return (u32_at(image, 40) / 2 - 100) / 10; }
};

TEST_F(Playing, BuiltinClipWhenNoFiles) {
  double last = -INFINITY;
  ASSERT_TRUE(play(SoundKind::Hiss, 5.0, last));
  ASSERT_EQ(host.played.size(), 1u);
  EXPECT_EQ(clip_of(host.played[0]), 5u);
  EXPECT_EQ(last, 5.0);
  EXPECT_EQ(state.buffer, host.played[0]);
  // Read from the played image, since repitch_clip has changed the rate and the busy time must
  // follow the new one.
  uint32_t rate = u32_at(state.buffer, 28);
  EXPECT_DOUBLE_EQ(state.busy_until, 5.0 + double(u32_at(state.buffer, 40)) / rate);
}

TEST_F(Playing, TwoCatsMeowingOneSecondApart) {
  double first = -INFINITY, second = -INFINITY;
  ASSERT_TRUE(play(SoundKind::Purr, 10.0, first));  // a long purr clip
  // The test's purr clip is far too short to last until the next call, so the busy time is set by
  // hand.
  state.busy_until = 12.0;
  EXPECT_FALSE(play(SoundKind::Meow, 11.0, second));
  EXPECT_EQ(second, -INFINITY);
  // The refused meow left second at minus infinity, so the 3 s gap does not hold the hiss back,
  // and a hiss does not wait for the purr.
  EXPECT_TRUE(play(SoundKind::Hiss, 11.0, second));
  EXPECT_EQ(host.played.size(), 2u);
}

TEST_F(Playing, KittenMeowSkipsGrownUpFiles) {
  host.put(data / "sounds" / "meow1.wav", tone(7));
  double last = -INFINITY;
  // The kind becomes Kitten before the files are searched, and "meow1.wav" does not begin with
  // that name.
  ASSERT_TRUE(play(SoundKind::Meow, 5.0, last, Stage::Kitten));
  EXPECT_EQ(clip_of(host.played.back()), 1u);  // the kitten clip
  double grown = -INFINITY;
  ASSERT_TRUE(play(SoundKind::Hiss, 20.0, grown));  // let nothing wait
  ASSERT_TRUE(play(SoundKind::Meow, 30.0, grown));
  // A user's file is not repitched, so an intact one arrives unchanged.
  EXPECT_EQ(host.played.back(), tone(7));
}

TEST_F(Playing, BreedFolderFirstAndOnlyForPlainIds) {
  host.put(data / "sounds" / "tabby" / "meow-a.wav", tone(3));
  host.put(data / "sounds" / "meow-b.wav", tone(4));
  double last = -INFINITY;
  // The file is drawn at random, so one play could hit the breed's file by luck; repeating it
  // shows that the two folders are not pooled. Steps of 10 s keep clear of the gap.
  for (int k = 0; k < 5; ++k) {
    ASSERT_TRUE(play(SoundKind::Meow, 10.0 * k, last));
    EXPECT_EQ(host.played.back(), tone(3));
  }
  host.put(data / "sounds" / ".." / "meow-c.wav", tone(5));
  double other = -INFINITY;
  // ".." is no plain id, so the folder holding meow-c is not asked for and the sounds folder
  // answers.
  ASSERT_TRUE(play(SoundKind::Meow, 100.0, other, Stage::Adult, ".."));
  EXPECT_EQ(host.played.back(), tone(4));
}

TEST_F(Playing, BrokenUserFilePlaysTheBuiltinClip) {
  std::vector<uint8_t> bad = tone(10);
  bad[8] = 'X';
  host.put(data / "sounds" / "meow.wav", bad);
  double last = -INFINITY;
  ASSERT_TRUE(play(SoundKind::Meow, 5.0, last));
  EXPECT_EQ(clip_of(host.played.back()), 0u);
  // An unreadable one too.
  host.files.clear();
  // The entry is still listed, so this goes through the failed read and not through an empty
  // folder.
  ASSERT_TRUE(play(SoundKind::Meow, 10.0, last));
  EXPECT_EQ(clip_of(host.played.back()), 0u);
}

TEST_F(Playing, TruncatedUserFileIsClamped) {
  std::vector<uint8_t> cut = tone(100);
  // The header still claims 200 data bytes, but only 50 are left.
  cut.resize(44 + 50);
  host.put(data / "sounds" / "meow.wav", cut);
  double last = -INFINITY;
  ASSERT_TRUE(play(SoundKind::Meow, 5.0, last));
  EXPECT_EQ(u32_at(host.played.back(), 40), 50u);
  EXPECT_DOUBLE_EQ(state.busy_until, 5.0 + 50.0 / 44100.0);
}

// A long user file held back every quiet sound for all of its length.
TEST_F(Playing, ALongUserFileHoldsTheOthersBackAFewSecondsAtMost) {
  // 80000 bytes at 8000 per second, twice the longest busy time.
  host.put(data / "sounds" / "purr.wav", wav_of({1, 1, 8000, 8000, 1, 8}, 80000));  // 10 s
  double last = -INFINITY;
  ASSERT_TRUE(play(SoundKind::Purr, 5.0, last));
  // Only the hold on the other sounds is capped; the file itself is played whole.
  EXPECT_EQ(host.played.back().size(), 44u + 80000u);
  EXPECT_DOUBLE_EQ(state.busy_until, 5.0 + kMaxSoundBusySecs);
}

TEST_F(Playing, UnplayableClipChangesNothing) {
  // Without "RIFF" repitch_clip leaves the clip alone and read_wav refuses it, so the call must
  // end before the host or any stored time is touched.
  for (auto& c : clip_images) c[0] = 'X';
  double last = -INFINITY;
  EXPECT_FALSE(play(SoundKind::Meow, 5.0, last));
  EXPECT_TRUE(host.played.empty());
  EXPECT_EQ(last, -INFINITY);
  EXPECT_EQ(state.busy_until, 0.0);
}

TEST_F(Playing, SynthesisedWithoutClips) {
  // With no clip to choose from and no file in the fake folder, only the synthesiser remains.
  clips.clear();
  double last = -INFINITY;
  ASSERT_TRUE(play(SoundKind::Yowl, 5.0, last));
  auto facts = read_wav(host.played.back());
  ASSERT_TRUE(facts);
  EXPECT_GT(facts->data_bytes, 44100u);  // a yowl lasts over a second
}

}  // namespace
}  // namespace tavlin

namespace tavlin {
namespace {

// A data folder on disk, removed afterwards.
struct OnDisk : ::testing::Test {
  // Must be declared before root, which binds to its path: members are initialised in this order.
  TempFolder folder{"tavlin-sound"};
  const fs::path& root = folder.path();

  // A folder whose name looks like a meow file, to show that the entry's type counts and not just
  // its name.
  void SetUp() override { fs::create_directories(root / "sounds" / "tabby" / "meow-dir.wav"); }
  // The stream closes on return, so the bytes are on file before a test reads or resizes it.
  void write(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
};

// Keeps the real list and read and supplies only play, which FolderSoundHost leaves abstract.
class RecordingFolder : public FolderSoundHost {
 public:
  std::vector<std::vector<uint8_t>> played;
  void play(std::span<const uint8_t> image) override { played.emplace_back(image.begin(), image.end()); }
};

TEST_F(OnDisk, ListsFilesAndReadsThemWhole) {
  write(root / "sounds" / "meow.wav", tone(5));
  RecordingFolder host;
  std::vector<fs::path> listing = host.list(root / "sounds" / "tabby");
  EXPECT_TRUE(listing.empty()) << "a subfolder is no file";
  EXPECT_TRUE(host.list(root / "missing").empty());
  listing = host.list(root / "sounds");
  // "sounds" also holds the folder "tabby", which must not be listed.
  ASSERT_EQ(listing.size(), 1u);
  EXPECT_EQ(listing[0].filename(), "meow.wav");
  EXPECT_EQ(host.read(listing[0]), tone(5));
  EXPECT_FALSE(host.read(root / "sounds" / "none.wav"));
  EXPECT_FALSE(host.read(root / "sounds" / "tabby" / "meow-dir.wav"));
}

TEST_F(OnDisk, FilesOverSixteenMebibytesAreNotRead) {
  fs::path big = root / "sounds" / "meow-big.wav";
  write(big, tone(5));
  // Growing the file by its size alone saves writing 16 MiB; the limit is tested one byte over,
  // then exactly met.
  fs::resize_file(big, kMaxUserWavBytes + 1);
  RecordingFolder host;
  EXPECT_FALSE(host.read(big));
  fs::resize_file(big, kMaxUserWavBytes);
  auto bytes = host.read(big);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), kMaxUserWavBytes);
}

TEST_F(OnDisk, MalformedMeowPlaysTheBuiltinOne) {
  // The "fmt " chunk claims 16 bytes but the file ends after 27, short of the 12 + 8 + 16 = 36
  // needed, so playable_format refuses it before reading a field.
  std::vector<uint8_t> bad = {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0x7F, 'W', 'A', 'V', 'E',
                              'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 2, 3, 'd', 'a', 't', 'a'};
  write(root / "sounds" / "meow.wav", bad);
  std::vector<uint8_t> clip = tone(30);
  // Every slot views the same clip, so the result does not depend on which meow clip is drawn.
  std::vector<std::span<const uint8_t>> clips(kBuiltinClipCount, std::span<const uint8_t>(clip));
  RecordingFolder host;
  SoundState state;
  Rng rng{1};
  double last = -INFINITY;
  SoundRequest r{SoundKind::Meow, Stage::Adult, Voice{}, "tabby", root};
  ASSERT_TRUE(play_cat_sound(state, rng, last, r, clips, host, 10.0));
  ASSERT_EQ(host.played.size(), 1u);
  // Compares the data size and not the whole image, because repitching may have changed the rates
  // in the header.
  EXPECT_EQ(u32_at(host.played[0], 40), u32_at(clip, 40));
}

}  // namespace
}  // namespace tavlin
