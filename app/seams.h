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
#include "app/logic/scene/scene.h"
#include "app/scene/scene.h"
#include "app/sound/sound.h"
#include "app/win32.h"
#include "app/pointer/pointer.h"
#include "app/toys/toys.h"
#include "app/update/updater.h"
#include "core/nav/world.h"

namespace tavlin {

struct App;

// ---- the tray, the radial menu and the panels
void refresh_tray(App& app);
void add_tray_icon_again(App& app);  // the shell restarted ("TaskbarCreated")
void open_radial_menu(App& app, uint64_t cat_id);
void open_status_window(App& app, size_t cat_index);
void open_house_window(App& app);
void refresh_house(App& app);
void open_options_window(App& app, int tab);
// The options window's cat list filled again, its first row selected.
void refill_options_cats(App& app);
// Opens the question dialog to rename a cat (after adoption, from the panels).
void open_rename_dialog(App& app, uint64_t cat_id);
// The reminder editor: a new reminder, or the one with this id.
void open_reminder_editor(App& app, std::optional<uint64_t> notice_id);
// Sorts the reminders and fills the options window's list again.
void refresh_reminder_list(App& app);
// After a language change: the open panels are built again in the new language.
void rebuild_panels(App& app);

}  // namespace tavlin
