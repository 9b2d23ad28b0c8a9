#pragma once
// Small saved records that hang off the save file: the user's own reminders
// (`Notice` with its repetition rule `Repeat`), the piles and puddles cats
// leave on the floor (`Mess`), and what is remembered of a cat that died
// (`MemorialEntry`).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/codec.h"
#include "core/record/cat.h"

namespace tavlin {

enum class RepeatKind : uint8_t { Never, Daily, Weekdays, Weekends, Weekly, Hours };

// In JSON the first five kinds are their capitalised names and Hours is the
// object {"Hours": n}.
struct Repeat {
  RepeatKind kind = RepeatKind::Never;
  uint32_t hours = 0;  // only for Hours: every n hours, 0 counts as 1

  static constexpr Repeat every_hours(uint32_t n) { return {RepeatKind::Hours, n}; }
  friend bool operator==(const Repeat&, const Repeat&) = default;
};

struct Notice {
  uint64_t id = 0;                 // kept when edited; new ones are random and odd
  std::string text;                // as the user typed it
  int64_t at = 0;                  // Unix seconds of the next (for Never the only) time due
  Repeat repeat;
  std::optional<int64_t> snoozed;  // Unix seconds until which the user put it off
};

// When the notice is next due: the snooze when there is one, else `at`.
int64_t due_time(const Notice& notice);

// Orders the list by due time, keeping the order of equal ones.
void sort_notices(std::vector<Notice>& notices);

struct Mess {
  float x = 0.0f;       // floor position, screen pixels
  bool puddle = false;  // a puddle, else a pile
};

// The cats leave at most this many messes on the floor.
inline constexpr size_t kMaxMesses = 8;

struct MemorialEntry {
  std::string name;
  std::string breed;                     // breed id
  int64_t born_unix = 0;                 // Unix seconds
  int64_t died_unix = 0;                 // Unix seconds
  float age_days = 0.0f;                 // age at death
  std::optional<AdultType> adult_type;   // none when it died before becoming adult
};

Status read(const json::Value& v, Repeat& out);
void write(json::Writer& w, const Repeat& repeat);

}  // namespace tavlin

namespace tavlin::json {

template <>
struct Record<Notice> {
  static constexpr std::string_view name = "Notice";
  static constexpr auto fields = std::tuple{
      req("id", &Notice::id),
      req("text", &Notice::text),
      req("at", &Notice::at),
      opt("repeat", &Notice::repeat),
      opt_omit_none("snoozed", &Notice::snoozed)};
};

template <>
struct Record<Mess> {
  static constexpr std::string_view name = "Mess";
  static constexpr auto fields = std::tuple{
      req("x", &Mess::x),
      req("puddle", &Mess::puddle)};
};

template <>
struct Record<MemorialEntry> {
  static constexpr std::string_view name = "MemorialEntry";
  static constexpr auto fields = std::tuple{
      req("name", &MemorialEntry::name),
      req("breed", &MemorialEntry::breed),
      req("born_unix", &MemorialEntry::born_unix),
      req("died_unix", &MemorialEntry::died_unix),
      req("age_days", &MemorialEntry::age_days),
      opt("adult_type", &MemorialEntry::adult_type)};
};

}  // namespace tavlin::json
