#pragma once
// Entry points between the parts of the program that are still being built.
// Each is a no-op in app/seams.cpp until its part lands; the part then moves
// the declaration into its own header and its definition out of seams.cpp.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/breaks/breaks.h"
#include "app/encounter/encounter.h"
#include "app/logic/kinds.h"
#include "app/panels/radial.h"
#include "app/panels/tray.h"
#include "app/logic/scene/scene.h"
#include "app/scene/scene.h"
#include "app/sound/sound.h"
#include "app/win32.h"
#include "app/pointer/pointer.h"
#include "app/panels/options.h"
#include "app/update/updater.h"
#include "core/nav/world.h"

namespace tavlin {

struct App;

// ---- toys and follow mode
void start_play(App& app, ToyKind kind);
void stop_play(App& app);
// Moves the toy and lets the cats look for a laser dot that has just gone.
void step_toys(App& app, double now, Point cursor);
// Puts the toy away (without ending follow mode) and starts following the
// pointer with this cat.
void start_follow(App& app, uint64_t cat_id, double now);
// A toy is out or follow mode is on: a right click on a cat puts it away.
bool playing(const App& app);
// The ball's handling under the pointer (its window procedure is
// app/pointer's): a press takes hold of it and starts a new trail, moves
// with the button down add to the trail, and the loss of the capture throws it.
void grab_ball(App& app, float x, float y);
void record_toy_trail(App& app, float x, float y);
void throw_ball(App& app);

// The cat catches the fish toy when it is close enough.
void catch_toy(App& app, size_t cat_index, double now);

// ---- what the scene reads of the parts still to come
// The toy to draw now, with the ball's roll counter; none when no toy is in
// play (a toy whose time is over is dropped by its part before this).
struct ToyShown {
  ToyKind kind = ToyKind::Feather;
  float x = 0.0f;
  float y = 0.0f;
  uint32_t spin = 0;
};
std::optional<ToyShown> toy_to_draw(App& app, double now);


// ---- the tray, the radial menu and the panels
// refresh_tray, add_tray_icon_again: app/panels/tray.h; open_radial_menu: app/panels/radial.h.
// A toy is out or a cat follows the pointer: the tray menu offers to stop.
bool play_in_progress(const App& app);
void open_status_window(App& app, size_t cat_index);
void open_house_window(App& app);
void refresh_house(App& app);
// The status window shows a renamed cat's new name.
void refresh_status_card(App& app);
// The status window built again in the language now in use.
void rebuild_status_window(App& app);

}  // namespace tavlin
