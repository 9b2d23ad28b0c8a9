#pragma once
// The scene around the cats: the litter box, the water bowl, the scratching
// post, the messes, the hammocks, each cat's food bowl, bed and emote, the
// speech bubble and the toys, each in its own layered window.

#include <cstdint>

#include "app/win32.h"

namespace tavlin {

struct App;

// The windows of the litter box, the water bowl, the scratching post, the two
// toys and the speech bubble, made hidden at start-up.
void create_scene_windows(App& app);

// Brings every prop, icon, bubble and toy window up to date; the delay its
// animations need (+inf when nothing animates).
double render_scene(App& app, double now);

// Hides every window of the scene (the cats are hidden for a full-screen
// program); the next render_scene shows what should show.
void hide_scene(App& app);

}  // namespace tavlin
