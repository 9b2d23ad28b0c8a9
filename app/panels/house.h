#pragma once
// The house window: the window hammocks as a list (add one, take one away),
// the scratching post placed or taken away. While it is open every prop
// shows on the desktop and can be picked up; the hammock picked in the list
// blinks.

#include <cstdint>
#include <optional>

#include "app/logic/panels/house.h"
#include "app/logic/pointer/placing.h"
#include "app/panels/gdi.h"
#include "app/win32.h"

namespace tavlin {

struct App;

struct HouseWindow {
  bool open = false;
  UniqueFont font;    // the controls' font; outlives the window, freed on close
  UniqueHwnd window;  // class "TavlinHouse"
  HWND list = nullptr;
  HWND add = nullptr;
  HWND remove = nullptr;
  HWND post = nullptr;
  std::optional<Drag> started;  // the placing this window began
  uint32_t dpi = 96;            // taken when the window was first made
};

// Opens the window or brings the open one to the front, and runs the tick
// so that the props show at once.
void open_house(App& app);
void open_house_window(App& app);
// Cancels a placing the window began, closes it, ends the highlight and
// runs the tick.
void close_house(App& app);
// The list and the buttons follow the household again.
void refresh_house(App& app);
// The open window built again in the current language, where it stands.
void rebuild_house(App& app);

LRESULT CALLBACK house_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace tavlin
