#include "app/panels/gdi.h"

namespace tavlin {

namespace {
// Only the UI thread draws.
int64_t g_live = 0;
}  // namespace

int64_t live_gdi_objects() { return g_live; }
void note_gdi_made() { ++g_live; }
void note_gdi_released() { --g_live; }

}  // namespace tavlin
