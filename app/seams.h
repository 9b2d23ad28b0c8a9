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
#include "app/panels/radial.h"
#include "app/panels/tray.h"
#include "app/logic/scene/scene.h"
#include "app/scene/scene.h"
#include "app/sound/sound.h"
#include "app/win32.h"
#include "app/pointer/pointer.h"
#include "app/panels/house.h"
#include "app/panels/options.h"
#include "app/panels/status.h"
#include "app/toys/toys.h"
#include "app/update/updater.h"
#include "core/nav/world.h"

namespace tavlin {

struct App;

// ---- the tray, the radial menu and the panels
// refresh_tray, add_tray_icon_again: app/panels/tray.h; open_radial_menu,
// hide_radial_menu: app/panels/radial.h.

}  // namespace tavlin
