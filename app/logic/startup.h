#pragma once
// The decisions of the program's start: what the command line asks for, where
// the data folder is, where the first cat windows go, and the text formats of
// the crash record and the trace. Plain functions over plain data, so they are
// tested natively; the Win32 start-up calls them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/logic/screen_rect.h"
#include "core/base/rng.h"
#include "core/record/cat.h"
#include "core/record/settings.h"

namespace tavlin {

// ---- command line -----------------------------------------------------------

struct StartArgs {
  bool platforms = false;                  // "--platforms": print the desktop and end
  std::optional<std::string> after_update;  // "--after-update" value: the old process id
  std::optional<std::string> adopt;        // "--adopt": breed ids replacing every cat
  std::optional<std::string> add;          // "--add": breed ids added to the cats
  std::optional<std::string> stage;        // "--stage": the stage of those cats
};

// Reads the switches; only the first occurrence of each counts, and a switch
// that is the last argument has no value and is ignored. args[0] is the
// program path and is examined like the rest (it never matches).
StartArgs parse_args(const std::vector<std::string>& args);

// An unsigned 32-bit decimal with an optional leading "+"; anything else
// (empty, a lone "+", a "-", other characters, above 4294967295) is no number.
std::optional<uint32_t> parse_pid(std::string_view text);

// The breed ids of an "--adopt" or "--add" value: split at every ",", each
// piece trimmed of white space, empty pieces dropped.
std::vector<std::string> split_breed_ids(std::string_view value);

// "junior", "adult" or "senior"; anything else or nothing gives kitten.
Stage stage_switch(const std::optional<std::string>& value);

// ---- data folder ------------------------------------------------------------

struct Environment {
  std::optional<std::string> tavlin_data;  // TAVLIN_DATA
  std::optional<std::string> appdata;      // APPDATA
  std::optional<std::string> temp;         // the system's temporary folder
};

// TAVLIN_DATA itself; else APPDATA\tavlin; else <temp>\tavlin; else nothing.
// An empty variable counts as unset: a relative folder would make every save
// of an autostarted program fail silently.
std::optional<std::filesystem::path> data_dir_from(const Environment& env);

// The file beside the executable with its extension replaced: for
// C:\x\app.exe and "exe.old", C:\x\app.exe.old.
std::filesystem::path exe_sibling(const std::filesystem::path& exe, std::string_view extension);

// ---- clocks -----------------------------------------------------------------

// Unix seconds from a Windows FILETIME count of 100 ns since 1601; 0 before 1970.
double unix_from_filetime(uint64_t ticks);

struct ClockReading {
  int day = 1;  // day of the month
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The local offset from UTC in seconds from one local and one UTC reading
// taken one after the other, corrected across midnight.
int64_t utc_offset_from(const ClockReading& local, const ClockReading& utc);

// ---- records of the run -----------------------------------------------------

// One crash.log record: "unix {}", the failure, the stack trace, a blank line.
std::string crash_record(int64_t unix_secs, std::string_view failure, std::string_view trace);

// One trace line: the seconds since start with one decimal, a blank, the message.
std::string trace_line(double secs, std::string_view message);

// ---- scale ------------------------------------------------------------------

// The size factor of a cat size: 1.2, 1.5, 2.0 or 3.0 from tiny to large.
float size_factor(CatSize size);
// The cat scale: the effective DPI x the size factor / 96.
float cat_scale(uint32_t dpi, CatSize size);

// ---- first placement of the cat windows -------------------------------------

struct CatPlacement {
  size_t monitor = 0;  // index into the monitor list, or the cursor monitor
  bool on_cursor_monitor = false;
  float x = 0.0f;
  float y = 0.0f;
  uint64_t seed = 0;   // the view's own random seed
};

// Where a new cat window starts in a work area: a random x inside its middle
// and 80 px (scaled) below its top, then the view's seed. Two draws.
CatPlacement place_in_work_area(const ScreenRect& area, float scale, Rng& rng);

// Cat 0 starts on the cursor monitor, cat k on monitor k mod n, at a random
// x inside the work area's middle and 80 px (scaled) below its top. Two draws
// of the general generator per cat: the x, then the view's seed. With no
// monitors in the list every cat goes to the cursor monitor.
CatPlacement place_cat(size_t index, const std::vector<ScreenRect>& monitors,
                       const ScreenRect& cursor_monitor, float scale, Rng& rng);

}  // namespace tavlin
