#pragma once
// A cat's life history: the entries shown in the status window and kept in
// save.json, the birth always first.

#include <cstdint>

#include "core/record/cat.h"

namespace tavlin {

// Appends {unix, age in days, kind} to the cat's history. A full history drops
// its second-oldest entry, so the birth stays and the newest are kept; a list
// loaded longer than kMaxHistory is trimmed the same way.
void log_history(Cat& cat, int64_t unix, HistoryTag tag, uint8_t data = 0);

}  // namespace tavlin
