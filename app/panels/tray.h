#pragma once
// The notification-area icon: the program's one permanent handle for the
// user. Its tip names the program and the cats; a left click opens the first
// cat's status, a right click the popup menu of the household's care.

#include <vector>

#include "app/logic/panels/tray_menu.h"
#include "app/panels/gdi.h"
#include "app/win32.h"
#include "core/art/sprite.h"

namespace tavlin {

struct App;

// The tray entry is the owner window with the identifier 1.
struct Tray {
  HWND owner = nullptr;  // the host window; none until the icon is added
  UniqueIcon icon;       // the picture shown now

  Tray() = default;
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;
  ~Tray();  // takes the icon out of the notification area
};

// Start-up, once the cat windows exist.
void add_tray_icon(App& app);
// A new tip from the cats' names and the language, and a new picture.
void refresh_tray(App& app);
// The shell restarted ("TaskbarCreated") and forgot every icon.
void add_tray_icon_again(App& app);

// The host window's tray callback; lp's low word is the mouse message.
void on_tray_message(HWND host, LPARAM lp);

// The program's icon at the system's small-icon size, at least 16 pixels.
Sprite tray_icon_pixels();
// An icon of the sprite's pixels (0xAARRGGBB); none when the system refuses.
UniqueIcon icon_from_pixels(const Sprite& sprite);
// Appends the entries to a popup menu, submenus included.
void build_popup_menu(HMENU menu, const std::vector<MenuItem>& items);

}  // namespace tavlin
