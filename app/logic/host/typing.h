#pragma once
// The keyboard as the cats hear it: only when keys are pressed, never which.
// A burst of typing (18 presses within 3 s) makes the nearest cat on the floor
// react: it swats at the pointer, walks towards it, or, when grumpy, only
// shows that it is annoyed. One reaction per minute at most.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <span>

#include "app/logic/kinds.h"
#include "core/base/rng.h"
#include "core/nav/world.h"
#include "core/pet/action.h"
#include "core/pet/step.h"

namespace tavlin {

inline constexpr double kTypingWindowSecs = 3.0;   // presses counted over this time
inline constexpr size_t kTypingBurstPresses = 18;  // presses that make a burst
inline constexpr double kTypingRestSecs = 60.0;    // between two reactions
inline constexpr uint16_t kEscapeKey = 0x1B;       // VK_ESCAPE

// What the program keeps of the keyboard. No key code is kept beyond the one
// key held down, which tells an auto-repeat from a new press.
struct KeyState {
  std::deque<double> times;  // recent presses, seconds since start
  bool down = false;         // the last key pressed is still held
  uint16_t last_key = 0;     // that key, only to recognise its auto-repeat
  double last_reaction = -std::numeric_limits<double>::infinity();
};

enum class KeyPress : uint8_t {
  Released,  // any key up
  Repeat,    // the held key repeating
  Escape,    // a new press of Escape
  Other,     // a new press of any other key
};

// What a new press of Escape does, the first that applies: put down what is
// being placed; put the toy away (follow mode is off while a toy is out);
// end follow mode, leaving the followed cat where it is, on a wall too.
enum class EscapeDoes : uint8_t { Nothing, CancelPlacing, PutToyAway, StopFollowing };
EscapeDoes escape_does(bool placing, bool toy_out, FollowMode follow);

// One raw keyboard event. A key up clears the held flag whichever key it was.
KeyPress note_key(KeyState& keys, bool released, uint16_t vkey);

// Counts a new press at now and says whether it completes a burst: 18 or
// more presses within the last 3 s (a press exactly 3 s old still counts)
// and the last reaction at least 60 s ago.
bool typing_burst(KeyState& keys, double now);

// A reaction was made: the rest starts and the presses are forgotten. When
// no cat could react the presses stay and the next press tries again.
void note_typing_reaction(KeyState& keys, double now);

// What the detector knows of a cat.
struct TypingCandidate {
  float x = 0.0f;
  Support support;
  ActionKind action = ActionKind::Idle;
  bool hidden = false;          // inside a fight cloud
  bool held = false;            // being dragged by the pointer
  bool carries_bubble = false;  // walking a speech bubble to the pointer
};

// A cat on the floor that is not resting, eating, at the litter box, held,
// hidden or carrying a bubble. Cats on windows never react.
bool can_react_to_typing(const TypingCandidate& cat);

// The reacting cat: the one able to react nearest the pointer's x, the first
// on equal distances; none when no cat can.
std::optional<size_t> typing_cat(std::span<const TypingCandidate> cats, float cursor_x);

struct TypingReaction {
  MarkKind mark = MarkKind::Exclamation;
  double mark_until = 0.0;
  std::optional<Plan> plan;           // forced on the cat
  std::optional<bool> facing_right;   // it turns to the pointer first
};

// The reaction of a cat with these traits at x to typing with the pointer at
// cursor_x. Draws from random: one when grumpy > 0.6, one for a swat.
TypingReaction react_to_typing(float grumpy, float playful, float x, float cursor_x, float scale,
                               double now, Rng& random);

}  // namespace tavlin
