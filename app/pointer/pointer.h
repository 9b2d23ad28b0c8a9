#pragma once
// The pointer over the program's windows: stroking a cat pets it, a press
// picks it up and a release throws it, a click cleans a mess, and a prop is
// carried as a picture at the cursor until it is dropped where the user wants
// it. The decisions are in app/logic/pointer; this is the Win32 side.

#include <cstddef>
#include <cstdint>

#include <optional>

#include "app/logic/kinds.h"
#include "app/logic/scene/scene.h"
#include "app/win32.h"

namespace tavlin {

struct App;

// The pointer is over, or carrying, the cat at screen point (x, y).
void handle_pointer_move(App& app, size_t cat_index, float x, float y);

// Every cat held with the mouse is let go; it falls from where it hangs.
void let_go_of_held_cats(App& app);

// Starts carrying a thing at the cursor (a new drag replaces the one held);
// the next click drops it.
void begin_drag(App& app, DragKind kind, uint64_t id);
// The drag began with a press on the thing itself: the picture takes the
// mouse, and releasing the button drops it.
void hold_drag_capture(App& app);
// Something is held at the pointer for placing.
bool placing(const App& app);
// What is held: the scene does not draw that prop where it stood.
std::optional<HeldProp> held_prop(const App& app);
// The picture at the cursor; host timer 4 calls it every 16 ms.
void draw_drag_ghost(App& app);
// Ends the drag; with commit the thing is placed at the cursor and saved.
void end_drag(App& app, bool commit);
// Escape, or a right click on the picture: nothing is placed.
void cancel_drag(App& app);

LRESULT CALLBACK cat_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK ball_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK toy_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK mess_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK place_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// The screen point of a mouse message's client coordinates.
POINT message_point(HWND hwnd, LPARAM lp);

}  // namespace tavlin
