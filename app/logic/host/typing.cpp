/*
 * Turns key events into a cat's reaction and picks what Escape ends. note_key tells new presses
 * from auto-repeat, typing_burst counts the new ones, typing_cat chooses a cat, and
 * react_to_typing gives it a mark and perhaps a plan. The key functions share the KeyState passed
 * to them. After a reaction note_typing_reaction must be called, or the next press can report the
 * same burst again.
 */
#include "app/logic/host/typing.h"

#include <cmath>

namespace tavlin {

EscapeDoes escape_does(bool placing, bool toy_out, FollowMode follow) {
  if (placing) return EscapeDoes::CancelPlacing;
  if (toy_out) return EscapeDoes::PutToyAway;
  if (follow != FollowMode::Off) return EscapeDoes::StopFollowing;
  return EscapeDoes::Nothing;
}

KeyPress note_key(KeyState& keys, bool released, uint16_t vkey) {
  if (released) {
    keys.down = false;
    return KeyPress::Released;
  }
  if (keys.down && vkey == keys.last_key) return KeyPress::Repeat;
  keys.down = true;
  keys.last_key = vkey;
  return vkey == kEscapeKey ? KeyPress::Escape : KeyPress::Other;
}

bool typing_burst(KeyState& keys, double now) {
  keys.times.push_back(now);
  while (!keys.times.empty() && now - keys.times.front() > kTypingWindowSecs) keys.times.pop_front();
  // The initial last_reaction of minus infinity makes the difference infinite, so the first burst
  // needs no rest before it.
  return keys.times.size() >= kTypingBurstPresses && !(now - keys.last_reaction < kTypingRestSecs);
}

void note_typing_reaction(KeyState& keys, double now) {
  keys.last_reaction = now;
  keys.times.clear();
}

bool can_react_to_typing(const TypingCandidate& cat) {
  switch (cat.action) {
    case ActionKind::Loaf:
    case ActionKind::Sleep:
    case ActionKind::Dragged:
    case ActionKind::Eat:
    case ActionKind::Drink:
    case ActionKind::Litter:
      return false;
    default:
      break;
  }
  return cat.support.kind == SupportKind::Floor && !cat.hidden && !cat.held && !cat.carries_bubble;
}

std::optional<size_t> typing_cat(std::span<const TypingCandidate> cats, float cursor_x) {
  std::optional<size_t> best;
  float best_distance = INFINITY;
  for (size_t i = 0; i < cats.size(); ++i) {
    if (!can_react_to_typing(cats[i])) continue;
    float d = std::fabs(cursor_x - cats[i].x);
    if (!best || d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

TypingReaction react_to_typing(float grumpy, float playful, float x, float cursor_x, float scale,
                               double now, Rng& random) {
  TypingReaction out;
  // The draw comes second, so a cat at 0.6 or below uses up no random number; at 0.8 about 80% of
  // bursts only annoy it.
  if (grumpy > 0.6f && random.next_f32() < grumpy) {
    out.mark = MarkKind::Brackets;
    out.mark_until = now + 2.0;
    return out;
  }
  out.mark = MarkKind::Exclamation;
  out.mark_until = now + 1.2;
  float dx = cursor_x - x;
  if (std::fabs(dx) < 140.0f * scale) {
    out.facing_right = dx > 0.0f;
    double seconds = 2.0 + 1.5 * double(random.next_f32());
    out.plan = Plan::playing(PlayKind::Swat, seconds, "typing_swat");
  } else {
    // Stops 60 scaled pixels short, on the cat's own side: from 500 to a pointer at 710 with scale
    // 1.5 the aim is 620.
    float aim = cursor_x - 60.0f * scale * std::copysign(1.0f, dx);
    out.plan = Plan::walk_to(aim, playful > 0.5f, true, "typing_walk");
  }
  return out;
}

}  // namespace tavlin
