/*
 * Paints shapes by testing pixel centres: a fill cuts the box around its shape to the raster once,
 * then writes straight into the codes without further checks. Strokes are rows of ellipse fills,
 * while the single-pixel functions check their own coordinates. Later paint replaces earlier
 * paint, so the order of the calls decides what stays visible. rotate_into works backwards, asking
 * for each target pixel near the pivot which source pixel lands there, so a part must be finished
 * on its scratch canvas before it is turned.
 */
#include "core/art/canvas.h"

#include <algorithm>
#include <cmath>

#include "core/base/convert.h"

namespace tavlin {
namespace {

// A scan range of whole pixels, already cut to the raster; empty when lo > hi.
struct Span {
  // The defaults describe an empty range, over which a lo .. hi loop runs zero times.
  int64_t lo = 0;
  int64_t hi = -1;
};

// Rounds the float bounds outward, then cuts them to 0 .. size - 1. The bounds
// saturate at the 32-bit range, so a huge or NaN coordinate cannot overflow.
Span clip_span(float lo, float hi, uint64_t size) {
  Span s;
  s.lo = std::max<int64_t>(floor_to<int32_t>(lo), 0);
  // With size 4, bounds of -1.5 and 3.2 round to -2 and 4 and are cut to 0 and 3. Size 0 gives hi
  // = -1, an empty range. The size is limited before the cast so that it stays positive as a
  // signed number.
  s.hi = std::min<int64_t>(saturate_cast<int32_t>(std::ceil(hi)), int64_t(std::min<uint64_t>(size, INT32_MAX)) - 1);
  return s;
}

bool inside(const LabelCanvas& c, int64_t x, int64_t y) {
  return x >= 0 && y >= 0 && uint64_t(x) < c.width && uint64_t(y) < c.height;
}

// Does no check of its own: the caller has to know that the pixel is inside. At width 4, pixel (3,
// 2) is index 11.
size_t index_of(const LabelCanvas& c, int64_t x, int64_t y) { return size_t(uint64_t(y) * c.width + uint64_t(x)); }

// Strokes are split into discs 1/4 pixel apart. Only a broken input asks for
// more discs than this (a stroke over 16000 pixels long); the cap keeps the
// work bounded without changing any stroke that fits a sprite.
constexpr int32_t kMaxStrokeDiscs = 1 << 16;

}  // namespace

LabelCanvas new_label_canvas(uint64_t width, uint64_t height) {
  LabelCanvas c;
  // The canvas records the cut sides, not the requested ones, so later bounds checks agree with
  // the buffers. A side of 0 gives empty buffers, for which every pixel is outside.
  c.width = std::min(width, kMaxCanvasSide);
  c.height = std::min(height, kMaxCanvasSide);
  c.codes.assign(size_t(c.width * c.height), RegionCode::Empty);
  c.inner.assign(size_t(c.width * c.height), 0);
  return c;
}

bool is_furred(RegionCode code) {
  switch (code) {
    case RegionCode::Body:
    case RegionCode::FarLeg:
    case RegionCode::Head:
    case RegionCode::Ear:
    case RegionCode::NearLeg:
    case RegionCode::NearPaw:
    case RegionCode::Tail:
    case RegionCode::Muzzle: return true;
    // A region code added later counts as not furred until it is listed above.
    default: return false;
  }
}

RegionCode label_at(const LabelCanvas& canvas, int32_t x, int32_t y) {
  if (!inside(canvas, x, y)) return RegionCode::Empty;
  return canvas.codes[index_of(canvas, x, y)];
}

void set_label(LabelCanvas& canvas, int64_t x, int64_t y, RegionCode code) {
  if (!inside(canvas, x, y)) return;
  canvas.codes[index_of(canvas, x, y)] = code;
}

void set_inner(LabelCanvas& canvas, int64_t x, int64_t y) {
  if (!inside(canvas, x, y)) return;
  // The mark lives beside the code and leaves it unchanged, so a pixel keeps its region.
  canvas.inner[index_of(canvas, x, y)] = 1;
}

bool inner_at(const LabelCanvas& canvas, int64_t x, int64_t y) {
  return inside(canvas, x, y) && canvas.inner[index_of(canvas, x, y)] != 0;
}

void fill_triangle(LabelCanvas& canvas, float x0, float y0, float x1, float y1, float x2, float y2, RegionCode code) {
  const Span cols = clip_span(std::min({x0, x1, x2}), std::max({x0, x1, x2}), canvas.width);
  const Span rows = clip_span(std::min({y0, y1, y2}), std::max({y0, y1, y2}), canvas.height);
  for (int64_t j = rows.lo; j <= rows.hi; ++j) {
    const float py = float(j) + 0.5f;
    for (int64_t i = cols.lo; i <= cols.hi; ++i) {
      const float px = float(i) + 0.5f;
      // Each value tells by its sign on which side of one edge the centre lies. For (0,0), (8,0),
      // (0,8) the centre (1.5, 1.5) gives 12, 12 and 40: inside. The centre (5.5, 5.5) gives 44,
      // 44 and -24: outside. The other winding flips all three signs, hence the two tests below. A
      // NaN fails both and paints nothing.
      const float e0 = (py - y2) * (x0 - x2) - (px - x2) * (y0 - y2);
      const float e1 = (py - y0) * (x1 - x0) - (px - x0) * (y1 - y0);
      const float e2 = (py - y1) * (x2 - x1) - (px - x1) * (y2 - y1);
      const bool all_in = e0 >= 0.0f && e1 >= 0.0f && e2 >= 0.0f;
      const bool all_out = e0 <= 0.0f && e1 <= 0.0f && e2 <= 0.0f;
      if (all_in || all_out) canvas.codes[index_of(canvas, i, j)] = code;
    }
  }
}

void fill_ellipse(LabelCanvas& canvas, float cx, float cy, float rx, float ry, RegionCode code) {
  // The minimum also keeps the divisions below away from zero. A NaN radius passes through and
  // then fails the distance test at every pixel.
  rx = std::max(rx, 0.6f);
  ry = std::max(ry, 0.6f);
  const Span rows = clip_span(cy - ry, cy + ry, canvas.height);
  const Span cols = clip_span(cx - rx, cx + rx, canvas.width);
  for (int64_t j = rows.lo; j <= rows.hi; ++j) {
    const float v = (float(j) + 0.5f - cy) / ry;
    for (int64_t i = cols.lo; i <= cols.hi; ++i) {
      const float u = (float(i) + 0.5f - cx) / rx;
      if (u * u + v * v <= 1.0f) canvas.codes[index_of(canvas, i, j)] = code;
    }
  }
}

void draw_stroke(LabelCanvas& canvas, float x0, float y0, float x1, float y1, float w0, float w1, RegionCode code) {
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  const float length = std::sqrt(dx * dx + dy * dy);
  // A length of 15 gives 60 steps and so 61 discs, both ends included. The lower limit of 1 avoids
  // dividing by zero when both ends coincide; two discs then fall on the same spot and the wider
  // one shows.
  const int32_t n = std::clamp(saturate_cast<int32_t>(std::ceil(4.0f * length)), 1, kMaxStrokeDiscs);
  for (int32_t k = 0; k <= n; ++k) {
    const float f = float(k) / float(n);
    const float r = (w0 + f * (w1 - w0)) / 2.0f;
    fill_ellipse(canvas, x0 + f * (x1 - x0), y0 + f * (y1 - y0), r, r, code);
  }
}

void fill_superellipse(LabelCanvas& canvas, float cx, float cy, float rx, float ry, float exponent) {
  rx = std::max(rx, 0.6f);
  ry = std::max(ry, 0.6f);
  const Span rows = clip_span(cy - ry, cy + ry, canvas.height);
  const Span cols = clip_span(cx - rx, cx + rx, canvas.width);
  for (int64_t j = rows.lo; j <= rows.hi; ++j) {
    // The absolute value is needed because pow gives NaN for a negative base with a fractional
    // exponent. Exponent 2 is a plain ellipse and higher ones fill out the corners: at 0.8 of both
    // radii the sum is 1.28 with exponent 2, outside, but about 0.82 with exponent 4, inside.
    const float v = std::pow(std::fabs((float(j) + 0.5f - cy) / ry), exponent);
    for (int64_t i = cols.lo; i <= cols.hi; ++i) {
      const float u = std::pow(std::fabs((float(i) + 0.5f - cx) / rx), exponent);
      if (u + v <= 1.0f) canvas.codes[index_of(canvas, i, j)] = RegionCode::Head;
    }
  }
}

void rotate_into(LabelCanvas& target, float head_size, float ear_size, const LabelCanvas& source, float pivot_x,
                 float pivot_y, float angle) {
  const float sn = std::sin(angle);
  const float cs = std::cos(angle);
  // Half the side of the square visited round the pivot; anything of the part farther out is not
  // copied. Head size 2 and ear size 1 give 4 + 2 = 6 pixels. The sums are done in 64 bits, so
  // values at the ends of the 32-bit range cannot overflow.
  const int64_t reach = int64_t(trunc_to<int32_t>(1.6f * head_size + ear_size)) + 2;
  const int64_t px = trunc_to<int32_t>(pivot_x);
  const int64_t py = trunc_to<int32_t>(pivot_y);
  const int64_t col_lo = std::max<int64_t>(px - reach, 0);
  const int64_t col_hi = std::min<int64_t>(px + reach, int64_t(std::min<uint64_t>(target.width, INT32_MAX)) - 1);
  const int64_t row_lo = std::max<int64_t>(py - reach, 0);
  const int64_t row_hi = std::min<int64_t>(py + reach, int64_t(std::min<uint64_t>(target.height, INT32_MAX)) - 1);
  for (int64_t row = row_lo; row <= row_hi; ++row) {
    const float dy = float(row) + 0.5f - pivot_y;
    for (int64_t col = col_lo; col <= col_hi; ++col) {
      const float dx = float(col) + 0.5f - pivot_x;
      // Looking up the source from the target leaves no holes, which pushing source pixels forward
      // would. With pivot (8.5, 8.5) and a quarter turn, target pixel (8, 5) has dx = 0 and dy =
      // -3 and reads source pixel (11, 8).
      const int32_t sx = floor_to<int32_t>(dx * cs - dy * sn + pivot_x);
      const int32_t sy = floor_to<int32_t>(dx * sn + dy * cs + pivot_y);
      const RegionCode code = label_at(source, sx, sy);
      // Empty source pixels are skipped, so what the target already shows around the part
      // survives.
      if (code != RegionCode::Empty) target.codes[index_of(target, col, row)] = code;
    }
  }

  // The hints turn with the picture: the inverse of the pixel lookup above.
  auto turn = [&](CanvasPoint p) {
    const float dx = p.x - pivot_x;
    const float dy = p.y - pivot_y;
    return CanvasPoint{pivot_x + (dx * cs + dy * sn), pivot_y + (dy * cs - dx * sn)};
  };
  // The target's own eyes, nose and face are dropped even when the source has none. Source and
  // target must be different canvases, since this clears the eyes before the source's are read.
  target.eyes.clear();
  for (const CanvasPoint& e : source.eyes) target.eyes.push_back(turn(e));
  target.nose.reset();
  if (source.nose) target.nose = turn(*source.nose);
  target.face.reset();
  if (source.face) {
    const CanvasPoint c = turn({source.face->x, source.face->y});
    target.face = FaceHint{c.x, c.y, source.face->radius};
  }
  // The head comes from the arguments, not from the source's hint; the body and chest hints stay
  // as they were.
  target.head = HeadHint{pivot_x, pivot_y, head_size};
}

}  // namespace tavlin
