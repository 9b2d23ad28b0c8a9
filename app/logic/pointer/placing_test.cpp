/*
 * Checks where dropped props end up, what picture is carried meanwhile, and how a drag ends. Each
 * test runs a table of cases, most of them against a new SaveFile, so no case sees what another
 * placed. The drops share one work area and two floors through scene_at, and go through drop_drag
 * or finish_drag before the save is read back.
 */
#include "app/logic/pointer/placing.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

// One monitor's work area and two floors with a gap between them.
const ScreenRect kWork{0, 0, 1920, 1040};
// The spans run from x = 0 to 1000 and from 1100 to 1900, so x = 1050 is over neither.
const std::vector<FloorSpan> kFloors{{0.0f, 1000.0f, 1040.0f}, {1100.0f, 1900.0f, 800.0f}};

// The scene only views the floors and bowls. kFloors lives as long as the program, but the
// caller's bowls must outlive the returned scene.
DropScene scene_at(float x, float y, std::span<const float> bowls = {}, float scale = 1.0f) {
  return DropScene{{x, y}, kWork, kFloors, bowls, scale};
}

TEST(Placing, HammocksHangInsideTheWorkArea) {
  struct Case {
    const char* name;
    std::vector<Hammock> before;
    Drag drag;
    Point cursor;
    float scale;
    std::vector<Hammock> after;
  } cases[] = {
      {"a new one is added", {}, {DragKind::NewHammock, 0}, {500, 300}, 1.0f, {{500, 300}}},
      {"near the top left corner", {}, {DragKind::NewHammock, 0}, {3, 2}, 1.0f, {{23, 20}}},
      {"near the bottom right corner", {}, {DragKind::NewHammock, 0}, {1919, 1039}, 1.0f, {{1897, 980}}},
      // e = round(1.6) = 2: the margins double.
      {"margins in whole pixels", {}, {DragKind::NewHammock, 0}, {0, 1039}, 1.6f, {{46, 920}}},
      {"a placed one moves", {{100, 100}, {900, 100}}, {DragKind::Hammock, 1}, {400, 500}, 1.0f,
       {{100, 100}, {400, 500}}},
      {"a vanished index adds a new one", {{100, 100}}, {DragKind::Hammock, 4}, {400, 500}, 1.0f,
       {{100, 100}, {400, 500}}},
      {"a fourth one moves the nearest", {{100, 100}, {900, 100}, {1500, 600}},
       {DragKind::NewHammock, 0}, {1000, 200}, 1.0f, {{100, 100}, {1000, 200}, {1500, 600}}},
      {"the first of equals moves", {{400, 100}, {600, 100}, {1500, 600}},
       {DragKind::NewHammock, 0}, {500, 100}, 1.0f, {{500, 100}, {600, 100}, {1500, 600}}},
  };
  // The second corner case gives 1920 - 23 = 1897 and 1040 - 60 = 980. In the case with a fourth
  // hammock, the drop at (1000, 200) is about 141 px from (900, 100) and far more from the other
  // two, so index 1 moves.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFile hh;
    hh.hammocks = c.before;
    // A hammock drop needs no floor and finds a place even when the list is full, so true is
    // expected in each case.
    EXPECT_TRUE(drop_drag(hh, c.drag, scene_at(c.cursor.x, c.cursor.y, {}, c.scale)));
    EXPECT_EQ(hh.hammocks, c.after);
  }
  // A work area smaller than the margins: the hammock keeps the left and top margin.
  EXPECT_EQ(hammock_drop_point({50, 50}, ScreenRect{0, 0, 40, 60}, 1.0f).x, 23.0f);
  // Here the lower limit, 60 - 60 = 0, lies above the upper one, 20, and the top margin wins.
  EXPECT_EQ(hammock_drop_point({50, 50}, ScreenRect{0, 0, 40, 60}, 1.0f).y, 20.0f);
}

// The margin is 30 px at scale 1, so 1895 on the span ending at 1900 becomes 1870; at scale 2 it
// is 60 px and gives 1840.
TEST(Placing, FloorThingsStandOnTheSpanUnderThePointer) {
  struct Case {
    const char* name;
    DragKind kind;
    float cursor_x;
    float scale;
    std::optional<float> x;  // where it stands; none when nothing is placed
  } cases[] = {
      {"water bowl where dropped", DragKind::WaterBowl, 640.0f, 1.0f, 640.0f},
      {"litter box kept off the span's end", DragKind::LitterBox, 5.0f, 1.0f, 30.0f},
      {"post on the second span", DragKind::Post, 1895.0f, 1.0f, 1870.0f},
      {"the margin scales", DragKind::Post, 1895.0f, 2.0f, 1840.0f},
      {"bed where dropped", DragKind::Bed, 300.0f, 1.0f, 300.0f},
      {"between the spans nothing", DragKind::WaterBowl, 1050.0f, 1.0f, std::nullopt},
      {"beyond every span nothing", DragKind::Bed, 1950.0f, 1.0f, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFile hh;
    hh.cats.emplace_back();
    hh.cats[0].id = 7;
    // Kept to compare the whole save after a drop that fails.
    SaveFile before = hh;
    // The id 7 goes along with each kind, but among these only the bed looks its cat up by it.
    bool placed = drop_drag(hh, {c.kind, 7}, scene_at(c.cursor_x, 500.0f, {}, c.scale));
    EXPECT_EQ(placed, c.x.has_value());
    std::optional<float> got;
    switch (c.kind) {
      case DragKind::WaterBowl: got = hh.water_x; break;
      case DragKind::LitterBox: got = hh.litter_x; break;
      case DragKind::Post: got = hh.scratch_post_x; break;
      case DragKind::Bed: got = hh.cats[0].memory.bed_x; break;
      default: break;
    }
    EXPECT_EQ(got, c.x);
    if (!placed) {
      // Comparing the written saves covers the saved fields together, not just the one this kind
      // of prop would set.
      EXPECT_EQ(write_save(hh), write_save(before)) << "a failed drop changes nothing";
    }
  }
}

// A bowl at 300 leaves 230 and 370 as the closest free places beside it. From 320 these are 90 and
// 50 px away, so 370 wins; from 290 they are 60 and 80 px away, so 230 wins. The bowl at 100 is
// far enough from 230 not to matter.
TEST(Placing, FoodBowlsKeepApartAndPinTheOthers) {
  struct Case {
    const char* name;
    uint64_t cat_id;
    float cursor_x;
    std::vector<float> bowls;  // where the three cats' bowls stand now
    std::vector<std::optional<float>> spots;
  } cases[] = {
      {"a free place is kept", 1, 600.0f, {100, 300, 800}, {600.0f, 300.0f, 800.0f}},
      {"next to another bowl it moves 70 px away", 1, 320.0f, {100, 300, 800}, {370.0f, 300.0f, 800.0f}},
      {"the nearer free side wins", 1, 290.0f, {100, 300, 800}, {230.0f, 300.0f, 800.0f}},
      // A drag for a cat that is gone by the drop pins no other bowl.
      {"a gone cat places nothing", 9, 600.0f, {100, 300, 800}, {std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFile hh;
    // Ids start at 1 and indices at 0, so taking one for the other would show up as the wrong
    // cat's bowl moving.
    for (uint64_t id : {1, 2, 3}) {
      hh.cats.emplace_back();
      hh.cats.back().id = id;
    }
    bool placed = drop_drag(hh, {DragKind::FoodBowl, c.cat_id}, scene_at(c.cursor_x, 500.0f, c.bowls));
    // Cat 1 is at index 0 and is the one dragged whenever a bowl is placed, so its spot tells
    // whether the drop should succeed.
    EXPECT_EQ(placed, c.spots[0].has_value());
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(hh.cats[k].memory.bowl_spot, c.spots[k]) << "cat " << k;
  }
}

TEST(Placing, GhostPictures) {
  struct Case {
    const char* name;
    DragKind kind;
    std::optional<float> food;
    int32_t e;
    uint64_t key;
    int32_t below;
  } cases[] = {
      {"hammock held by its cloth", DragKind::NewHammock, std::nullopt, 2, 5, 8},
      {"moved hammock", DragKind::Hammock, std::nullopt, 1, 5, 4},
      {"bed by its middle", DragKind::Bed, std::nullopt, 3, 1, 15},
      {"a full bowl", DragKind::FoodBowl, 100.0f, 1, 30, 4},
      {"a bowl keyed by its food", DragKind::FoodBowl, 37.0f, 1, 17, 4},
      {"the bowl of a gone cat is empty", DragKind::FoodBowl, std::nullopt, 1, 10, 4},
      {"post", DragKind::Post, std::nullopt, 1, 2, 14},
      {"litter box", DragKind::LitterBox, std::nullopt, 1, 3, 15},
      {"water bowl", DragKind::WaterBowl, std::nullopt, 3, 4, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GhostImage g = ghost_image(c.kind, c.food, c.e);
    EXPECT_EQ(g.key, c.key);
    EXPECT_EQ(g.below, c.below);
    // Clicks on see-through pixels of a layered window pass it by, so the
    // pointer must rest on a drawn pixel of the picture for the click to drop it.
    int32_t w = c.e * int32_t(g.sprite.width);
    // Width and height on screen: each sprite pixel is drawn e pixels wide and high.
    int32_t h = c.e * int32_t(g.sprite.height);
    uint64_t column = uint64_t(w / 2 / c.e);
    // The bottom edge is g.below under the pointer, so the pointer is h - g.below from the top;
    // dividing by e gives the sprite row. For the bed at e = 3 that is (30 - 15) / 3 = 5.
    uint64_t row = uint64_t((h - g.below) / c.e);
    // An assertion that stops the test, since the next line indexes the pixels with this row.
    ASSERT_LT(row, g.sprite.height);
    // The top byte is the pixel's alpha, and 0xFF means fully opaque.
    EXPECT_EQ(g.sprite.pixels[row * g.sprite.width + column] >> 24, 0xFFu) << "row " << row;
  }
  // The food shows in the picture: a full and an empty bowl differ.
  EXPECT_NE(ghost_image(DragKind::FoodBowl, 100.0f, 1).sprite.pixels,
            ghost_image(DragKind::FoodBowl, std::nullopt, 1).sprite.pixels);
}

TEST(Placing, FinishingADrag) {
  // A named vector, because the scene keeps a view of it while finish_drag runs.
  const std::vector<float> bowls{100.0f};
  struct Case {
    const char* name;
    std::optional<Drag> drag;
    bool commit;
    bool placed;
  } cases[] = {
      {"a drop places", Drag{DragKind::WaterBowl, 0}, true, true},
      {"a cancel places nothing", Drag{DragKind::WaterBowl, 0}, false, false},
      {"nothing held", std::nullopt, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFile hh;
    // finish_drag empties the drag it is given, and the table's own is const, so each case works
    // on a copy.
    std::optional<Drag> drag = c.drag;
    EXPECT_EQ(finish_drag(drag, c.commit, hh, scene_at(640.0f, 500.0f, bowls)), c.placed);
    // The drag must be gone in all three cases, placed or not.
    EXPECT_FALSE(drag.has_value());
    EXPECT_EQ(hh.water_x.has_value(), c.placed);
  }
}

}  // namespace
}  // namespace tavlin
