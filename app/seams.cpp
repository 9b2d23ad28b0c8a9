// No-op entry points of the parts still to come; see app/seams.h.

#include "app/seams.h"

namespace tavlin {

void open_status_window(App&, size_t) {}

void open_house_window(App&) {}

void refresh_house(App&) {}

void refresh_status_card(App&) {}

void rebuild_status_window(App&) {}

}  // namespace tavlin
