/*
 * Draws parts on small canvases and checks the codes of single pixels, counts of a code, and the
 * hints left for head, eyes, nose and face. Several tests draw a part twice, with one input
 * changed or with a plain copy as reference, and compare the canvases. The adult metrics give a 52
 * by 38 canvas, so the literal centre (26, 19) and many pixel numbers depend on that size.
 */
#include "core/art/parts.h"

#include <gtest/gtest.h>

namespace tavlin {
namespace {

const SpriteMetrics kAdult = sprite_metrics(1.0f, 1.0f, 2, 0, 1.0f);
const SpriteMetrics kKitten = sprite_metrics(1.0f, 1.0f, 0, 0, 1.0f);
// At detail 4 a head is large enough for its ear layout to show in pixels.
const SpriteMetrics kFine = sprite_metrics(1.0f, 1.0f, 2, 0, 4.0f);

int count_code(const LabelCanvas& c, RegionCode code) {
  int n = 0;
  for (RegionCode v : c.codes) n += v == code;
  return n;
}

// The head sits at the canvas centre, which is (26, 19) for kAdult; the mirror and rotation tests
// rely on this to match their own literal centre.
LabelCanvas side_head(const SpriteMetrics& m, float turn) {
  LabelCanvas c = new_label_canvas(m.width, m.height);
  draw_side_head(c, m, float(m.width) / 2.0f, float(m.height) / 2.0f, turn);
  return c;
}

TEST(SideHead, NearEarComesInFrontOfTheSkullHalfWayTurned) {
  // h = (turn - 0.6) / 0.4 reaches 0.5 near turn 0.8 (in floats 0.8f falls just
  // short of it, so the cases stand either side). Before that the skull covers
  // both ears where they overlap it; from then on the near ear lies on top.
  const float x = float(kFine.width) / 2.0f, y = float(kFine.height) / 2.0f;
  // The skull by itself, with the same factors as in draw_side_head; if they change there, this
  // mask must follow.
  LabelCanvas skull = new_label_canvas(kFine.width, kFine.height);
  fill_superellipse(skull, x, y, 1.1f * kFine.head, 0.9f * kFine.head, 2.2f);
  // Counts pixels that the skull fills but the finished head labels Ear, which can happen only if
  // an ear was drawn after the skull.
  auto ear_on_skull = [&](float turn) {
    const LabelCanvas head = side_head(kFine, turn);
    int n = 0;
    for (size_t i = 0; i < head.codes.size(); ++i)
      n += skull.codes[i] == RegionCode::Head && head.codes[i] == RegionCode::Ear;
    return n;
  };
  EXPECT_EQ(ear_on_skull(0.0f), 0);
  // 0.78 gives h = 0.45 and 0.82 gives 0.55.
  EXPECT_EQ(ear_on_skull(0.78f), 0);
  EXPECT_GT(ear_on_skull(0.82f), 5);
  EXPECT_GT(ear_on_skull(1.0f), 0);
}

TEST(SideHead, ProfileUpToTurnPointSix) {
  // Up to turn 0.6 the ears keep the profile layout (the inner ear shows) and
  // only lean back; beyond it they move toward the front-facing layout.
  const LabelCanvas profile = side_head(kFine, 0.0f);
  // At 0.6 h is still 0, so this differs from the profile only through q and F, the lean and the
  // shortened ear.
  const LabelCanvas leaning = side_head(kFine, 0.6f);
  const LabelCanvas turned = side_head(kFine, 1.0f);
  EXPECT_GT(count_code(profile, RegionCode::InnerEar), 0);
  EXPECT_GT(count_code(leaning, RegionCode::InnerEar), 0);
  EXPECT_EQ(count_code(turned, RegionCode::InnerEar), 0) << "the turned near ear shows no inside";
  EXPECT_NE(profile.codes, leaning.codes);
  EXPECT_EQ(profile.eyes[0].x, turned.eyes[0].x) << "the eye hint does not move with the turn";
}

TEST(SideHead, Hints) {
  const LabelCanvas profile = side_head(kAdult, 0.0f);
  ASSERT_EQ(profile.eyes.size(), 1u);
  EXPECT_FLOAT_EQ(profile.eyes[0].x, 26.0f + 0.36f * kAdult.head);
  EXPECT_FLOAT_EQ(profile.eyes[0].y, 19.0f - 0.12f * kAdult.head);
  ASSERT_TRUE(profile.nose.has_value());
  EXPECT_GT(profile.nose->x, profile.eyes[0].x) << "the face looks right";
  EXPECT_EQ(profile.head.size, kAdult.head);
}

TEST(Heads, SmallEarsHaveNoInnerEar) {
  struct Case {
    const char* name;
    const SpriteMetrics* m;
    bool front;
    bool inner;
  };
  // At turn 0 the side head's F equals the ear length, so both views hold the same number against
  // 2.4: the adult ear is above it, the kitten's is not.
  const Case cases[] = {
      {"adult profile", &kAdult, false, true},
      {"kitten profile", &kKitten, false, false},
      {"adult face", &kAdult, true, true},
      {"kitten face", &kKitten, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabelCanvas canvas = new_label_canvas(c.m->width, c.m->height);
    if (c.front) {
      draw_front_head(canvas, *c.m, 26.0f, 19.0f, 0.0f, 0.0f);
    } else {
      draw_side_head(canvas, *c.m, 26.0f, 19.0f, 0.0f);
    }
    EXPECT_EQ(count_code(canvas, RegionCode::InnerEar) > 0, c.inner);
  }
}

TEST(Heads, FrontHeadLooksAndDrops) {
  LabelCanvas c = new_label_canvas(kAdult.width, kAdult.height);
  draw_front_head(c, kAdult, 26.0f, 19.0f, -0.5f, 0.25f);
  ASSERT_EQ(c.eyes.size(), 2u);
  const float hd = kAdult.head;
  // Both eyes sit half a head left, with a narrower gap, and drop a quarter head.
  const float gap = 0.5f * hd * (1.0f - 0.35f * 0.5f);
  // The trailing 0.3 is the 0.3 d correction at detail 1.
  EXPECT_FLOAT_EQ(c.eyes[0].x, 26.0f - 0.5f * hd - gap - 0.3f);
  EXPECT_FLOAT_EQ(c.eyes[1].x, 26.0f - 0.5f * hd + gap - 0.3f);
  EXPECT_FLOAT_EQ(c.eyes[0].y, 19.0f - 0.08f * hd + 0.25f * hd);
  ASSERT_TRUE(c.face.has_value());
  EXPECT_FLOAT_EQ(c.face->x, 26.0f - 0.5f * hd);
}

TEST(Heads, BackHeadHasNoFace) {
  LabelCanvas c = new_label_canvas(kAdult.width, kAdult.height);
  // The side head first leaves a face hint, so the check below proves that the back head removes
  // it; the second centre must also replace 26 with 20.
  draw_side_head(c, kAdult, 26.0f, 19.0f, 0.0f);
  draw_back_head(c, kAdult, 20.0f, 19.0f);
  EXPECT_FALSE(c.face.has_value());
  EXPECT_EQ(c.head.x, 20.0f);
}

TEST(Heads, MirroredHeadFacesTheOtherWay) {
  struct Case {
    const char* name;
    bool mx, my;
  };
  const Case cases[] = {{"left-right", true, false}, {"upside down", false, true}, {"both", true, true}};
  // Turn 0.25 must match the mirrored call below, as this head is the reference for both pixels
  // and hints.
  const LabelCanvas plain = side_head(kAdult, 0.25f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LabelCanvas m = new_label_canvas(kAdult.width, kAdult.height);
    draw_head_mirrored(m, kAdult, 26.0f, 19.0f, 0.25f, c.mx, c.my);
    ASSERT_EQ(m.eyes.size(), 1u);
    // A mirror about 26 sends x to 2 * 26 - x, and one about 19 sends y to 38 - y.
    EXPECT_FLOAT_EQ(m.eyes[0].x, c.mx ? 52.0f - plain.eyes[0].x : plain.eyes[0].x);
    EXPECT_FLOAT_EQ(m.eyes[0].y, c.my ? 38.0f - plain.eyes[0].y : plain.eyes[0].y);
    // Pixel (i, j) lands on (51 - i) or (37 - j): the mirror of its centre.
    for (int32_t j = 0; j < 38; ++j)
      for (int32_t i = 0; i < 52; ++i)
        ASSERT_EQ(label_at(m, c.mx ? 51 - i : i, c.my ? 37 - j : j), label_at(plain, i, j)) << i << "," << j;
  }
}

TEST(Heads, RotatedHeadAtAngleZeroIsTheSideHead) {
  LabelCanvas c = new_label_canvas(kAdult.width, kAdult.height);
  draw_head_rotated(c, kAdult, 26.0f, 19.0f, 0.3f, 0.0f);
  const LabelCanvas plain = side_head(kAdult, 0.3f);
  // Angle 0 must carry the pixels across unchanged, with no rounding loss on the way from the
  // scratch canvas.
  EXPECT_EQ(c.codes, plain.codes);
  LabelCanvas up = new_label_canvas(kAdult.width, kAdult.height);
  draw_head_rotated(up, kAdult, 26.0f, 19.0f, 0.3f, 0.6f);
  ASSERT_EQ(up.eyes.size(), 1u);
  EXPECT_LT(up.nose->y, plain.nose->y) << "a positive angle tips the face up";
}

TEST(Legs, PawCodeFollowsTheSide) {
  struct Case {
    const char* name;
    RegionCode leg, paw;
  };
  const Case cases[] = {{"far leg, far paw", RegionCode::FarLeg, RegionCode::FarLeg},
                        {"near leg, near paw", RegionCode::NearLeg, RegionCode::NearPaw}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The three leg drawers must agree on paw codes: draw_front_leg gets its paw from draw_paw,
    // while draw_hind_leg fills its own.
    for (int drawer = 0; drawer < 3; ++drawer) {
      LabelCanvas canvas = new_label_canvas(52, 38);
      // The foot is at y = 38, the bottom edge of the canvas, so the paw shows in the last row,
      // 37.
      const CanvasPoint top{20.0f, 20.0f}, foot{22.0f, 38.0f};
      if (drawer == 0) draw_paw(canvas, kAdult, top, foot, c.leg);
      if (drawer == 1) draw_front_leg(canvas, kAdult, top, foot, c.leg);
      if (drawer == 2) draw_hind_leg(canvas, kAdult, top, foot, c.leg);
      // The paw sits on the ground row, a little ahead of the leg's end.
      EXPECT_EQ(label_at(canvas, 22, 37), c.paw) << "drawer " << drawer;
      EXPECT_EQ(label_at(canvas, 20, 21), c.leg) << "drawer " << drawer;
    }
  }
}

TEST(Tail, EqualWidthsDrawATubeOfConstantWidth) {
  LabelCanvas c = new_label_canvas(60, 20);
  draw_tail(c, {5.0f, 10.3f}, {30.0f, 10.3f}, {55.0f, 10.3f}, 3.0f, 3.0f, RegionCode::Tail);
  // The range stays clear of the tail's ends at 5 and 55, where the thickness can differ.
  for (int32_t x = 8; x < 52; ++x) {
    int n = 0;
    for (int32_t y = 0; y < 20; ++y) n += label_at(c, x, y) == RegionCode::Tail;
    EXPECT_EQ(n, 3) << "column " << x;  // centres 9.5 to 11.5 lie within 1.5 of y = 10.3
  }
}

TEST(FrontLegLined, MarksEdgesOnlyOverFur) {
  LabelCanvas c = new_label_canvas(20, 20);
  fill_ellipse(c, 10.0f, 10.0f, 20.0f, 4.0f, RegionCode::Body);  // a band of body across rows 6..13
  // The leg comes after the band, since marks are set only where fur is already on the canvas.
  draw_front_leg_lined(c, 2.0f, 19.0f, 10.0f, 2.0f);
  // The edge columns are floor(10 - 0.5 - 1) = 8 and floor(10 + 0.5 + 1) = 11,
  // marked from row floor(2 + 2) = 4 to floor(19 - 1) - 1 = 17 where fur lies.
  for (int32_t y = 0; y < 20; ++y) {
    SCOPED_TRACE(y);
    const bool fur = y >= 6 && y <= 13;
    EXPECT_EQ(inner_at(c, 8, y), fur && y >= 4 && y <= 17);
    // The row limits are left out here because rows 6 to 13 lie inside 4 to 17 anyway.
    EXPECT_EQ(inner_at(c, 11, y), fur);
    EXPECT_FALSE(inner_at(c, 10, y));
  }
  EXPECT_EQ(label_at(c, 10, 3), RegionCode::NearLeg);
}

TEST(StrideBody, BellyOnlyWhereTheLayoutDropsIt) {
  for (uint32_t f = 0; f < 4; ++f) {
    for (bool gallop : {false, true}) {
      SCOPED_TRACE(testing::Message() << (gallop ? "gallop " : "climb ") << f);
      StrideLayout k = gallop ? gallop_layout(f) : stride_layout(f);
      const bool belly = k.belly > 0.0f;
      // Only climbing row 2 lists a positive belly, 0.78; row 0 has -0.12, so setting it to 0
      // below must change no pixel.
      EXPECT_EQ(belly, !gallop && f == 2);
      LabelCanvas with = new_label_canvas(52, 38);
      draw_stride_body(with, kAdult, k, true, 0.0f, true);
      // The rest of the layout stays the same, so a difference can come only from the belly
      // ellipse.
      k.belly = 0.0f;
      LabelCanvas without = new_label_canvas(52, 38);
      draw_stride_body(without, kAdult, k, true, 0.0f, true);
      EXPECT_EQ(with.codes != without.codes, belly);
    }
  }
}

TEST(StrideBody, ClimbingStepsAreScaledGallopStepsAreNot) {
  const StrideLayout climb = stride_layout(0);
  EXPECT_FLOAT_EQ(climb.near_front.x, 9.0f * 1.1f);
  EXPECT_FLOAT_EQ(climb.near_front.lift, 2.0f * 0.35f);
  EXPECT_FLOAT_EQ(climb.stretch, 1.104f);
  const StrideLayout gallop = gallop_layout(0);
  EXPECT_FLOAT_EQ(gallop.near_front.x, 12.5f);
  // This is the last paw of the row, so a swapped paw order in layout_from would show here.
  EXPECT_FLOAT_EQ(gallop.far_hind.lift, 4.0f);
  EXPECT_FLOAT_EQ(stride_layout(5).bob, stride_layout(1).bob);
}

TEST(StrideBody, ReturnsTheHeadCentre) {
  LabelCanvas c = new_label_canvas(52, 38);
  const CanvasPoint head = draw_stride_body(c, kAdult, gallop_layout(1), true, 0.0f, true);
  // Exact equality holds because the same two floats are passed to the head and returned.
  EXPECT_EQ(c.head.x, head.x);
  EXPECT_EQ(c.head.y, head.y);
  LabelCanvas headless = new_label_canvas(52, 38);
  draw_stride_body(headless, kAdult, gallop_layout(1), false, 0.0f, false);
  // The neck is still drawn, but in Body, so no Head pixel may appear.
  EXPECT_EQ(count_code(headless, RegionCode::Head), 0);
  EXPECT_EQ(count_code(headless, RegionCode::Tail), 0);
  EXPECT_TRUE(headless.eyes.empty());
}

TEST(EffortLines, DrawnInLineCode) {
  LabelCanvas c = new_label_canvas(20, 20);
  const EffortLine lines[] = {{2.0f, 2.0f, 4.0f, 0.0f}};
  // At detail 1 the width is 0.7, the lower limit; row 4 is clear of a line at y = 2.
  draw_lines(c, kAdult, lines);
  EXPECT_EQ(label_at(c, 4, 1), RegionCode::Line);
  EXPECT_EQ(label_at(c, 4, 4), RegionCode::Empty);
}

}  // namespace
}  // namespace tavlin
