#include "app/platform.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/logic/startup.h"
#include "app/win32.h"
#include "core/base/check.h"

namespace tavlin {

std::wstring widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), out.data(), n);
  return out;
}

std::string narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), int(utf16.size()), nullptr,
                              0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), int(utf16.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

namespace {
// Only the UI thread makes drawing objects and windows.
int64_t g_live_drawing = 0;
int64_t g_live_windows = 0;

int64_t& live(Tally tally) { return tally == Tally::Window ? g_live_windows : g_live_drawing; }
}  // namespace

void note_made(Tally tally) { ++live(tally); }
void note_released(Tally tally) { --live(tally); }

std::string live_owners_text() {
  return std::to_string(g_live_drawing) + " drawing objects live, " + std::to_string(g_live_windows) +
         " windows live";
}

void fatal_with_code(const char* what) {
  fatal(std::string(what) + ": system error " + std::to_string(GetLastError()));
}

std::optional<std::string> env_var(const char* name) {
  std::wstring wname = widen(name);
  DWORD n = GetEnvironmentVariableW(wname.c_str(), nullptr, 0);
  if (n == 0) return std::nullopt;
  std::wstring value(n, L'\0');
  DWORD got = GetEnvironmentVariableW(wname.c_str(), value.data(), n);
  if (got >= n) return std::nullopt;
  value.resize(got);
  std::string utf8 = narrow(value);
  if (utf8.empty() && !value.empty()) return std::nullopt;  // not valid text
  return utf8;
}

bool env_set(const char* name) { return env_var(name).has_value(); }

std::optional<std::filesystem::path> data_dir() {
  Environment env;
  env.tavlin_data = env_var("TAVLIN_DATA");
  env.appdata = env_var("APPDATA");
  wchar_t temp[MAX_PATH + 1];
  DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  if (n > 0 && n <= MAX_PATH) env.temp = narrow(std::wstring_view(temp, n));
  return data_dir_from(env);
}

std::optional<std::filesystem::path> exe_path() {
  // NOTE: GetModuleFileNameW truncates silently when the buffer is short;
  // grow it until the whole path fits, and treat a path that never fits as
  // unavailable rather than using a truncated one.
  std::vector<wchar_t> buf(MAX_PATH);
  while (buf.size() <= 32768) {
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), DWORD(buf.size()));
    if (n == 0) return std::nullopt;
    if (n < buf.size()) return std::filesystem::path(std::wstring(buf.data(), n));
    buf.resize(buf.size() * 2);
  }
  return std::nullopt;
}

double unix_now() {
  FILETIME ft;
  GetSystemTimePreciseAsFileTime(&ft);
  return unix_from_filetime(uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime);
}

int64_t utc_offset_secs() {
  SYSTEMTIME local, utc;
  GetLocalTime(&local);
  GetSystemTime(&utc);
  return utc_offset_from({local.wDay, local.wHour, local.wMinute, local.wSecond},
                         {utc.wDay, utc.wHour, utc.wMinute, utc.wSecond});
}

namespace {

constexpr int64_t kFiletimeEpoch = 11644473600;  // 1601 to 1970 in seconds

int64_t filetime_secs(const FILETIME& ft) {
  return int64_t((uint64_t(ft.dwHighDateTime) << 32 | ft.dwLowDateTime) / 10000000ull) - kFiletimeEpoch;
}

// The offset in force at Unix time t under the zone's rules for t's year;
// none before 1601, past the calendar's years or when the system says no.
std::optional<int64_t> zone_offset_at(int64_t t, int& year, TIME_ZONE_INFORMATION& rules) {
  if (t < -kFiletimeEpoch || t > kLatestTime + 4 * kSecsPerDay) return std::nullopt;
  uint64_t ticks = uint64_t(t + kFiletimeEpoch) * 10000000ull;
  FILETIME ft{DWORD(ticks), DWORD(ticks >> 32)};
  SYSTEMTIME utc, local;
  if (!FileTimeToSystemTime(&ft, &utc)) return std::nullopt;
  if (utc.wYear != year) {
    // NOTE: the dynamic rules of a year come from GetTimeZoneInformationForYear;
    // Wine has no SystemTimeToTzSpecificLocalTimeEx to apply them directly.
    if (!GetTimeZoneInformationForYear(utc.wYear, nullptr, &rules)) return std::nullopt;
    year = utc.wYear;
  }
  FILETIME local_ft;
  if (!SystemTimeToTzSpecificLocalTime(&rules, &utc, &local) || !SystemTimeToFileTime(&local, &local_ft)) {
    return std::nullopt;
  }
  return filetime_secs(local_ft) - t;
}

}  // namespace

TimeZone local_time_zone() {
  // The rules of the last year asked for are kept: a calendar question asks
  // about a few days around one date.
  return TimeZone([year = -1, rules = TIME_ZONE_INFORMATION{}](int64_t t) mutable {
    return zone_offset_at(t, year, rules).value_or(utc_offset_secs());
  });
}

namespace {
std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();
}  // namespace

void mark_start_instant() { g_start = std::chrono::steady_clock::now(); }

double secs_since_start() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

void trace(double secs, std::string_view message) {
  auto path = env_var("TAVLIN_TRACE");
  if (!path || path->empty()) return;
  FILE* f = _wfopen(widen(*path).c_str(), L"ab");
  if (!f) return;
  std::string line = trace_line(secs, message);
  std::fwrite(line.data(), 1, line.size(), f);
  std::fclose(f);
}

void set_autostart(bool on) {
  const wchar_t* key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  if (!on) {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"Tavlin");
    return;
  }
  auto exe = exe_path();
  if (!exe) return;
  std::wstring data = L"\"" + exe->wstring() + L"\"";
  RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Tavlin", REG_SZ, data.c_str(),
                  DWORD((data.size() + 1) * sizeof(wchar_t)));
}

}  // namespace tavlin
