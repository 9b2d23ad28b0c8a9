/*
 * Picks the update a window needs, testing the costliest change first: a new key and place give
 * Redraw.
 */
#include "app/logic/scene/refresh.h"

namespace tavlin {

Refresh picture_refresh(const ShownPicture& shown, uint64_t key, PixelPoint size, PixelPoint corner) {
  if (!shown.size || !(*shown.size == size)) return Refresh::Remake;
  if (shown.key != key) return Refresh::Redraw;
  if (shown.corner != corner) return Refresh::Move;
  return Refresh::Nothing;
}

}  // namespace tavlin
