#pragma once
// The radial menu over a cat as plain data and geometry: the items of its two
// rings, where the window and the fan of round buttons go, which button is
// under the pointer, and the pixels of the buttons and of the label pill.
// app/panels/radial.cpp owns the window and draws the label's text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/logic/commands.h"
#include "app/logic/frames.h"
#include "app/logic/screen_rect.h"
#include "core/record/settings.h"

namespace tavlin {

enum class RadialRing : uint8_t { Main, Play };

// Switching between the rings: sent by an item, handled by the menu itself.
inline constexpr int kRadialPlayRing = 70;
inline constexpr int kRadialMainRing = 71;

struct RadialItem {
  std::string label;     // in the language in use
  int command = 0;       // a fixed command, or the action when per_cat
  bool per_cat = false;  // addresses the menu's cat, found again by its id when clicked
  bool enabled = true;
  uint8_t icon = 0;      // the radial icon type
};

std::vector<RadialItem> radial_items(Lang lang, RadialRing ring);

// The command an item sends for the cat at index.
int radial_command(const RadialItem& item, size_t cat_index);

// Where the menu stands: the window on the screen and the fan inside it.
struct RadialLayout {
  int32_t px = 2;      // the pixel scale of the art
  int32_t item = 34;   // K: a button's diameter
  int32_t radius = 0;  // R: from the centre to each button's centre
  size_t count = 0;    // buttons in the fan
  int32_t x = 0;       // the window's top left on the screen
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t centre_x = 0;  // the fan's centre inside the window
  int32_t centre_y = 0;
};

// What the layout needs of the cat: its floor position, the y of its head
// and the work area of its monitor.
struct RadialAnchor {
  int32_t x = 0;
  int32_t feet = 0;
  int32_t head = 0;
  ScreenRect work;
};

// The pixel scale of the menu's art for cats drawn at scale.
int32_t radial_pixel(float scale);
// The pixel height of the label font at art pixel px.
inline int32_t radial_label_font(int32_t px) { return 6 * px + 2; }

// count buttons over the cat at the cat scale; the window is wide enough
// for a pill holding the longest label (in characters), and tall enough
// for a pill holding a line of label_height pixels above the fan.
RadialLayout radial_layout(float scale, const RadialAnchor& cat, size_t count, size_t longest_label,
                           int32_t label_height);

// Characters (Unicode scalars) of a UTF-8 text.
size_t char_count(const std::string& text);

// Button i in the window while the fan has opened to the factor f (0..1).
// The buttons spread from 0.2 rad below the left horizontal over the top to
// 0.2 rad below the right one.
PixelPoint radial_item_pos(const RadialLayout& layout, size_t i, double f);

// The first button whose disc holds (x, y) in the opened fan.
std::optional<size_t> radial_hit_test(const RadialLayout& layout, int32_t x, int32_t y);

// The opening animation, elapsed seconds after opening: s runs 0..1 over
// 0.14 s, the fan eases out from 35 % of its radius.
struct RadialOpening {
  double s = 1.0;
  double f = 1.0;
  bool done() const { return s >= 1.0; }
};
RadialOpening radial_opening(double elapsed);

// The window's pixels, 0xAARRGGBB premultiplied, width x height: an
// invisible disc that keeps the mouse over the whole fan, and each button
// with its icon. hover lights up one button.
void draw_radial(std::span<uint32_t> pixels, const RadialLayout& layout, std::span<const RadialItem> items,
                 std::optional<size_t> hover, double f);

// The label pill over the fan, for a text of the measured size.
struct RadialPill {
  int32_t x = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t bottom = 0;  // outside
};
RadialPill radial_pill(const RadialLayout& layout, int32_t text_width, int32_t text_height);

// The pill's outline and fill (cut corners stay as they are); the label's
// text is drawn on it afterwards.
void draw_pill(std::span<uint32_t> pixels, const RadialLayout& layout, const RadialPill& pill);
// Drawing text zeroes the alpha of the pixels it touches: every pill pixel
// outside the cut corners is made opaque again.
void seal_pill(std::span<uint32_t> pixels, const RadialLayout& layout, const RadialPill& pill);

}  // namespace tavlin
