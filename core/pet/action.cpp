/*
 * Compares actions and turns them into text. Both jobs switch on the kind and look only at the
 * values that kind carries, so leftovers in other fields neither make two actions differ nor show
 * up in the trace. The names come from tables indexed by the enum's number.
 */
#include "core/pet/action.h"

#include <array>
#include <charconv>

namespace tavlin {

namespace {

// Must keep the order of ActionKind: a kind inserted in the middle needs its name at the same
// place, or later kinds print the wrong one.
constexpr std::array<const char*, size_t(ActionKind::Count)> kActionNames = {
    "Idle", "Sit",     "Loaf",  "Sleep", "Groom",    "Stretch",  "Walk",  "Jump", "Fall",
    "Land", "Dragged", "Eat",   "Drink", "Accident", "Litter",   "Chase", "Beg",  "Scratch",
    "Yawn", "Crouch",  "Climb", "Perch", "Mantle",   "Dismount", "Play",  "Hiss"};
static_assert(kActionNames.size() == size_t(ActionKind::Count));

constexpr std::array<const char*, 5> kPlayNames = {"Hunt", "Swat", "Belly", "Bite", "Search"};

// The shortest text that reads back as the same float; whole values get ".0".
std::string float_text(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, ec == std::errc() ? end : buf);
  // A point, an exponent or the letters of inf and nan stop the suffix: 120 becomes "120.0", while
  // "0.1" and "1e+20" stay as they are.
  if (s.find_first_not_of("-0123456789") == std::string::npos) s += ".0";
  return s;
}

const char* bool_text(bool b) { return b ? "true" : "false"; }

}  // namespace

// set_action uses this to tell a new action from a renewed one, so a walk to another target counts
// as new.
bool operator==(const Action& a, const Action& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case ActionKind::Walk:
      return a.target_x == b.target_x && a.run == b.run;
    case ActionKind::Climb:
      return a.down == b.down && a.back == b.back;
    case ActionKind::Play:
      return a.play == b.play;
    default:
      return true;
  }
}

bool is_wall_action(ActionKind kind) {
  return kind == ActionKind::Climb || kind == ActionKind::Perch || kind == ActionKind::Mantle ||
         kind == ActionKind::Dismount;
}

const char* action_name(ActionKind kind) {
  size_t i = size_t(kind);
  // Count itself and numbers beyond it give "?".
  return i < kActionNames.size() ? kActionNames[i] : "?";
}

const char* play_kind_name(PlayKind kind) {
  size_t i = size_t(kind);
  return i < kPlayNames.size() ? kPlayNames[i] : "?";
}

std::string to_string(const Action& a) {
  std::string s = action_name(a.kind);
  switch (a.kind) {
    case ActionKind::Walk:
      s += "{target_x:" + float_text(a.target_x) + ",run:" + bool_text(a.run) + "}";
      break;
    case ActionKind::Climb:
      // The explicit std::string is needed because two C strings cannot be joined with +.
      s += std::string("{down:") + bool_text(a.down) + ",back:" + bool_text(a.back) + "}";
      break;
    case ActionKind::Play:
      s += std::string("(") + play_kind_name(a.play) + ")";
      break;
    default:
      break;
  }
  return s;
}

}  // namespace tavlin
