// Index: stride tables; legs and paws; tail; bodies; heads; lines; stride body.
#include "core/art/parts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/base/convert.h"

namespace tavlin {
namespace {

constexpr RegionCode kBody = RegionCode::Body;
constexpr RegionCode kHead = RegionCode::Head;
constexpr RegionCode kEar = RegionCode::Ear;

float lerp(float a, float b, float k) { return a + (b - a) * k; }

void stroke(LabelCanvas& c, CanvasPoint a, CanvasPoint b, float w0, float w1, RegionCode code) {
  draw_stroke(c, a.x, a.y, b.x, b.y, w0, w1, code);
}

void triangle(LabelCanvas& c, CanvasPoint a, CanvasPoint b, CanvasPoint d, RegionCode code) {
  fill_triangle(c, a.x, a.y, b.x, b.y, d.x, d.y, code);
}

// The inner ear: the ear shrunk to 0.45 about its centroid, a little higher.
void inner_ear(LabelCanvas& c, CanvasPoint a, CanvasPoint b, CanvasPoint d) {
  const float gx = (a.x + b.x + d.x) / 3.0f;
  const float gy = (a.y + b.y + d.y) / 3.0f;
  auto shrink = [&](CanvasPoint p) { return CanvasPoint{gx + 0.45f * (p.x - gx), gy + 0.45f * (p.y - gy) - 0.3f}; };
  triangle(c, shrink(a), shrink(b), shrink(d), RegionCode::InnerEar);
}

// ---------------------------------------------------------------- stride tables

struct StrideRow {
  // In order these become bob, stretch, rear, front and belly of StrideLayout; layout_from fills
  // that struct by position, so both orders must stay in step.
  float a, b, c, d, e;
  std::array<PawStep, 4> paws;  // near front, far front, near hind, far hind
};

// Rows 1 and 3 plant a pair of paws (lift 0): the front pair in row 1, the hind pair in row 3.
// Only row 2 has a positive e, so only it gets the extra belly ellipse.
constexpr std::array<StrideRow, 4> kClimbStride = {{
    {0.15f, 1.104f, 0.0f, -0.6f, -0.12f, {{{9.0f, 2.0f}, {7.5f, 2.6f}, {-9.0f, 2.2f}, {-7.5f, 2.8f}}}},
    {-0.35f, 1.012f, -1.8f, 1.2f, 0.0f, {{{2.8f, 0.0f}, {1.2f, 0.0f}, {-6.5f, 3.0f}, {-5.0f, 3.6f}}}},
    {0.05f, 0.8464f, 0.6f, 0.6f, 0.78f, {{{-2.5f, 2.2f}, {-3.5f, 2.6f}, {3.5f, 1.8f}, {4.5f, 2.2f}}}},
    {-0.45f, 1.012f, 1.2f, -1.8f, 0.0f, {{{7.0f, 3.4f}, {5.6f, 3.8f}, {-1.5f, 0.0f}, {0.0f, 0.0f}}}},
}};

constexpr std::array<StrideRow, 4> kGallopStride = {{
    {4.5f, 1.38f, 0.4f, -1.0f, -0.6f, {{{12.5f, 9.0f}, {11.2f, 9.6f}, {-11.5f, 3.2f}, {-9.8f, 4.0f}}}},
    {1.2f, 1.12f, -2.2f, 1.6f, 0.0f, {{{3.4f, 0.0f}, {1.6f, 0.0f}, {-7.5f, 4.2f}, {-6.0f, 5.0f}}}},
    {3.4f, 0.95f, 0.6f, -0.4f, 0.0f, {{{-5.0f, 2.4f}, {-6.2f, 2.8f}, {6.0f, 1.8f}, {7.2f, 2.4f}}}},
    {0.8f, 1.16f, 1.8f, -3.0f, 0.0f, {{{11.0f, 8.0f}, {9.6f, 8.6f}, {-2.0f, 0.0f}, {-0.4f, 0.0f}}}},
}};

// Scales only the paw steps; the five body values pass through as listed. In climbing row 0 the
// near front step 9.0, 2.0 becomes 9.9, 0.7.
StrideLayout layout_from(const StrideRow& r, float x_scale, float lift_scale) {
  auto paw = [&](int i) { return PawStep{r.paws[i].x * x_scale, r.paws[i].lift * lift_scale}; };
  return StrideLayout{r.a, r.b, r.c, r.d, r.e, paw(0), paw(1), paw(2), paw(3)};
}

}  // namespace

// Masking with 3 keeps the index inside the four rows for any frame, so frame 5 uses row 1 and a
// running counter needs no reset.
StrideLayout stride_layout(uint32_t frame) {
  // The climbing steps are the listed ones, a little longer and much flatter.
  return layout_from(kClimbStride[frame & 3u], 1.1f, 0.35f);
}

StrideLayout gallop_layout(uint32_t frame) { return layout_from(kGallopStride[frame & 3u], 1.0f, 1.0f); }

// ---------------------------------------------------------------- legs and paws

void draw_paw(LabelCanvas& c, const SpriteMetrics& m, CanvasPoint p0, CanvasPoint p1, RegionCode code) {
  const float t = m.unit, th = m.leg_thickness;
  stroke(c, p0, p1, 1.15f * th, th, code);
  const RegionCode paw = code == RegionCode::FarLeg ? RegionCode::FarLeg : RegionCode::NearPaw;
  // The centre is 0.4 th above p1 and the half height 0.45 th, so the sole ends 0.05 th below
  // p1.y.
  fill_ellipse(c, p1.x + 0.4f * t, p1.y - 0.4f * th, 0.7f * th, 0.45f * th, paw);
}

void draw_front_leg(LabelCanvas& c, const SpriteMetrics& m, CanvasPoint p0, CanvasPoint p1, RegionCode code) {
  const float th = m.leg_thickness;
  // The elbow lies on the straight line from p0 to p1, so only the taper changes there: from (20,
  // 20) to (22, 38) it is (20.8, 27.2).
  const CanvasPoint elbow{p0.x + 0.4f * (p1.x - p0.x), p0.y + 0.4f * (p1.y - p0.y)};
  stroke(c, p0, elbow, 2.1f * th, 1.1f * th, code);
  draw_paw(c, m, elbow, p1, code);
}

void draw_hind_leg(LabelCanvas& c, const SpriteMetrics& m, CanvasPoint p0, CanvasPoint p1, RegionCode code) {
  const float t = m.unit, th = m.leg_thickness, lg = m.leg;
  // Placed from the paw, not from the hip, so the shin keeps its slant and length while p0 moves.
  // Both strokes are 0.95 th wide at the knee, which leaves no step in the outline.
  const CanvasPoint knee{p1.x - 1.3f * t, p1.y - 0.4f * lg};
  stroke(c, p0, knee, 2.6f * th, 0.95f * th, code);
  stroke(c, knee, p1, 0.95f * th, 0.9f * th, code);
  const RegionCode paw = code == RegionCode::FarLeg ? RegionCode::FarLeg : RegionCode::NearPaw;
  fill_ellipse(c, p1.x + 0.4f * t, p1.y - 0.4f * th, 0.7f * th, 0.45f * th, paw);
}

// ---------------------------------------------------------------- tail

void draw_tail(LabelCanvas& c, CanvasPoint p0, CanvasPoint ctrl, CanvasPoint p2, float w0, float w1, RegionCode code) {
  constexpr int kSteps = 24;
  // The three weights add up to 1: s = 0 gives p0, s = 1 gives p2, and s = 0.5 takes 0.25, 0.5 and
  // 0.25 of the points, so ctrl pulls the curve but need not lie on it.
  auto at = [&](float s) {
    const float u = 1.0f - s;
    return CanvasPoint{u * u * p0.x + 2.0f * u * s * ctrl.x + s * s * p2.x,
                       u * u * p0.y + 2.0f * u * s * ctrl.y + s * s * p2.y};
  };
  // Each piece starts at the point and width where the last one ended, since its s0 repeats the
  // previous s1.
  for (int i = 1; i <= kSteps; ++i) {
    const float s0 = float(i - 1) / float(kSteps);
    const float s1 = float(i) / float(kSteps);
    stroke(c, at(s0), at(s1), w0 + s0 * (w1 - w0), w0 + s1 * (w1 - w0), code);
  }
}

// ---------------------------------------------------------------- bodies

void draw_body(LabelCanvas& c, float x, float y, float length, float height) {
  // The drawn half height is 1.22 of the one asked for, and the centre moves down so that most of
  // the extra goes below: height 10 gives k = 12.2 and yb = y + 1.54.
  const float k = 1.22f * height;
  const float yb = y + 0.7f * (k - height);
  const CanvasPoint rear{x - 0.55f * length, yb - 0.06f * k};
  const CanvasPoint front{x + 0.43f * length, yb + 0.08f * k};
  fill_ellipse(c, rear.x, rear.y, 0.46f * length, 0.92f * k, kBody);
  fill_ellipse(c, front.x, front.y, 0.5f * length, 1.02f * k, kBody);
  // Stroke widths are full thicknesses while ellipses take half axes: 1.7 k and 1.85 k stay under
  // the 1.84 k and 2.04 k of the two ellipses, so the bridge fills the waist without bulging past
  // them.
  stroke(c, rear, front, 1.7f * k, 1.85f * k, kBody);
  c.body = Ellipse{x, yb, length, k};
}

CanvasPoint draw_sit_body(LabelCanvas& c, const SpriteMetrics& m) {
  const float ax = m.anchor_x, gy = m.ground_y, L = m.body_length, H = m.body_height;
  // Heights count up from ground_y. Centre 1.25 H and half height 1.3 H put the haunch 0.05 H
  // below the ground line, so it rests there without a gap.
  fill_ellipse(c, ax - 0.26f * L, gy - 1.25f * H, 0.5f * L, 1.3f * H, kBody);
  stroke(c, {ax - 0.18f * L, gy - 1.3f * H}, {ax + 0.22f * L, gy - 2.95f * H}, 2.4f * H, 1.9f * H, kBody);
  const CanvasPoint chest{ax + 0.22f * L, gy - 2.75f * H};
  fill_ellipse(c, chest.x, chest.y, 0.3f * L, 1.2f * H, kBody);
  c.body = Ellipse{chest.x, chest.y, 0.3f * L, 1.2f * H};
  return chest;
}

CanvasPoint draw_front_sit_body(LabelCanvas& c, const SpriteMetrics& m) {
  const float ax = m.anchor_x, gy = m.ground_y, L = m.body_length, H = m.body_height;
  fill_ellipse(c, ax - 0.3f * L, gy - 0.6f * H, 0.36f * L, 0.65f * H, kBody);
  fill_ellipse(c, ax + 0.3f * L, gy - 0.6f * H, 0.36f * L, 0.65f * H, kBody);
  // The belly reaches from the ground line to 2.4 H above it and the chest from 1.1 H to 3.8 H, so
  // the two overlap well.
  fill_ellipse(c, ax, gy - 1.2f * H, 0.55f * L, 1.2f * H, kBody);
  const CanvasPoint chest{ax, gy - 2.45f * H};
  fill_ellipse(c, chest.x, chest.y, 0.4f * L, 1.35f * H, kBody);
  c.body = Ellipse{chest.x, chest.y, 0.4f * L, 1.35f * H};
  return chest;
}

void draw_front_leg_lined(LabelCanvas& c, float width, float bottom, float x, float top) {
  draw_stroke(c, x, top, x, bottom - 0.6f, width, width, RegionCode::NearLeg);
  // Dark edges where the leg lies over the chest or another part.
  const int32_t cols[2] = {floor_to<int32_t>(x - 0.5f - 0.5f * width), floor_to<int32_t>(x + 0.5f + 0.5f * width)};
  // Marking begins one leg width below the top and stops short of the foot; rows outside the
  // canvas are cut off here. The 64-bit arithmetic keeps the - 1 from overflowing at the lowest
  // int32_t, and an empty range marks nothing.
  const int64_t row_lo = std::max<int64_t>(floor_to<int32_t>(top + width), 0);
  const int64_t row_hi = std::min<int64_t>(int64_t(floor_to<int32_t>(bottom - 0.5f * width)) - 1,
                                           int64_t(std::min<uint64_t>(c.height, INT32_MAX)) - 1);
  for (int32_t col : cols) {
    for (int64_t row = row_lo; row <= row_hi; ++row) {
      // Only furred pixels get a mark, so the chest must be drawn first. For x = 10 and width 2
      // the columns are 8 and 11, just outside the leg's 9 and 10.
      if (is_furred(label_at(c, col, int32_t(row)))) set_inner(c, col, row);
    }
  }
}

// ---------------------------------------------------------------- heads

void draw_side_head(LabelCanvas& c, const SpriteMetrics& m, float x, float y, float turn) {
  const float hd = m.head, er = m.ear;
  // h is 0 up to turn 0.6 and 1 at turn 1 (0.7 gives 0.25). It blends the ear corners from the
  // profile layout, the first argument of lerp, to the turned layout, the second.
  const float h = std::clamp((turn - 0.6f) / 0.4f, 0.0f, 1.0f);
  // In the profile layout the ears lean back by q and shorten to F: at turn 0.6, q is 0.21 hd and
  // F is 0.79 er.
  const float q = turn * hd * 0.35f;
  const float F = (1.0f - 0.35f * turn) * er;
  const float D = er / hd;

  // The far ear goes down first, so the skull and the near ear cover it where they overlap.
  triangle(c, {lerp(x - hd - q, x - 0.75f * hd, h), lerp(y - 0.3f * hd, y - 0.6f * hd, h)},
           {lerp(x - 0.1f * hd, x - 0.05f * hd, h), lerp(y - 0.8f * hd, y - 0.95f * hd, h)},
           {lerp(x - 0.75f * hd - q, x - (0.7f * D + 1.2f) * hd, h), lerp(y - hd - F, y - (0.15f * D + 1.0f) * hd, h)},
           kEar);
  const CanvasPoint n0{lerp(x - 0.05f * hd, x - 0.1f * hd, h), lerp(y - 0.85f * hd, y - 0.95f * hd, h)};
  const CanvasPoint n1{lerp(x + 0.85f * hd, x + 0.5f * hd, h), lerp(y - 0.45f * hd, y - 0.75f * hd, h)};
  const CanvasPoint n2{lerp(x + 0.42f * hd - q, x - (0.6f * D + 0.7f) * hd, h),
                       lerp(y - hd - 0.95f * F, y - (0.35f * D + 1.15f) * hd, h)};
  // As the face turns to the viewer the near ear comes in front of the skull.
  if (h < 0.5f) triangle(c, n0, n1, n2, kEar);
  fill_superellipse(c, x, y, 1.1f * hd, 0.9f * hd, 2.2f);
  // The complement of the test before the skull, so the near ear is drawn once, either under the
  // skull or over it.
  if (h >= 0.5f) triangle(c, n0, n1, n2, kEar);

  switch (m.fur) {
    case 0: fill_ellipse(c, x - 0.2f * hd, y + 0.38f * hd, 0.6f * hd, 0.4f * hd, kHead); break;
    case 1:
      fill_ellipse(c, x - 0.2f * hd, y + 0.38f * hd, 0.6f * hd, 0.4f * hd, kHead);
      triangle(c, {x - 0.55f * hd, y + 0.1f * hd}, {x - 0.95f * hd, y + 0.75f * hd}, {x - 0.2f * hd, y + 0.7f * hd},
               kHead);
      break;
    default: fill_ellipse(c, x - 0.45f * hd, y + 0.42f * hd, 0.62f * hd, 0.5f * hd, kHead); break;
  }
  fill_ellipse(c, x + 0.75f * hd, y + 0.3f * hd, 0.42f * hd, 0.34f * hd, RegionCode::Muzzle);
  // A small ear has no room for an inner ear.
  if (h < 0.5f && F > 2.4f) inner_ear(c, n0, n1, n2);

  // The hints depend on x, y and hd but not on turn, and they replace those of a head drawn
  // earlier on this canvas.
  c.head = HeadHint{x, y, hd};
  c.face = FaceHint{x + 0.55f * hd, y + 0.2f * hd, 0.8f * hd};
  c.eyes = {{x + 0.36f * hd, y - 0.12f * hd}};
  c.nose = CanvasPoint{x + 1.05f * hd, y + 0.18f * hd};
}

namespace {

// The two ears of a head seen from the front or from behind.
void front_ears(LabelCanvas& c, const SpriteMetrics& m, float x, float y, bool inner) {
  const float hd = m.head, er = m.ear;
  for (float s : {-1.0f, 1.0f}) {
    const CanvasPoint a{x + 1.2f * s * hd, y - 0.3f * hd};
    const CanvasPoint b{x + 0.15f * s * hd, y - 0.8f * hd};
    const CanvasPoint d{x + s * hd, y - hd - er};
    triangle(c, a, b, d, kEar);
    if (inner && er > 2.4f) inner_ear(c, a, b, d);
  }
}

}  // namespace

void draw_front_head(LabelCanvas& c, const SpriteMetrics& m, float x, float y, float look, float drop) {
  const float hd = m.head, d = m.detail;
  front_ears(c, m, x, y, true);
  fill_superellipse(c, x, y, 1.2f * hd, 0.9f * hd, 2.5f);
  switch (m.fur) {
    case 0: fill_ellipse(c, x, y + 0.35f * hd, 0.95f * hd, 0.6f * hd, kHead); break;
    case 1:
      fill_ellipse(c, x, y + 0.35f * hd, 0.95f * hd, 0.6f * hd, kHead);
      for (float s : {-1.0f, 1.0f})
        triangle(c, {x + 0.95f * s * hd, y + 0.2f * hd}, {x + 1.28f * s * hd, y + 0.55f * hd},
                 {x + 0.75f * s * hd, y + 0.75f * hd}, kHead);
      break;
    default:
      for (float s : {-1.0f, 1.0f})
        triangle(c, {x + 0.9f * s * hd, y + 0.05f * hd}, {x + 1.42f * s * hd, y + 0.55f * hd},
                 {x + 0.6f * s * hd, y + 0.85f * hd}, kHead);
      break;
  }
  // look and drop move the muzzle and the face, eye and nose hints, while skull, ears and fur stay
  // put, which makes the face seem to turn.
  fill_ellipse(c, x + look * hd, y + 0.45f * hd + drop * hd, 0.48f * hd, 0.32f * hd, RegionCode::Muzzle);

  c.head = HeadHint{x, y, hd};
  c.face = FaceHint{x + look * hd, y + 0.15f * hd + drop * hd, 0.85f * hd};
  // The 0.3 d and 0.6 d offsets are pixel corrections the eye and nose
  // painters take back.
  const float F = 0.5f * hd * (1.0f - 0.35f * std::fabs(look));
  const float ey = y - 0.08f * hd + drop * hd;
  // Turning either way narrows the eye gap: with hd 10 and look -0.5, F is 5 * 0.825 = 4.125, so
  // before the 0.3 d correction the eyes are at x - 9.125 and x - 0.875.
  c.eyes = {{x + look * hd - F - 0.3f * d, ey}, {x + look * hd + F - 0.3f * d, ey}};
  c.nose = CanvasPoint{x + look * hd + 0.6f * d, y + 0.3f * hd + drop * hd};
}

void draw_back_head(LabelCanvas& c, const SpriteMetrics& m, float x, float y) {
  const float hd = m.head;
  front_ears(c, m, x, y, false);
  fill_superellipse(c, x, y, 1.2f * hd, 0.9f * hd, 2.5f);
  fill_ellipse(c, x, y + 0.35f * hd, 0.95f * hd, 0.6f * hd, kHead);
  c.head = HeadHint{x, y, hd};
  c.face.reset();
}

void draw_head_rotated(LabelCanvas& c, const SpriteMetrics& m, float x, float y, float turn, float angle) {
  // Drawing on a canvas of its own lets only the head turn, not what c already holds; equal size
  // keeps the coordinates valid in both.
  LabelCanvas scratch = new_label_canvas(c.width, c.height);
  draw_side_head(scratch, m, x, y, turn);
  rotate_into(c, m.head, m.ear, scratch, x, y, angle);
}

void draw_head_mirrored(LabelCanvas& c, const SpriteMetrics& m, float x, float y, float turn, bool mirror_x,
                        bool mirror_y) {
  LabelCanvas scratch = new_label_canvas(c.width, c.height);
  draw_side_head(scratch, m, x, y, turn);
  for (uint64_t j = 0; j < scratch.height; ++j) {
    for (uint64_t i = 0; i < scratch.width; ++i) {
      const RegionCode code = scratch.codes[size_t(j * scratch.width + i)];
      // Skipping empty pixels lays the head over c instead of wiping what is around it.
      if (code == RegionCode::Empty) continue;
      // Mirrors the pixel centre, hence the 0.5: about x = 26, pixel 0 goes to floor(51.5) = 51.
      // Targets can fall below 0 when the centre is off the middle, so they are signed.
      const int64_t ti = mirror_x ? int64_t(floor_to<int32_t>(2.0f * x - (float(i) + 0.5f))) : int64_t(i);
      const int64_t tj = mirror_y ? int64_t(floor_to<int32_t>(2.0f * y - (float(j) + 0.5f))) : int64_t(j);
      set_label(c, ti, tj, code);
    }
  }
  auto flip = [&](CanvasPoint p) {
    return CanvasPoint{mirror_x ? 2.0f * x - p.x : p.x, mirror_y ? 2.0f * y - p.y : p.y};
  };
  // Clearing first keeps the eyes, nose and face of an earlier head from staying beside the
  // mirrored ones.
  c.eyes.clear();
  for (const CanvasPoint& e : scratch.eyes) c.eyes.push_back(flip(e));
  c.nose.reset();
  if (scratch.nose) c.nose = flip(*scratch.nose);
  c.face.reset();
  if (scratch.face) {
    const CanvasPoint f = flip({scratch.face->x, scratch.face->y});
    c.face = FaceHint{f.x, f.y, scratch.face->radius};
  }
  c.head = HeadHint{x, y, m.head};
}

// ---------------------------------------------------------------- lines

void draw_lines(LabelCanvas& c, const SpriteMetrics& m, std::span<const EffortLine> lines) {
  const float t = m.unit;
  // The floor of 0.7 keeps lines from thinning out at low detail: detail 1 gives 0.55 and so 0.7,
  // detail 4 gives 2.2.
  const float w = std::max(0.55f * m.detail, 0.7f);
  for (const EffortLine& l : lines) draw_stroke(c, l.x, l.y, l.x + l.dx * t, l.y + l.dy * t, w, w, RegionCode::Line);
}

// ---------------------------------------------------------------- stride body

CanvasPoint draw_stride_body(LabelCanvas& c, const SpriteMetrics& m, const StrideLayout& k, bool tail, float tail_lift,
                             bool head) {
  const float t = m.unit, L = m.body_length, H = m.body_height, hd = m.head, lg = m.leg, tt = m.tail_thickness;
  const float ax = m.anchor_x, gy = m.ground_y;
  const float len = L * k.stretch;
  // The torso centre, counted up from the ground: most of the leg, about half the body, then bob.
  // As y grows downward, a positive rear or front in the next lines lowers that end.
  const float o = gy - 0.95f * lg - 0.55f * H - k.bob * t;
  const CanvasPoint r{ax - 0.55f * len, o + k.rear * t};
  const CanvasPoint w{ax + 0.48f * len, o + k.front * t};

  // Drawing order makes the depth: far legs, tail, torso, near legs, neck, head. Paw heights count
  // from gy, not from o, so a paw with lift 0 stays on the ground however far the body bobs.
  draw_hind_leg(c, m, {r.x + t, r.y}, {r.x + t + k.far_hind.x * t, gy - k.far_hind.lift * t}, RegionCode::FarLeg);
  draw_paw(c, m, {w.x + t, w.y}, {w.x + t + k.far_front.x * t, gy - k.far_front.lift * t}, RegionCode::FarLeg);
  if (tail) {
    // The tail root lies 0.42 len behind r, inside the rear ellipse of 0.45 len, so no gap opens.
    // tail_lift is added to the tip's y, so a negative value moves the tip up.
    const float e = r.x - 0.42f * len;
    draw_tail(c, {e, r.y - 0.3f * H}, {e - 5.0f * t, r.y - 0.5f * H}, {e - 9.5f * t, r.y - 1.1f * H + tail_lift}, tt,
              0.8f * tt, RegionCode::Tail);
  }
  fill_ellipse(c, r.x, r.y, 0.45f * len, 0.95f * H, kBody);
  fill_ellipse(c, w.x, w.y, 0.48f * len, 1.05f * H, kBody);
  stroke(c, r, w, 1.9f * H, 2.0f * H, kBody);
  // A belly of 0 or less draws nothing, so the -0.12 of climbing row 0 has no effect.
  if (k.belly > 0.0f) fill_ellipse(c, ax, o - 0.6f * k.belly * t, 0.5f * len, 0.9f * H, kBody);
  c.body = Ellipse{ax, o, len, H};
  draw_hind_leg(c, m, r, {r.x + k.near_hind.x * t, gy - k.near_hind.lift * t}, RegionCode::NearLeg);
  draw_paw(c, m, w, {w.x + k.near_front.x * t, gy - k.near_front.lift * t}, RegionCode::NearLeg);

  const float G = w.x + 0.6f * len;
  const float V = w.y - 0.8f * H - 0.5f * hd;
  // The neck is drawn even without a head, and G and V are returned either way, so another head
  // can be set there. It comes before the head, which then covers its end.
  stroke(c, {w.x + 0.15f * len, w.y - 0.2f * H}, {G - 0.2f * hd, V + 0.3f * hd}, 1.15f * hd, 0.95f * hd, kBody);
  if (head) draw_side_head(c, m, G, V, 0.35f);
  return {G, V};
}

}  // namespace tavlin
