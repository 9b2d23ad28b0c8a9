/*
 * Picks the language for texts, with the user's choice ahead of the system's.
 */
#include "core/record/settings.h"

namespace tavlin {

Lang automatic_language(uint16_t langid) {
  // 0x0C0A & 0x3FF gives 0x0A, so regional variants share one case.
  switch (langid & 0x3FF) {
    case 0x03: return Lang::Ca;
    case 0x07: return Lang::De;
    case 0x0A: return Lang::Es;
    default: return Lang::En;
  }
}

Lang current_language(const Settings& settings, Lang automatic) {
  return settings.lang.value_or(automatic);
}

}  // namespace tavlin
