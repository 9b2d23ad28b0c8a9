#pragma once
// The tray icon's words and its popup menu as plain data: the tip that names
// the program and the cats, and the menu tree, built anew for every showing
// in the language in use. app/panels/tray.cpp turns them into the shell's
// icon and a popup menu.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/record/settings.h"

namespace tavlin {

// One entry of a popup menu tree.
struct MenuItem {
  enum class Kind : uint8_t { Item, Submenu, Separator };
  Kind kind = Kind::Separator;
  std::string text;                // UTF-8; Item and Submenu
  uint64_t command = 0;            // what the menu returns when the Item is chosen
  std::vector<MenuItem> children;  // Submenu
};

MenuItem menu_item(std::string_view text, uint64_t command);
MenuItem submenu(std::string_view text, std::vector<MenuItem> children);
MenuItem separator();

// The tray menu: the care actions, the toys, the house, a new reminder, the
// options and about tabs and quitting; "put the toy away" first while a toy
// is out or a cat follows the pointer.
std::vector<MenuItem> tray_menu(Lang lang, bool play_in_progress);

// The shell keeps 128 UTF-16 units of a tip, the last one its terminating zero.
inline constexpr size_t kTipUnits = 127;

// UTF-8 to UTF-16; a byte that does not start a whole, shortest, valid
// sequence becomes U+FFFD.
std::u16string utf16_of(std::string_view utf8);

// The first units of text at most, never ending inside a surrogate pair.
std::u16string cut_utf16(std::u16string text, size_t units);

// "<app name> - <name>, <name>, ...", cut to kTipUnits.
std::u16string tray_tip(std::string_view app_name, std::span<const std::string> cat_names);

}  // namespace tavlin
