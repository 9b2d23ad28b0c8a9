/*
 * Checks the smooth cat renderer stage by stage. Rasterizing is tried on shapes whose coverage can
 * be worked out by hand, blending on tiny coverages filled in directly, and then whole frames run
 * through shape building, rasterizing and blending together. For whole frames the pixel-art sprite
 * of the same look is the measure: size and anchor must agree, and the paws must reach the ground
 * rows. The remaining tests cover the choice between the two renderers and the spline that makes
 * the tail. Each test builds its own input, so their order does not matter.
 */
#include "core/silhouette/silhouette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/art/pose.h"
#include "core/art/render.h"

namespace tavlin {
namespace {

// The corners run round the box in order. Swapping two neighbours would cross the edges, and the
// even-odd fill would then leave parts of the box empty.
Polygon rect(float x0, float y0, float x1, float y1) { return Polygon{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}; }

// The covered area in pixels. Hits are unsigned, so a sum of exactly 0 means that no sample of the
// image was inside a shape.
float total(const Coverage& c) {
  float sum = 0.0f;
  for (size_t i = 0; i < c.hits.size(); ++i) sum += c.value(i);
  return sum;
}

TEST(RasterizeShapes, Fixtures) {
  // A polygon over the left half of a pixel covers half of it.
  Coverage half = rasterize_shapes({rect(0.0f, 0.0f, 0.5f, 1.0f)}, 1, 1);
  // The edge at x = 0.5 leaves 8 of the 16 samples inside, and 8 / 16 is exactly 0.5.
  EXPECT_FLOAT_EQ(half.at(0, 0), 0.5f);

  // The inside of a large ellipse is full, the corners of its box are empty.
  Coverage big = rasterize_shapes({Ellipse{10.0f, 10.0f, 8.0f, 6.0f}}, 20, 20);
  EXPECT_FLOAT_EQ(big.at(10, 10), 1.0f);
  // Pixel (3, 5) lies inside the bounding box, but even its corner nearest the centre, (4, 6), is
  // outside: (6/8)² + (4/6)² is about 1.007.
  EXPECT_FLOAT_EQ(big.at(3, 5), 0.0f);

  // A capsule whose ends meet is a disc of its first radius.
  Coverage disc = rasterize_shapes({Ellipse{8.0f, 8.0f, 5.0f, 5.0f}}, 16, 16);
  // The radii come first in the struct: r0 = 5, r1 = 2, then both ends at (8, 8). A segment of
  // length 0 gives no position to interpolate at, so r1 must have no effect.
  Coverage capsule = rasterize_shapes({Capsule{5.0f, 2.0f, 8.0f, 8.0f, 8.0f, 8.0f}}, 16, 16);
  EXPECT_EQ(disc.hits, capsule.hits);

  // Two shapes over one pixel give the larger coverage, not the sum.
  Coverage both = rasterize_shapes({rect(0.0f, 0.0f, 0.5f, 1.0f), rect(0.5f, 0.0f, 1.0f, 1.0f)}, 1, 1);
  // Adding the coverages would give 1.0 here, although the two halves do fill the pixel between
  // them.
  EXPECT_FLOAT_EQ(both.at(0, 0), 0.5f);
  Coverage quarter_then_half =
      rasterize_shapes({rect(0.0f, 0.0f, 0.25f, 1.0f), rect(0.0f, 0.0f, 0.5f, 1.0f)}, 1, 1);
  // The smaller shape comes first, so keeping the first coverage written would give 0.25.
  EXPECT_FLOAT_EQ(quarter_then_half.at(0, 0), 0.5f);
}

TEST(RasterizeShapes, ShapesOutsideTheImageOrBrokenWriteNothing) {
  // The shapes lie past different edges of the 20 x 20 image, or have a NaN centre or no points.
  // Turning a NaN or negative float into an unsigned pixel index is undefined in C++, so they have
  // to be rejected or clipped before that.
  const std::vector<Shape> outside{
      Ellipse{-50.0f, -50.0f, 10.0f, 10.0f},
      Ellipse{100.0f, 5.0f, 10.0f, 10.0f},
      Capsule{2.0f, 2.0f, 5.0f, 90.0f, 9.0f, 95.0f},
      rect(-9.0f, 30.0f, -1.0f, 40.0f),
      Ellipse{NAN, 5.0f, 3.0f, 3.0f},
      Polygon{},
  };
  Coverage c = rasterize_shapes(outside, 20, 20);
  EXPECT_EQ(total(c), 0.0f);
}

TEST(RasterizeShapes, PolygonsFillByTheEvenOddRule) {
  // A bow tie: two triangles meeting in the middle; the pixels left and right
  // of the crossing are inside, the ones above and below are not.
  Polygon bow{{{0.0f, 0.0f}, {10.0f, 10.0f}, {10.0f, 0.0f}, {0.0f, 10.0f}}};
  Coverage c = rasterize_shapes({bow}, 10, 10);
  // Going right along this row, one edge (x = 0) is crossed before the pixel: odd, so inside. For
  // pixel (5, 1) it is two, that edge and a diagonal: even, so outside.
  EXPECT_FLOAT_EQ(c.at(1, 5), 1.0f);
  EXPECT_FLOAT_EQ(c.at(8, 5), 1.0f);
  EXPECT_FLOAT_EQ(c.at(5, 1), 0.0f);
  EXPECT_FLOAT_EQ(c.at(5, 8), 0.0f);
}

// v is cut down to whole sixteenths, so 0.5 becomes 8 hits; the values used here are exact.
Coverage filled(uint64_t w, uint64_t h, float v) {
  return Coverage{std::vector<uint8_t>(size_t(w * h), uint8_t(16.0f * v)), w, h};
}

// Nothing is masked, so a part above 255 would spill into its neighbour.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

TEST(ComposeSilhouette, BlendsRimBodyEyesPupilsAndLines) {
  // These colours hold red in the low byte while sprite pixels hold blue there, so 0x302010 must
  // come out as red 0x10, green 0x20, blue 0x30.
  const SilhouetteColors colors{0x302010u /* #102030 */, 0x00C0E0u /* #E0C000 */};
  struct Case {
    const char* name;
    float body, eye, pupil, line;
    uint32_t expected;
  };
  // Results are rounded to the nearest step: half coverage is 127.5 and gives alpha 128, and the
  // whisker's red is 0.3 x 16 + 0.7 x 200 = 144.8, which gives 145.
  const Case cases[] = {
      {"full body is the base colour", 1.0f, 0.0f, 0.0f, 0.0f, argb(255, 0x10, 0x20, 0x30)},
      {"half body keeps the pure base colour", 0.5f, 0.0f, 0.0f, 0.0f, argb(128, 0x10, 0x20, 0x30)},
      {"an eye over the body", 1.0f, 1.0f, 0.0f, 0.0f, argb(255, 0xE0, 0xC0, 0x00)},
      {"a pupil inside the eye", 1.0f, 1.0f, 1.0f, 0.0f, argb(255, 16, 14, 20)},
      {"an eye off the body shows nothing", 0.0f, 1.0f, 0.0f, 0.0f, 0},
      // 0.3 x base + 0.7 x (200, 196, 210)
      {"a whisker over the body", 1.0f, 0.0f, 0.0f, 1.0f, argb(255, 145, 147, 161)},
      {"a whisker in the air at 70 %", 0.0f, 0.0f, 0.0f, 1.0f, argb(179, 200, 196, 210)},
      {"nothing", 0.0f, 0.0f, 0.0f, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One pixel alone: no neighbours, so no rim.
    Sprite s = compose_silhouette(filled(1, 1, c.body), filled(1, 1, c.eye), filled(1, 1, c.pupil),
                                  filled(1, 1, c.line), colors, 0);
    EXPECT_EQ(s.pixels[0], c.expected) << std::hex << s.pixels[0];
  }
}

TEST(ComposeSilhouette, TheRimLiesOnlyOutsideTheBody) {
  // A 3 x 1 strip: body in the middle pixel.
  Coverage body{{0, 16, 0}, 3, 1};
  Coverage none = filled(3, 1, 0.0f);
  Sprite s = compose_silhouette(body, none, none, none, {0x000000u, 0xFFFFFFu}, 1);
  // 35 % of the rim colour, straight alpha.
  EXPECT_EQ(s.pixels[0], argb(89, 184, 180, 200));
  // The rim appears on both sides of the body. Its alpha is 0.35 x 255 = 89.25, so 89, and its
  // colour is not multiplied by that alpha.
  EXPECT_EQ(s.pixels[2], argb(89, 184, 180, 200));
  EXPECT_EQ(s.pixels[1], argb(255, 0, 0, 0));
  EXPECT_EQ(s.width, 3u);
  EXPECT_EQ(s.anchor, 1u);
}

Appearance dark_look(float size, float detail, Stage stage) {
  Appearance look;
  look.coat.base = {20, 18, 24};
  look.coat.eye = {230, 200, 40};
  look.size = size;
  look.detail = detail;
  look.age = stage;
  return look;
}

bool grounded(uint8_t pose, uint32_t frame) {
  // Galloping leaves the ground with all four paws in frames 0 and 2.
  return pose != 29 || frame % 2 == 1;
}

TEST(RenderSilhouette, EveryListedPoseMatchesThePixelArtFrame) {
  const uint8_t poses[] = {0, 1, 2, 3, 5, 6, 11, 29};
  const Appearance looks[] = {dark_look(1.0f, 1.0f, Stage::Adult), dark_look(0.7f, 1.0f, Stage::Kitten),
                              dark_look(1.3f, 2.0f, Stage::Senior)};
  for (const Appearance& look : looks) {
    for (uint8_t pose : poses) {
      for (uint32_t frame = 0; frame < 4; ++frame) {
        for (Eyes eyes : {Eyes::Open, Eyes::Half, Eyes::Shut}) {
          SCOPED_TRACE(testing::Message() << "size " << look.size << " pose " << int(pose) << " frame "
                                          << frame << " eyes " << int(eyes));
          PoseFrame pf;
          pf.pose = pose;
          pf.frame = frame;
          pf.eyes = eyes;
          Sprite art = render_sprite(look, pf);
          Sprite smooth = render_silhouette(look, pf);
          // Width and height are asserted because the later checks make no sense for a sprite of
          // another size.
          ASSERT_EQ(smooth.width, art.width);
          ASSERT_EQ(smooth.height, art.height);
          EXPECT_EQ(smooth.anchor, art.anchor);
          uint64_t lowest = 0;
          size_t opaque = 0;
          for (uint64_t y = 0; y < smooth.height; ++y) {
            for (uint64_t x = 0; x < smooth.width; ++x) {
              // The shift binds tighter than the comparison, so this tests alpha alone. A rim
              // pixel at alpha 89 does not count as part of the cat.
              if (smooth.pixels[size_t(y * smooth.width + x)] >> 24 > 128) {
                ++opaque;
                lowest = y;
              }
            }
          }
          EXPECT_GT(opaque, 20u);
          if (grounded(pose, frame)) {
            // The lowest solid row must be among the last three. Adding 3 on the left avoids an
            // unsigned height - 3, which would wrap for a tiny sprite.
            EXPECT_GE(lowest + 3, smooth.height);
          }

          // The finished sprite has the eyes blended in, so the shapes are built again from the
          // same metrics to measure the eyes alone.
          SilhouetteBuilder b = build_silhouette(sprite_metrics(look), pose, frame, eyes);
          Coverage eye = rasterize_shapes(b.eyes, smooth.width, smooth.height);
          // Pose 6 is asleep and must show no open eye whatever state is asked for.
          bool shut = eyes == Eyes::Shut || pose == 6;
          if (shut) {
            EXPECT_EQ(total(eye), 0.0f);
            EXPECT_TRUE(b.pupils.empty());
          } else {
            EXPECT_GT(total(eye), 0.0f);
          }
        }
      }
    }
  }
}

TEST(RenderSilhouette, SameInputSamePixels) {
  PoseFrame pf;
  pf.pose = 29;
  pf.frame = 6;  // frame 2 of four
  Appearance look = dark_look(1.1f, 1.5f, Stage::Adult);
  EXPECT_EQ(render_silhouette(look, pf).pixels, render_silhouette(look, pf).pixels);
  PoseFrame reduced = pf;
  reduced.frame = 2;
  // Frame 6 modulo 4 is 2, so both frames must give identical pixels.
  EXPECT_EQ(render_silhouette(look, pf).pixels, render_silhouette(look, reduced).pixels);
}

TEST(RenderCatFrame, OnlyListedPosesOfFlaggedCatsAreSilhouettes) {
  Appearance look = dark_look(1.0f, 1.0f, Stage::Adult);
  for (uint8_t pose = 0; pose < kPoseCount; ++pose) {
    SCOPED_TRACE(int(pose));
    PoseFrame pf;
    pf.pose = pose;
    Sprite art = render_sprite(look, pf);
    EXPECT_EQ(render_cat_frame(look, pf, false).pixels, art.pixels);
    Sprite flagged = render_cat_frame(look, pf, true);
    // Works in both directions: a listed pose must differ from the pixel art, and an unlisted one
    // must equal it even with the flag set.
    EXPECT_EQ(flagged.pixels == art.pixels, !has_silhouette(pose));
  }
}

TEST(WantsSilhouette, DarkCoatsWithTheSettingOn) {
  Coat black;
  black.base = {30, 30, 30};
  Coat grey;
  grey.base = {90, 90, 90};
  Coat just_dark;
  just_dark.base = {69, 70, 70};  // luma 69.7
  EXPECT_TRUE(wants_silhouette(true, black));
  // Rounding the luma to 70 before comparing it with the limit would wrongly turn this coat down.
  EXPECT_TRUE(wants_silhouette(true, just_dark));
  EXPECT_FALSE(wants_silhouette(false, black));
  EXPECT_FALSE(wants_silhouette(true, grey));
}

TEST(TailSpline, PassesThroughItsPointsAndTapers) {
  // With the origin at 0 and one pixel per unit, pixel coordinates equal model coordinates apart
  // from the sign of y.
  SilhouetteBuilder b(0.0f, 0.0f, 1.0f, 1.0f);
  b.tail_spline({{0.0f, 0.0f}, {6.0f, 0.0f}, {12.0f, 6.0f}}, 2.0f, 0.5f);
  // Two segments of six samples and the last point: 13 samples, 12 capsules.
  ASSERT_EQ(b.body.size(), 12u);
  // std::get throws when the shape is not a Capsule, so the kind of shape is checked too.
  const Capsule& first = std::get<Capsule>(b.body.front());
  const Capsule& last = std::get<Capsule>(b.body.back());
  EXPECT_FLOAT_EQ(first.x0, 0.0f);
  EXPECT_FLOAT_EQ(first.r0, 2.0f);
  EXPECT_FLOAT_EQ(last.r1, 0.5f);
  EXPECT_FLOAT_EQ(last.x1, 12.0f);
  EXPECT_FLOAT_EQ(last.y1, -6.0f);  // model y up is pixel y down
  // Six capsules make up the first segment, so number 6 starts at the second control point, x = 6.
  const Capsule& middle = std::get<Capsule>(b.body[6]);
  EXPECT_FLOAT_EQ(middle.x0, 6.0f);
}

}  // namespace
}  // namespace tavlin
