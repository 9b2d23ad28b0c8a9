#pragma once
// The smooth silhouette of a dark cat: the body built from ellipses, tapered
// capsules and triangles, antialiased by 4 x 4 supersampling, with a light
// rim round its edge, coloured eyes with dark pupils and pale whiskers.
//
// Shapes are placed in model space (x right, y up, one unit = the metrics'
// unit t, origin on the anchor column at the ground line) and stored in
// pixel space. The result is a Sprite of the same size and anchor as the
// pixel-art sprite of the same look.

#include <cstdint>
#include <variant>
#include <vector>

#include "core/art/canvas.h"  // Ellipse
#include "core/art/sprite.h"
#include "core/pet/action.h"
#include "core/record/cat.h"

namespace tavlin {

struct ShapePoint {
  float x = 0.0f;
  float y = 0.0f;
};

// The points within the radius interpolated from r0 at (x0, y0) to r1 at
// (x1, y1) of the segment between them.
struct Capsule {
  float r0 = 0.0f, r1 = 0.0f;
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

// Filled by the even-odd rule.
struct Polygon {
  std::vector<ShapePoint> points;
};

using Shape = std::variant<Ellipse, Capsule, Polygon>;

// Coverage 0..1 per pixel, rows from the top, kept as the number of the
// pixel's 16 samples inside (a quarter of the memory of floats, which matters
// for the first frame of each pose at the largest size).
struct Coverage {
  std::vector<uint8_t> hits;  // 0..16
  uint64_t width = 0;
  uint64_t height = 0;

  float value(size_t i) const { return float(hits[i]) / 16.0f; }
  float at(uint64_t x, uint64_t y) const { return value(size_t(y * width + x)); }
};

// Four shape lists filled from model space.
class SilhouetteBuilder {
 public:
  // origin: the pixel of model (0, 0); unit: pixels per model unit; head:
  // the head's proportion factor.
  SilhouetteBuilder(float origin_x, float origin_y, float unit, float head_factor);

  std::vector<Shape> body, eyes, pupils, lines;

  // Into the body list.
  void ellipse(float cx, float cy, float rx, float ry);
  void capsule(float x0, float y0, float x1, float y1, float r0, float r1);
  void triangle(ShapePoint a, ShapePoint b, ShapePoint c);

  // The part builders.
  void leg(ShapePoint hip, ShapePoint knee, ShapePoint paw, float r);
  // Into the lines list; w is a width in units, at least 0.45 px.
  void line(ShapePoint p0, ShapePoint p1, float w);
  void eye(float x, float y, float rx, float ry, Eyes state);
  void side_head(float x, float y, Eyes state, float tilt);
  void front_head(float x, float y, Eyes state);
  // A Catmull-Rom spline through the points as capsules tapering r0 -> r1.
  void tail_spline(const std::vector<ShapePoint>& points, float r0, float r1);

 private:
  ShapePoint to_pixels(float x, float y) const;
  Shape capsule_shape(float x0, float y0, float x1, float y1, float r0, float r1) const;

  float ox_, oy_, t_, kh_;
};

// The maximum coverage of the shapes per pixel, from 16 samples each.
Coverage rasterize_shapes(const std::vector<Shape>& shapes, uint64_t width, uint64_t height);

// The poses drawn as a silhouette: standing, walking, running and galloping
// (0, 1, 2, 29), sitting (3), loaf (5), sleeping (6) and sitting seen from
// the front (11). Every other pose is drawn as pixel art.
bool has_silhouette(uint8_t pose);

// The shapes of one pose frame; the frame is taken modulo the pose's frame
// count. A pose without a silhouette gives empty lists.
SilhouetteBuilder build_silhouette(const SpriteMetrics& metrics, uint8_t pose, uint32_t frame, Eyes eyes);

// The colours of the silhouette, 0x00BBGGRR.
struct SilhouetteColors {
  uint32_t body = 0;
  uint32_t eye = 0;
};

// Blends the four coverages into straight-alpha pixels (0xAARRGGBB).
Sprite compose_silhouette(const Coverage& body, const Coverage& eyes, const Coverage& pupils,
                          const Coverage& lines, const SilhouetteColors& colors, uint64_t anchor);

// A coat is drawn as a silhouette when the setting is on and its base colour
// is dark (luma below 70).
bool wants_silhouette(bool setting, const Coat& coat);

// The cat's picture for one frame: the silhouette when the cat's flag is set
// and the pose has one, else the pixel art.
Sprite render_cat_frame(const Appearance& look, const PoseFrame& frame, bool silhouette);

// One look in one pose frame as a silhouette, facing right, with the size and
// anchor of render_sprite's sprite. Only for poses with a silhouette.
Sprite render_silhouette(const Appearance& look, const PoseFrame& frame);

}  // namespace tavlin
