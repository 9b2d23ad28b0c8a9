#pragma once
// Placing things with the pointer: what is held at the cursor, and where it
// goes when it is dropped. Hammocks hang anywhere in the work area under the
// pointer; everything else stands on the floor span under it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "app/logic/kinds.h"
#include "app/logic/screen_rect.h"
#include "core/art/sprite.h"
#include "core/nav/world.h"
#include "core/record/save.h"

namespace tavlin {

// What is held for placing: the hammock's index for Hammock, the cat's id for
// Bed and FoodBowl, else 0. A cat gone by the drop places nothing.
struct Drag {
  DragKind kind = DragKind::NewHammock;
  uint64_t id = 0;
  friend bool operator==(const Drag&, const Drag&) = default;
};

// Props stay this far (scaled) inside the ends of their floor span.
inline constexpr float kFloorMargin = 30.0f;
// Food bowls stand at least this far apart (scaled).
inline constexpr float kBowlSpacing = 70.0f;

// The picture carried at the cursor: its sprite, the overlay key that names
// its pixels, and how far below the cursor its bottom edge stands (the
// pointer holds a hammock by its cloth, everything else by its middle).
struct GhostImage {
  Sprite sprite;
  uint64_t key = 0;
  int32_t below = 0;  // screen pixels
};

// bowl_food: the food in the cat's bowl, none when the cat is gone; e is the
// prop factor.
GhostImage ghost_image(DragKind kind, std::optional<float> bowl_food, int32_t e);

// What the drop sees.
struct DropScene {
  Point cursor;
  ScreenRect work;                      // of the monitor nearest the pointer
  std::span<const FloorSpan> floors;    // the World's, in order
  std::span<const float> bowls;         // every cat's food bowl x as it stands now, in cat order
  float scale = 1.0f;
};

// The hammock's place: inside the work area, 23 px from the sides, 20 px
// below the top and 60 px above the bottom (whole pixels, e = max(1, round(scale))).
Point hammock_drop_point(Point cursor, const ScreenRect& work, float scale);

// Places the held thing at the cursor; false when nothing was placed (a floor
// thing dropped outside every floor span, or its cat gone), and then nothing
// changed. A moved hammock keeps its index; a new one is added while there
// are fewer than three, else the one nearest the drop moves there. A food bowl
// keeps its spacing from the others, which are pinned where they stand.
bool drop_drag(SaveFile& household, const Drag& drag, const DropScene& scene);

// Ends the drag: the held thing is let go of (drag becomes none) and, with
// commit, dropped; true when something was placed and the household needs saving.
bool finish_drag(std::optional<Drag>& drag, bool commit, SaveFile& household, const DropScene& scene);

}  // namespace tavlin
