/*
 * Renders cats in many looks and poses and checks the pixels by counting exact colours or by
 * comparing two renders. The render tests start from plain_look and frame_of and change just the
 * fields they are about. Where a test must know which region a pixel belongs to, canvas_of repeats
 * the metrics and pose steps, and its codes are matched to the sprite by index, since both have
 * the same size and row order. accent_pixels finds where a pattern paints by rendering twice with
 * different accents. The tests at the end call fur_fluff directly on a canvas.
 */
#include "core/art/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/art/color.h"
#include "core/art/pose.h"
#include "core/breed/breed.h"

namespace tavlin {
namespace {

// Red and blue are each other's image when the two channels are exchanged, so a mix-up turns one
// into the other.
constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};
constexpr Color kGreen{0, 255, 0};

// A light solid adult whose face colours appear nowhere else.
Appearance plain_look() {
  Appearance a;
  a.coat.pattern = Pattern::Solid;
  // Each channel is above 70, so the luma is too and this look gets no rim unless a test changes
  // the base.
  a.coat.base = {200, 170, 120};
  a.coat.stripe = {120, 90, 60};
  a.coat.accent = {250, 250, 240};
  a.coat.patch = {90, 60, 40};
  a.coat.outline = {30, 20, 25};
  a.coat.inner_ear = {230, 150, 170};
  a.coat.nose = {210, 110, 130};
  a.coat.eye = kGreen;
  a.size = 1.0f;
  a.build = 1.0f;
  a.age = Stage::Adult;
  a.pattern_seed = 7;
  a.detail = 1.0f;
  return a;
}

PoseFrame frame_of(uint8_t pose, uint32_t frame = 0, Eyes eyes = Eyes::Open) {
  PoseFrame f;
  f.pose = pose;
  f.frame = frame;
  f.eyes = eyes;
  return f;
}

// Built by shifts and not through opaque_pixel, so the tests check the channel order
// independently: {30, 20, 25} becomes 0xFF1E1419.
uint32_t opaque_of(Color c) { return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

// Counts exact matches only. Fur that was shaded, greyed or darkened by an inner line has another
// value and is left out, which is why fur counts are compared with a lower bound.
size_t count_value(const Sprite& s, uint32_t v) { return size_t(std::count(s.pixels.begin(), s.pixels.end(), v)); }

// The hints of the pose as the renderer sees them.
LabelCanvas canvas_of(const Appearance& look, const PoseFrame& f) {
  // Stops after the pose, so the codes hold no grown fur, outline ring or painted face. The frame
  // is passed on as it is, without the modulo of render_sprite, so it must be within the pose's
  // count.
  const SpriteMetrics m = sprite_metrics(look);
  LabelCanvas c = new_label_canvas(m.width, m.height);
  draw_pose(c, m, f.pose, f.frame, f.eyes);
  return c;
}

TEST(RenderSprite, EveryBreedInEveryPoseIsOpaqueArtWithAnOptionalRim) {
  for (const Breed& breed : builtin_breeds()) {
    SCOPED_TRACE(breed.id);
    Appearance look = plain_look();
    look.coat = breed.coat;
    // The same condition as in the renderer, including the conversion to its channel order, so it
    // predicts whether this breed gets a rim.
    const bool dark = luma(to_bgr(breed.coat.base)) < kDarkCoatLuma;
    const SpriteMetrics m = sprite_metrics(look);
    for (uint8_t pose = 0; pose < kPoseCount; ++pose) {
      for (uint32_t f = 0; f < pose_frame_count(pose); ++f) {
        SCOPED_TRACE(testing::Message() << "pose " << int(pose) << " frame " << f);
        const Sprite s = render_sprite(look, frame_of(pose, f));
        ASSERT_EQ(s.width, m.width);
        ASSERT_EQ(s.height, m.height);
        ASSERT_EQ(s.pixels.size(), size_t(s.width * s.height));
        EXPECT_EQ(s.anchor, uint64_t(m.anchor_x));
        // A second render of the same input must match pixel for pixel, which fails if anything
        // carries over between calls.
        EXPECT_EQ(s.pixels, render_sprite(look, frame_of(pose, f)).pixels) << "the same frame twice";
        size_t rim = 0;
        for (uint64_t y = 0; y < s.height; ++y) {
          for (uint64_t x = 0; x < s.width; ++x) {
            const uint32_t p = s.pixels[size_t(y * s.width + x)];
            const uint32_t alpha = p >> 24;
            if (p == kDarkCoatRim) {
              ++rim;
              EXPECT_LT(y + 1, s.height) << "no rim on the floor row";
            } else {
              // Apart from the rim a pixel is either fully opaque or exactly 0; a transparent
              // pixel with leftover colour bits fails as well.
              EXPECT_TRUE(alpha == 0xFF || p == 0) << std::hex << p << " at " << std::dec << x << "," << y;
            }
          }
        }
        if (dark) {
          EXPECT_GT(rim, 0u);
        } else {
          EXPECT_EQ(rim, 0u);
        }
      }
    }
  }
}

TEST(RenderSprite, NoLookIsCutAtTheCanvasEdge) {
  // Every part closes with its outline inside the canvas: the left and right
  // columns and the top row hold nothing but outline. Heavy cats galloping and
  // crouching, and long tails with fur, once reached past the left edge.
  struct Look {
    float size, build;
    Stage stage;
    FurLength fur;
    float detail;
  };
  // The loops give 2 * 3 * 4 * 3 = 72 looks at detail 1. The two added by hand bring heavy,
  // long-haired cats at higher detail, where fur grows by more passes.
  std::vector<Look> looks;
  for (float size : {0.7f, 1.3f})
    for (float build : {0.7f, 1.0f, 1.6f})
      for (Stage stage : {Stage::Kitten, Stage::Junior, Stage::Adult, Stage::Senior})
        for (FurLength fur : {FurLength::Short, FurLength::Medium, FurLength::Long})
          looks.push_back({size, build, stage, fur, 1.0f});
  looks.push_back({1.0f, 1.6f, Stage::Senior, FurLength::Long, 2.0f});
  looks.push_back({1.3f, 1.6f, Stage::Adult, FurLength::Long, 4.0f});
  const uint32_t outline = opaque_of(plain_look().coat.outline);
  for (const Look& l : looks) {
    SCOPED_TRACE(testing::Message() << "size " << l.size << " build " << l.build << " stage " << int(l.stage)
                                    << " fur " << int(l.fur) << " detail " << l.detail);
    Appearance look = plain_look();
    look.size = l.size;
    look.build = l.build;
    look.age = l.stage;
    look.coat.fur = l.fur;
    look.detail = l.detail;
    for (uint8_t pose = 0; pose < kPoseCount; ++pose) {
      for (uint32_t f = 0; f < pose_frame_count(pose); ++f) {
        const Sprite s = render_sprite(look, frame_of(pose, f));
        // A border pixel may be empty or outline. Fur here means that a part reached the edge and
        // had no room for its ring. A rim pixel would fail too, but the light base gives none.
        const auto whole = [&](uint64_t x, uint64_t y) {
          const uint32_t p = s.pixels[size_t(y * s.width + x)];
          return p == 0 || p == outline;
        };
        // Gathered over the whole frame and reported once, so a cut side gives one message and not
        // one for each pixel.
        bool left = true, right = true, top = true;
        for (uint64_t y = 0; y < s.height; ++y) {
          left = left && whole(0, y);
          right = right && whole(s.width - 1, y);
        }
        for (uint64_t x = 0; x < s.width; ++x) top = top && whole(x, 0);
        EXPECT_TRUE(left && right && top) << "pose " << int(pose) << " frame " << f << " is cut at the"
                                          << (left ? "" : " left") << (right ? "" : " right") << (top ? "" : " top");
      }
    }
  }
}

TEST(RenderSprite, ColoursKeepTheirChannels) {
  struct Case {
    const char* name;
    Color color;
    uint32_t expected;  // the pixel as the windows read it
    uint32_t swapped;   // the same with red and blue exchanged
  };
  const Case cases[] = {
      {"pure red", kRed, 0xFFFF0000u, 0xFF0000FFu},
      {"pure blue", kBlue, 0xFF0000FFu, 0xFFFF0000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Appearance look = plain_look();
    // With all four fur colours equal, the pattern and its mixes cannot bring in another colour.
    // Eyes, nose and inner ear keep theirs, and none of those equals either value counted below.
    look.coat.base = look.coat.stripe = look.coat.accent = look.coat.patch = c.color;
    look.coat.outline = c.color;
    const Sprite s = render_sprite(look, frame_of(0));
    EXPECT_GT(count_value(s, c.expected), 50u);
    EXPECT_EQ(count_value(s, c.swapped), 0u);
  }
}

TEST(RenderSprite, PatternsAgreeWhenTheirFurColoursAreEqual) {
  struct Case {
    const char* name;
    Stage stage;
    FurLength fur;
    float detail;
  };
  const Case cases[] = {
      {"adult", Stage::Adult, FurLength::Short, 1.0f},
      {"long-haired kitten at detail 2", Stage::Kitten, FurLength::Long, 2.0f},
      {"medium-haired senior", Stage::Senior, FurLength::Medium, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Appearance look = plain_look();
    look.age = c.stage;
    look.coat.fur = c.fur;
    look.detail = c.detail;
    // A pattern only chooses between these colours or mixes them, so with all of them equal it
    // must give the same pixels as Solid. A difference would mean that a pattern changes the shape
    // or shading, or that mixing a colour with itself is not exact.
    look.coat.stripe = look.coat.accent = look.coat.patch = look.coat.base;
    for (uint8_t pose = 0; pose < kPoseCount; ++pose) {
      look.coat.pattern = Pattern::Solid;
      // Frame 1 is taken modulo the pose's count, so a pose with a single frame simply shows frame
      // 0.
      const Sprite solid = render_sprite(look, frame_of(pose, 1));
      for (uint8_t p = 1; p < uint8_t(Pattern::Count); ++p) {
        SCOPED_TRACE(testing::Message() << "pose " << int(pose) << " pattern " << int(p));
        look.coat.pattern = Pattern(p);
        EXPECT_EQ(render_sprite(look, frame_of(pose, 1)).pixels, solid.pixels);
      }
    }
  }
}

TEST(RenderSprite, DarkCoatRimFollowsTheBaseColour) {
  struct Case {
    const char* name;
    Color base;
    bool rim;
  };
  // The middle two cases sit on either side of the limit: the luma of {69, 70, 69} lies between 69
  // and 70, while {70, 70, 70} gives 70, which the strict comparison no longer takes as dark.
  const Case cases[] = {
      {"black", {20, 20, 24}, true},
      {"luma just below 70", {69, 70, 69}, true},
      {"luma 70", {70, 70, 70}, false},
      {"cream", {240, 220, 180}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Appearance look = plain_look();
    look.coat.base = c.base;
    const Sprite s = render_sprite(look, frame_of(3));
    EXPECT_EQ(count_value(s, kDarkCoatRim) > 0, c.rim);
  }
}

TEST(RenderSprite, EyesAtEachDetail) {
  struct Case {
    const char* name;
    Stage stage;
    float detail;
    uint8_t pose;
    Eyes eyes;
    size_t eye_min, eye_max;  // eye-coloured pixels per eye
    size_t highlights;        // per eye
  };
  // At detail 1 the counts are exact, because the eyes are fixed blocks: 2 pixels, 4 for the young
  // (a junior is one), 1 when half shut. Higher details give ranges, since the ellipse's coverage
  // depends on where its centre falls. At detail 4 it has half-axes 3 and 3.8, about 36 pixels
  // before pupil and highlight. The sleeping case asks for open eyes and still expects none.
  const Case cases[] = {
      {"adult open at detail 1", Stage::Adult, 1.0f, 0, Eyes::Open, 2, 2, 0},
      {"kitten open at detail 1", Stage::Kitten, 1.0f, 0, Eyes::Open, 4, 4, 0},
      {"junior open from the front at detail 1", Stage::Junior, 1.0f, 11, Eyes::Open, 4, 4, 0},
      {"half closed at detail 1", Stage::Adult, 1.0f, 0, Eyes::Half, 1, 1, 0},
      {"shut at detail 1", Stage::Adult, 1.0f, 0, Eyes::Shut, 0, 0, 0},
      {"open at detail 2", Stage::Adult, 2.0f, 0, Eyes::Open, 3, 20, 1},
      {"open from the front at detail 2", Stage::Adult, 2.0f, 11, Eyes::Open, 3, 20, 1},
      {"open at detail 4", Stage::Adult, 4.0f, 0, Eyes::Open, 20, 60, 1},
      {"half closed at detail 4", Stage::Adult, 4.0f, 0, Eyes::Half, 5, 30, 0},
      {"asleep at detail 2", Stage::Adult, 2.0f, 6, Eyes::Open, 0, 0, 0},
      {"shut at detail 2", Stage::Adult, 2.0f, 0, Eyes::Shut, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Appearance look = plain_look();
    look.age = c.stage;
    look.detail = c.detail;
    const PoseFrame f = frame_of(c.pose, 0, c.eyes);
    const size_t eyes = canvas_of(look, f).eyes.size();
    // The bounds below are multiplied by the number of eyes, so with none they would all be 0 and
    // the case would prove nothing.
    ASSERT_GT(eyes, 0u);
    const Sprite s = render_sprite(look, f);
    const size_t eye = count_value(s, opaque_of(look.coat.eye));
    EXPECT_GE(eye, c.eye_min * eyes);
    EXPECT_LE(eye, c.eye_max * eyes);
    // The highlight colour #FFFFF4 as an opaque pixel with red above blue.
    EXPECT_EQ(count_value(s, 0xFFFFFFF4u), c.highlights * eyes);
  }
}

TEST(RenderSprite, DetailedOpenEyeHasASlitPupil) {
  Appearance look = plain_look();
  look.detail = 4.0f;
  look.coat.outline = kBlue;
  const Sprite s = render_sprite(look, frame_of(0));
  const uint32_t eye = opaque_of(kGreen);
  const uint32_t line = opaque_of(kBlue);
  // A line pixel with eye colour on both sides is the pupil.
  size_t slit = 0;
  // x keeps one column away from both sides, so that i - 1 and i + 1 stay in the same row.
  for (uint64_t y = 0; y < s.height; ++y)
    for (uint64_t x = 1; x + 1 < s.width; ++x) {
      const size_t i = size_t(y * s.width + x);
      slit += s.pixels[i] == line && s.pixels[i - 1] == eye && s.pixels[i + 1] == eye;
    }
  // At detail 4 the pupil reaches 0.8 * 3.8 = 3.04 above and below the eye's centre, about seven
  // rows. Rows where the highlight or the rim of the eye touches it do not count, so the bound is
  // low.
  EXPECT_GE(slit, 3u);
}

TEST(RenderSprite, SeniorsAreGreyedButKeepTheirFaceAndOutline) {
  Appearance look = plain_look();
  look.coat.base = look.coat.stripe = look.coat.accent = look.coat.patch = kRed;
  look.coat.outline = kBlue;
  look.age = Stage::Senior;
  const Sprite s = render_sprite(look, frame_of(0));
  // The greying reaches each fur pixel, so no pure red is left, not even where the fur has no
  // shading.
  EXPECT_EQ(count_value(s, opaque_of(kRed)), 0u);
  // The expected value goes through the renderer's own colour functions and back, so it has the
  // same rounding.
  EXPECT_GT(count_value(s, opaque_of(from_bgr(desaturate(to_bgr(kRed), 0.3f)))), 50u);
  EXPECT_GT(count_value(s, opaque_of(kBlue)), 50u);
  EXPECT_GT(count_value(s, opaque_of(look.coat.eye)), 0u);
  EXPECT_GT(count_value(s, opaque_of(look.coat.nose)), 0u);
}

// Pixels that change with the accent colour: where a pattern paints it.
size_t accent_pixels(Appearance look, const PoseFrame& f, std::vector<bool>* where = nullptr) {
  // look is a copy, so the caller's colours stay as they were. The two renders differ only in the
  // accent, so any pixel that differs takes it in full or in part, such as a muzzle that is mostly
  // base.
  look.coat.accent = kBlue;
  const Sprite with = render_sprite(look, f);
  look.coat.accent = look.coat.base;
  const Sprite without = render_sprite(look, f);
  size_t n = 0;
  if (where) where->assign(with.pixels.size(), false);
  for (size_t i = 0; i < with.pixels.size(); ++i) {
    const bool changed = with.pixels[i] != without.pixels[i];
    n += changed;
    if (where) (*where)[i] = changed;
  }
  return n;
}

TEST(RenderSprite, LocketShowsOnlyWithAVisibleOrAssumedChest) {
  struct Case {
    const char* name;
    uint8_t pose;
    bool locket;
  };
  const Case cases[] = {
      {"standing: the front of the body", 0, true},
      {"front sit: the chest point", 11, true},
      {"loaf: chest hidden", 5, false},
      {"asleep: chest hidden", 6, false},
  };
  Appearance look = plain_look();
  look.coat.pattern = Pattern::Locket;
  look.detail = 4.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The muzzle takes a little accent in every pose; only body pixels count.
    std::vector<bool> where;
    accent_pixels(look, frame_of(c.pose), &where);
    const LabelCanvas canvas = canvas_of(look, frame_of(c.pose));
    size_t body = 0;
    // The index finds the same pixel in both, because canvas and sprite have equal width and row
    // order. Body codes exclude the muzzle, which would make each pose look as if it had a locket.
    for (size_t i = 0; i < where.size(); ++i) body += where[i] && canvas.codes[i] == RegionCode::Body;
    EXPECT_EQ(body > 0, c.locket);
  }
}

TEST(RenderSprite, TabbyPatchesWhitenTowardTheBelly) {
  Appearance look = plain_look();
  look.coat.pattern = Pattern::TabbyPatches;
  look.detail = 2.0f;
  size_t upper = 0, lower = 0, upper_white = 0, lower_white = 0;
  // Summed over eight seeds, because the noise of a single one could happen to put more white in
  // the upper half.
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    look.pattern_seed = seed;
    std::vector<bool> where;
    accent_pixels(look, frame_of(0), &where);
    const LabelCanvas c = canvas_of(look, frame_of(0));
    for (uint64_t y = 0; y < c.height; ++y)
      for (uint64_t x = 0; x < c.width; ++x) {
        const size_t i = size_t(y * c.width + x);
        if (c.codes[i] != RegionCode::Body) continue;
        // Uses the pixel's centre, as the pattern rules do. At body.cy the noise threshold is
        // 0.75, so the upper half has thresholds from 0.5 to 0.75 and the lower half from there to
        // 1.
        const bool top = float(y) + 0.5f < c.body.cy;
        (top ? upper : lower) += 1;
        (top ? upper_white : lower_white) += where[i];
      }
  }
  // Both halves must have pixels, since the shares below divide by these counts.
  ASSERT_GT(upper, 0u);
  ASSERT_GT(lower, 0u);
  EXPECT_GT(float(lower_white) / float(lower), float(upper_white) / float(upper));
}

TEST(RenderSprite, FrameIsTakenModuloThePosesFrameCount) {
  const Appearance look = plain_look();
  // Frames 6 and 2 are 4 apart and frames 3 and 0 are 3 apart, so the pairs agree when the frame
  // count of pose 1 divides 4 and that of pose 0 divides 3.
  EXPECT_EQ(render_sprite(look, frame_of(1, 6)).pixels, render_sprite(look, frame_of(1, 2)).pixels);
  EXPECT_EQ(render_sprite(look, frame_of(0, 3)).pixels, render_sprite(look, frame_of(0, 0)).pixels);
}

// ---- fur growth -------------------------------------------------------------

// A 9 x 5 canvas: a body block in columns 2..4, a near leg in column 6.
LabelCanvas fur_fixture() {
  // Column 5 is the one-pixel gap between body and leg, so its pixels in rows 1 to 3 touch both
  // and show which rule wins. Rows 0 and 4 are free for growth above and below.
  LabelCanvas c = new_label_canvas(9, 5);
  for (int32_t y = 1; y <= 3; ++y) {
    for (int32_t x = 2; x <= 4; ++x) set_label(c, x, y, RegionCode::Body);
    set_label(c, 6, y, RegionCode::NearLeg);
  }
  return c;
}

size_t count_code(const LabelCanvas& c, RegionCode code) {
  return size_t(std::count(c.codes.begin(), c.codes.end(), code));
}

TEST(FurFluff, GrowsOnePixelPerPassAndNeverBesideALeg) {
  struct Case {
    const char* name;
    uint32_t passes, threshold;
    size_t body;
  };
  const Case cases[] = {
      // Every cell chosen: the 3 x 3 block gains its left column, top and bottom rows but
      // not column 5, which touches the leg.
      {"one pass, every cell", 1, 5, 9 + 3 + 3 + 3},
      // The second pass adds column 0 and the four corners of the first ring; column 5
      // grows only in rows 0 and 4, clear of the leg.
      {"two passes, every cell", 2, 5, 18 + 3 + 4},
      {"no cell chosen", 3, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabelCanvas canvas = fur_fixture();
    // A remainder modulo 5 is always below 5 and never below 0, so with these thresholds the seed
    // has no influence and the counts are exact.
    fur_fluff(canvas, 1.0f, 5, c.passes, c.threshold);
    EXPECT_EQ(count_code(canvas, RegionCode::Body), c.body);
    EXPECT_EQ(count_code(canvas, RegionCode::NearLeg), 3u);
    for (int32_t y = 1; y <= 3; ++y) {
      EXPECT_NE(label_at(canvas, 5, y), RegionCode::Body) << "beside the leg, row " << y;
      EXPECT_NE(label_at(canvas, 7, y), RegionCode::Body) << "beside the leg, row " << y;
    }
  }
}

TEST(FurFluff, MediumFurNeverTouchesLegsInAnyPose) {
  Appearance look = plain_look();
  for (uint8_t pose = 0; pose < kPoseCount; ++pose) {
    SCOPED_TRACE(testing::Message() << "pose " << int(pose));
    const LabelCanvas before = canvas_of(look, frame_of(pose));
    LabelCanvas after = before;
    // One pass at threshold 2 is what render_sprite uses for medium fur at this detail.
    fur_fluff(after, 1.0f, 11, 1, 2);
    for (uint64_t y = 0; y < after.height; ++y)
      for (uint64_t x = 0; x < after.width; ++x) {
        const size_t i = size_t(y * after.width + x);
        if (before.codes[i] == after.codes[i]) continue;
        // Neighbours are read from the canvas before growth, and fur never turns into a leg code,
        // so this is what the pass itself saw. Naming std::pair once sets the type of the plain
        // braces after it.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const RegionCode n = label_at(before, int32_t(x) + dx, int32_t(y) + dy);
          EXPECT_TRUE(n != RegionCode::FarLeg && n != RegionCode::NearLeg && n != RegionCode::NearPaw);
        }
      }
  }
}

}  // namespace
}  // namespace tavlin
