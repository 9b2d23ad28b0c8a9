/*
 * Checks the canvas primitives by counting painted pixels and probing single ones, on rasters
 * small enough to work out the result by hand. Most expected values rest on pixel (i, j) being
 * judged by its centre (i + 0.5, j + 0.5). Each test builds its own canvases, so none depends on
 * another or on their order. NaN, infinite and huge inputs are fed in as well, to hold the
 * primitives to the raster's bounds.
 */
#include "core/art/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavlin {
namespace {

constexpr RegionCode kBody = RegionCode::Body;

// Counts over the whole raster, so a stray pixel shows up wherever it was painted.
int count_code(const LabelCanvas& c, RegionCode code) {
  int n = 0;
  for (RegionCode v : c.codes) n += v == code;
  return n;
}

TEST(LabelCanvas, StartsEmptyWithDefaultHints) {
  const LabelCanvas c = new_label_canvas(5, 3);
  EXPECT_EQ(c.codes.size(), 15u);
  EXPECT_EQ(count_code(c, RegionCode::Empty), 15);
  EXPECT_TRUE(c.eyes.empty());
  EXPECT_FALSE(c.face.has_value());
  EXPECT_FALSE(c.nose.has_value());
  EXPECT_EQ(c.chest.kind, ChestKind::Absent);
  EXPECT_EQ(c.body.rx, 1.0f);
  EXPECT_EQ(c.head.size, 1.0f);
}

TEST(LabelCanvas, HugeSizesAreCut) {
  // Uncut, 2^32 x 2^32 wraps to an empty buffer while every coordinate still
  // counts as inside, and a write lands outside it.
  const LabelCanvas c = new_label_canvas(uint64_t(1) << 32, uint64_t(1) << 32);
  EXPECT_EQ(c.width, kMaxCanvasSide);
  EXPECT_EQ(c.codes.size(), size_t(kMaxCanvasSide * kMaxCanvasSide));
  // Only the width is cut here, to 4096, and the height stays 1. Column 5000 would be inside the
  // requested width but is outside the real one; 4095 is the last column.
  LabelCanvas thin = new_label_canvas(uint64_t(1) << 40, 1);
  set_label(thin, 5000, 0, RegionCode::Body);
  EXPECT_EQ(label_at(thin, 5000, 0), RegionCode::Empty);
  set_label(thin, 4095, 0, RegionCode::Body);
  EXPECT_EQ(label_at(thin, 4095, 0), RegionCode::Body);
}

TEST(LabelCanvas, OutsideReadsEmptyAndWritesNothing) {
  struct Case {
    const char* name;
    int32_t x, y;
  };
  const Case cases[] = {
      {"left of the raster", -1, 0}, {"right of the raster", 4, 0},      {"above the raster", 0, -1},
      {"below the raster", 0, 3},    {"far away", INT32_MIN, INT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabelCanvas canvas = new_label_canvas(4, 3);
    set_label(canvas, c.x, c.y, kBody);
    set_inner(canvas, c.x, c.y);
    EXPECT_EQ(label_at(canvas, c.x, c.y), RegionCode::Empty);
    // Counting everything matters: without the bounds check, (4, 0) on a raster 4 wide would be
    // index 4, which is pixel (0, 1), and reading back (4, 0) alone would not reveal it.
    EXPECT_EQ(count_code(canvas, kBody), 0);
    EXPECT_FALSE(inner_at(canvas, c.x, c.y));
  }
  LabelCanvas canvas = new_label_canvas(4, 3);
  // The last pixel, index 11 of 12, is still writable, so the check does not cut too much.
  set_label(canvas, 3, 2, kBody);
  EXPECT_EQ(label_at(canvas, 3, 2), kBody);
}

TEST(FillTriangle, PaintsCentresInsideWhateverTheWinding) {
  LabelCanvas cw = new_label_canvas(8, 8);
  LabelCanvas ccw = new_label_canvas(8, 8);
  fill_triangle(cw, 0.0f, 0.0f, 8.0f, 0.0f, 0.0f, 8.0f, kBody);
  fill_triangle(ccw, 0.0f, 0.0f, 0.0f, 8.0f, 8.0f, 0.0f, kBody);
  EXPECT_EQ(cw.codes, ccw.codes);
  // The hypotenuse x + y = 8 runs through the centres of the pixels with i + j = 7.
  EXPECT_EQ(label_at(cw, 3, 4), kBody);
  EXPECT_EQ(label_at(cw, 4, 4), RegionCode::Empty);
  // Row j holds the pixels with i from 0 to 7 - j, so the rows add up to 8 + 7 + ... + 1 = 36.
  EXPECT_EQ(count_code(cw, kBody), 36);
}

TEST(FillTriangle, DegenerateTriangleStillPaintsItsLine) {
  LabelCanvas c = new_label_canvas(6, 6);
  // All three corners lie on x = y, where every edge value is 0 and counts as inside. Off that
  // line the signs are mixed: pixel (2, 1) gives 1, -3 and 2, so it stays empty. The painted
  // length is therefore set by the scan box and not by the corners.
  fill_triangle(c, 0.5f, 0.5f, 3.5f, 3.5f, 1.5f, 1.5f, kBody);
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      SCOPED_TRACE(testing::Message() << i << "," << j);
      // The scan box runs to ceil(3.5) = 4, so the centre (4.5, 4.5) counts too.
      const bool on_line = i == j && i <= 4;
      EXPECT_EQ(label_at(c, i, j), on_line ? kBody : RegionCode::Empty);
    }
  }
}

TEST(FillEllipse, TinyRadiiStillPaintTheCentrePixel) {
  LabelCanvas c = new_label_canvas(5, 5);
  // Both radii are raised to 0.6. The neighbouring centres are 1 pixel away, beyond that, so one
  // pixel is painted.
  fill_ellipse(c, 2.5f, 2.5f, 0.0f, 0.1f, kBody);
  EXPECT_EQ(label_at(c, 2, 2), kBody);
  EXPECT_EQ(count_code(c, kBody), 1);
}

TEST(FillEllipse, RoundShape) {
  LabelCanvas c = new_label_canvas(8, 8);
  fill_ellipse(c, 4.0f, 4.0f, 2.0f, 2.0f, kBody);
  // Centres within distance 2 of (4, 4): the 4x4 block and one more on each side.
  EXPECT_EQ(count_code(c, kBody), 12);
  // This centre is 1.5 and 0.5 from the middle: 2.25 + 0.25 = 2.5, within the squared radius 4.
  // Pixel (2, 2) is 1.5 off both ways, 4.5, and drops out. The 4x4 block thus loses its four
  // corners: 16 - 4 = 12.
  EXPECT_EQ(label_at(c, 2, 3), kBody);
  EXPECT_EQ(label_at(c, 2, 2), RegionCode::Empty);
}

TEST(Primitives, PartsOutsideTheRasterAreCutOff) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    float x, y, r;
    int painted;
  };
  const Case cases[] = {
      // A disc of radius 2 at the corner: the three centres of its quarter inside.
      {"over the corner", 0.0f, 0.0f, 2.0f, 3},
      {"far outside", -1e9f, 1e9f, 3.0f, 0},
      {"huge radius covers all", 2.0f, 2.0f, 1e30f, 16},
      {"NaN centre", nan, 1.0f, 2.0f, 0},
      {"NaN radius", 1.0f, 1.0f, nan, 0},
      {"infinite centre", inf, -inf, 2.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabelCanvas e = new_label_canvas(4, 4);
    fill_ellipse(e, c.x, c.y, c.r, c.r, kBody);
    // For NaN the distance comparison is false at every pixel, so nothing is painted whatever
    // range was scanned. The infinite centre puts the first column past the last one, so no pixel
    // is visited.
    EXPECT_EQ(count_code(e, kBody), c.painted);
    LabelCanvas s = new_label_canvas(4, 4);
    fill_superellipse(s, c.x, c.y, c.r, c.r, 2.0f);
    EXPECT_EQ(count_code(s, RegionCode::Head), c.painted) << "superellipse with exponent 2 is the ellipse";
    LabelCanvas t = new_label_canvas(4, 4);
    // The triangle and the stroke have no expected count: they only have to finish without leaving
    // the raster. With the radius 1e30 the stroke's length is far beyond any raster, and the disc
    // cap is what bounds its work.
    fill_triangle(t, c.x, c.y, c.x + c.r, c.y, c.x, c.y + c.r, kBody);
    draw_stroke(t, c.x, c.y, -c.x, c.r, c.r, c.r, kBody);
  }
}

TEST(DrawStroke, ZeroLengthIsOneDiscOfTheStartWidth) {
  LabelCanvas stroke = new_label_canvas(9, 9);
  // The second disc, of width 1, falls on the same centre and inside the first, so only the disc
  // of radius 5 / 2 = 2.5 shows. With a wider end width the result would be that disc instead.
  draw_stroke(stroke, 4.5f, 4.5f, 4.5f, 4.5f, 5.0f, 1.0f, kBody);
  LabelCanvas disc = new_label_canvas(9, 9);
  fill_ellipse(disc, 4.5f, 4.5f, 2.5f, 2.5f, kBody);
  EXPECT_EQ(stroke.codes, disc.codes);
}

TEST(DrawStroke, ReachesBothEndsAndTapers) {
  LabelCanvas c = new_label_canvas(20, 9);
  draw_stroke(c, 2.5f, 4.5f, 17.5f, 4.5f, 5.0f, 1.0f, kBody);
  EXPECT_EQ(label_at(c, 0, 4), kBody);   // the wide end's disc reaches 2 px back
  EXPECT_EQ(label_at(c, 17, 4), kBody);  // the thin end's centre
  EXPECT_EQ(label_at(c, 18, 4), RegionCode::Empty);
  EXPECT_EQ(label_at(c, 2, 2), kBody);
  // The end radius of 0.5 is raised to 0.6, and this centre is 1 pixel above the end. The wider
  // discs before it lie too far back to reach it.
  EXPECT_EQ(label_at(c, 17, 3), RegionCode::Empty);
}

TEST(RotateInto, TurnsPixelsAndHintsTogether) {
  LabelCanvas source = new_label_canvas(16, 16);
  // The eye hint and the pixel's centre are the same point, (11.5, 8.5), so one expected position
  // serves for both the raster and the hints.
  set_label(source, 11, 8, RegionCode::Eye);  // three pixels right of the pivot
  source.eyes = {{11.5f, 8.5f}};
  source.nose = CanvasPoint{11.5f, 8.5f};
  source.face = FaceHint{10.5f, 8.5f, 2.0f};

  struct Case {
    const char* name;
    float angle;
    int32_t x, y;  // where the source pixel lands
    CanvasPoint eye;
  };
  // This is pi / 2, a quarter of a circle, as the case names say.
  const float half_turn = 3.14159265f / 2.0f;
  const Case cases[] = {
      {"no turn", 0.0f, 11, 8, {11.5f, 8.5f}},
      // A positive angle tips the face upward: right of the pivot becomes above it.
      {"quarter turn up", half_turn, 8, 5, {8.5f, 5.5f}},
      {"quarter turn down", -half_turn, 8, 11, {8.5f, 11.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabelCanvas target = new_label_canvas(16, 16);
    // The reach is 2 + 2 = 4 pixels here, so columns and rows 4 to 12 are visited and the corner
    // is not.
    set_label(target, 0, 0, kBody);  // outside the turned part: left alone
    target.body = Ellipse{1.0f, 2.0f, 3.0f, 4.0f};
    // Two old eyes are put in first, so the size check below proves that the list is replaced and
    // not added to.
    target.eyes = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    rotate_into(target, 1.0f, 1.0f, source, 8.5f, 8.5f, c.angle);
    EXPECT_EQ(label_at(target, c.x, c.y), RegionCode::Eye);
    EXPECT_EQ(label_at(target, 0, 0), kBody);
    ASSERT_EQ(target.eyes.size(), 1u);
    EXPECT_NEAR(target.eyes[0].x, c.eye.x, 1e-5f);
    EXPECT_NEAR(target.eyes[0].y, c.eye.y, 1e-5f);
    ASSERT_TRUE(target.nose.has_value());
    EXPECT_NEAR(target.nose->x, c.eye.x, 1e-5f);
    ASSERT_TRUE(target.face.has_value());
    EXPECT_EQ(target.face->radius, 2.0f);
    EXPECT_EQ(target.head.x, 8.5f);
    EXPECT_EQ(target.head.y, 8.5f);
    EXPECT_EQ(target.body.rx, 3.0f) << "the body hint is not the head's";
  }
}

TEST(RotateInto, AbsentHintsStayAbsentAndTheReachIsCut) {
  LabelCanvas source = new_label_canvas(40, 40);
  set_label(source, 20, 20, RegionCode::Head);
  set_label(source, 39, 20, RegionCode::Head);  // beyond 1.6 * 2 + 1 + 2 = 6 px from the pivot
  LabelCanvas target = new_label_canvas(40, 40);
  // Set beforehand to show that a source without a nose clears the target's.
  target.nose = CanvasPoint{1.0f, 1.0f};
  rotate_into(target, 2.0f, 1.0f, source, 20.5f, 20.5f, 0.0f);
  EXPECT_EQ(label_at(target, 20, 20), RegionCode::Head);
  // The pixel is 19 columns from the pivot, while the visited columns end at 20 + 6 = 26.
  EXPECT_EQ(label_at(target, 39, 20), RegionCode::Empty);
  EXPECT_FALSE(target.nose.has_value());
  EXPECT_FALSE(target.face.has_value());
  // Near the edge the visited square is cut to the raster.
  rotate_into(target, 2.0f, 1.0f, source, 0.2f, 39.9f, 1.0f);
  // Sizes and pivots of 1e30 exceed the 32-bit range. There is nothing to compare afterwards: the
  // call has only to return without touching memory outside the raster.
  rotate_into(target, 1e30f, 1e30f, source, -1e30f, 1e30f, 1.0f);
}

}  // namespace
}  // namespace tavlin
