/*
 * Stamps an entry with the cat's current age in days, appends it, then erases at index 1 until the
 * cap holds.
 */
#include "core/sim/history.h"

namespace tavlin {

void log_history(Cat& cat, int64_t unix, HistoryTag tag, uint8_t data) {
  HistoryEntry entry;
  entry.unix = unix;
  entry.age_days = float(cat.age / 86400.0);
  entry.kind = HistoryKind{tag, data};
  cat.history.push_back(entry);
  while (cat.history.size() > kMaxHistory) cat.history.erase(cat.history.begin() + 1);
}

}  // namespace tavlin
