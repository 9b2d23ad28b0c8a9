#pragma once
// The radial menu over a cat: a fan of round buttons in one layered window
// ("TavlinRadial"), made once at start-up and reused. The buttons slide out
// from the cat, light up under the pointer with their label in a pill above
// the fan, and a click sends the button's command or switches rings.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/logic/panels/radial.h"
#include "app/surface.h"
#include "app/win32.h"

namespace tavlin {

struct App;

struct RadialMenu {
  UniqueHwnd window;
  std::optional<Surface> surface;  // the window's size; made again when it changes
  std::vector<RadialItem> items;
  RadialLayout layout;
  RadialRing ring = RadialRing::Main;
  std::optional<size_t> hover;
  double opened_at = 0.0;  // seconds since start
  uint64_t cat_id = 0;     // the cat it opened over, found again whenever it acts
  bool visible = false;
  bool tracking = false;   // asked for WM_MOUSELEAVE
};

// The hidden window; fatal when it cannot be made.
RadialMenu create_radial_menu(HINSTANCE module);

// Opens the ring over the cat, or repaints it when it shows there already.
void open_radial(App& app, uint64_t cat_id, RadialRing ring);
// A right click on a cat: its main ring.
void open_radial_menu(App& app, uint64_t cat_id);
void hide_radial(RadialMenu& menu);
// A panel opening over the menu hides it.
void hide_radial_menu(App& app);
// The menu stays above the cats it belongs over when they are raised.
void raise_radial(const RadialMenu& menu);
// The cat the menu belongs to has gone: the menu goes too.
void close_radial_if_cat_gone(App& app);

LRESULT CALLBACK radial_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace tavlin
