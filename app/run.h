#pragma once
// The life of the process: start-up in its fixed order, the message loop,
// and the stop sequence with its final save.

#include "app/logic/startup.h"

namespace tavlin {

void run(const StartArgs& args);

// The monitors, platforms, walls and windows as text on standard output.
void print_desktop_dump();

}  // namespace tavlin
