// No-op entry points of the parts still to come; see app/seams.h.

#include "app/seams.h"

namespace tavlin {

void refresh_tray(App&) {}

void add_tray_icon_again(App&) {}

void open_radial_menu(App&, uint64_t) {}

void hide_radial_menu(App&) {}

}  // namespace tavlin
