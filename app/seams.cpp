// No-op entry points of the parts still to come; see app/seams.h.

#include "app/seams.h"

namespace tavlin {

void refresh_tray(App&) {}

void add_tray_icon_again(App&) {}

void open_radial_menu(App&, uint64_t) {}

void open_status_window(App&, size_t) {}

void open_house_window(App&) {}

void refresh_house(App&) {}

void open_options_window(App&, int) {}

void refill_options_cats(App&) {}

void open_rename_dialog(App&, uint64_t) {}

void open_reminder_editor(App&, std::optional<uint64_t>) {}

void refresh_reminder_list(App&) {}

void rebuild_panels(App&) {}

}  // namespace tavlin
