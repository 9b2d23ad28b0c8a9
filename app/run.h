#pragma once
// The life of the process: start-up in its fixed order, the message loop,
// and the stop sequence with its final save.

#include "app/logic/startup.h"

namespace tavlin {

void run(const StartArgs& args);

}  // namespace tavlin
