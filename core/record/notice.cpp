/*
 * Reads and writes the repetition rule and orders notices by when they fall due. Both directions
 * of the rule share kRepeatNames, where a name's index is its RepeatKind value, so table and enum
 * must keep the same order. Hours stands apart: it is last in the table and travels as an object
 * with its count.
 */
#include "core/record/notice.h"

#include <algorithm>

namespace tavlin {

namespace {

constexpr std::array<std::string_view, 6> kRepeatNames = {
    "Never", "Daily", "Weekdays", "Weekends", "Weekly", "Hours"};
constexpr std::string_view kRepeatExpected =
    "one of `Never`, `Daily`, `Weekdays`, `Weekends`, `Weekly`, `Hours`";

Result<RepeatKind> repeat_kind(std::string_view name) {
  for (size_t i = 0; i < kRepeatNames.size(); ++i) {
    if (name == kRepeatNames[i]) return RepeatKind(i);
  }
  return json::unknown_variant(name, kRepeatExpected);
}

}  // namespace

// A snooze wins even when it is earlier: `at` 100 with a snooze of 40 is due at 40.
int64_t due_time(const Notice& notice) { return notice.snoozed.value_or(notice.at); }

void sort_notices(std::vector<Notice>& notices) {
  std::stable_sort(notices.begin(), notices.end(), [](const Notice& a, const Notice& b) {
    return due_time(a) < due_time(b);
  });
}

Status read(const json::Value& v, Repeat& out) {
  if (v.kind == json::Kind::String) {
    auto kind = repeat_kind(v.text);
    if (!kind) return Error{kind.error()};
    // Hours carries its count, so the bare name says nothing.
    if (*kind == RepeatKind::Hours) return fail("invalid type: unit variant, expected newtype variant");
    out = {*kind, 0};
    return {};
  }
  // With exactly one key, keys[0] and items[0] below both exist.
  if (v.kind != json::Kind::Object || v.keys.size() != 1) return json::type_error(v, "enum Repeat");
  auto kind = repeat_kind(v.keys[0]);
  if (!kind) return Error{kind.error()};
  const json::Value& inner = v.items[0];
  if (*kind == RepeatKind::Hours) {
    // Read into a local first, so that a failed count leaves `out` untouched.
    uint32_t hours = 0;
    TAVLIN_TRY(json::read(inner, hours));
    out = Repeat::every_hours(hours);
    return {};
  }
  if (!inner.is_null()) return json::type_error(inner, "unit variant");
  out = {*kind, 0};
  return {};
}

void write(json::Writer& w, const Repeat& repeat) {
  if (repeat.kind == RepeatKind::Hours) {
    w.begin_object();
    w.key("Hours");
    w.integer(uint64_t(repeat.hours));
    w.end_object();
    return;
  }
  size_t index = size_t(repeat.kind);
  // A kind outside the list cannot be read back; it is saved as a one-off.
  w.string(index < kRepeatNames.size() - 1 ? kRepeatNames[index] : kRepeatNames[0]);
}

}  // namespace tavlin
