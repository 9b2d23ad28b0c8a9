#pragma once
// The parts every cat pose is built from: legs and paws, a tapered tail,
// bodies, heads seen from the side, front and back, effort lines, and the
// stretched body of climbing and galloping whose legs follow a stride layout.
// Lengths come from SpriteMetrics; the cat faces right, y grows downward.

#include <cstdint>
#include <span>

#include "core/art/canvas.h"
#include "core/art/sprite.h"

namespace tavlin {

// One paw of a stride: its x offset and its lift off the ground, in units t.
struct PawStep {
  float x = 0.0f;
  float lift = 0.0f;
};

// Leg and body placement of the stretched body for one frame (units t).
struct StrideLayout {
  float bob = 0.0f;      // A: the body rises by this
  float stretch = 1.0f;  // B: body length factor
  float rear = 0.0f;     // C: the rear's height offset
  float front = 0.0f;    // D: the front's height offset
  float belly = 0.0f;    // E: a belly drop above 0 adds a belly
  PawStep near_front;
  PawStep far_front;
  PawStep near_hind;
  PawStep far_hind;
};

// A motion or effort line: from (x, y) by (dx, dy) units t.
struct EffortLine {
  float x = 0.0f;
  float y = 0.0f;
  float dx = 0.0f;
  float dy = 0.0f;
};

// The climbing stride, frames 0..3 (the frame is taken modulo 4).
StrideLayout stride_layout(uint32_t frame);
// The gallop stride, frames 0..3.
StrideLayout gallop_layout(uint32_t frame);

// A leg segment p0 -> p1 ending in a paw; code FarLeg gives a far paw, any
// other a near paw.
void draw_paw(LabelCanvas& c, const SpriteMetrics& m, CanvasPoint p0, CanvasPoint p1, RegionCode code);
// A front leg bent at the elbow, 0.4 of the way down.
void draw_front_leg(LabelCanvas& c, const SpriteMetrics& m, CanvasPoint p0, CanvasPoint p1, RegionCode code);
// A hind leg with its knee above and behind the paw.
void draw_hind_leg(LabelCanvas& c, const SpriteMetrics& m, CanvasPoint p0, CanvasPoint p1, RegionCode code);
// A quadratic curve p0 -> p2 pulled toward ctrl, its width going w0 -> w1.
void draw_tail(LabelCanvas& c, CanvasPoint p0, CanvasPoint ctrl, CanvasPoint p2, float w0, float w1, RegionCode code);
// The side body: rear and front ellipses joined, centred on (x, y).
void draw_body(LabelCanvas& c, float x, float y, float length, float height);
// The upright torso of a cat sitting in profile; returns the chest centre.
CanvasPoint draw_sit_body(LabelCanvas& c, const SpriteMetrics& m);
// Haunches, belly and chest of a cat sitting seen from the front; returns the chest centre.
CanvasPoint draw_front_sit_body(LabelCanvas& c, const SpriteMetrics& m);
// A straight front leg seen from the front, with dark lines where it lies over the chest.
void draw_front_leg_lined(LabelCanvas& c, float width, float bottom, float x, float top);
// A head in profile; turn 0 is pure profile, toward 1 it turns to the viewer.
void draw_side_head(LabelCanvas& c, const SpriteMetrics& m, float x, float y, float turn);
// A face seen from the front; look turns it sideways, drop lowers it (units hd).
void draw_front_head(LabelCanvas& c, const SpriteMetrics& m, float x, float y, float look, float drop);
// A head seen from behind: no face, no eyes, no nose.
void draw_back_head(LabelCanvas& c, const SpriteMetrics& m, float x, float y);
// A side head tipped by angle (radians) about its centre; positive tips the face up.
void draw_head_rotated(LabelCanvas& c, const SpriteMetrics& m, float x, float y, float turn, float angle);
// A side head mirrored about its centre in x, in y, or both.
void draw_head_mirrored(LabelCanvas& c, const SpriteMetrics& m, float x, float y, float turn, bool mirror_x,
                        bool mirror_y);
void draw_lines(LabelCanvas& c, const SpriteMetrics& m, std::span<const EffortLine> lines);
// The stretched body with four legs after the layout, optionally the tail
// (raised by tail_lift) and the head; returns the head centre.
CanvasPoint draw_stride_body(LabelCanvas& c, const SpriteMetrics& m, const StrideLayout& layout, bool tail,
                             float tail_lift, bool head);

}  // namespace tavlin
