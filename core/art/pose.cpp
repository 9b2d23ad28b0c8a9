// Index: pose table; painter; standing; sitting; front sitting; lying;
// stretch and crouch; falling and handling; climbing; hissing; galloping.
//
// Each pose is a fixed sequence of part drawers placed in body units. The
// drawing order gives the overlap: far legs first, then tail and body, then
// near legs, neck and head.
#include "core/art/pose.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/art/parts.h"
#include "core/base/check.h"
#include "core/base/convert.h"

namespace tavlin {
namespace {

// ---------------------------------------------------------------- pose table

enum class EyeRule : uint8_t { FromBody, Open, Half, Closed, ClosedOnFrame1, None };

struct PoseInfo {
  // Must be a power of two, because draw_pose reduces the caller's frame with frame & (frames -
  // 1). With 4 frames, frame 6 becomes 2; with 1, any frame becomes 0. A count of 3 would mask
  // with 2 and never show frame 1.
  uint8_t frames;
  EyeRule eyes;
};

// Indexed by pose number, so the row order must match the case numbers in draw_pose. A count also
// has to fit the pose's own code: the four-frame poses step through four-entry swing tables, while
// the two-frame poses only ask whether f is 0 or 1.
constexpr std::array<PoseInfo, kPoseCount> kPoses = {{
    {1, EyeRule::FromBody},        // 0 standing
    {4, EyeRule::FromBody},        // 1 walking
    {4, EyeRule::FromBody},        // 2 running
    {2, EyeRule::FromBody},        // 3 sitting in profile
    {2, EyeRule::Closed},          // 4 sitting, licking a raised paw
    {2, EyeRule::FromBody},        // 5 loaf
    {2, EyeRule::Closed},          // 6 curled up asleep
    {2, EyeRule::Half},            // 7 stretching
    {2, EyeRule::Open},            // 8 falling, legs spread
    {2, EyeRule::Open},            // 9 hanging from the scruff
    {2, EyeRule::ClosedOnFrame1},  // 10 head down at a bowl
    {2, EyeRule::FromBody},        // 11 sitting, seen from the front
    {4, EyeRule::FromBody},        // 12 climbing up
    {4, EyeRule::None},            // 13 climbing, seen from behind
    {1, EyeRule::Open},            // 14 crouched to jump up
    {1, EyeRule::None},            // 15 sitting, seen from behind
    {4, EyeRule::FromBody},        // 16 reaching up on the hind legs
    {2, EyeRule::Half},            // 17 scratching a post
    {1, EyeRule::Closed},          // 18 yawning
    {2, EyeRule::Closed},          // 19 front sit, licking a raised paw
    {2, EyeRule::Closed},          // 20 lying, grooming the flank
    {2, EyeRule::FromBody},        // 21 crouching
    {2, EyeRule::Open},            // 22 falling, paws up
    {2, EyeRule::FromBody},        // 23 begging
    {2, EyeRule::FromBody},        // 24 hunting crouch
    {2, EyeRule::FromBody},        // 25 sitting, swatting
    {2, EyeRule::Open},            // 26 on the back, pedalling
    {2, EyeRule::FromBody},        // 27 hissing
    {4, EyeRule::FromBody},        // 28 sneaking
    {4, EyeRule::FromBody},        // 29 galloping
    {2, EyeRule::FromBody},        // 30 pulling up onto a ledge
    {2, EyeRule::None},            // 31 hanging from a ledge
    {2, EyeRule::Closed},          // 32 asleep on a platform edge
}};

// Expects the frame already reduced to the pose's own range. For pose 10 that means frame 1 shuts
// the eyes and frame 0 keeps what the caller gave; an unreduced 3 would miss the comparison.
Eyes eyes_for(const PoseInfo& info, uint32_t frame, Eyes given) {
  switch (info.eyes) {
    case EyeRule::Open: return Eyes::Open;
    case EyeRule::Half: return Eyes::Half;
    case EyeRule::Closed: return Eyes::Shut;
    case EyeRule::ClosedOnFrame1: return frame == 1 ? Eyes::Shut : given;
    // Both rules hand back the caller's eyes. The three poses marked None (13, 15 and 31) draw
    // their head with draw_back_head.
    case EyeRule::FromBody:
    case EyeRule::None: break;
  }
  return given;
}

// ---------------------------------------------------------------- painter

constexpr RegionCode c2 = RegionCode::Body;
constexpr RegionCode c3 = RegionCode::FarLeg;
constexpr RegionCode c7 = RegionCode::NearLeg;
constexpr RegionCode c8 = RegionCode::NearPaw;

// The canvas, the metrics under their short names and the frame, with the
// drawers the poses call most.
struct Painter {
  // Canvas and metrics are held by reference and must outlive the painter; draw_pose makes one
  // painter per call. The floats below are copies, so the poses can use them without touching the
  // metrics.
  LabelCanvas& c;
  const SpriteMetrics& m;
  // Already reduced by draw_pose, which is why the poses can compare it directly with 0, 1 or 3.
  uint32_t f;
  float t, L, H, hd, lg, th, er, tt, gy, ax, d;
  bool odd;
  // It is 1.2 units or zero. Where it is added decides the movement: pose_standing puts it on the
  // tip's x, so the tip moves sideways, while pose_running puts it on y. Since y grows downward, a
  // positive amount there lowers the tip.
  float o1;  // the tail tip's lift on odd frames

  // Members are initialised in the order they are declared, not in the order of this list. The
  // last one reads odd, so odd has to stay declared before it.
  Painter(LabelCanvas& canvas, const SpriteMetrics& metrics, uint32_t frame)
      : c(canvas),
        m(metrics),
        f(frame),
        t(metrics.unit),
        L(metrics.body_length),
        H(metrics.body_height),
        hd(metrics.head),
        lg(metrics.leg),
        th(metrics.leg_thickness),
        er(metrics.ear),
        tt(metrics.tail_thickness),
        gy(metrics.ground_y),
        ax(metrics.anchor_x),
        d(metrics.detail),
        odd((frame & 1u) != 0),
        o1(odd ? 1.2f * metrics.unit : 0.0f) {}

  void stroke(CanvasPoint a, CanvasPoint b, float w0, float w1, RegionCode code) {
    draw_stroke(c, a.x, a.y, b.x, b.y, w0, w1, code);
  }
  void ellipse(float x, float y, float rx, float ry, RegionCode code) { fill_ellipse(c, x, y, rx, ry, code); }
  void ellipse(CanvasPoint p, float rx, float ry, RegionCode code) { fill_ellipse(c, p.x, p.y, rx, ry, code); }
  // An ellipse that is also the body hint.
  void body_ellipse(float x, float y, float rx, float ry) {
    fill_ellipse(c, x, y, rx, ry, c2);
    // Each call replaces the hint. A pose that builds its body from several ellipses therefore
    // uses this method for the one that should be remembered and the plain ellipse for the rest,
    // as pose_loaf does.
    c.body = Ellipse{x, y, rx, ry};
  }
  void triangle(CanvasPoint a, CanvasPoint b, CanvasPoint e, RegionCode code) {
    fill_triangle(c, a.x, a.y, b.x, b.y, e.x, e.y, code);
  }
  // The width goes from the full tail thickness to 0.8 of it and follows the metrics, so poses
  // only choose the three points. pose_ledge_sleep calls draw_tail directly where it needs other
  // widths and codes.
  void tail(CanvasPoint p0, CanvasPoint ctrl, CanvasPoint p2) {
    draw_tail(c, p0, ctrl, p2, tt, 0.8f * tt, RegionCode::Tail);
  }
  void hind(CanvasPoint a, CanvasPoint b, RegionCode code) { draw_hind_leg(c, m, a, b, code); }
  void front(CanvasPoint a, CanvasPoint b, RegionCode code) { draw_front_leg(c, m, a, b, code); }
  void paw(CanvasPoint a, CanvasPoint b, RegionCode code) { draw_paw(c, m, a, b, code); }
  // A straight leg stroke, then a paw on from its end.
  void leg(CanvasPoint a, CanvasPoint knee, CanvasPoint end, float w0, float w1, RegionCode code) {
    // The knee ends the stroke and starts the paw, so the two pieces meet whatever knee a pose
    // picks. Both carry the same code.
    stroke(a, knee, w0, w1, code);
    paw(knee, end, code);
  }
  // The widths scale with the head, not with the body, and the code is the body's, so the neck
  // joins the torso without a change of region. Poses call it before the head, which then covers
  // its upper end.
  void neck(CanvasPoint a, CanvasPoint b) { stroke(a, b, 1.15f * hd, 0.95f * hd, c2); }
  void side_head(float x, float y, float turn) { draw_side_head(c, m, x, y, turn); }
  void chest_at(float x, float y) { c.chest = ChestHint{ChestKind::Visible, x, y}; }
  // A pose that calls neither this nor chest_at sets no chest hint itself; it keeps what the
  // canvas holds or what a part drawer puts there.
  void chest_hidden() { c.chest = ChestHint{ChestKind::Hidden, 0.0f, 0.0f}; }
};

// ---------------------------------------------------------------- standing

void pose_standing(Painter& p, bool walking) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, ax = p.ax, gy = p.gy;
  // The feet swing in diagonal pairs. On frame 0 the swing is -2.2 units: the far hind and near
  // front feet subtract it and go 2.2 units forward, while the far front and near hind feet add it
  // and go back. Frame 2 mirrors this, and on frames 1 and 3 the swing is zero.
  constexpr std::array<float, 4> kSwing = {-2.2f, 0.0f, 2.2f, 0.0f};
  const float s = walking ? kSwing[p.f & 3u] * t : 0.0f;
  float U = gy - p.lg - 0.55f * H;
  // The body rises 0.8 units on exactly the frames where the swing is zero and the legs stand
  // under it. The feet stay at the ground line, so only the upper ends of the legs move with the
  // body.
  if (walking && p.odd) U = U - 0.8f * t;
  p.hind({ax - 0.6f * L + t, U}, {ax - 0.6f * L + 1.5f * t - s, gy}, c3);
  p.front({ax + 0.55f * L + t, U}, {ax + 0.55f * L + t + s, gy}, c3);
  p.tail({ax - 0.95f * L, U - 0.5f * H}, {ax - 0.95f * L - 4.0f * t, U - 1.6f * H},
         {ax - 0.95f * L - 2.0f * t + p.o1, U - 3.4f * H});
  draw_body(p.c, ax, U, L, H);
  p.hind({ax - 0.6f * L, U}, {ax - 0.6f * L + 0.5f * t + s, gy}, c7);
  p.front({ax + 0.55f * L, U}, {ax + 0.55f * L - s, gy}, c7);
  const float hx = ax + L;
  const float hy = U - 1.3f * H - 0.8f * hd;
  p.neck({ax + 0.6f * L, U - 0.1f * H}, {hx - 0.2f * hd, hy + 0.3f * hd});
  p.side_head(hx, hy, 0.0f);
}

void pose_running(Painter& p) {
  const float t = p.t, H = p.H, hd = p.hd, ax = p.ax, gy = p.gy;
  // The running body is a tenth longer. Every horizontal offset below is a fraction of this length
  // rather than of p.L, so legs, tail and head stay attached if the factor changes.
  const float Lr = 1.1f * p.L;
  constexpr std::array<float, 4> kSwing = {-3.8f, 0.0f, 3.8f, 0.0f};
  const float s = kSwing[p.f & 3u] * t;
  float U = gy - 0.97f * p.lg - 0.55f * H;
  if (p.odd) U = U - 0.9f * t;
  // Diagonal pairs leave the ground in turn.
  const float lift = 1.6f * t;
  // Only the two passing frames lift feet: frame 1 raises far front and near hind, frame 3 the
  // other diagonal. On frames 0 and 2, where the swing is 3.8 units either way, all four feet are
  // at the ground line.
  const float far_front = p.f == 1 ? lift : 0.0f, near_hind = far_front;
  const float far_hind = p.f == 3 ? lift : 0.0f, near_front = far_hind;
  p.hind({ax - 0.6f * Lr + t, U}, {ax - 0.6f * Lr + 1.5f * t - s, gy - far_hind}, c3);
  p.front({ax + 0.55f * Lr + t, U}, {ax + 0.55f * Lr + t + s, gy - far_front}, c3);
  p.tail({ax - 0.95f * Lr, U - 0.4f * H}, {ax - 0.95f * Lr - 5.0f * t, U - H},
         {ax - 0.95f * Lr - 8.5f * t, U - 1.7f * H + p.o1});
  draw_body(p.c, ax, U, Lr, 0.95f * H);
  p.hind({ax - 0.6f * Lr, U}, {ax - 0.6f * Lr + 0.5f * t + s, gy - near_hind}, c7);
  p.front({ax + 0.55f * Lr, U}, {ax + 0.55f * Lr - s, gy - near_front}, c7);
  const float hx = ax + 1.05f * Lr;
  const float hy = U - H - 0.65f * hd;
  p.neck({ax + 0.6f * Lr, U - 0.1f * H}, {hx - 0.2f * hd, hy + 0.3f * hd});
  p.side_head(hx, hy, 0.1f);
}

void pose_bowl(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, ax = p.ax, gy = p.gy;
  // The same body height as a still stand, with no swing or bob; only the head and the tail tip
  // change between the frames.
  const float U = gy - p.lg - 0.55f * H;
  p.hind({ax - 0.6f * L + t, U}, {ax - 0.6f * L + 1.5f * t, gy}, c3);
  p.front({ax + 0.5f * L + t, U}, {ax + 0.5f * L + 1.5f * t, gy}, c3);
  p.tail({ax - 0.95f * L, U - 0.4f * H}, {ax - 0.95f * L - 4.0f * t, U - 1.4f * H},
         {ax - 0.95f * L - 1.5f * t + p.o1, U - 2.9f * H});
  draw_body(p.c, ax, U, L, H);
  p.hind({ax - 0.6f * L, U}, {ax - 0.6f * L + 0.5f * t, gy}, c7);
  p.front({ax + 0.5f * L, U}, {ax + 0.5f * L + 0.5f * t, gy}, c7);
  const float hx = ax + 1.15f * L;
  // The head is placed from the ground and not from the body, so it reaches the bowl whatever the
  // leg length. Frame 1 raises it 0.7 units, the same frame on which the pose table shuts the
  // eyes. The neck takes its end from hy and follows.
  float hy = gy - 0.8f * hd;
  if (p.f == 1) hy = hy - 0.7f * t;
  p.neck({ax + 0.6f * L, U}, {hx - 0.3f * hd, hy - 0.2f * hd});
  p.side_head(hx, hy, 0.1f);
}

// ---------------------------------------------------------------- sitting

// The far forepaw and the upright torso every profile sit starts with.
void sit_base(Painter& p) {
  // Call this before the other sitting parts: the torso has to cover the top of the far forepaw,
  // and the tail, near paw and neck have to lie over the torso.
  const float t = p.t, L = p.L, H = p.H, ax = p.ax, gy = p.gy;
  p.paw({ax + 0.3f * L + t, gy - 2.75f * H}, {ax + 0.3f * L + 1.3f * t, gy}, c3);
  draw_sit_body(p.c, p.m);
}

// The tail curled round in front of the paws.
void sit_tail_front(Painter& p, float lift) {
  const float t = p.t, L = p.L, ax = p.ax, gy = p.gy;
  // Belongs between sit_base and sit_near_paw, so that the tail crosses the torso but passes
  // behind the near paw. The lift is added to the tip's x and so slides the tip along the ground.
  p.tail({ax - 0.75f * L, gy - 1.4f * t}, {ax - 0.1f * L, gy + 0.4f * t}, {ax + 0.5f * L + lift, gy - 1.2f * t});
}

void sit_near_paw(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, ax = p.ax, gy = p.gy;
  p.paw({ax + 0.3f * L, gy - 2.5f * H}, {ax + 0.3f * L + 0.3f * t, gy}, c7);
}

void pose_sit(Painter& p) {
  const float L = p.L, H = p.H, hd = p.hd, ax = p.ax, gy = p.gy;
  sit_base(p);
  // The tail tip is the only thing that differs between the two frames of this pose.
  sit_tail_front(p, p.o1);
  sit_near_paw(p);
  const float hx = ax + 0.36f * L;
  const float hy = gy - 4.0f * H - 0.55f * hd;
  p.neck({ax + 0.22f * L, gy - 3.35f * H}, {hx - 0.3f * hd, hy + 0.4f * hd});
  p.side_head(hx, hy, 0.0f);
}

void pose_sit_lick(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, th = p.th, ax = p.ax, gy = p.gy;
  sit_base(p);
  sit_tail_front(p, p.o1);
  const float hx = ax + 0.36f * L;
  float hy = gy - 4.0f * H - 0.55f * hd;
  if (p.f == 1) hy = hy + 0.8f * t;
  // The paw is placed relative to the head, so it follows the nod set just above. With a head size
  // of 10 units, frame 0 puts it 6 units below the head centre; on frame 1 the head drops 0.8 and
  // the paw is 3 below it, a net rise of 2.2 units.
  const CanvasPoint paw{hx + 1.05f * hd, hy + (0.6f - 0.3f * float(p.f)) * hd};
  // This raised foreleg takes the place of sit_near_paw, which the pose leaves out so that there
  // is no third forepaw.
  p.stroke({ax + 0.3f * L, gy - 2.75f * H}, paw, 1.1f * th, th, c7);
  p.ellipse(paw, 0.6f * th, 0.55f * th, c8);
  p.neck({ax + 0.22f * L, gy - 3.35f * H}, {hx - 0.3f * hd, hy + 0.4f * hd});
  p.side_head(hx, hy, 0.0f);
}

void pose_yawn(Painter& p) {
  const float L = p.L, H = p.H, hd = p.hd, ax = p.ax, gy = p.gy;
  sit_base(p);
  sit_tail_front(p, 0.0f);
  sit_near_paw(p);
  const float hx = ax + 0.33f * L;
  const float hy = gy - 4.0f * H - 0.7f * hd;
  p.neck({ax + 0.22f * L, gy - 3.3f * H}, {hx - 0.3f * hd, hy + 0.4f * hd});
  p.side_head(hx, hy, 0.15f);
  // The mouth has to come after the head or the head would paint over it. The nose point is also
  // written last, so that it replaces anything set while the head was drawn.
  p.ellipse(hx + 0.82f * hd, hy + 0.42f * hd, 0.2f * hd, 0.27f * hd, RegionCode::Mouth);
  p.c.nose = CanvasPoint{hx + hd, hy + 0.05f * hd};
}

void pose_swat(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, th = p.th, ax = p.ax, gy = p.gy;
  sit_base(p);
  // The tail lies behind, out of the paw's way.
  p.tail({ax - 0.75f * L, gy - 1.4f * t}, {ax - 0.4f * L, gy + 0.4f * t}, {ax - 1.1f * L + p.o1, gy - 2.0f * t});
  const float hx = ax + 0.36f * L;
  const float hy = gy - 4.0f * H - 0.55f * hd;
  p.neck({ax + 0.22f * L, gy - 3.3f * H}, {hx - 0.3f * hd, hy + 0.4f * hd});
  p.side_head(hx, hy, 0.3f);
  // Frame 0 holds the paw 0.35 head sizes above the head centre; frame 1 brings it 0.3 further out
  // and down to 0.8 below. The foreleg is drawn after the head, so the blow passes in front of the
  // face.
  const CanvasPoint end =
      p.f == 0 ? CanvasPoint{hx + 1.3f * hd, hy - 0.35f * hd} : CanvasPoint{hx + 1.6f * hd, hy + 0.8f * hd};
  p.stroke({ax + 0.3f * L, gy - 2.95f * H}, end, 1.1f * th, th, c7);
  p.ellipse(end, 0.65f * th, 0.6f * th, c8);
}

// ---------------------------------------------------------------- front sitting

void front_sit_leg(Painter& p, float x) {
  draw_front_leg_lined(p.c, p.th, p.gy, x, p.gy - 2.34f * p.H);
  // The paw's centre is 0.4 leg thicknesses above the ground and its half height is 0.45, so it
  // dips 0.05 below the line and leaves no gap under the foot.
  p.ellipse(x, p.gy - 0.4f * p.th, 0.62f * p.th, 0.45f * p.th, c8);
}

void pose_front_sit(Painter& p, bool begging) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, th = p.th, ax = p.ax, gy = p.gy;
  const float cy = gy - 2.45f * H;
  p.tail({ax + 0.35f * L, gy - 1.2f * t}, {ax + 0.95f * L, gy - 1.08f * H}, {ax + 0.7f * L + p.o1, gy - 2.88f * H});
  draw_front_sit_body(p.c, p.m);
  // When begging, the left foreleg is not drawn standing. It is replaced at the end of the
  // function by a raised one, drawn after the head so that it overlaps everything else. Both
  // versions share the same x at the shoulder.
  if (!begging) front_sit_leg(p, ax - 0.75f * th);
  front_sit_leg(p, ax + 0.75f * th);
  draw_front_head(p.c, p.m, ax, gy - 3.6f * H - 0.45f * hd, 0.0f, 0.0f);
  p.chest_at(ax, cy + 0.1f * H);
  if (begging) {
    float y = gy - 2.61f * H;
    // Smaller y is higher, so frame 1 lifts the begging paw by 1.2 units. The shoulder end stays
    // fixed and the stroke tilts.
    if (p.f == 1) y = y - 1.2f * t;
    const CanvasPoint end{ax - 0.62f * L - th, y};
    p.stroke({ax - 0.75f * th, gy - 1.98f * H}, end, th, th, c7);
    p.ellipse(end, 0.62f * th, 0.6f * th, c8);
  }
}

void pose_front_lick(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, th = p.th, ax = p.ax, gy = p.gy;
  const float cy = gy - 2.45f * H;
  p.tail({ax - 0.35f * L, gy - 1.2f * t}, {ax - 0.95f * L, gy - 0.9f * H}, {ax - 0.75f * L, gy - 2.52f * H});
  draw_front_sit_body(p.c, p.m);
  front_sit_leg(p, ax - 0.75f * th);
  front_sit_leg(p, ax + 0.75f * th);
  // The face turns aside and tips toward the raised paw.
  const float hx = ax - 0.15f * hd;
  const float hy = cy - 1.05f * H - 0.35f * hd;
  // The head is drawn upright on a canvas of its own and then turned into the real one, so the
  // turn touches only the head and not the body already there. The equal size lets hx and hy mean
  // the same place on both canvases.
  LabelCanvas scratch = new_label_canvas(p.c.width, p.c.height);
  draw_front_head(scratch, p.m, hx, hy, -0.5f, 0.25f);
  rotate_into(p.c, hd, p.er, scratch, hx, hy, 0.26f);
  p.chest_at(ax, cy + 0.1f * H);

  const CanvasPoint paw =
      p.f == 1 ? CanvasPoint{hx + 0.85f * hd, hy + 0.6f * hd} : CanvasPoint{hx + 1.2f * hd, hy - 0.3f * hd};
  // The left edge of the raised leg. Both triangles, the thigh ellipse and the dark line further
  // down are measured from it, so they have to move together.
  const float e = paw.x - 0.5f * th;
  // Two triangles sharing one side form a single four-cornered leg: upright along the left edge,
  // 1.1 leg thicknesses wide at the paw and running to a point near the ground on the right. The
  // ellipse then rounds out the thigh.
  p.triangle({e, paw.y}, {e, gy - 0.35f * H}, {e + 0.72f * L, gy - 0.6f}, c7);
  p.triangle({e, paw.y}, {e + 1.1f * th, paw.y}, {e + 0.72f * L, gy - 0.6f}, c7);
  p.ellipse(e + 0.4f * L, gy - 0.75f * H, 0.36f * L, 0.75f * H, c7);
  p.ellipse(paw.x - 0.2f * th, paw.y, 0.75f * th, 0.65f * th, c8);

  // A dark line down the raised leg's left edge, where it lies over fur.
  const float y0 = paw.y + th;
  const float y1 = gy - 0.35f * H;
  // About two samples per pixel, so no row is skipped. A height of 10.3 gives 20 steps of 0.515;
  // even 0.9 gives one step of 0.9, still under a pixel. If the paw lies below the end of the
  // line, the count is held at 0 and only y0 is tested, without a division by zero.
  const int32_t steps = std::max(trunc_to<int32_t>(2.0f * (y1 - y0)), 0);
  // The column nearest to the edge, tested against a column on its left. With the edge at 20.3
  // these are 20 and 19; at 20.7 they are 21 and 19, so the neighbour is always outside the leg.
  const int32_t col = floor_to<int32_t>(e + 0.5f);
  const int32_t left = floor_to<int32_t>(e - 1.0f);
  for (int32_t k = 0; k <= steps; ++k) {
    const float y = steps == 0 ? y0 : y0 + (y1 - y0) * float(k) / float(steps);
    const int32_t row = floor_to<int32_t>(y);
    const RegionCode next = label_at(p.c, left, row);
    // Where the leg borders on the empty background the neighbour is none of these codes, and no
    // line is set. The line is meant only for places where fur meets fur and the leg would
    // otherwise blend in.
    const bool beside = next == c2 || next == c3 || next == RegionCode::Head || next == RegionCode::Muzzle;
    if (is_furred(label_at(p.c, col, row)) && beside) set_inner(p.c, col, row);
  }

  const float lx = paw.x + 1.2f * th;
  // The three strokes move 0.8 units above the paw on frame 1 and 0.8 below it on frame 0. They
  // fan out to the right: the first points up, the second level, the third down.
  const float ly = p.f == 1 ? paw.y - 0.8f * t : paw.y + 0.8f * t;
  const EffortLine licks[] = {
      {lx, ly - 1.6f * t, 1.6f, -0.9f}, {lx + 0.5f * t, ly, 1.9f, 0.0f}, {lx, ly + 1.6f * t, 1.6f, 0.9f}};
  draw_lines(p.c, p.m, licks);
}

// ---------------------------------------------------------------- lying

void pose_loaf(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, ax = p.ax, gy = p.gy;
  p.chest_hidden();
  // This larger ellipse becomes the body hint. The next one only fills out the rump and is drawn
  // plainly, so that it doesn't replace the hint.
  p.body_ellipse(ax - 0.05f * L, gy - 1.2f * H, 0.82f * L, 1.22f * H);
  p.ellipse(ax - 0.45f * L, gy - 1.05f * H, 0.42f * L, 1.05f * H, c2);
  p.tail({ax - 0.8f * L, gy - 1.6f * t}, {ax - 0.3f * L, gy + 0.5f * t}, {ax + 0.3f * L + p.o1, gy - t});
  p.ellipse(ax + 0.72f * L, gy - t, 2.0f * t, 1.1f * t, c8);
  p.side_head(ax + 0.72f * L, gy - 2.0f * H - 0.35f * hd, 0.0f);
}

void pose_curled(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, th = p.th, ax = p.ax, gy = p.gy;
  // The factor scales both the centre's height and the half height, so the back rises while the
  // belly stays put. The top goes from 3.15 to about 3.34 body heights above the ground; the
  // bottom moves from 0.05 to only 0.053 below it.
  const float k = p.f == 1 ? 1.06f : 1.0f;  // breathing
  p.body_ellipse(ax - 0.3f * L, gy - 1.55f * H * k, 0.8f * L, 1.6f * H * k);
  p.chest_hidden();
  p.ellipse(ax + 0.5f * L, gy - 0.5f * th, 1.8f * th, 0.6f * th, c8);
  draw_front_head(p.c, p.m, ax + 0.45f * L, gy - 0.85f * hd, 0.0f, 0.0f);
  // Drawn last so that the tail lies over the paws and the head it curls around.
  p.tail({ax - 1.06f * L, gy - 1.2f * t}, {ax - 0.14f * L, gy + t}, {ax + L, gy - 0.8f * t});
}

void pose_flank_groom(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, ax = p.ax, gy = p.gy;
  p.chest_hidden();
  p.body_ellipse(ax, gy - 0.95f * H, 0.95f * L, 0.98f * H);
  p.tail({ax - 0.85f * L, gy - 1.6f * t}, {ax - 0.3f * L, gy + 0.5f * t}, {ax + 0.35f * L, gy - t});
  p.ellipse(ax + 0.82f * L, gy - t, 2.0f * t, 1.1f * t, c8);
  // The body, tail and paws are the same in both frames; a head dip of 0.6 units on frame 1 is the
  // whole grooming movement.
  float hy = gy - 1.6f * H - 0.3f * hd;
  if (p.f == 1) hy = hy + 0.6f * t;
  // The head turned back to the flank.
  draw_head_mirrored(p.c, p.m, ax + 0.25f * L, hy, 0.25f, true, false);
}

// ---------------------------------------------------------------- stretch and crouch

void pose_stretch(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, th = p.th, ax = p.ax, gy = p.gy;
  // A switch used as a number: on frame 1 it raises the rump by one unit and slides the forepaws
  // two units forward, and on frame 0 both terms vanish.
  const float a = p.f == 1 ? 1.0f : 0.0f;
  const float c = ax - 0.6f * L;
  const float R = gy - 1.35f * p.lg - 0.5f * H - a * t;
  const float b = ax + 0.4f * L;
  // The chest ellipse has a half height of 0.8 body heights, so a centre at this height makes it
  // just touch the ground while the rump stays high.
  const float v = gy - 0.8f * H;
  const float px = ax + 1.55f * L + 2.0f * a * t;
  p.paw({c + t, R}, {c - 0.5f * t, gy}, c3);
  p.stroke({b + t, v + 0.2f * H}, {px + t, gy - 0.6f}, 1.1f * th, 0.9f * th, c3);
  p.ellipse(px + 1.3f * t, gy - 0.9f, 0.75f * th, 0.45f * th, c3);
  p.tail({c - 0.3f * L, R - 0.5f * H}, {c - 0.55f * L, R - 2.8f * H}, {c + 0.1f * L + a * t, R - 3.6f * H});
  // Rump, tapering trunk and chest overlap to make one sloping body. The trunk's ends are the
  // centres of the two ellipses, so moving either end keeps the shape closed. Only the chest
  // ellipse is kept as the body hint.
  p.ellipse(c, R, 0.42f * L, 0.95f * H, c2);
  p.stroke({c, R}, {b, v}, 1.9f * H, 1.6f * H, c2);
  p.body_ellipse(b, v, 0.36f * L, 0.8f * H);
  p.paw({c, R}, {c - 1.5f * t, gy}, c7);
  // The near foreleg is the far one's twin.
  p.stroke({b, v + 0.2f * H}, {px, gy - 0.6f}, 1.1f * th, 0.9f * th, c7);
  // The far paw sits 1.3 units past px and this one 0.3, the same one-unit shift that separates
  // the two strokes.
  p.ellipse(px + 0.3f * t, gy - 0.9f, 0.75f * th, 0.45f * th, c8);
  const float hx = b + 0.55f * L;
  const float hy = v - 1.2f * H - 0.9f * hd;
  p.neck({b + 0.05f * L, v - 0.1f * H}, {hx - 0.35f * hd, hy + 0.45f * hd});
  draw_head_rotated(p.c, p.m, hx, hy, 0.15f, 0.45f);
  if (p.f == 1) {
    const EffortLine effort[] = {{c + 0.2f * L, R - 1.3f * H, 0.6f, -1.8f},
                                 {c + 0.45f * L, R - 0.8f * H, 1.6f, -1.2f},
                                 {px + 3.2f * t, gy - 2.6f * t, 1.8f, -0.4f},
                                 {px + 3.4f * t, gy - t, 1.9f, 0.0f}};
    draw_lines(p.c, p.m, effort);
  }
}

void pose_jump_crouch(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, th = p.th, lg = p.lg, ax = p.ax, gy = p.gy;
  // The body sits 0.75 lengths behind the anchor, which brings the head to about 0.15 lengths in
  // front of it: -0.75 + 0.9025.
  const float s = ax - 0.75f * L;
  // The body is drawn at 0.95 of its normal length, and the offsets from its centre have that
  // factor multiplied in: 0.5225 is 0.55 times 0.95, and 0.9025 is 0.95 squared. A new body scale
  // needs new constants here, at the tail and at the head.
  const float r = s - 0.5225f * L;
  const float q = s + 0.475f * L;
  const float P = gy - 0.38f * lg - 0.76f * H;
  // Every leg stroke tapers like the first one.
  const float w0 = 1.6f * th, w1 = th;
  p.leg({r + t, P}, {r - 2.0f * t, gy - t}, {r + 1.5f * t, gy}, w0, w1, c3);
  p.leg({q + t, P}, {q - 0.5f * t, gy - 0.3f * lg}, {q + 2.0f * t, gy}, w0, w1, c3);
  const float g = s - 0.9025f * L;
  p.tail({g, P - 0.2f * H}, {g - 4.0f * t, P + 0.4f * H}, {g - 7.0f * t, P - 1.4f * H});
  draw_body(p.c, s, P, 0.95f * L, 0.95f * H);
  p.leg({r, P}, {r - 2.5f * t, gy - t}, {r + 0.5f * t, gy}, w0, w1, c7);
  p.leg({q, P}, {q - t, gy - 0.3f * lg}, {q + 1.5f * t, gy}, w0, w1, c7);
  const float hx = s + 0.9025f * L;
  const float hy = P - 0.855f * H - 0.7f * hd;
  p.neck({s + 0.5225f * L, P - 0.19f * H}, {hx - 0.3f * hd, hy + 0.4f * hd});
  draw_head_rotated(p.c, p.m, hx, hy, 0.0f, 0.75f);
}

// Pose 21 (an accident, the face turned to the viewer) and 24 (a hunting
// crouch in profile with the rear wiggling).
void pose_crouch(Painter& p, bool hunting) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, th = p.th, lg = p.lg, ax = p.ax, gy = p.gy;
  // The sideways shift of the rear, one unit forward on frame 1 and one back on frame 0. It is
  // zero for the accident pose, whose frames then differ only in the tail.
  const float k = hunting ? (p.f == 1 ? t : -t) : 0.0f;
  const float O = gy - 0.42f * lg - 0.72f * H;
  const float e = ax - 0.72f * L + k;
  const float q = ax + 0.66f * L;
  const float w0 = 1.6f * th, w1 = th;
  // The hip moves with the wiggle because e contains k, but the foot subtracts k again and stays
  // planted. Without that the whole leg would slide over the ground. The near hind leg below does
  // the same.
  p.leg({e + t, O}, {e - 1.5f * t, gy - t}, {e + 1.5f * t - k, gy}, w0, w1, c3);
  p.leg({q + t, O}, {q - 0.5f * t, gy - 0.25f * lg}, {q + 3.0f * t, gy}, w0, w1, c3);
  const float g = ax - 1.14f * L + k;
  const float j = p.f == 1 ? -1.5f * t : 0.5f * t;
  p.tail({g, O - 0.1f * H}, {g - 4.0f * t, O + 0.2f * H}, {g - 8.0f * t, O - 0.4f * H + j});
  draw_body(p.c, ax, O, 1.2f * L, 0.9f * H);
  p.leg({e, O}, {e - 2.0f * t, gy - t}, {e + 0.5f * t - k, gy}, w0, w1, c7);
  p.leg({q, O}, {q - t, gy - 0.25f * lg}, {q + 2.0f * t, gy}, w0, w1, c7);
  // The last argument is the turn of the head: 0 keeps the hunting face in profile, 1 is the
  // turned face of pose 21.
  p.side_head(ax + 1.2f * L, O - 0.27f * H - 0.3f * hd, hunting ? 0.0f : 1.0f);
}

void pose_sneak(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, th = p.th, lg = p.lg, ax = p.ax, gy = p.gy;
  constexpr std::array<float, 4> kSwing = {-1.8f, 0.0f, 1.8f, 0.0f};
  const float s = kSwing[p.f & 3u] * t;
  // The body height is the same on every frame, so unlike the walk the sneak has no bob.
  const float B = gy - 0.5f * lg - 0.675f * H;
  const float e = ax - 0.69f * L;
  const float q = ax + 0.6325f * L;
  const float w0 = 1.6f * th, w1 = th;
  // The feet move by the full swing in the same diagonal pairs as in pose_standing. The hind knees
  // move by half of it, which lets the hind legs bend instead of sliding as a whole; the front
  // knees keep still.
  p.leg({e + t, B}, {e - 1.2f * t - 0.5f * s, gy - 0.25f * lg}, {e + t - s, gy}, w0, w1, c3);
  p.leg({q + t, B}, {q - 0.5f * t, gy - 0.3f * lg}, {q + 1.5f * t + s, gy}, w0, w1, c3);
  const float g = ax - 1.0925f * L;
  p.tail({g, B - 0.1f * H}, {g - 4.0f * t, B + 0.15f * H}, {g - 8.5f * t, p.odd ? B + 0.6f * t : B});
  draw_body(p.c, ax, B, 1.15f * L, 0.9f * H);
  p.leg({e, B}, {e - 1.5f * t + 0.5f * s, gy - 0.25f * lg}, {e + s, gy}, w0, w1, c7);
  p.leg({q, B}, {q - t, gy - 0.3f * lg}, {q + 0.5f * t - s, gy}, w0, w1, c7);
  p.side_head(ax + 1.15f * L, B - 0.18f * H - 0.25f * hd, 0.6f);
}

// ---------------------------------------------------------------- falling and handling

void pose_fall(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, ax = p.ax, gy = p.gy;
  // On frame 1 the hind paws move back and the front paws forward by the same 0.8 units, so the
  // legs spread while the body stays where it is.
  const float w = p.f == 1 ? 0.8f * t : 0.0f;
  // The centre is high enough for the paws to hang free: they end 0.95 leg lengths below it, which
  // leaves 0.05 leg lengths, one body height and three units to the ground line.
  const float Q = gy - p.lg - H - 3.0f * t;
  const float P = Q + 0.95f * p.lg;
  p.paw({ax - 0.55f * L + t, Q}, {ax - 0.55f * L - 1.5f * t - w, P}, c3);
  p.front({ax + 0.55f * L + t, Q}, {ax + 0.55f * L + 3.0f * t + w, P}, c3);
  p.tail({ax - 0.9f * L, Q - 0.25f * H}, {ax - 0.9f * L - 3.0f * t, Q - 1.4f * H},
         {ax - 0.9f * L - 0.5f * t - w, Q - 2.3f * H});
  draw_body(p.c, ax, Q, L, H);
  p.paw({ax - 0.55f * L, Q}, {ax - 0.55f * L - 2.5f * t - w, P}, c7);
  p.front({ax + 0.55f * L, Q}, {ax + 0.55f * L + 2.0f * t + w, P}, c7);
  p.side_head(ax + 0.92f * L, Q - 0.7f * H - 0.45f * hd, 0.9f);
}

void pose_scruff(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, th = p.th, lg = p.lg, ax = p.ax;
  const float s = p.f == 0 ? -0.3f * t : 0.9f * t;
  // This pose hangs from the top of the canvas, and the ground line is not used. Ear, head size
  // and one more pixel leave room above the head; the neck, body and hind legs are then measured
  // downward from here.
  const float y0 = p.er + hd + 1.0f;
  const float n = y0 + 0.7f * hd;
  const float b = n + 1.5f * L;
  p.tail({ax - 0.57f * H, b - t}, {ax - 0.855f * H, b + 7.0f * t}, {ax + 0.38f * H + s, b + 8.0f * t});
  p.paw({ax + 0.095f * H, b - 2.0f * t}, {ax + 0.95f * H + s, b - 0.5f * t + 0.3f * lg}, c3);
  p.stroke({ax - 0.5f * t, n}, {ax - t, b - 0.57f * H}, 1.52f * H, 1.9f * H, c2);
  p.body_ellipse(ax - t, n + 1.0125f * L, 0.95f * H, 0.525f * L);
  // The knee takes half the sway, between the still hip and the tail tip and far hind paw, which
  // take all of it, so the cat swings from the neck.
  const CanvasPoint knee{ax + 0.855f * H + s / 2.0f, b - 0.25f * lg};
  p.stroke({ax - 0.5f * t, b - 2.5f * t}, knee, 1.8f * th, th, c7);
  p.paw(knee, {knee.x - 0.5f * t, knee.y + 0.6f * lg}, c7);
  p.chest_at(ax + 0.5f * t, n + 0.8f * hd + 1.5f * t);
  p.paw({ax + 0.475f * H, n + 0.8f * hd}, {ax + 0.76f * H + s / 2.0f, n + 0.8f * hd + lg}, c7);
  p.side_head(ax + 0.5f * t, y0, 0.5f);
}

void pose_fall_claws(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, th = p.th, lg = p.lg, ax = p.ax, gy = p.gy;
  const float Hs = 1.7f * H;  // stretched height
  // The body's lower edge, 1.7 body heights below this centre, ends 0.8 leg lengths and one unit
  // above the ground. Several offsets below have the 1.7 multiplied in, for example 0.85 for half
  // of it, so changing Hs alone would pull the parts out of place.
  const float Y = gy - Hs - 0.8f * lg - t;
  // Used together with the side sign s, so one side goes up while the other goes down, and the
  // next frame swaps them.
  const float k = p.odd ? -1.2f * t : 1.2f * t;
  p.tail({ax + 0.048f * L, Y + 1.36f * H}, {ax + 0.192f * L, gy - 0.5f * t}, {ax + 0.672f * L + p.o1, gy - 2.5f * t});
  for (float s : {-1.0f, 1.0f}) {
    const CanvasPoint knee{ax + 0.696f * L * s, Y + 1.275f * H - 0.4f * k * s};
    const CanvasPoint foot{ax + 0.72f * L * s, Y + 1.7f * H + 0.45f * lg - k * s};
    p.stroke({ax + 0.264f * L * s, Y + 0.85f * H}, knee, 2.0f * th, 1.1f * th, c7);
    p.stroke(knee, foot, 1.1f * th, th, c7);
    p.ellipse(foot, 0.75f * th, 0.6f * th, c8);
  }
  p.ellipse(ax, Y + 0.595f * H, 0.504f * L, 1.224f * H, c2);
  p.body_ellipse(ax, Y, 0.432f * L, 1.7f * H);
  p.chest_at(ax, Y - 0.595f * H);
  draw_front_head(p.c, p.m, ax, Y - 1.36f * H - 0.4f * hd, 0.0f, 0.0f);
  // The distance between the claws is at least one pixel; otherwise they would fall into a single
  // column on a small sprite.
  const int32_t g = std::max(1, round_to<int32_t>(t));
  const int32_t n = round_to<int32_t>(2.5f * t);
  for (float s : {-1.0f, 1.0f}) {
    const CanvasPoint paw{ax + 0.912f * L * s, Y - 1.7f * H - 0.8f * hd + 1.6f * k * s};
    p.stroke({ax + 0.336f * L * s, Y - 0.85f * H}, paw, 1.3f * th, th, c7);
    p.ellipse(paw, 0.7f * th, 0.6f * th, c8);
    // Three claws out of each raised paw, the middle one a pixel shorter.
    const int64_t cx = round_to<int32_t>(paw.x);
    // The sums are done in 64 bits so that subtracting from an extreme 32-bit coordinate cannot
    // overflow. The claws start one gap and one pixel above the paw's upper edge and grow upward.
    const int64_t top = int64_t(round_to<int32_t>(paw.y - 0.6f * th)) - g - 1;
    const int64_t cols[3] = {cx - g, cx, cx + g};
    // With a unit of 2 pixels the outer claws are 6 pixels long, the middle one 5, and they stand
    // 2 columns apart. If n rounds to 0, the middle claw vanishes and the outer ones keep one
    // pixel.
    const int64_t lengths[3] = {int64_t(n) + 1, n, int64_t(n) + 1};
    for (int i = 0; i < 3; ++i)
      for (int64_t k2 = 0; k2 < lengths[i]; ++k2) set_label(p.c, cols[i], top - k2, RegionCode::Line);
  }
}

void pose_on_back(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, th = p.th, ax = p.ax, gy = p.gy;
  p.chest_hidden();
  const float a = gy - 0.95f * H;
  // The hind legs pedal: each frame swaps the near and far leg ends.
  const CanvasPoint bent_knee{ax - 0.4f * L, a - 2.0f * H}, bent_paw{ax - 0.95f * L, a - 1.5f * H};
  const CanvasPoint high_knee{ax - 0.05f * L, a - 2.1f * H}, high_paw{ax - 0.5f * L, a - 2.9f * H};
  const bool first = p.f == 0;
  const CanvasPoint far_knee = first ? bent_knee : high_knee, far_paw = first ? bent_paw : high_paw;
  const CanvasPoint near_knee = first ? high_knee : bent_knee, near_paw = first ? high_paw : bent_paw;
  // Moves the knee and paw of each foreleg against each other. On frame 0 the far knee is 0.8
  // units higher and its paw 0.8 lower; on the near leg the knee is lower and the paw higher. On
  // frame 1 it is zero.
  const float z = first ? 0.8f * t : 0.0f;
  const float w0 = 1.6f * th, w1 = th;
  p.tail({ax - 0.8f * L, gy - 1.5f * t}, {ax - 1.25f * L, gy - 0.3f * t}, {ax - 1.6f * L + p.o1, gy - 2.2f * t});
  p.leg({ax - 0.45f * L, a - 0.3f * H}, far_knee, far_paw, w0, w1, c3);
  p.leg({ax + 0.3f * L, a - 0.5f * H}, {ax + 0.65f * L, a - 2.0f * H - z}, {ax + 0.45f * L, a - 2.5f * H + z}, w0, w1,
        c3);
  p.ellipse(ax - 0.35f * L, a, 0.5f * L, 0.95f * H, c2);
  p.body_ellipse(ax + 0.15f * L, a + 0.05f * H, 0.6f * L, 0.85f * H);
  p.leg({ax - 0.3f * L, a - 0.4f * H}, near_knee, near_paw, w0, w1, c7);
  // The head comes after the near hind leg but before the near foreleg, so that foreleg passes in
  // front of it.
  draw_head_mirrored(p.c, p.m, ax + 0.95f * L, gy - hd, 0.2f, false, true);
  p.leg({ax + 0.35f * L, a - 0.4f * H}, {ax + 0.5f * L, a - 2.2f * H + z}, {ax + 0.28f * L, a - 2.6f * H - 0.5f * z},
        w0, w1, c7);
}

// ---------------------------------------------------------------- climbing

void pose_climb_up(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, lg = p.lg, ax = p.ax, gy = p.gy;
  const StrideLayout k = stride_layout(p.f);
  LabelCanvas scratch = new_label_canvas(p.c.width, p.c.height);
  // A stride is drawn lying down on a separate canvas because the turn below has to move every
  // pixel of it. The returned head position is turned the same way and used to place the head,
  // which is drawn directly on the real canvas.
  const CanvasPoint head = draw_stride_body(scratch, p.m, k, false, 0.0f, false);
  // Stand the profile upright: the ground becomes the wall, the head points up.
  const float z = ax - 0.605f * L - 8.0f * t;
  // A quarter turn: height above the ground becomes distance from the wall at ax, and distance
  // along the ground becomes height. A point 10 to the right of z and 4 above the ground lands at
  // ax - 4, 10 above gy.
  auto upright = [&](CanvasPoint q) { return CanvasPoint{q.y - gy + ax, gy - (q.x - z)}; };
  for (uint64_t j = 0; j < scratch.height; ++j) {
    for (uint64_t i = 0; i < scratch.width; ++i) {
      const RegionCode code = scratch.codes[size_t(j * scratch.width + i)];
      // Empty pixels are skipped so that the scratch background does not erase what the real
      // canvas already holds. The turn keeps a spacing of one pixel, so copying pixel by pixel
      // leaves no holes, and the added 0.5 turns pixel centres rather than corners.
      if (code == RegionCode::Empty) continue;
      const float x = float(i), y = float(j);
      set_label(p.c, floor_to<int32_t>(y + 0.5f - gy + ax), floor_to<int32_t>(gy - (x + 0.5f - z)), code);
    }
  }
  const CanvasPoint body = upright({scratch.body.cx, scratch.body.cy});
  // Only the codes are copied above, so the body hint has to be turned by hand. A quarter turn
  // swaps the two half axes.
  p.c.body = Ellipse{body.x, body.y, scratch.body.ry, scratch.body.rx};
  p.chest_hidden();
  const CanvasPoint h = upright(head);
  draw_head_rotated(p.c, p.m, h.x + 0.3f * hd, h.y + 0.2f * hd, 0.7f, 0.6f);
  const float g = ax - 0.95f * lg - 0.85f * H - k.bob * t + k.rear * t;
  const float j = gy - (ax - 0.97f * k.stretch * L - z);
  // The bend of the tail is held at least one pixel above the ground row, which matters when the
  // tail root is already low.
  p.tail({g, j}, {g - 6.0f * t, std::min(j + 2.0f * t, gy - 1.0f)}, {g - 11.0f * t, j - 1.5f * t + p.o1});
}

void pose_climb_back(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, th = p.th, lg = p.lg, ax = p.ax;
  constexpr std::array<float, 4> kSwing = {1.0f, 0.0f, -1.0f, 0.0f};
  const float s = kSwing[p.f & 3u];
  // Placed from the top of the canvas: a foreleg at full reach goes 1.5 head sizes above the head
  // centre, and three are reserved here besides the ear.
  const float y0 = 3.0f * hd + p.er + 1.0f;
  const float x = ax + 0.8f * s * t;
  const float c = y0 + 0.6f * hd + 0.72f * L + 0.6f * std::fabs(s) * t;
  const float b = c + 0.72f * L;
  p.tail({x, b - t}, {x - 0.945f * H * s, b + 4.0f * t}, {x - 0.42f * H * s + p.o1, b + 7.0f * t});
  for (float r : {-1.0f, 1.0f}) {
    // The opposite sign makes fore and hind leg of one side draw together. On frame 0 the right
    // forepaw is 1.5 head sizes above the head centre and the right hind paw only 0.1 leg lengths
    // below b, while the left side is stretched out at 0.8. On frames 1 and 3 both sides match.
    const float q = -r * s;
    const CanvasPoint knee{x + 1.05f * H * r * (1.25f + 0.45f * (1.0f - q)), b - (1.0f - 2.0f * q) * t};
    p.stroke({x + 0.63f * H * r, b - 2.0f * t}, knee, 1.6f * th, th, c7);
    p.paw(knee, {x + 1.05f * H * r * (1.05f + 0.25f * (1.0f - q)), b + (0.45f + 0.35f * q) * lg}, c7);
  }
  p.body_ellipse(x, c, 1.05f * H, 0.72f * L);
  draw_back_head(p.c, p.m, ax + 0.96f * s * t, y0);
  for (float r : {-1.0f, 1.0f}) {
    const CanvasPoint elbow{x + (0.5f * hd + 1.575f * H) * r, y0 + (0.3f - 0.6f * s * r) * hd};
    p.stroke({x + 0.7875f * H * r, y0 + hd}, elbow, 1.6f * th, th, c7);
    p.paw(elbow, {x + (0.9f * hd + 1.365f * H - 0.4f * s * r * t) * r, y0 - (0.6f + 0.9f * s * r) * hd}, c7);
  }
}

void pose_sit_back(Painter& p) {
  const float t = p.t, H = p.H, hd = p.hd, th = p.th, ax = p.ax, gy = p.gy;
  // The body ellipse has a half height of 1.35 body heights, so its lower edge ends one unit above
  // the ground. Haunches and paws are drawn first and show only where they stick out past it.
  const float c = gy - 1.35f * H - t;
  p.tail({ax, gy - t}, {ax + 1.25f * H, gy + 0.5f * t}, {ax + 2.125f * H, gy - 2.5f * t});
  for (float r : {-1.0f, 1.0f}) {
    p.ellipse(ax + H * r, gy - 1.2f * th, 1.6f * th, 1.1f * th, c7);
    p.paw({ax + 0.6875f * H * r, c - 0.54f * H}, {ax + 0.875f * H * r, gy - 0.5f}, c7);
  }
  p.body_ellipse(ax, c, 1.25f * H, 1.35f * H);
  draw_back_head(p.c, p.m, ax, c - 1.35f * H - 0.5f * hd);
}

void pose_reach_up(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, th = p.th, ax = p.ax, gy = p.gy;
  constexpr std::array<float, 4> kSwing = {0.0f, 1.0f, 0.0f, -1.0f};
  const float s = kSwing[p.f & 3u];
  const float e = ax - 0.45f * L;
  const float h = gy - 0.5f * p.lg - 0.6f * H;
  // One amount drives all four legs: the far forepaw adds it and the near one subtracts it, and
  // the hind legs do the same in reverse, so the near foreleg moves with the far hind leg. The
  // chest follows with 0.3 of it.
  const float k = 1.6f * s * t;
  const float q = ax - 0.3f * L;
  const float j = h - 2.3f * H - 0.3f * k;
  const float u = j - 2.4f * hd;
  p.paw({q + t, j}, {ax - 0.6f * t, u + k}, c3);
  const CanvasPoint knee{ax - 2.2f * t, h - 0.3f * H - k};
  p.stroke({e, h}, knee, 1.9f * th, th, c3);
  p.stroke(knee, {ax - 0.8f * t, h + 0.9f * H - k}, th, 0.9f * th, c3);
  p.tail({e - 0.5f * H, h + 0.5f * H}, {e - 1.25f * L, h + H}, {e - 1.15f * L + (p.odd ? 0.6f * t : 0.0f), h - H});
  p.ellipse(e, h, 0.4f * L, 1.1f * H, c2);
  p.stroke({e, h}, {q, j}, 2.1f * H, 1.8f * H, c2);
  p.body_ellipse(q, j, 0.95f * H, 0.3f * L);
  const CanvasPoint foot{ax - 3.0f * t, h + 0.3f * H + k};
  p.stroke({e + t, h + 0.3f * H}, foot, 2.0f * th, 1.1f * th, c7);
  // Only a negative amount is passed on, so the paw can lift but never sinks. On frame 3 it is 2.1
  // units above the ground, on the other frames 0.5.
  p.paw(foot, {ax - t, gy - 0.5f * t + std::min(k, 0.0f)}, c7);
  p.side_head(ax - 1.9f * hd, j - 0.55f * hd, 0.2f);
  p.paw({q + 1.5f * t, j + 0.3f * H}, {ax - 0.9f * t, u + 0.8f * hd - k}, c7);
}

void pose_scratch(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, ax = p.ax, gy = p.gy;
  const float o = ax - 1.35f * L, m = gy - 0.75f * p.lg;
  const float q = ax - 0.85f * L, n = m - 2.5f * H;
  const float pw = n - 1.7f * H;
  // The forepaws rake in opposite directions because one adds this and the other subtracts it.
  // Measured from pw, frame 0 has them 0.4 and 1.4 units up; on frame 1 the far one is 3.2 up and
  // the near one 1.4 down.
  const float k = p.odd ? -1.4f * t : 1.4f * t;
  p.hind({o + t, m}, {o + 2.0f * t, gy}, c3);
  p.front({ax - 0.65f * L + t, n}, {ax - 0.7f * t, pw - 1.8f * t + k}, c3);
  p.tail({o - 0.6f * H, m + 0.3f * H}, {o - 0.6f * L, m + 1.2f * H},
         {o - 0.8f * L + (p.odd ? 0.6f * t : 0.0f), m - 0.6f * H});
  p.ellipse(o, m, 0.4f * L, 1.15f * H, c2);
  p.stroke({o, m}, {q, n}, 2.3f * H, 1.9f * H, c2);
  p.body_ellipse(q, n, 0.32f * L, 1.05f * H);
  p.hind({o, m}, {o + 0.5f * t, gy}, c7);
  const float hx = q - 0.45f * hd;
  const float hy = n - 0.4f * H - 0.75f * hd;
  p.neck({q, n - 0.4f * H}, {hx - 0.3f * hd, hy + 0.4f * hd});
  p.side_head(hx, hy, 0.25f);
  p.front({ax - 0.65f * L, n + 0.2f * H}, {ax - 0.7f * t, pw - k}, c7);
}

// The ledge of poses 30 and 32 lies a whole number of pixels above the ground
// row, so the window can move down by exactly that drop.
float ledge_y(const Painter& p) { return p.gy - std::round(1.4f * p.lg); }

void pose_mantle(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, ax = p.ax, gy = p.gy;
  const float l = ledge_y(p);
  p.chest_hidden();
  // The rump hangs 1.2 body heights below the ledge and the chest is 0.8 above it. The trunk
  // stroke joins the two centres, so the body crosses the edge, with the near forepaw resting
  // exactly on the ledge line.
  const float m = ax - 0.35f * L, i = l + 1.2f * H;
  const float k = ax + 0.35f * L, j = l - 0.8f * H;
  p.paw({m + t, i}, {m + 0.5f * t, gy - t}, c3);
  p.tail({m - 0.2f * L, i + 0.4f * H}, {m - 0.4f * L, gy}, {m - 0.1f * L + p.o1, gy - t});
  p.ellipse(m, i, 0.4f * L, H, c2);
  p.stroke({m, i}, {k, j}, 2.0f * H, 1.8f * H, c2);
  p.body_ellipse(k, j, 0.4f * L, 0.85f * H);
  p.paw({m, i}, {m - 0.5f * t, gy - 0.5f * t}, c7);
  p.paw({k + 0.5f * t, j}, {k + 0.5f * L, l}, c7);
  p.side_head(k + 0.55f * L, j - 0.6f * H - 0.6f * hd, 0.0f);
}

void pose_hang_ledge(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, th = p.th, lg = p.lg, ax = p.ax, gy = p.gy;
  // The room needed under the ledge. The hanging body ends 1.23 lengths below it and the hind feet
  // 0.9 leg lengths further down; this drop is slightly larger than that sum. Rounding can take
  // away up to half a pixel, so the feet are also limited to the ground line below.
  const float R = std::round(0.95f * lg + 1.26f * L + t);
  const float l = gy - R;
  const bool pulled = p.f == 1;  // frame 1 pulls up: head lower, right hind leg drawn up
  // On frame 0 the head centre is 0.3 head sizes above the ledge and on frame 1 it is 1.25. The
  // body centre goes from 0.63 to 0.18 lengths below the ledge at the same time.
  const float a = pulled ? 1.25f * hd : 0.3f * hd;
  const float x = pulled ? 1.5f * t : -t;
  const float c = pulled ? l + 0.18f * L : l + 0.63f * L;
  const float b = c + 0.6f * L;
  p.chest_hidden();
  p.tail({ax, b - t}, {ax - 0.55f * H, b + 3.0f * t}, {ax - 0.22f * H + x, std::min(b + 8.0f * t, gy)});
  for (float r : {-1.0f, 1.0f}) {
    const bool up = pulled && r > 0.0f;
    const CanvasPoint knee =
        up ? CanvasPoint{ax + 2.09f * H * r, b - 2.5f * t} : CanvasPoint{ax + 0.935f * H * r, b + 0.45f * lg};
    const CanvasPoint foot = up ? CanvasPoint{ax + 1.65f * H * r, b + 0.25f * lg}
                                : CanvasPoint{ax + 0.825f * H * r, std::min(b + 0.9f * lg, gy)};
    p.leg({ax + 0.66f * H * r, b - 1.5f * t}, knee, foot, 1.6f * th, th, c7);
  }
  p.body_ellipse(ax, c, 1.1f * H, 0.6f * L);
  draw_back_head(p.c, p.m, ax, l - a);
  for (float r : {-1.0f, 1.0f}) {
    const CanvasPoint elbow = pulled ? CanvasPoint{ax + (2.09f * H + 0.6f * hd) * r, c - 0.39f * L + 0.5f * t}
                                     : CanvasPoint{ax + (1.87f * H + 0.8f * hd) * r, l - hd};
    // The paw end depends on neither frame nor body height, so the grip stays fixed while
    // shoulders and elbows move. The forelegs come last and lie over body and head.
    p.leg({ax + 0.88f * H * r, c - 0.39f * L}, elbow, {ax + (1.705f * H + 0.6f * hd) * r, l - 0.5f * t}, 1.6f * th, th,
          c7);
  }
}

void pose_ledge_sleep(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, th = p.th, lg = p.lg, ax = p.ax;
  const float l = ledge_y(p);
  p.tail({ax - 0.9f * L, l - 0.7f * H}, {ax - 1.75f * L, l - 0.6f * H},
         {ax - 1.55f * L + (p.odd ? 0.72f * t : 0.0f), l + 0.8f * lg});
  p.ellipse(ax - 0.35f * L, l - 1.15f * H, 0.72f * L, 1.2f * H, c2);
  p.body_ellipse(ax + 0.25f * L, l - 0.8f * H, 0.62f * L, 0.85f * H);
  // The body lies flat on the edge: nothing of it below the ledge.
  const int64_t first_row = std::max<int64_t>(saturate_cast<int32_t>(std::ceil(l)), 0);
  for (int64_t j = first_row; uint64_t(j) < p.c.height; ++j)
    for (uint64_t i = 0; i < p.c.width; ++i) {
      RegionCode& code = p.c.codes[size_t(uint64_t(j) * p.c.width + i)];
      // Only body pixels are removed; the tail has its own code and keeps hanging over the edge.
      // This has to happen before the head and the dangling legs are drawn, so that it cannot cut
      // into them.
      if (code == c2) code = RegionCode::Empty;
    }
  p.side_head(ax + 0.95f * L, l - 0.8f * hd, 0.3f);
  struct Dangle {
    float v;
    RegionCode leg, paw;
  };
  // The far leg goes first, 0.22 body lengths further back and 0.22 leg lengths shorter: its tip
  // height is 0.48 leg lengths below the ledge, the near one's 0.7. The far paw keeps the leg's
  // code, while the near paw has its own.
  for (const Dangle& g : {Dangle{-0.22f, c3, c3}, Dangle{0.0f, c7, c8}}) {
    const float x = ax + (g.v + 0.5f) * L;
    const float y = l + (g.v + 0.7f) * lg;
    const float tip = x + 0.1f * L + (p.odd ? 0.36f * t : 0.0f);
    // The tail drawer is used because it takes a bend point, which gives a limp leg its curve; a
    // plain stroke would be straight.
    draw_tail(p.c, {x, l - 0.4f * H}, {x + 0.22f * L, l + 0.25f * lg}, {tip, y}, 1.2f * th, th, g.leg);
    p.ellipse(tip - 0.35f * th, y + 0.35f * th, 0.6f * th, 0.7f * th, g.paw);
  }
}

// ---------------------------------------------------------------- hissing

void pose_hiss(Painter& p) {
  const float t = p.t, L = p.L, H = p.H, hd = p.hd, ax = p.ax, gy = p.gy;
  constexpr float kPi = 3.14159265f;
  const float z = gy - 1.1f * p.lg - 0.75f * H;
  // On frame 1 the arch grows by 0.6 units and the tail tip rises by the same amount.
  const float r = p.f == 1 ? 0.6f * t : 0.0f;
  p.paw({ax - 0.5f * L + t, z}, {ax - 0.5f * L, gy}, c3);
  p.front({ax + 0.5f * L + t, z}, {ax + 0.5f * L + 1.5f * t, gy}, c3);
  // A fat upright tail: the same curve twice, side by side.
  for (float dx : {0.0f, t})
    p.tail({ax - 0.85f * L + dx, z - 0.3f * H}, {ax - 1.3f * L + dx, z - 1.6f * H},
           {ax - 0.95f * L + dx, z - 2.7f * H - r});
  draw_body(p.c, ax, z, L, H);
  const float arch = 0.85f * H + r;
  p.ellipse(ax - 0.15f * L, z - 0.75f * H, 0.62f * L, arch, c2);
  // Fur standing up along the arch, long and short spikes alternating per frame.
  for (uint32_t l = 0; l <= 5; ++l) {
    // Runs from -0.78 to 0.42 across the arch, so the value under the square root below stays
    // positive; the smallest is about 0.39. More spikes or a wider step must keep this between -1
    // and 1.
    const float u = 0.24f * float(l) - 0.78f;
    const float x = ax - 0.15f * L + 0.62f * L * u;
    // The upper edge of the arch ellipse at this x, from the same centre and half axes. If the
    // ellipse above changes, this has to change with it or the spikes float or sink.
    const float e = z - 0.75f * H - std::sqrt(1.0f - u * u) * arch;
    const float g = (l & 1u) == (p.f & 1u) ? 1.9f : 1.2f;
    // The base lies 0.8 units inside the arch, so the spike grows out of the fur without a gap.
    p.triangle({x - 0.9f * t, e + 0.8f * t}, {x + 0.9f * t, e + 0.8f * t}, {x - 0.5f * t, e - g * t}, c2);
  }
  EffortLine bristles[5];
  for (uint32_t k = 0; k < 5; ++k) {
    // From 1.2 to 1.8 times pi the sine is negative, which means upward here, so the lines fan
    // over the back from left to right. Frame 1 turns them all by 0.07 pi and swaps which ones
    // stand 12 percent further out.
    const float a = (1.2f + 0.15f * float(k) + (p.f == 1 ? 0.07f : 0.0f)) * kPi;
    const float w = (k & 1u) == (p.f & 1u) ? 1.0f : 1.12f;
    bristles[k] =
        EffortLine{ax - 0.15f * L + 0.806f * L * std::cos(a) * w,
                   z - 0.75f * H + (4.0f * t + 1.3f * arch) * std::sin(a) * w, 2.4f * std::cos(a), 2.4f * std::sin(a)};
  }
  draw_lines(p.c, p.m, bristles);
  p.paw({ax - 0.5f * L, z}, {ax - 0.5f * L - t, gy}, c7);
  p.front({ax + 0.5f * L, z}, {ax + 0.5f * L + 0.5f * t, gy}, c7);
  const float hx = ax + 0.95f * L;
  const float hy = z - 0.15f * H - 0.2f * hd;
  p.side_head(hx, hy, 1.0f);
  p.ellipse(hx + 0.82f * hd, hy + 0.45f * hd, 0.2f * hd, 0.24f * hd, RegionCode::Mouth);
  // Set after the head for the same reason as in pose_yawn, and moved a little lower because the
  // head is turned.
  p.c.nose = CanvasPoint{hx + hd, hy + 0.08f * hd};
}

// Lengths no look can give (NaN, infinite, or longer than the sprite is wide
// and high together) would make every stroke cover the canvas thousands of
// times over, and an anchor or ground that far off draws nothing visible
// after a long time; such metrics draw nothing.
bool drawable(const SpriteMetrics& m) {
  const float limit = float(m.width) + float(m.height);
  // The test is written as a negated "less or equal" so that NaN fails it too; a plain "greater
  // than" would let NaN through. On a 64 by 48 sprite, 112 still passes.
  for (float v : {m.unit, m.body_length, m.body_height, m.head, m.leg, m.leg_thickness, m.ear, m.tail_thickness,
                  m.detail, m.anchor_x, m.ground_y})
    if (!(std::fabs(v) <= limit)) return false;
  return true;
}

}  // namespace

// An unknown pose counts as one frame here, while draw_pose stops on it with a check. Callers can
// ask for the count without testing the number first.
uint32_t pose_frame_count(uint8_t pose) { return pose < kPoseCount ? kPoses[pose].frames : 1u; }

Eyes draw_pose(LabelCanvas& canvas, const SpriteMetrics& metrics, uint8_t pose, uint32_t frame, Eyes eyes) {
  // Has to come before the table lookup, which would otherwise read past the end. It also covers
  // the switch, which has no default.
  TAVLIN_CHECK(pose < kPoseCount, "pose number out of range");
  const PoseInfo& info = kPoses[pose];
  const uint32_t f = frame & (info.frames - 1u);
  // The canvas is left untouched, but the caller still gets the eyes that belong to the pose and
  // frame.
  if (!drawable(metrics)) return eyes_for(info, f, eyes);
  Painter p(canvas, metrics, f);
  switch (pose) {
    case 0: pose_standing(p, false); break;
    case 1: pose_standing(p, true); break;
    case 2: pose_running(p); break;
    case 3: pose_sit(p); break;
    case 4: pose_sit_lick(p); break;
    case 5: pose_loaf(p); break;
    case 6: pose_curled(p); break;
    case 7: pose_stretch(p); break;
    case 8: pose_fall(p); break;
    case 9: pose_scruff(p); break;
    case 10: pose_bowl(p); break;
    case 11: pose_front_sit(p, false); break;
    case 12: pose_climb_up(p); break;
    case 13: pose_climb_back(p); break;
    case 14: pose_jump_crouch(p); break;
    case 15: pose_sit_back(p); break;
    case 16: pose_reach_up(p); break;
    case 17: pose_scratch(p); break;
    case 18: pose_yawn(p); break;
    case 19: pose_front_lick(p); break;
    case 20: pose_flank_groom(p); break;
    case 21: pose_crouch(p, false); break;
    case 22: pose_fall_claws(p); break;
    case 23: pose_front_sit(p, true); break;
    case 24: pose_crouch(p, true); break;
    case 25: pose_swat(p); break;
    case 26: pose_on_back(p); break;
    case 27: pose_hiss(p); break;
    case 28: pose_sneak(p); break;
    // The gallop has no function of its own: the shared stride drawer that pose_climb_up also uses
    // does the whole pose on the real canvas, here with both flags set and the tail offset passed
    // in.
    case 29: draw_stride_body(canvas, metrics, gallop_layout(f), true, p.o1, true); break;
    case 30: pose_mantle(p); break;
    case 31: pose_hang_ledge(p); break;
    case 32: pose_ledge_sleep(p); break;
  }
  return eyes_for(info, f, eyes);
}

}  // namespace tavlin
