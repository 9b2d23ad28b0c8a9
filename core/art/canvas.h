#pragma once
// The working raster of one cat render: a region code per pixel (body, legs,
// head, ...) plus hints for the colouring stage (where the eyes, nose, face,
// body and chest are). The primitives here paint codes into it; every one of
// them clips to the raster, so parts placed outside are cut off.

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlin {

enum class RegionCode : uint8_t {
  Empty = 0,
  Line = 1,  // outline, inner strokes, pupil, closed eye
  Body = 2,
  FarLeg = 3,  // far legs and far paws
  Head = 4,
  Ear = 5,
  InnerEar = 6,
  NearLeg = 7,
  NearPaw = 8,
  Tail = 9,
  Muzzle = 10,  // muzzle and chin
  Eye = 11,
  EyeHighlight = 12,
  Nose = 13,
  Mouth = 14,  // open mouth
};

struct CanvasPoint {
  float x = 0.0f;
  float y = 0.0f;
};

struct Ellipse {
  float cx = 0.0f;
  float cy = 0.0f;
  float rx = 1.0f;
  float ry = 1.0f;
};

// The face mask round the muzzle.
struct FaceHint {
  float x = 0.0f;
  float y = 0.0f;
  float radius = 0.0f;
};

// Head centre and head size.
struct HeadHint {
  float x = 0.0f;
  float y = 0.0f;
  float size = 1.0f;
};

// The chest point of the bib and locket markings; lying and climbing poses
// mark it hidden so those markings are left out.
enum class ChestKind : uint8_t { Absent, Hidden, Visible };

struct ChestHint {
  ChestKind kind = ChestKind::Absent;
  float x = 0.0f;
  float y = 0.0f;
};

struct LabelCanvas {
  uint64_t width = 0;
  uint64_t height = 0;
  std::vector<RegionCode> codes;  // row-major
  std::vector<uint8_t> inner;     // 1: darkened as an inner line when coloured
  std::vector<CanvasPoint> eyes;  // centres of the visible eyes
  std::optional<FaceHint> face;
  Ellipse body;
  std::optional<CanvasPoint> nose;
  ChestHint chest;
  HeadHint head;
};

// The largest side a canvas takes; a cat sprite is at most 348 x 198. Larger
// requests are cut to it, so width x height can neither overflow nor exhaust memory.
inline constexpr uint64_t kMaxCanvasSide = 4096;

LabelCanvas new_label_canvas(uint64_t width, uint64_t height);

// The regions the coat covers (body, legs, paws, head, ears, tail, muzzle):
// where an inner line can darken the fur.
bool is_furred(RegionCode code);

// 0 outside the raster.
RegionCode label_at(const LabelCanvas& canvas, int32_t x, int32_t y);
// Ignored outside the raster.
void set_label(LabelCanvas& canvas, int64_t x, int64_t y, RegionCode code);
// Marks one pixel as an inner line; ignored outside the raster.
void set_inner(LabelCanvas& canvas, int64_t x, int64_t y);
bool inner_at(const LabelCanvas& canvas, int64_t x, int64_t y);

// A pixel is painted when its centre lies inside or on an edge; either winding.
void fill_triangle(LabelCanvas& canvas, float x0, float y0, float x1, float y1, float x2, float y2, RegionCode code);
// Radii below 0.6 are raised to 0.6 so that a thin part still shows.
void fill_ellipse(LabelCanvas& canvas, float cx, float cy, float rx, float ry, RegionCode code);
// A thick segment whose width (a diameter) goes from w0 to w1, as a row of discs.
void draw_stroke(LabelCanvas& canvas, float x0, float y0, float x1, float y1, float w0, float w1, RegionCode code);
// The rounded-square shape of a skull; always paints the head code.
void fill_superellipse(LabelCanvas& canvas, float cx, float cy, float rx, float ry, float exponent);

// Copies the non-empty pixels of a part drawn on a scratch canvas into the
// target, rotated by angle (radians) about the pivot; moves the eye, nose and
// face hints with it and makes the pivot the target's head centre.
void rotate_into(LabelCanvas& target, float head_size, float ear_size, const LabelCanvas& source, float pivot_x,
                 float pivot_y, float angle);

}  // namespace tavlin
