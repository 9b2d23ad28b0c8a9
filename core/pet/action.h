#pragma once
// What a cat's body is doing, and what it shows for one moment: the action
// with its few parameters, and the pose frame the drawing code renders.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavlin {

enum class PlayKind : uint8_t { Hunt, Swat, Belly, Bite, Search };

// The order is the action's number; the host and the save trace rely on it.
enum class ActionKind : uint8_t {
  Idle,
  Sit,
  Loaf,
  Sleep,
  Groom,
  Stretch,
  Walk,
  Jump,
  Fall,
  Land,
  Dragged,
  Eat,
  Drink,
  Accident,
  Litter,
  Chase,
  Beg,
  Scratch,
  Yawn,
  Crouch,
  Climb,
  Perch,
  Mantle,
  Dismount,
  Play,
  Hiss,
  Count
};

// One action. Only Walk (target_x, run), Climb (down, back) and Play (play)
// carry values; the others leave them at their defaults and ignore them.
struct Action {
  ActionKind kind = ActionKind::Idle;
  float target_x = 0.0f;           // Walk: where the walk ends, screen pixels
  bool run = false;                // Walk: running
  bool down = false;               // Climb: going down
  bool back = false;               // Climb: a curtain, climbed seen from behind
  PlayKind play = PlayKind::Hunt;  // Play: the kind of play

  static Action of(ActionKind kind) { return Action{kind}; }
  static Action walk(float target_x, bool run) {
    Action a{ActionKind::Walk};
    a.target_x = target_x;
    a.run = run;
    return a;
  }
  static Action climb(bool down, bool back) {
    Action a{ActionKind::Climb};
    a.down = down;
    a.back = back;
    return a;
  }
  static Action playing(PlayKind kind) {
    Action a{ActionKind::Play};
    a.play = kind;
    return a;
  }

  // The same action: equal kinds and, for the kinds with values, equal values
  // (a NaN walk target is never equal).
  friend bool operator==(const Action& a, const Action& b);
};

// Climb, Perch, Mantle and Dismount: the body holds a wall.
bool is_wall_action(ActionKind kind);

// "Idle", "Walk{target_x:12.5,run:false}", "Climb{down:true,back:false}",
// "Play(Swat)": the text of the tick's trace line.
std::string to_string(const Action& action);
const char* action_name(ActionKind kind);
const char* play_kind_name(PlayKind kind);

enum class Eyes : uint8_t { Open = 0, Half = 1, Shut = 2 };

inline constexpr uint8_t kPoseCount = 33;  // poses 0..32

// What the body shows now, and when it next needs a step.
struct PoseFrame {
  uint32_t frame = 0;  // animation frame within the pose's cycle
  uint8_t pose = 0;    // 0..32
  Eyes eyes = Eyes::Open;
  bool facing_right = true;
  double delay = 0.1;  // seconds until the next step, 0.001..60
};

}  // namespace tavlin
