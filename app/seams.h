#pragma once
// Entry points between the parts of the program that are still being built.
// Each is a no-op in app/seams.cpp until its part lands; the part then moves
// the declaration into its own header and its definition out of seams.cpp.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/encounter/encounter.h"
#include "app/logic/kinds.h"
#include "app/logic/scene/scene.h"
#include "app/scene/scene.h"
#include "app/win32.h"
#include "core/nav/world.h"

namespace tavlin {

struct App;

// ---- toys and follow mode
void start_play(App& app, ToyKind kind);
void stop_play(App& app);
// Moves the toy and lets the cats look for a laser dot that has just gone.
void step_toys(App& app, double now, Point cursor);
void start_follow(App& app, uint64_t cat_id, double now);
void end_follow(App& app);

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
// What is held at the pointer to be placed; that prop is not drawn where it stood.
std::optional<HeldProp> held_prop(const App& app);
// The procedures of the mess windows (they take clicks) and the toys; until
// their parts land they only refuse activation.
LRESULT CALLBACK mess_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK toy_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK ball_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// ---- the pointer: placing drags
void begin_drag(App& app, DragKind kind, uint64_t id);
void cancel_drag(App& app);
void draw_drag_ghost(App& app);  // host timer 4
// Something is held at the pointer for placing.
bool placing(const App& app);
// The drag began with a press on a prop: the ghost window takes the mouse
// capture, so releasing the button places it.
void hold_drag_capture(App& app);

// ---- sounds
void play_sound(App& app, size_t cat_index, SoundKind kind);

// ---- the update
// Handles the update worker's answer, or starts the scheduled check.
void poll_update(App& app, double now);
void start_update_check(App& app, bool manual);
// The update bubble put off: the next automatic check at this time.
void set_next_update_check(App& app, double at);
// The update bubble accepted: the download starts with the offer held, when
// no update worker is running.
void start_update_download(App& app);
// The offered version and its notes, both empty when no offer is held.
struct UpdateOfferText {
  std::string version;
  std::string notes;
};
UpdateOfferText update_offer_text(const App& app);

// ---- the tray, the radial menu and the panels
void refresh_tray(App& app);
void add_tray_icon_again(App& app);  // the shell restarted ("TaskbarCreated")
void open_radial_menu(App& app, uint64_t cat_id);
void open_status_window(App& app, size_t cat_index);
void open_house_window(App& app);
void refresh_house(App& app);
void open_options_window(App& app, int tab);
// Opens the question dialog to rename a cat (after adoption, from the panels).
void open_rename_dialog(App& app, uint64_t cat_id);
// The reminder editor: a new reminder, or the one with this id.
void open_reminder_editor(App& app, std::optional<uint64_t> notice_id);
// Sorts the reminders and fills the options window's list again.
void refresh_reminder_list(App& app);
// After a language change: the open panels are built again in the new language.
void rebuild_panels(App& app);

}  // namespace tavlin
