#pragma once
// The program's view of its environment: the data folder, clocks, the trace
// file, the executable's path and the autostart entry.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/calendar/calendar.h"

namespace tavlin {

// An environment variable as UTF-8; unset or not valid text gives nothing.
std::optional<std::string> env_var(const char* name);
bool env_set(const char* name);

// The data folder: TAVLIN_DATA, else APPDATA\tavlin, else <temp>\tavlin.
// Read anew on every call; creates nothing. Nothing when no folder can be had.
std::optional<std::filesystem::path> data_dir();

// The running executable's full path; nothing when it cannot be had whole.
std::optional<std::filesystem::path> exe_path();

// Wall-clock Unix seconds with 100 ns resolution; 0 before 1970.
double unix_now();
// The local time's offset from UTC now, in seconds.
int64_t utc_offset_secs();
// The user's time zone with the system's daylight-saving rules for each year.
TimeZone local_time_zone();

// Seconds since the start instant, from the monotonic clock.
double secs_since_start();
void mark_start_instant();

// Appends one line to the TAVLIN_TRACE file, if set; errors are ignored.
void trace(double secs, std::string_view message);

// Writes or deletes the per-user Run value that starts the program with Windows.
void set_autostart(bool on);

}  // namespace tavlin
