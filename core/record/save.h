#pragma once
// The save file: the whole household in one JSON document, save.json. This
// module is its record and its text form only; putting it on disk safely,
// with the backup and the fallbacks of loading, is core/store.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/codec.h"
#include "core/record/cat.h"
#include "core/record/notice.h"
#include "core/record/settings.h"

namespace tavlin {

using Hammock = std::array<float, 2>;  // x, y in screen pixels

struct SaveFile {
  uint32_t version = 1;           // format version; kept as read, never checked
  int64_t saved_unix = 0;         // Unix seconds of the last save; offline catch-up starts here
  std::optional<Cat> cat;         // the single cat of older files; never written
  std::vector<Cat> cats;          // the living cats, in display order
  std::vector<MemorialEntry> memorial;  // the dead, oldest first
  Settings settings;
  std::optional<float> scratch_post_x;  // floor x, px; none until the user places it
  std::optional<float> litter_x;        // floor x of the litter box, px
  uint32_t litter_uses = 0;             // uses since the box was last cleaned
  std::optional<float> water_x;         // floor x of the water bowl, px
  float water = 100.0f;                 // water in the bowl, 0..100
  std::vector<Hammock> hammocks;        // the user interface keeps at most three
  std::vector<Mess> messes;
  std::vector<Notice> notices;
};

// The document as read; an error text when it is not valid UTF-8 JSON, holds
// trailing text, or any record in it fails.
Result<SaveFile> read_save(std::string_view text);

// The document as it is saved. A legacy cat still held in `cat` is written
// first in "cats", so nothing read is dropped and "cat" never appears.
std::string write_save(const SaveFile& save);

// What a household read from disk needs before use: the legacy cat moved to
// the front of the list, and an id for every cat saved without one.
void adopt_loaded(SaveFile& save);

// Gives every cat whose id is 0 the id (born_unix * 0x9E3779B9 + index) with
// the lowest bit set, in wrapping 64-bit arithmetic; while that id is already
// taken by another cat, it moves on by 2, so ids stay odd and unique.
void assign_missing_ids(std::vector<Cat>& cats);

}  // namespace tavlin

namespace tavlin::json {

template <>
struct Record<SaveFile> {
  static constexpr std::string_view name = "SaveFile";
  static constexpr auto fields = std::tuple{
      req("version", &SaveFile::version),
      req("saved_unix", &SaveFile::saved_unix),
      opt_omit_none("cat", &SaveFile::cat),
      opt("cats", &SaveFile::cats),
      opt("memorial", &SaveFile::memorial),
      opt("settings", &SaveFile::settings),
      opt("scratch_post_x", &SaveFile::scratch_post_x),
      opt("litter_x", &SaveFile::litter_x),
      opt("litter_uses", &SaveFile::litter_uses),
      opt("water_x", &SaveFile::water_x),
      opt("water", &SaveFile::water),
      opt("hammocks", &SaveFile::hammocks),
      opt("messes", &SaveFile::messes),
      opt("notices", &SaveFile::notices),
  };
};

}  // namespace tavlin::json
