#pragma once
// One include for the entry points the parts of the program offer each
// other: the tick, the host window and the dispatcher reach every part
// through it. Each entry point is declared in its own part's header.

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
