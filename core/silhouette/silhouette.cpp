/*
 * Draws a cat as a flat dark shape with eyes, whiskers and a pale rim. A builder turns pose
 * coordinates into pixel shapes in four lists: body, eyes, pupils and lines. Each list is
 * rasterised on its own into hit counts of 0 to 16 per pixel, and the composition then layers the
 * four coverages, which must share one size, into a sprite. The pose numbers accepted by
 * has_silhouette must match those handled when building, because the final entry point uses that
 * test to choose between this drawing and the ordinary sprite.
 */
#include "core/silhouette/silhouette.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/art/color.h"
#include "core/art/pose.h"
#include "core/art/render.h"
#include "core/base/convert.h"

namespace tavlin {

// ---- builder ------------------------------------------------------------------

SilhouetteBuilder::SilhouetteBuilder(float origin_x, float origin_y, float unit, float head_factor)
    : ox_(origin_x), oy_(origin_y), t_(unit), kh_(head_factor) {}

// Pose space has y growing upward from the ground, while pixel rows grow downward, hence the
// minus. With origin (50, 100) and unit 2, the point (3, 4) lands on (56, 92).
ShapePoint SilhouetteBuilder::to_pixels(float x, float y) const { return {ox_ + x * t_, oy_ - y * t_}; }

// The end points are in pose units but the radii are already in pixels, so that line() can apply
// its minimum width in pixels. Callers with radii in units must scale them first, as capsule()
// does.
Shape SilhouetteBuilder::capsule_shape(float x0, float y0, float x1, float y1, float r0, float r1) const {
  ShapePoint a = to_pixels(x0, y0);
  ShapePoint b = to_pixels(x1, y1);
  return Capsule{r0, r1, a.x, a.y, b.x, b.y};
}

void SilhouetteBuilder::ellipse(float cx, float cy, float rx, float ry) {
  ShapePoint c = to_pixels(cx, cy);
  body.push_back(Ellipse{c.x, c.y, rx * t_, ry * t_});
}

void SilhouetteBuilder::capsule(float x0, float y0, float x1, float y1, float r0, float r1) {
  body.push_back(capsule_shape(x0, y0, x1, y1, r0 * t_, r1 * t_));
}

void SilhouetteBuilder::triangle(ShapePoint a, ShapePoint b, ShapePoint c) {
  body.push_back(Polygon{{to_pixels(a.x, a.y), to_pixels(b.x, b.y), to_pixels(c.x, c.y)}});
}

// The thigh narrows from r to 0.85 at the knee and the shin from there to 0.72; sharing the knee
// radius keeps the joint smooth. The paw ellipse sits 0.45 ahead of the ankle, so the foot points
// to the right.
void SilhouetteBuilder::leg(ShapePoint hip, ShapePoint knee, ShapePoint paw, float r) {
  capsule(hip.x, hip.y, knee.x, knee.y, r, 0.85f);
  capsule(knee.x, knee.y, paw.x, paw.y, 0.85f, 0.72f);
  ellipse(paw.x + 0.45f, paw.y + 0.05f, 1.15f, 0.62f);
}

void SilhouetteBuilder::line(ShapePoint p0, ShapePoint p1, float w) {
  // w acts as a radius. The floor of 0.45 pixels keeps whiskers visible on small cats: w = 0.08 at
  // unit 4 would give 0.32 and is raised to 0.45. The far end tapers to 60 percent of that.
  float r = std::max(w * t_, 0.45f);
  lines.push_back(capsule_shape(p0.x, p0.y, p1.x, p1.y, r, 0.6f * r));
}

void SilhouetteBuilder::eye(float x, float y, float rx, float ry, Eyes state) {
  // A shut eye is a slightly slanted stroke in the lines layer and adds nothing to eyes or pupils,
  // so no eye colour can show through.
  if (state == Eyes::Shut) {
    line({x - rx, y + 0.2f * ry}, {x + rx, y - 0.1f * ry}, 0.12f);
    return;
  }
  // Halving ry before both ellipses are made lowers the eye and its pupil together and leaves
  // their widths alone.
  if (state == Eyes::Half) ry *= 0.5f;
  ShapePoint c = to_pixels(x, y);
  eyes.push_back(Ellipse{c.x, c.y, rx * t_, ry * t_});
  pupils.push_back(Ellipse{c.x, c.y, 0.24f * rx * t_, 0.85f * ry * t_});
}

void SilhouetteBuilder::side_head(float x, float y, Eyes state, float tilt) {
  const float e = 1.3f * kh_;
  // f swings the ear tips back and down while their bases stay put. A tilt of 0.35 gives f =
  // 0.56e, which moves a tip 0.56e to the left and about 0.34e lower.
  const float f = 1.6f * tilt * e;
  ellipse(x, y, 3.2f * e, 2.9f * e);
  ellipse(x + 2.2f * e, y - 0.8f * e, 1.6f * e, 1.25f * e);
  ellipse(x + 1.3f * e, y - 1.7f * e, 1.6f * e, 0.95f * e);
  triangle({x - 2.6f * e, y + e}, {x - 1.3f * e - f, y + 5.0f * e - 0.6f * f}, {x - 0.1f * e, y + 2.5f * e});
  triangle({x + 0.1f * e, y + 2.6f * e}, {x + 1.4f * e - f, y + 5.6f * e - 0.6f * f},
           {x + 2.3f * e, y + 1.5f * e});
  eye(x + 1.4f * e, y + 0.4f * e, 0.72f * e, 0.46f * e, state);
  const ShapePoint root{x + 3.1f * e, y - e};
  for (ShapePoint by : {ShapePoint{4.6f, 0.9f}, ShapePoint{4.9f, -0.1f}, ShapePoint{4.4f, -1.2f}}) {
    line(root, {root.x + by.x * e, root.y + by.y * e}, 0.08f);
  }
}

void SilhouetteBuilder::front_head(float x, float y, Eyes state) {
  const float d = 1.3f * kh_;
  ellipse(x, y, 3.5f * d, 3.1f * d);
  ellipse(x, y - 1.1f * d, 3.8f * d, 2.1f * d);
  ellipse(x, y - 1.5f * d, 1.6f * d, 1.1f * d);
  // s mirrors the ear, eye and whiskers about x. It multiplies horizontal offsets alone, so both
  // sides keep the same heights.
  for (float s : {-1.0f, 1.0f}) {
    triangle({x + 3.4f * s * d, y + 0.9f * d}, {x + 2.9f * s * d, y + 5.4f * d}, {x + 0.8f * s * d, y + 2.8f * d});
    eye(x + 1.45f * s * d, y + 0.3f * d, 0.78f * d, 0.52f * d, state);
    const ShapePoint root{x + 1.3f * s * d, y - 1.6f * d};
    for (ShapePoint by : {ShapePoint{4.4f * s, 0.6f}, ShapePoint{4.7f * s, -0.3f}, ShapePoint{4.2f * s, -1.3f}}) {
      line(root, {root.x + by.x * d, root.y + by.y * d}, 0.08f);
    }
  }
}

// Draws a Catmull-Rom curve, which passes through the given points, as a chain of capsules. Four
// points give three segments of six samples plus the end point: 19 samples and 18 capsules. Fewer
// than two points draw nothing.
void SilhouetteBuilder::tail_spline(const std::vector<ShapePoint>& points, float r0, float r1) {
  if (points.size() < 2) return;
  const ptrdiff_t n = ptrdiff_t(points.size());
  // Clamping the index repeats the first and last points, which supplies the missing neighbours at
  // both ends of the curve.
  auto point = [&](ptrdiff_t i) { return points[size_t(std::clamp<ptrdiff_t>(i, 0, n - 1))]; };
  std::vector<ShapePoint> samples;
  for (ptrdiff_t i = 0; i + 1 < n; ++i) {
    const ShapePoint p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
    for (int k = 0; k < 6; ++k) {
      const float u = float(k) / 6.0f, u2 = u * u, u3 = u2 * u;
      auto at = [&](float a0, float a1, float a2, float a3) {
        return 0.5f * (2.0f * a1 + (a2 - a0) * u + (2.0f * a0 - 5.0f * a1 + 4.0f * a2 - a3) * u2 +
                       (-a0 + 3.0f * a1 - 3.0f * a2 + a3) * u3);
      };
      samples.push_back({at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  // The last segment stops at u = 5/6, so the end point has to be added by hand or the tail would
  // fall short.
  samples.push_back(points.back());
  const float last = float(samples.size() - 1);
  // The radius follows the sample number, not the distance travelled, so a long segment tapers
  // more slowly per unit of length. Neighbouring capsules share a radius where they meet.
  auto radius = [&](size_t j) { return r0 + (r1 - r0) * (float(j) / last); };
  for (size_t j = 1; j < samples.size(); ++j) {
    capsule(samples[j - 1].x, samples[j - 1].y, samples[j].x, samples[j].y, radius(j - 1), radius(j));
  }
}

// ---- rasteriser -----------------------------------------------------------------

namespace {

struct Box {
  float x0, y0, x1, y1;
};

Box bounds(const Shape& shape) {
  struct Visit {
    Box operator()(const Ellipse& e) const { return {e.cx - e.rx, e.cy - e.ry, e.cx + e.rx, e.cy + e.ry}; }
    Box operator()(const Capsule& c) const {
      float r = std::max(c.r0, c.r1);
      return {std::min(c.x0, c.x1) - r, std::min(c.y0, c.y1) - r, std::max(c.x0, c.x1) + r,
              std::max(c.y0, c.y1) + r};
    }
    Box operator()(const Polygon& p) const {
      // Starting from an inverted box lets the first point set all four sides. A polygon without
      // points keeps it inverted, and span() turns that into an empty range.
      Box b{INFINITY, INFINITY, -INFINITY, -INFINITY};
      for (const ShapePoint& q : p.points) {
        b = {std::min(b.x0, q.x), std::min(b.y0, q.y), std::max(b.x1, q.x), std::max(b.y1, q.y)};
      }
      return b;
    }
  };
  return std::visit(Visit{}, shape);
}

// Sample k of a pixel's 4 x 4 grid, along one axis.
constexpr float sample_offset(int k) { return (float(k) + 0.5f) / 4.0f; }
// The farthest a sample lies from its pixel's centre: sqrt(2) x 0.375.
constexpr float kSampleReach = 0.5304f;

// The whole rows or columns lo .. hi - 1 a box spans, clipped to 0..limit.
std::pair<int64_t, int64_t> span(float lo, float hi, uint64_t limit) {
  if (!(lo <= hi)) return {0, 0};  // NaN or empty
  int64_t a = std::max<int64_t>(0, floor_to<int64_t>(lo));
  int64_t b = std::min<int64_t>(int64_t(limit), ceil_to<int64_t>(hi));
  // A box of -2.5 to 3.2 with limit 10 gives 0 and 4. One wholly past the edge, such as 12 to 15,
  // would give 12 and 10; the max makes it 12 and 12, so the loops do not run.
  return {a, std::max(a, b)};
}

// Keeps the larger of the stored and the new hit count of a pixel.
struct Target {
  Coverage& out;

  bool full(size_t i) const { return out.hits[i] == 16; }
  // Taking the maximum, not the sum, keeps overlapping shapes from counting the same samples
  // twice. Two shapes with 8 hits each leave 8, even if they cover opposite halves of the pixel.
  // It also makes the result independent of the order of the shapes.
  void offer(size_t i, uint8_t count) {
    if (count > out.hits[i]) out.hits[i] = count;
  }
};

// Ellipses count their samples row by row from the exact half-width of each
// sample row, the same set as testing every sample.
void raster(const Ellipse& e, Target& t, std::pair<int64_t, int64_t> rows, std::pair<int64_t, int64_t> cols) {
  const uint64_t width = t.out.width;
  for (int64_t row = rows.first; row < rows.second; ++row) {
    float lo[4], hi[4];
    for (int k = 0; k < 4; ++k) {
      float v = (float(row) + sample_offset(k) - e.cy) / e.ry;
      float rest = 1.0f - v * v;
      // The test also fails for NaN, which 0 / 0 gives when ry is zero. The inverted interval
      // stored in that case matches no sample, so the row adds nothing.
      if (rest >= 0.0f) {
        float half = e.rx * std::sqrt(rest);
        lo[k] = e.cx - half;
        hi[k] = e.cx + half;
      } else {
        lo[k] = INFINITY;
        hi[k] = -INFINITY;
      }
    }
    for (int64_t col = cols.first; col < cols.second; ++col) {
      const size_t i = size_t(uint64_t(row) * width + uint64_t(col));
      if (t.full(i)) continue;
      uint8_t count = 0;
      for (int l = 0; l < 4; ++l) {
        const float sx = float(col) + sample_offset(l);
        // A comparison adds 1 or 0, so 16 matches in the 4 x 4 grid make a full pixel.
        for (int k = 0; k < 4; ++k) count += sx >= lo[k] && sx <= hi[k];
      }
      t.offer(i, count);
    }
  }
}

// A capsule's signed distance d - r changes by at most 1 + |r1 - r0| / length
// per pixel moved, so a pixel whose centre is farther than that times the
// samples' reach from the edge is wholly inside or outside.
void raster(const Capsule& c, Target& t, std::pair<int64_t, int64_t> rows, std::pair<int64_t, int64_t> cols) {
  const uint64_t width = t.out.width;
  const float ex = c.x1 - c.x0, ey = c.y1 - c.y0;
  // The floor avoids dividing by zero when both ends coincide. The projection q is then 0 and the
  // shape becomes a circle of radius r0.
  const float length2 = std::max(ex * ex + ey * ey, 1e-6f);
  const float slope = 1.0f + std::fabs(c.r1 - c.r0) / std::sqrt(length2);
  // With equal radii the slope is 1 and the margin about 0.531 pixels; a stronger taper widens it.
  // The extra 0.001 leaves room for rounding, so pixels close to the edge are still sampled one by
  // one.
  const float margin = kSampleReach * slope + 1e-3f;
  // q is the nearest position along the axis, held within its two ends to give round caps. The
  // result is negative inside, zero on the edge and positive outside, with the radius interpolated
  // at q.
  auto edge = [&](float sx, float sy) {
    float q = std::clamp(((sx - c.x0) * ex + (sy - c.y0) * ey) / length2, 0.0f, 1.0f);
    float dx = sx - (c.x0 + q * ex), dy = sy - (c.y0 + q * ey);
    return std::sqrt(dx * dx + dy * dy) - (c.r0 + (c.r1 - c.r0) * q);
  };
  for (int64_t row = rows.first; row < rows.second; ++row) {
    for (int64_t col = cols.first; col < cols.second; ++col) {
      const size_t i = size_t(uint64_t(row) * width + uint64_t(col));
      if (t.full(i)) continue;
      const float centre = edge(float(col) + 0.5f, float(row) + 0.5f);
      if (centre > margin) continue;
      if (centre < -margin) {
        t.offer(i, 16);
        continue;
      }
      uint8_t count = 0;
      for (int k = 0; k < 4; ++k) {
        for (int l = 0; l < 4; ++l) {
          count += edge(float(col) + sample_offset(l), float(row) + sample_offset(k)) <= 0.0f;
        }
      }
      t.offer(i, count);
    }
  }
}

bool inside(const Polygon& p, float sx, float sy) {
  bool in = false;
  const size_t n = p.points.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const ShapePoint& a = p.points[i];
    const ShapePoint& b = p.points[j];
    // Even-odd rule: a crossing of the ray to the right flips the answer. Comparing both ends with
    // the same strict > counts a shared vertex consistently and skips horizontal edges, so b.y -
    // a.y is never zero in the division.
    if ((a.y > sy) != (b.y > sy) && sx < (b.x - a.x) * (sy - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

void raster(const Polygon& p, Target& t, std::pair<int64_t, int64_t> rows, std::pair<int64_t, int64_t> cols) {
  if (p.points.empty()) return;
  const uint64_t width = t.out.width;
  for (int64_t row = rows.first; row < rows.second; ++row) {
    for (int64_t col = cols.first; col < cols.second; ++col) {
      const size_t i = size_t(uint64_t(row) * width + uint64_t(col));
      if (t.full(i)) continue;
      uint8_t count = 0;
      for (int k = 0; k < 4; ++k) {
        for (int l = 0; l < 4; ++l) {
          count += inside(p, float(col) + sample_offset(l), float(row) + sample_offset(k));
        }
      }
      t.offer(i, count);
    }
  }
}

}  // namespace

// The layer starts with no hits and the shapes are merged into it. Each box limits the work to the
// pixels its shape can touch, clipped to the picture, so shapes may reach past the edges.
Coverage rasterize_shapes(const std::vector<Shape>& shapes, uint64_t width, uint64_t height) {
  Coverage out;
  out.width = width;
  out.height = height;
  out.hits.assign(size_t(width * height), 0);
  Target target{out};
  for (const Shape& shape : shapes) {
    const Box b = bounds(shape);
    const auto rows = span(b.y0, b.y1, height);
    const auto cols = span(b.x0, b.x1, width);
    std::visit([&](const auto& s) { raster(s, target, rows, cols); }, shape);
  }
  return out;
}

// ---- poses ------------------------------------------------------------------------

bool has_silhouette(uint8_t pose) {
  switch (pose) {
    case 0: case 1: case 2: case 3: case 5: case 6: case 11: case 29: return true;
    default: return false;
  }
}

namespace {

// The four paws (x, lift), the tail offsets, the head offset and the body's
// bob, height offsets, stretch, belly drop and head tilt of one standing frame.
struct Stance {
  std::array<ShapePoint, 4> paws;  // near hind, far hind, near front, far front
  std::array<ShapePoint, 3> tail;
  ShapePoint head;
  float bob = 0.0f, rear = 0.0f, front = 0.0f, stretch = 1.0f, belly = 0.0f, tilt = 0.0f;
};

// Starts from the still stance and lets moving poses replace parts of it; pose 0 keeps it as it
// is. The frame is taken modulo 4 where a table is indexed.
Stance stance_of(uint8_t pose, uint32_t f) {
  const bool odd = f % 2 == 1;
  Stance s;
  s.paws = {ShapePoint{-6.6f, 0.0f}, {-5.8f, 0.0f}, {5.0f, 0.0f}, {5.8f, 0.0f}};
  s.tail = {ShapePoint{-2.2f, 3.2f}, {-2.4f, 7.2f}, {-0.8f, 9.6f}};
  s.head = {3.8f, 5.0f};
  switch (pose) {
    case 1: {
      // Near hind and far front swing together, the other two against them. In frame 0, w = -2.6
      // puts the paws at -9.2, -3.2, 7.6 and 3.2; in odd frames w is 0 and the body rises by 0.5.
      const float w = std::array{-2.6f, 0.0f, 2.6f, 0.0f}[f % 4];
      s.paws = {ShapePoint{w - 6.6f, 0.0f}, {-5.8f - w, 0.0f}, {5.0f - w, 0.0f}, {5.8f + w, 0.0f}};
      s.tail = {ShapePoint{-2.2f, 3.2f}, {-2.6f, 7.0f}, {odd ? -0.2f : -1.0f, 9.4f}};
      s.bob = odd ? 0.5f : 0.0f;
      break;
    }
    case 2: {
      const float w = std::array{-4.2f, 0.0f, 4.2f, 0.0f}[f % 4];
      // The paws leave the ground in diagonal pairs while w is 0: near hind and far front in frame
      // 1, the other two in frame 3.
      const float one = f % 4 == 1 ? 1.8f : 0.0f, three = f % 4 == 3 ? 1.8f : 0.0f;
      s.paws = {ShapePoint{w - 6.8f, one}, {-6.0f - w, three}, {5.4f - w, three}, {6.2f + w, one}};
      s.tail = {ShapePoint{-3.4f, 1.4f}, {-6.6f, 2.6f}, {-9.0f, 4.4f}};
      s.head = {4.6f, 3.6f};
      s.bob = odd ? 0.9f : 0.0f;
      s.stretch = 1.12f;
      s.tilt = 0.15f;
      break;
    }
    case 29: {
      const size_t i = f % 4;
      // Rows are paws in the order of Stance::paws and columns are frames, so a frame reads
      // downward. Frame 0 spreads the paws from -15 to 14; in frame 2 the hind paws, at 1.6 and
      // 2.6, have passed the front ones at -0.6 and -1.6.
      constexpr float kX[4][4] = {{-15.0f, -12.5f, 1.6f, -6.6f},
                                  {-13.5f, -11.0f, 2.6f, -5.0f},
                                  {14.0f, 6.6f, -0.6f, 11.5f},
                                  {12.5f, 5.0f, -1.6f, 10.0f}};
      constexpr float kLift[4][4] = {{2.2f, 3.2f, 2.0f, 0.0f},
                                     {2.8f, 3.8f, 2.4f, 0.0f},
                                     {2.0f, 0.0f, 2.2f, 3.4f},
                                     {2.6f, 0.0f, 2.6f, 3.8f}};
      for (size_t p = 0; p < 4; ++p) s.paws[p] = {kX[p][i], kLift[p][i]};
      s.bob = std::array{3.2f, 1.0f, 2.8f, 0.6f}[i];
      s.rear = std::array{0.0f, 1.8f, -0.4f, -1.2f}[i];
      s.front = std::array{0.6f, -1.2f, -0.4f, 1.8f}[i];
      s.stretch = std::array{1.25f, 1.12f, 0.9f, 1.12f}[i];
      s.belly = std::array{0.0f, 0.0f, 2.4f, 0.0f}[i];
      s.tail = {ShapePoint{-3.6f, 0.8f}, {-7.0f, 1.6f}, {-10.0f, 2.8f}};
      s.head = {4.8f, 3.0f};
      s.tilt = 0.35f;
      break;
    }
    default: break;
  }
  return s;
}

struct Factors {
  float body, leg;
};

// The layer records coverage without depth, so near and far legs merge into one shape and the
// drawing order has no effect. Paw positions are absolute, while the trunk follows bob, stretch
// and the height offsets, so the legs flex between the two.
void build_standing(SilhouetteBuilder& b, const Stance& s, Factors k, Eyes eyes) {
  const float kb = k.body, kl = k.leg;
  const auto& [p0, p1, p2, p3] = s.paws;
  // With both factors at 1 and no bob the trunk's axis lies at 6.6 + 3.0 = 9.6 units. Longer legs
  // or a thicker body raise it.
  const float y0 = 6.6f * kl + 3.0f * kb + s.bob;
  const ShapePoint r{-6.2f * s.stretch, y0 + s.rear};
  const ShapePoint f{4.4f * s.stretch, y0 + s.front};
  b.leg({r.x + 0.6f, r.y - 0.8f}, {p1.x - 1.6f, p1.y + 3.2f * kl}, {p1.x, p1.y + 0.5f}, 2.3f * kb);
  b.leg({f.x + 0.6f, f.y - 1.2f}, {p3.x - 0.4f, p3.y + 4.0f * kl}, {p3.x, p3.y + 0.5f}, 1.5f * kb);
  const ShapePoint base{r.x - 3.0f * kb, r.y + 0.8f};
  std::vector<ShapePoint> tail{base};
  // Stance tail points are offsets from the tail's root, so the whole tail moves with the rump.
  // The root itself comes first to join it to the body.
  for (const ShapePoint& t : s.tail) tail.push_back({base.x + t.x, base.y + t.y});
  b.tail_spline(tail, kb, 0.5f);
  b.ellipse(r.x, r.y, 3.5f * kb + 0.3f, 3.0f * kb);
  b.ellipse(f.x, f.y, 3.6f * kb + 0.2f, 3.4f * kb);
  b.capsule(r.x, r.y, f.x, f.y, 2.9f * kb, 3.1f * kb);
  // y grows upward, so a positive belly value puts this extra ellipse above the trunk's midpoint
  // and rounds the back.
  if (s.belly > 0.0f) b.ellipse(0.5f * (r.x + f.x), 0.5f * (r.y + f.y) + s.belly, 4.2f * s.stretch, 2.6f * kb);
  b.leg({r.x, r.y - 0.8f}, {p0.x - 1.8f, p0.y + 3.2f * kl}, {p0.x, p0.y + 0.5f}, 2.4f * kb);
  b.leg({f.x, f.y - 1.0f}, {p2.x - 0.5f, p2.y + 4.0f * kl}, {p2.x, p2.y + 0.5f}, 1.6f * kb);
  b.capsule(f.x + 1.0f, f.y + 1.0f, f.x + s.head.x - 1.0f, f.y + s.head.y - 0.6f, 2.4f * kb, 1.9f);
  b.side_head(f.x + s.head.x, f.y + s.head.y, eyes, s.tilt);
}

// wag moves the last tail point alone, which bends the tip and leaves the root fixed. Paw heights
// are plain constants, so they stay at ground level whatever the leg and body factors are.
void build_sitting(SilhouetteBuilder& b, Factors k, float wag, Eyes eyes) {
  const float kb = k.body, kl = k.leg;
  b.tail_spline({{-7.6f, 1.0f}, {-10.6f, 0.6f}, {-13.2f, 1.0f}, {-14.6f + wag, 2.2f}}, kb, 0.55f);
  b.ellipse(-3.4f, 5.4f * kb, 5.0f, 5.4f * kb);
  b.ellipse(-1.0f, 10.2f * kl, 3.6f * kb, 4.2f * kl);
  b.capsule(-2.6f, 6.0f, 2.0f, 14.0f * kl, 4.0f * kb, 2.8f * kb);
  b.ellipse(2.6f, 10.4f * kl, 2.9f * kb, 4.8f * kl);
  for (float q : {0.0f, -0.9f}) {
    b.capsule(q + 3.4f, 10.0f * kl, q + 4.1f, 0.7f, 1.3f * kb, 0.95f);
    b.ellipse(q + 4.7f, 0.6f, 1.35f, 0.62f);
  }
  b.ellipse(-0.4f, 0.7f, 2.6f, 0.75f);
  b.capsule(2.2f, 13.8f * kl, 4.0f, 14.2f * kl + 4.2f, 2.8f * kb, 2.1f);
  b.side_head(4.6f, 14.2f * kl + 6.0f, eyes, 0.0f);
}

// No legs are drawn, so the leg factor is not used and the head height depends on the body factor.
void build_loaf(SilhouetteBuilder& b, Factors k, float wag, Eyes eyes) {
  const float kb = k.body;
  b.tail_spline({{-8.6f, 1.0f}, {-6.0f, 0.4f}, {0.0f, 0.4f}, {4.6f + wag, 0.7f}}, 0.95f * kb, 0.55f);
  b.ellipse(-1.2f, 3.9f * kb, 8.0f, 3.9f * kb);
  b.ellipse(3.6f, 4.6f * kb, 4.2f, 4.0f * kb);
  b.ellipse(6.6f, 0.7f, 1.7f, 0.7f);
  b.side_head(7.2f, 9.4f * kb, eyes, 0.0f);
}

void build_sleeping(SilhouetteBuilder& b, Factors k, uint32_t f) {
  const float kb = k.body;
  const float breath = f == 1 ? 1.05f : 1.0f;
  // The centre height and the vertical radius grow by the same factor, so the bottom stays at 0
  // while the back rises. With kb = 1 the top goes from 10.4 to 10.92 in frame 1.
  b.ellipse(-2.0f, 5.2f * kb * breath, 8.2f, 5.2f * kb * breath);
  b.front_head(5.4f, 5.0f, Eyes::Shut);
  b.tail_spline({{-9.6f, 1.2f}, {-4.0f, 0.3f}, {2.8f, 0.3f}, {9.4f, 1.2f}}, kb, 0.6f);
}

void build_front_sitting(SilhouetteBuilder& b, Factors k, float wag, Eyes eyes) {
  const float kb = k.body, kl = k.leg;
  b.tail_spline({{3.6f, 1.0f}, {6.4f, 0.8f}, {8.4f, 1.8f}, {9.2f + wag, 3.6f}}, 0.95f * kb, 0.5f);
  for (float s : {-1.0f, 1.0f}) b.ellipse(3.4f * s * kb, 3.2f, 2.7f * kb, 3.2f);
  b.ellipse(0.0f, 6.6f * kl, 4.6f * kb, 6.4f * kl);
  b.ellipse(0.0f, 11.6f * kl, 3.3f * kb, 3.6f * kl);
  for (float s : {-1.0f, 1.0f}) {
    b.capsule(1.1f * s, 10.0f * kl, 1.25f * s, 0.8f, 1.2f * kb, 0.95f);
    b.ellipse(1.35f * s, 0.6f, 1.25f, 0.62f);
  }
  b.ellipse(0.0f, 14.2f * kl, 2.9f * kb, 2.1f);
  b.front_head(0.0f, 14.2f * kl + 3.6f, eyes);
}

}  // namespace

SilhouetteBuilder build_silhouette(const SpriteMetrics& m, uint8_t pose, uint32_t frame, Eyes eyes) {
  const float t = m.unit;
  // The factors compare this cat with the proportions the shapes are drawn for: head 3.8, body 3.1
  // and leg 6.6 units. A cat with exactly those gets 1 for all three. The unit must not be zero,
  // since it divides here.
  SilhouetteBuilder b(m.anchor_x, m.ground_y, t, m.head / (3.8f * t));
  if (!has_silhouette(pose)) return b;
  const Factors k{m.body_height / (3.1f * t), m.leg / (6.6f * t)};
  // Frame numbers may run on past the end of the pose; with four frames, 5 becomes 1. The count
  // must not be zero.
  const uint32_t f = frame % pose_frame_count(pose);
  const float wag = f % 2 == 1 ? 0.7f : 0.0f;
  switch (pose) {
    case 0: case 1: case 2: case 29: build_standing(b, stance_of(pose, f), k, eyes); break;
    case 3: build_sitting(b, k, wag, eyes); break;
    case 5: build_loaf(b, k, wag, eyes); break;
    case 6: build_sleeping(b, k, f); break;
    case 11: build_front_sitting(b, k, wag, eyes); break;
    default: break;
  }
  return b;
}

// ---- composition --------------------------------------------------------------------

namespace {

struct Rgb {
  float r, g, b;
};

// Red is the low byte: 0x102030 gives r = 48, g = 32 and b = 16.
Rgb rgb_of(uint32_t bgr) { return {float(bgr & 0xFF), float((bgr >> 8) & 0xFF), float((bgr >> 16) & 0xFF)}; }

constexpr Rgb kPupil{16.0f, 14.0f, 20.0f};
constexpr Rgb kLine{200.0f, 196.0f, 210.0f};
constexpr Rgb kRim{184.0f, 180.0f, 200.0f};
constexpr float kLineStrength = 0.7f;
constexpr float kRimStrength = 0.35f;

// Colour and alpha accumulated premultiplied.
struct Blend {
  Rgb c{0.0f, 0.0f, 0.0f};
  float a = 0.0f;

  // Lays a colour with opacity u over what is already there. On an empty pixel, u = 0.5 and a
  // channel of 200 store 100 with alpha 0.5, and dividing by alpha later gives 200 back. The
  // negated test also skips NaN.
  void over(float u, Rgb colour) {
    if (!(u > 0.0f)) return;
    c = {c.r * (1.0f - u) + u * colour.r, c.g * (1.0f - u) + u * colour.g, c.b * (1.0f - u) + u * colour.b};
    a = a * (1.0f - u) + u;
  }
};

uint32_t channel(float premultiplied, float a) {
  return uint32_t(std::clamp(std::round(premultiplied / a), 0.0f, 255.0f));
}

}  // namespace

Sprite compose_silhouette(const Coverage& body, const Coverage& eyes, const Coverage& pupils,
                          const Coverage& lines, const SilhouetteColors& colors, uint64_t anchor) {
  Sprite s;
  s.width = body.width;
  s.height = body.height;
  s.anchor = anchor;
  s.pixels.assign(body.hits.size(), 0u);
  const Rgb base = rgb_of(colors.body), eye = rgb_of(colors.eye);
  // The largest body coverage round each pixel, itself included: the rim is
  // the same as from its eight neighbours alone, since a pixel at least as
  // covered as all of them has none.
  const uint64_t w = s.width, h = s.height;
  // The 3 x 3 maximum is split in two: this pass looks left and right, the next combines the
  // results of the rows above and below. Writing to a second buffer keeps widened values from
  // spreading further along the row.
  std::vector<uint8_t> across(body.hits.size(), 0);
  for (uint64_t y = 0; y < h; ++y) {
    for (uint64_t x = 0; x < w; ++x) {
      const size_t i = size_t(y * w + x);
      uint8_t m = body.hits[i];
      if (x > 0) m = std::max(m, body.hits[i - 1]);
      if (x + 1 < w) m = std::max(m, body.hits[i + 1]);
      across[i] = m;
    }
  }
  for (uint64_t y = 0; y < h; ++y) {
    for (uint64_t x = 0; x < w; ++x) {
      const size_t i = size_t(y * w + x);
      uint8_t most = across[i];
      if (y > 0) most = std::max(most, across[i - size_t(w)]);
      if (y + 1 < h) most = std::max(most, across[i + size_t(w)]);
      // Pupils need no test of their own, because they are weighted by the eye coverage and vanish
      // where it is zero.
      if (most == 0 && eyes.hits[i] == 0 && lines.hits[i] == 0) continue;  // nothing here or next to it
      const float g = float(most) / 16.0f;
      const float cover = body.value(i);
      const float e = eyes.value(i);
      const float n = lines.value(i);
      Blend px;
      // The rim grows with the gap between a pixel and its most covered neighbour. An empty pixel
      // beside a full one gets 0.35, and the inside of the body, where there is no gap, gets none.
      // It goes down first so the body covers it.
      const float rim = kRimStrength * std::max(g - cover, 0.0f);
      if (rim > 0.0f) {
        px.c = {rim * kRim.r, rim * kRim.g, rim * kRim.b};
        px.a = rim;
      }
      px.over(cover, base);
      // The order is body, eye, pupil, lines. The eye is weighted by the body and the pupil by the
      // eye, so neither spills past what lies beneath it. Lines have no such weight, which lets
      // whiskers reach beyond the head.
      px.over(cover * e, eye);
      px.over(e * pupils.value(i), kPupil);
      px.over(kLineStrength * n, kLine);
      const float a = std::clamp(px.a, 0.0f, 1.0f);
      if (!(a > 0.0f)) continue;
      const uint32_t alpha = uint32_t(std::round(255.0f * a));
      // The pixel is stored as alpha, red, green, blue from the high byte down, with the colours
      // divided back out of their alpha. Skipped pixels keep 0, and the check above keeps the
      // division away from zero.
      s.pixels[i] =
          alpha << 24 | channel(px.c.r, a) << 16 | channel(px.c.g, a) << 8 | channel(px.c.b, a);
    }
  }
  return s;
}

// All four layers are rasterised at the size given by the metrics, since the composition indexes
// them with the same pixel number. The anchor comes from the same metrics as the builder's origin,
// which keeps the two aligned.
Sprite render_silhouette(const Appearance& look, const PoseFrame& frame) {
  const SpriteMetrics m = sprite_metrics(look);
  const SilhouetteBuilder b = build_silhouette(m, frame.pose, frame.frame, frame.eyes);
  const uint64_t w = m.width, h = m.height;
  return compose_silhouette(rasterize_shapes(b.body, w, h), rasterize_shapes(b.eyes, w, h),
                            rasterize_shapes(b.pupils, w, h), rasterize_shapes(b.lines, w, h),
                            {to_bgr(look.coat.base), to_bgr(look.coat.eye)}, saturate_cast<uint64_t>(m.anchor_x));
}

// The comparison is strict, so a coat exactly at the limit keeps its ordinary drawing.
bool wants_silhouette(bool setting, const Coat& coat) {
  return setting && luma(to_bgr(coat.base)) < kDarkCoatLuma;
}

// The flag is taken as given and the coat is not tested again here. Poses without a silhouette
// fall back to the ordinary sprite, so one cat may switch between both styles as its pose changes.
Sprite render_cat_frame(const Appearance& look, const PoseFrame& frame, bool silhouette) {
  if (silhouette && has_silhouette(frame.pose)) return render_silhouette(look, frame);
  return render_sprite(look, frame);
}

}  // namespace tavlin
