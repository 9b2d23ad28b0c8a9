/*
 * Turns the raw inputs of a start (arguments, environment, clock readings, DPI, monitor areas)
 * into plain values, and builds the text of the crash and trace records. No function keeps state
 * between calls; what advances is the Rng that the placement functions take by reference.
 * parse_args leaves its values as text, and parse_pid, split_breed_ids and stage_switch give them
 * meaning. place_cat chooses the work area and leaves position and seed to place_in_work_area.
 */
#include "app/logic/startup.h"

#include "core/base/path.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace tavlin {

StartArgs parse_args(const std::vector<std::string>& args) {
  StartArgs out;
  // The next argument is taken as the value whatever it looks like: in "--add --platforms" the
  // value of add is "--platforms", and the platforms flag is set as well.
  auto value_of = [&](std::string_view name, std::optional<std::string>& slot) {
    for (size_t i = 0; i < args.size(); ++i) {
      if (args[i] != name) continue;
      if (i + 1 < args.size()) slot = args[i + 1];
      return;  // only the first occurrence counts
    }
  };
  for (const std::string& a : args) out.platforms = out.platforms || a == "--platforms";
  value_of("--after-update", out.after_update);
  value_of("--adopt", out.adopt);
  value_of("--add", out.add);
  value_of("--stage", out.stage);
  return out;
}

std::optional<uint32_t> parse_pid(std::string_view text) {
  // std::from_chars accepts no plus sign, so one is removed here. In "++1" the second one then
  // fails the digit check.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  uint32_t pid = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), pid);
  // With only digits left, overflow is what can still fail: 4294967296 comes back as an error, not
  // as a wrapped number.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return pid;
}

std::vector<std::string> split_breed_ids(std::string_view value) {
  std::vector<std::string> ids;
  auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  size_t start = 0;
  // After a trailing comma start equals the size, which substr still allows; the empty piece is
  // dropped. The last piece sets start past the size and ends the loop.
  while (start <= value.size()) {
    size_t end = value.find(',', start);
    if (end == std::string_view::npos) end = value.size();
    std::string_view piece = value.substr(start, end - start);
    while (!piece.empty() && is_space(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && is_space(piece.back())) piece.remove_suffix(1);
    if (!piece.empty()) ids.emplace_back(piece);
    start = end + 1;
  }
  return ids;
}

Stage stage_switch(const std::optional<std::string>& value) {
  if (!value) return Stage::Kitten;
  if (*value == "junior") return Stage::Junior;
  if (*value == "adult") return Stage::Adult;
  if (*value == "senior") return Stage::Senior;
  return Stage::Kitten;
}

std::optional<std::filesystem::path> data_dir_from(const Environment& env) {
  auto set = [](const std::optional<std::string>& v) { return v && !v->empty(); };
  if (set(env.tavlin_data)) return path_from_utf8(*env.tavlin_data);
  if (set(env.appdata)) return path_from_utf8(*env.appdata) / "tavlin";
  if (set(env.temp)) return path_from_utf8(*env.temp) / "tavlin";
  return std::nullopt;
}

std::filesystem::path exe_sibling(const std::filesystem::path& exe, std::string_view extension) {
  std::filesystem::path out = exe;
  out.replace_extension(std::filesystem::path(std::string(extension)));
  return out;
}

double unix_from_filetime(uint64_t ticks) {
  constexpr uint64_t kEpochDiff = 116444736000000000ull;  // 1601 to 1970 in 100 ns
  // The subtraction below is unsigned and would wrap to a huge time for earlier ticks.
  if (ticks < kEpochDiff) return 0.0;
  uint64_t t = ticks - kEpochDiff;
  // Whole seconds are split off in integers, so only the remainder becomes a fraction: 5000000
  // ticks give 0.5.
  return double(t / 10000000ull) + double(t % 10000000ull) * 100.0 / 1e9;
}

int64_t utc_offset_from(const ClockReading& local, const ClockReading& utc) {
  int64_t d = (int64_t(local.hour) * 3600 + local.minute * 60 + local.second) -
              (int64_t(utc.hour) * 3600 + utc.minute * 60 + utc.second);
  // The days are compared only for being different, so the 31st against the 1st works too. The
  // sign of d tells the direction: 01:30 against 23:30 gives -79200, and adding a day makes 7200.
  if (local.day != utc.day) d += d < 0 ? 86400 : -86400;
  return d;
}

std::string crash_record(int64_t unix_secs, std::string_view failure, std::string_view trace) {
  std::string out = "unix " + std::to_string(unix_secs < 0 ? 0 : unix_secs);
  out += "\n";
  out += failure;
  out += "\n";
  out += trace;
  out += "\n\n";
  return out;
}

std::string trace_line(double secs, std::string_view message) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.1f ", secs);
  std::string out = buf;
  out += message;
  out += "\n";
  return out;
}

float size_factor(CatSize size) {
  constexpr float kFactors[] = {1.2f, 1.5f, 2.0f, 3.0f};
  // A value outside the table falls back to the first factor instead of reading past the end.
  size_t i = size_t(size);
  return i < std::size(kFactors) ? kFactors[i] : kFactors[0];
}

float cat_scale(uint32_t dpi, CatSize size) { return float(dpi) * size_factor(size) / 96.0f; }

CatPlacement place_cat(size_t index, const std::vector<ScreenRect>& monitors,
                       const ScreenRect& cursor_monitor, float scale, Rng& rng) {
  CatPlacement p;
  const ScreenRect* area = &cursor_monitor;
  p.on_cursor_monitor = true;
  if (index > 0 && !monitors.empty()) {
    // With two monitors, cats 1 and 3 go to monitor 1 and cat 2 to monitor 0.
    p.monitor = index % monitors.size();
    p.on_cursor_monitor = false;
    area = &monitors[p.monitor];
  }
  CatPlacement in_area = place_in_work_area(*area, scale, rng);
  // Only these three fields are copied: in_area holds the default monitor and flag, which would
  // overwrite the choice made above.
  p.x = in_area.x;
  p.y = in_area.y;
  p.seed = in_area.seed;
  return p;
}

CatPlacement place_in_work_area(const ScreenRect& area, float scale, Rng& rng) {
  CatPlacement p;
  float left = float(area.left) + 100.0f;
  // The span is at least 1 px: an area from 0 to 150 gives max(101, 50) - 100 = 1.
  float span = std::max(float(area.left) + 101.0f, float(area.right) - 100.0f) - left;
  // The x is drawn before the seed; swapping the draws would change both for a given generator
  // state.
  float r = rng.next_f32();
  p.x = left + r * span;
  p.y = float(area.top) + 80.0f * scale;
  p.seed = rng.next_u64();
  return p;
}

}  // namespace tavlin
