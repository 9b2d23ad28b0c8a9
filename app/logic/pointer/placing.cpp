#include "app/logic/pointer/placing.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/logic/scene/scene.h"
#include "core/art/props.h"
#include "core/base/clamp.h"
#include "core/base/convert.h"

namespace tavlin {

namespace {

// Gives the first cat with this id. A drag carries the id, not an index, so it is looked up afresh
// at the drop.
std::optional<size_t> index_of_cat(const std::vector<Cat>& cats, uint64_t id) {
  for (size_t i = 0; i < cats.size(); ++i) {
    if (cats[i].id == id) return i;
  }
  return std::nullopt;
}

void drop_hammock(std::vector<Hammock>& hammocks, const Drag& drag, Point at) {
  Hammock placed{at.x, at.y};
  if (drag.kind == DragKind::Hammock && drag.id < hammocks.size()) {
    hammocks[size_t(drag.id)] = placed;
    return;
  }
  if (hammocks.size() < kMaxHammocks) {
    hammocks.push_back(placed);
    return;
  }
  size_t nearest = 0;
  // Starting at infinity lets the first hammock win; the strict comparison then keeps the earlier
  // of two equally near ones.
  float best = INFINITY;
  for (size_t i = 0; i < hammocks.size(); ++i) {
    float d = std::hypot(hammocks[i][0] - at.x, hammocks[i][1] - at.y);
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  hammocks[nearest] = placed;
}

}  // namespace

GhostImage ghost_image(DragKind kind, std::optional<float> bowl_food, int32_t e) {
  GhostImage g;
  switch (kind) {
    case DragKind::NewHammock:
    case DragKind::Hammock:
      g.sprite = hammock_sprite();
      g.key = 5;
      g.below = 4 * e;
      return g;
    case DragKind::Bed: g.sprite = bed_sprite(); g.key = 1; break;
    case DragKind::FoodBowl: {
      float food = bowl_food.value_or(0.0f);
      g.sprite = food_bowl_sprite(food / 100.0f);
      // Food is keyed in steps of 5, so 37 gives 10 + 7 = 17 and 100 gives 30. Starting at 10
      // keeps bowls clear of the fixed keys 1 to 5.
      g.key = 10 + (bowl_food ? uint64_t(floor_to<uint32_t>(food / 5.0f)) : 0);
      break;
    }
    case DragKind::Post: g.sprite = scratch_post_sprite(); g.key = 2; break;
    case DragKind::LitterBox: g.sprite = litter_box_sprite(0.0f, false, 0); g.key = 3; break;
    case DragKind::WaterBowl: g.sprite = water_bowl_sprite(1.0f, 0); g.key = 4; break;
  }
  // Half the drawn height, rounded down: a sprite 10 high at e = 3 reaches 15 px below the cursor.
  g.below = saturate_cast<int32_t>(std::floor(double(e) * double(g.sprite.height) / 2.0));
  return g;
}

Point hammock_drop_point(Point cursor, const ScreenRect& work, float scale) {
  // The margins use the whole prop factor, not scale: at 1.6 it is 2, so the left margin is 46 px.
  float e = float(prop_factor(scale));
  return {clamp_into(cursor.x, float(work.left) + 23.0f * e, float(work.right) - 23.0f * e),
          clamp_into(cursor.y, float(work.top) + 20.0f * e, float(work.bottom) - 60.0f * e)};
}

bool drop_drag(SaveFile& hh, const Drag& drag, const DropScene& scene) {
  if (drag.kind == DragKind::NewHammock || drag.kind == DragKind::Hammock) {
    drop_hammock(hh.hammocks, drag, hammock_drop_point(scene.cursor, scene.work, scene.scale));
    return true;
  }
  // The first span whose x range holds the cursor wins, ends included; the cursor's height plays
  // no part.
  const FloorSpan* span = nullptr;
  for (const FloorSpan& s : scene.floors) {
    if (s.x0 <= scene.cursor.x && scene.cursor.x <= s.x1) {
      span = &s;
      break;
    }
  }
  if (!span) return false;
  float lo = span->x0 + kFloorMargin * scene.scale;
  float hi = span->x1 - kFloorMargin * scene.scale;
  float x = clamp_into(scene.cursor.x, lo, hi);
  switch (drag.kind) {
    case DragKind::FoodBowl: {
      auto own = index_of_cat(hh.cats, drag.id);
      // Bowls are matched to cats by position, so the lists must be equally long before either is
      // indexed.
      if (!own || scene.bowls.size() != hh.cats.size()) return false;
      std::vector<float> others;
      for (size_t k = 0; k < hh.cats.size(); ++k) {
        if (k != *own) others.push_back(scene.bowls[k]);
      }
      float spot = find_prop_x(x, others, kBowlSpacing * scene.scale, lo, hi);
      // Every other cat gets its present bowl position stored too, so the spacing just worked out
      // refers to fixed places.
      for (size_t k = 0; k < hh.cats.size(); ++k) {
        hh.cats[k].memory.bowl_spot = k == *own ? spot : scene.bowls[k];
      }
      return true;
    }
    case DragKind::Bed: {
      auto own = index_of_cat(hh.cats, drag.id);
      if (!own) return false;
      hh.cats[*own].memory.bed_x = x;
      return true;
    }
    case DragKind::Post: hh.scratch_post_x = x; return true;
    case DragKind::LitterBox: hh.litter_x = x; return true;
    case DragKind::WaterBowl: hh.water_x = x; return true;
    // Hammocks returned at the top; these cases only complete the switch.
    case DragKind::NewHammock:
    case DragKind::Hammock: break;
  }
  return false;
}

bool finish_drag(std::optional<Drag>& drag, bool commit, SaveFile& household, const DropScene& scene) {
  // The drag is emptied before anything is decided, so a cancel or a failed drop ends it as well.
  std::optional<Drag> held = std::exchange(drag, std::nullopt);
  return held && commit && drop_drag(household, *held, scene);
}

}  // namespace tavlin
