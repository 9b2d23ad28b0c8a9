#pragma once
// The toys and follow mode in the running program: putting a toy out and
// away, moving it every tick, the ball under the pointer, and the cat that
// follows the pointer. The decisions are in app/logic/toys.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/logic/kinds.h"
#include "core/nav/world.h"

namespace tavlin {

struct App;

// Brings out a toy (a new one replaces the old); ends follow mode.
void start_play(App& app, ToyKind kind);
// Puts the toy away and ends follow mode, then ticks; nothing when neither is on.
void stop_play(App& app);
// Moves the toy and lets the cats look for a laser dot that has just gone.
void step_toys(App& app, double now, Point cursor);
// A cat at the fish after its step takes it.
void catch_toy(App& app, size_t cat_index, double now);

// Puts the toy away (without ending follow mode) and starts following the
// pointer with this cat; end_follow (app/app.h) ends it.
void start_follow(App& app, uint64_t cat_id, double now);
// Follow mode for the cat at this index, inside its step.
void follow_cat(App& app, size_t cat_index, double now, Point cursor);
// The longest the next tick may wait: 0.1 s while follow mode is on.
double follow_delay(const App& app);

// A toy is out or follow mode is on: a right click on a cat puts it away.
bool playing(const App& app);
// The ball under the pointer: a press takes hold of it and starts a new
// trail, moves with the button down add to the trail, and the loss of the
// capture throws it.
void grab_ball(App& app, float x, float y);
void record_toy_trail(App& app, float x, float y);
void throw_ball(App& app);

// The toy to draw now, with the ball's roll counter; none when no toy is in
// play (a toy whose time is over is dropped before this).
struct ToyShown {
  ToyKind kind = ToyKind::Feather;
  float x = 0.0f;
  float y = 0.0f;
  uint32_t spin = 0;
};
std::optional<ToyShown> toy_to_draw(App& app, double now);

}  // namespace tavlin
