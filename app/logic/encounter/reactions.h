#pragma once
// What the world around a cat does when its body starts a new action: an
// eating or drinking cat is put at its bowl, a cat in the covered litter box
// disappears and the use is counted when it comes out, an accident leaves a
// mess, naps teach the cat its favourite spot, a begging cat shows what it
// wants, and the social plans the mind chose by label ("hiss", "cuddle",
// "boop_sit", "playfight", "groom_buddy", "avoid_buddy") reach the other cat.

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "app/logic/encounter/social.h"

namespace tavlin {

// Where a cat starting to eat at x, its mouth at mouth_x, eats from: the
// first bowl within 40 * scale of x, replaced by any later one there that is
// strictly nearer to the mouth. None when no bowl is that close.
std::optional<float> bowl_at_hand(std::span<const float> bowls, float x, float mouth_x, float scale);

// Counts a nap at the fraction f (0..1) of the work area's width into the ten
// nap spots; once a spot has been used often enough it becomes the favourite.
void learn_nap_spot(Memory& memory, float fraction);

// The icon a begging cat shows: what it wants most.
IconKind beg_icon(const Cat& cat, std::string_view label, bool treated_recently, float water);

// Runs when the per-cat step sees the body of cat index begin a new action;
// `seen` is the action it last reacted to. That, not the body's own previous
// action, says what the cat has just left: a call lifts a cat out of the
// litter box through Dragged, which no tick sees.
void react_to_new_action(Social& social, size_t index, const Action& seen, double now);

}  // namespace tavlin
