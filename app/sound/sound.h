#pragma once
// The cats' sounds on Windows: the user's WAV files from the data folder, the
// built-in clips from the program's resources, and the system's player.

#include <cstddef>

#include "app/logic/kinds.h"

namespace tavlin {

struct App;

// One sound of the cat, or nothing: while sounds are off or the cats are
// hidden, or the cat or the player is busy (see play_cat_sound).
void play_sound(App& app, size_t cat_index, SoundKind kind);

// Stops the sound in progress; the next one does not wait for it.
void stop_sounds(App& app);

}  // namespace tavlin
