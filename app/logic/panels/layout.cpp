/*
 * Centres a window by halving the free room on each axis, with no shift where none is left.
 */
#include "app/logic/panels/layout.h"

namespace tavlin {

PanelBox centred_in(const ScreenRect& work, int32_t width, int32_t height) {
  int32_t free_x = work.right - work.left - width;
  int32_t free_y = work.bottom - work.top - height;
  return {work.left + (free_x > 0 ? free_x / 2 : 0), work.top + (free_y > 0 ? free_y / 2 : 0), width,
          height};
}

}  // namespace tavlin
