#include "app/logic/panels/layout.h"

namespace tavlin {

PanelBox centred_in(const ScreenRect& work, int32_t width, int32_t height) {
  int32_t free_x = work.right - work.left - width;
  int32_t free_y = work.bottom - work.top - height;
  return {work.left + (free_x > 0 ? free_x / 2 : 0), work.top + (free_y > 0 ? free_y / 2 : 0), width,
          height};
}

std::optional<ScreenRect> wider_picker_button(const ScreenRect& own, int32_t combo_button_width) {
  int32_t width = own.right - own.left;
  if (width <= 0 || own.bottom <= own.top || width >= combo_button_width) return std::nullopt;
  return ScreenRect{own.right - combo_button_width, own.top, own.right, own.bottom};
}

ScreenRect picker_own_button(const ScreenRect& reported, const ScreenRect& client, bool up_down) {
  if (up_down) return {};
  if (reported.right > reported.left && reported.bottom > reported.top) return reported;
  constexpr int32_t kUnscaledButton = 15;
  if (client.right - client.left <= kUnscaledButton || client.bottom <= client.top) return {};
  return {client.right - kUnscaledButton, client.top, client.right, client.bottom};
}

int32_t picker_press_x(int32_t x, const ScreenRect& wider, const ScreenRect& own) {
  bool on_wider = x >= wider.left && x < wider.right;
  bool on_own = x >= own.left && x < own.right;
  return on_wider && !on_own ? (own.left + own.right) / 2 : x;
}

}  // namespace tavlin
