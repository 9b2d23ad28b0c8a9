#pragma once
// The household on disk. save.json in the data folder is the current save;
// save.bak.json is the save before it, and save.tmp holds a new save until it
// is complete. Loading falls back from save.json to the backup and then to a
// fresh household; a file that cannot be read is set aside under the name
// save.ilegible-<stamp>.json (or .bak.json) and one message says where it went.
//
// The one rule behind every step: a household file that cannot be read is
// never written over or removed before a copy of it is known to be safe, and
// a readable one is replaced only by a complete new save.
//
// Callers pass the folder, the clocks and the local time in; nothing here
// reads a clock or an environment variable.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/result.h"
#include "core/calendar/calendar.h"
#include "core/record/save.h"
#include "core/record/settings.h"

namespace tavlin {

// Local calendar time, as the clock on the wall shows it.
struct LocalStamp {
  int year = 1970;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
};

// "2024-03-07-091502": the stamp in the names of files set aside.
std::string stamp_text(const LocalStamp& t);

struct SaveClock {
  double unix_now = 0.0;  // Unix seconds, becomes the household's saved_unix
  double mono_now = 0.0;  // seconds since start, becomes the time of the last save
  LocalStamp local;       // names a file set aside during the save
};

// What this run may do with one of the two household files.
enum class FileState : uint8_t {
  Ours,        // readable, or absent: copied to the backup before it is replaced
  Unreadable,  // not readable: set aside before save.json is replaced
  SetAside,    // a copy is safe elsewhere: may be replaced, never copied to the backup
  Stuck,       // not readable and could not be set aside: never written over this run
};

// The file operations that can fail on their own; tests swap in failing ones.
struct Disk {
  bool (*move)(const std::filesystem::path& from, const std::filesystem::path& to);  // replaces `to`
  bool (*copy)(const std::filesystem::path& from, const std::filesystem::path& to);  // replaces `to`
};
const Disk& real_disk();

// The household files of one run, from loading to the last save.
struct SaveStore {
  std::filesystem::path folder;
  FileState save = FileState::Ours;
  FileState backup = FileState::Ours;
  double last_save_secs = 0.0;  // seconds since start of the last save, failed or not
  const Disk* disk = &real_disk();
};

std::filesystem::path save_path(const std::filesystem::path& folder);    // save.json
std::filesystem::path backup_path(const std::filesystem::path& folder);  // save.bak.json
std::filesystem::path temp_path(const std::filesystem::path& folder);    // save.tmp

enum class LoadSource : uint8_t { Save, Backup, Fresh };

// The message shown once start-up is done: the text of `key` with "{file}"
// replaced by the path of the old household.
struct LoadMessage {
  std::string_view key = "save.unreadable";
  std::filesystem::path file;  // where the old household is now
};

struct Loaded {
  SaveFile household;  // adopted (legacy cat taken in, ids given)
  LoadSource source = LoadSource::Fresh;
  SaveStore store;
  std::optional<LoadMessage> message;
  std::vector<std::string> mended;  // what loading mended in the household, for the trace
};

// Loads save.json, else save.bak.json silently, else starts a fresh household.
// When files exist but none can be read, they are set aside and the message
// names the first of them: save.json's, else the backup's. A file that could
// be neither moved nor copied stays where it is, the message names it there,
// and the returned store keeps the run from writing over it. The household
// loaded is mended as core/store/mend.h says.
Loaded load_household(const std::filesystem::path& folder, const LocalStamp& local,
                      int64_t now_unix, const Disk& disk = real_disk(),
                      const TimeZone& zone = TimeZone());

// Saves the household: sets its saved_unix, writes save.tmp in full and makes
// it durable, keeps the previous save.json as save.bak.json, then renames
// save.tmp over save.json. An unreadable save.json left from loading is set
// aside first, so it never replaces a good backup; one that cannot be set
// aside is left alone and the save goes to save.bak.json instead, which
// loading reads next. The error text says what failed; callers may ignore it,
// the files on disk are consistent either way.
Status save_household(SaveStore& store, SaveFile& household, const SaveClock& clock);

// The message in lang, with the file filled in.
std::string message_text(Lang lang, const LoadMessage& message);

// A path as UTF-8 text, for messages.
std::string path_text(const std::filesystem::path& p);

}  // namespace tavlin
