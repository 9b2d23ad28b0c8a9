/*
 * Runs picture_refresh over a table of requests, most of them against a window that last showed
 * key 40 in a 16 x 8 bitmap at (100, 1072).
 */
#include "app/logic/scene/refresh.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

TEST(PictureRefresh, SentOnlyWhenKeySizeOrPlaceChange) {
  const ShownPicture shown{PixelPoint{16, 8}, 40u, PixelPoint{100, 1072}};
  struct Case {
    const char* name;
    ShownPicture shown;
    uint64_t key;
    PixelPoint size, corner;
    Refresh want;
  };
  // The row with both a new key and a new place pins the order of the tests. In the last row the
  // key is absent, which differs even from key 0, so a fresh bitmap still gets drawn.
  const Case cases[] = {
      // The fault: every tick sent every visible prop again, waking the compositor for nothing.
      {"same picture, same place", shown, 40, {16, 8}, {100, 1072}, Refresh::Nothing},
      {"same picture moved", shown, 40, {16, 8}, {101, 1072}, Refresh::Move},
      {"new key", shown, 41, {16, 8}, {100, 1072}, Refresh::Redraw},
      {"new key and place", shown, 41, {16, 8}, {0, 0}, Refresh::Redraw},
      {"new size", shown, 40, {32, 16}, {100, 1072}, Refresh::Remake},
      {"first picture", ShownPicture{}, 0, {16, 8}, {0, 0}, Refresh::Remake},
      {"bitmap made but never drawn", ShownPicture{PixelPoint{16, 8}, std::nullopt, std::nullopt}, 0, {16, 8},
       {0, 0}, Refresh::Redraw},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(picture_refresh(c.shown, c.key, c.size, c.corner), c.want);
  }
}

}  // namespace
}  // namespace tavlin
