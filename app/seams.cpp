// No-op entry points of the parts still to come; see app/seams.h.

#include "app/seams.h"

namespace tavlin {

double step_encounter(App&, double) { return 60.0; }

bool start_encounter(App&, uint64_t, uint64_t, bool, double) { return false; }

void hiss_at(App&, uint64_t, uint64_t, double) {}

void react_to_new_action(App&, size_t, double) {}

void poll_update(App&, double) {}

void start_update_check(App&, bool) {}

void set_next_update_check(App&, double) {}

void start_update_download(App&) {}

UpdateOfferText update_offer_text(const App&) { return {}; }

void refresh_tray(App&) {}

void add_tray_icon_again(App&) {}

void open_radial_menu(App&, uint64_t) {}

void open_status_window(App&, size_t) {}

void open_house_window(App&) {}

void refresh_house(App&) {}

void open_options_window(App&, int) {}

void open_rename_dialog(App&, uint64_t) {}

void open_reminder_editor(App&, std::optional<uint64_t>) {}

void refresh_reminder_list(App&) {}

void rebuild_panels(App&) {}

}  // namespace tavlin
