// render_sprite in stages over one label canvas:
//   1. pose        draw_pose paints the region codes and hints
//   2. fur         medium and long coats grow fluff round body, head and tail
//   3. lines       inner-line mask where a part lies over a deeper one; outline ring
//   4. face        eyes, nose and mouth at the resolution of the detail
//   5. colour      by region and coat pattern, shaded, greyed, inner lines darkened
//   6. rim         the light rim round a dark coat

#include "core/art/render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/art/color.h"
#include "core/art/pose.h"
#include "core/base/convert.h"

namespace tavlin {
namespace {

using RC = RegionCode;

// Colour values here keep blue in the high byte and red in the low one, so #FFFFF4 is written
// 0xF4FFFF; opaque_pixel turns the order round when the pixel is stored.
constexpr uint32_t kHighlight = 0xF4FFFFu;  // #FFFFF4
constexpr uint32_t kOpenMouth = 0x382A7Au;  // #7A2A38
constexpr uint32_t kBlack = 0x000000u;
constexpr uint32_t kWhite = 0xFFFFFFu;

// The four neighbours in the order the stages look at them: right, left, down, up.
constexpr int32_t kNeighbourDx[4] = {1, -1, 0, 0};
constexpr int32_t kNeighbourDy[4] = {0, 0, 1, -1};

// label_at with the wider coordinates of the loops; anything beyond the 32-bit range is outside.
RC at(const LabelCanvas& c, int64_t x, int64_t y) {
  // Checked before the cast, which would otherwise wrap: x = 4294967296 would become column 0 and
  // read a real pixel.
  if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return RC::Empty;
  return label_at(c, int32_t(x), int32_t(y));
}

// Row by row and with no range check, so x must be below width and y below height. The codes, the
// inner mask and the sprite's pixels share this index.
size_t index_of(const LabelCanvas& c, uint64_t x, uint64_t y) { return size_t(y * c.width + x); }

// ---- fur and lines ----------------------------------------------------------

bool is_limb(RC code) { return code == RC::FarLeg || code == RC::NearLeg || code == RC::NearPaw; }
bool grows_fur(RC code) { return code == RC::Body || code == RC::Head || code == RC::Tail; }

// How far forward a fur part lies: a pixel beside a deeper part gets an inner line.
int depth_of(RC code) {
  switch (code) {
    case RC::FarLeg: return 0;
    case RC::Tail: return 1;
    case RC::Body:
    case RC::NearLeg:
    case RC::NearPaw: return 2;
    case RC::Head:
    case RC::Ear:
    case RC::Muzzle: return 3;
    default: return -1;
  }
}

// Fills c.inner and leaves the codes alone; the colour stage darkens the marked pixels. Only the
// deeper side of a border is marked, which keeps the line thin: where Tail (1) meets Body (2) the
// tail pixel is marked, while the body pixel finds 1 > 2 false.
void mark_inner_lines(LabelCanvas& c) {
  for (uint64_t y = 0; y < c.height; ++y) {
    for (uint64_t x = 0; x < c.width; ++x) {
      const int own = depth_of(c.codes[index_of(c, x, y)]);
      if (own < 0) continue;
      for (int k = 0; k < 4; ++k) {
        if (depth_of(at(c, int64_t(x) + kNeighbourDx[k], int64_t(y) + kNeighbourDy[k])) > own) {
          c.inner[index_of(c, x, y)] = 1;
          break;
        }
      }
    }
  }
}

// The ring takes Empty pixels, so the figure grows by one pixel and no part loses any. A part that
// already fills a border column has no room for its ring there.
void add_outline(LabelCanvas& c) {
  std::vector<size_t> ring;
  for (uint64_t y = 0; y < c.height; ++y) {
    for (uint64_t x = 0; x < c.width; ++x) {
      if (c.codes[index_of(c, x, y)] != RC::Empty) continue;
      for (int k = 0; k < 4; ++k) {
        // This compares enum values: codes numbered above Line count as parts, so Empty must not
        // be. Lines already on the canvas get no ring of their own.
        if (uint8_t(at(c, int64_t(x) + kNeighbourDx[k], int64_t(y) + kNeighbourDy[k])) > uint8_t(RC::Line)) {
          ring.push_back(index_of(c, x, y));
          break;
        }
      }
    }
  }
  for (size_t i : ring) c.codes[i] = RC::Line;
}

// ---- face -------------------------------------------------------------------

void replace_in_rect(LabelCanvas& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, RC from, RC to) {
  // Both corners are included, and a reversed rectangle changes nothing. The 64-bit counters let
  // the loop end even when a corner is the largest 32-bit value.
  for (int64_t y = y0; y <= y1; ++y)
    for (int64_t x = x0; x <= x1; ++x)
      if (at(c, x, y) == from) set_label(c, x, y, to);
}

void paint_detailed_eye(LabelCanvas& c, CanvasPoint p, Eyes eyes, float d, bool young) {
  const float x = p.x + 0.3f * d;
  const float y = p.y + 0.6f * d;
  const float rx = young ? 0.95f * d : 0.75f * d;
  const float ry = young ? 1.15f * d : 0.95f * d;
  const int32_t left = floor_to<int32_t>(x - rx);
  const int32_t right = saturate_cast<int32_t>(std::ceil(x + rx));
  if (eyes == Eyes::Shut) {
    // A smile-shaped arc: the ends one row higher than the middle.
    const int32_t row = floor_to<int32_t>(y + 0.2f * d);
    // With d = 2, an adult and p.x = 10, x is 10.6 and the columns run from 9 to 13. Columns 10
    // and 11 lie within 0.9 of x and stay on the row; 9, 12 and 13 go one row up.
    for (int64_t col = left; col <= right; ++col) {
      const bool end = std::fabs(float(col) - x) > 0.6f * rx;
      set_label(c, col, end ? int64_t(row) - 1 : int64_t(row), RC::Line);
    }
    return;
  }
  fill_ellipse(c, x, y, rx, ry, RC::Eye);
  if (eyes == Eyes::Half) {
    // The lid gets the Head code, so the coat pattern colours it like the fur around. It ends just
    // above floor(y), the row where a half-shut eye's pupil begins.
    replace_in_rect(c, left, floor_to<int32_t>(y - ry), right, floor_to<int32_t>(y) - 1, RC::Eye, RC::Head);
  }
  const int32_t pupil = floor_to<int32_t>(x + 0.15f * d);
  const int32_t top = eyes == Eyes::Half ? floor_to<int32_t>(y) : floor_to<int32_t>(y - 0.8f * ry);
  replace_in_rect(c, pupil, top, pupil, floor_to<int32_t>(y + 0.8f * ry), RC::Eye, RC::Line);
  if (eyes == Eyes::Open) {
    const int32_t hx = floor_to<int32_t>(x - 0.35f * rx);
    const int32_t hy = floor_to<int32_t>(y - 0.45f * ry);
    // The pupil may already hold this pixel when both columns round to the same one; then the
    // pupil stays whole and the eye gets no highlight.
    if (at(c, hx, hy) == RC::Eye) set_label(c, hx, hy, RC::EyeHighlight);
  }
}

// A triangle with its tip down, and a mouth line running left beneath it for ceil(0.6 * d)
// columns: 2 at d = 2, 3 at d = 4. The lower limit on m matters for small details: at d = 1.5 the
// scaled size would be only 0.675.
void paint_detailed_nose(LabelCanvas& c, CanvasPoint n, float d) {
  const float x = n.x - 0.6f * d;
  const float m = std::max(0.45f * d, 0.8f);
  fill_triangle(c, x - m, n.y - 0.6f * m, x + m, n.y - 0.6f * m, x + 0.3f * m, n.y + 0.7f * m, RC::Nose);
  const int64_t row = int64_t(floor_to<int32_t>(n.y + 0.7f * m)) + 1;
  const int64_t start = floor_to<int32_t>(x + 0.2f * m);
  const int64_t length = saturate_cast<int32_t>(std::ceil(0.6f * d));
  for (int64_t col = start; col > start - length; --col) {
    const RC code = at(c, col, row);
    if (code == RC::Muzzle || code == RC::Head) set_label(c, col, row, RC::Line);
  }
}

// Eyes are fixed blocks here: one by two pixels when open, two by two for the young, a single eye
// pixel with lid lines when half shut, two line pixels when shut.
void paint_small_eye(LabelCanvas& c, CanvasPoint p, Eyes eyes, bool young) {
  const int64_t X = floor_to<int32_t>(p.x);
  const int64_t Y = floor_to<int32_t>(p.y);
  switch (eyes) {
    case Eyes::Open:
      set_label(c, X, Y, RC::Eye);
      set_label(c, X, Y + 1, RC::Eye);
      if (young) {
        set_label(c, X + 1, Y, RC::Eye);
        set_label(c, X + 1, Y + 1, RC::Eye);
      }
      break;
    case Eyes::Half:
      set_label(c, X, Y, RC::Line);
      set_label(c, X, Y + 1, RC::Eye);
      set_label(c, X + 1, Y + 1, RC::Line);
      break;
    case Eyes::Shut:
      set_label(c, X, Y + 1, RC::Line);
      set_label(c, X + 1, Y + 1, RC::Line);
      break;
  }
}

void paint_small_nose(LabelCanvas& c, CanvasPoint n) {
  int64_t X = floor_to<int32_t>(n.x);
  const int64_t Y = floor_to<int32_t>(n.y);
  // A nose on the outline would break the ring, so it moves one column back into the head. This
  // needs the ring to be painted before the face.
  if (at(c, X, Y) == RC::Line) --X;
  set_label(c, X, Y, RC::Nose);
}

void paint_face(LabelCanvas& c, const SpriteMetrics& m, Eyes eyes) {
  const float d = m.detail;
  if (d >= 1.5f) {
    for (CanvasPoint p : c.eyes) paint_detailed_eye(c, p, eyes, d, m.young);
    if (c.nose) paint_detailed_nose(c, *c.nose, d);
  } else {
    for (CanvasPoint p : c.eyes) paint_small_eye(c, p, eyes, m.young);
    if (c.nose) paint_small_nose(c, *c.nose);
  }
}

// ---- colour -----------------------------------------------------------------

struct Palette {
  uint32_t base, stripe, accent, patch, outline, inner_ear, nose, eye;
};

// Values meet Palette's fields by position and all eight have one type, so a changed order would
// compile and swap colours.
Palette palette_of(const Coat& coat) {
  return Palette{to_bgr(coat.base),    to_bgr(coat.stripe),    to_bgr(coat.accent), to_bgr(coat.patch),
                 to_bgr(coat.outline), to_bgr(coat.inner_ear), to_bgr(coat.nose),   to_bgr(coat.eye)};
}

// Everything the pattern rules read about one fur pixel.
struct FurPixel {
  RC code;
  float px, py;
  // Position in units of detail, so stripes and patches keep their size relative to the cat. At d
  // = 2 pixel column 5 has px 5.5 and col_cell 2.
  uint32_t col_cell, row_cell;
};

// Refers to locals of render_sprite, so it must not outlive that call.
struct PatternContext {
  const LabelCanvas& c;
  const SpriteMetrics& m;
  const Palette& pal;
  Pattern pattern;
  uint32_t seed;
};

bool chest_usable(const LabelCanvas& c) { return c.chest.kind == ChestKind::Visible; }

// y grows downward, so this is the lower body from a little behind its centre to the front. For a
// body at (20, 20) with rx 10 and ry 6 it means px > 16.5 and py > 21.8.
bool in_belly(const PatternContext& k, const FurPixel& f) {
  const Ellipse& b = k.c.body;
  return f.code == RC::Body && f.px > b.cx - 0.35f * b.rx && f.py > b.cy + 0.3f * b.ry;
}

bool in_chest_front(const PatternContext& k, const FurPixel& f) {
  const Ellipse& b = k.c.body;
  return f.code == RC::Body && f.px > b.cx + 0.45f * b.rx && f.py > b.cy - 0.4f * b.ry;
}

// One cell in four is a stripe, and it moves one cell left every three rows: column 0 in rows 0 to
// 2, column 3 in rows 3 to 5.
uint32_t tabby_color(const PatternContext& k, const FurPixel& f) {
  return (f.col_cell + f.row_cell / 3u) % 4u == 0u ? k.pal.stripe : k.pal.base;
}

// Forehead stripes: the band above the eyes, near the head's middle.
bool in_forehead(const PatternContext& k, const FurPixel& f) {
  const HeadHint& h = k.c.head;
  return f.py < h.y - 0.3f * h.size && std::fabs(f.px - h.x) <= 0.55f * h.size;
}

uint32_t solid(const PatternContext& k, const FurPixel& f) {
  return f.code == RC::Muzzle ? lerp_color(k.pal.base, k.pal.accent, 0.35f) : k.pal.base;
}

uint32_t tabby(const PatternContext& k, const FurPixel& f) {
  const Palette& p = k.pal;
  switch (f.code) {
    case RC::Body: return in_belly(k, f) ? lerp_color(p.base, p.accent, 0.45f) : tabby_color(k, f);
    case RC::NearLeg:
    case RC::FarLeg: return tabby_color(k, f);
    case RC::Head: return in_forehead(k, f) && f.col_cell % 2u == 0u ? p.stripe : p.base;
    case RC::Tail: return (f.col_cell + f.row_cell) % 3u == 0u ? p.stripe : p.base;
    case RC::Muzzle: return p.accent;
    default: return p.base;
  }
}

uint32_t tuxedo(const PatternContext& k, const FurPixel& f) {
  const Palette& p = k.pal;
  if (f.code == RC::NearPaw || f.code == RC::Muzzle) return p.accent;
  if (chest_usable(k.c)) {
    if (f.code != RC::Body && f.code != RC::NearLeg) return p.base;
    const ChestHint& ch = k.c.chest;
    const float ry = k.c.body.ry;
    const float top = ch.y - 0.55f * ry;
    if (f.py < top) return p.base;
    // Half the bib's width, from 0.28 to 0.8 of the body's rx. With rx and ry both 10 it is 2.8 at
    // one pixel below top, 5.7 at five and 8 from seven on.
    const float w = std::clamp((f.py - top) / (0.7f * ry), 0.35f, 1.0f) * 0.8f * k.c.body.rx;
    return std::fabs(f.px - ch.x) <= w ? p.accent : p.base;
  }
  return in_belly(k, f) || in_chest_front(k, f) ? p.accent : p.base;
}

uint32_t calico(const PatternContext& k, const FurPixel& f) {
  const Palette& p = k.pal;
  if (f.code == RC::NearPaw || f.code == RC::Muzzle || in_belly(k, f)) return p.accent;
  // Staggered cells, so the patches do not line up in columns.
  const uint32_t a = (f.col_cell + f.row_cell % 3u) >> 2;
  // Patches are four cells high. Through the stagger col_cell 3 has a = 0 in row 0 but a = 1 in
  // rows 1 and 2, which makes their sides ragged.
  const uint32_t b = f.row_cell >> 2;
  const uint32_t h = cell_hash(a, b, k.seed) % 7u;
  // Of the seven remainders 0 and 1 give base, 2 gives patch and 3 to 6 give accent.
  if (h <= 1u) return p.base;
  return h == 2u ? p.patch : p.accent;
}

uint32_t point(const PatternContext& k, const FurPixel& f) {
  const Palette& p = k.pal;
  switch (f.code) {
    case RC::Ear:
    case RC::NearPaw:
    case RC::Tail:
    case RC::Muzzle: return p.patch;
    case RC::NearLeg:
    case RC::FarLeg: return f.py > k.m.ground_y - 0.7f * k.m.leg ? p.patch : p.base;
    case RC::Head: {
      // Stays 0 without a face hint, and the whole head then takes the faint 0.25 tint. Otherwise
      // q is 1 at the face centre and 0 at its radius.
      float q = 0.0f;
      if (const auto& face = k.c.face) {
        const float dx = f.px - face->x;
        const float dy = f.py - face->y;
        q = 1.0f - std::sqrt(dx * dx + dy * dy) / face->radius;
      }
      // The mask fades outward but ends in a step: 0.95 from q = 0.4375 inward, 0.8 at q = 0.25,
      // just over 0.6 at the edge, then 0.25 outside.
      return q > 0.0f ? lerp_color(p.base, p.patch, std::min(0.6f + 0.8f * q, 0.95f))
                      : lerp_color(p.base, p.patch, 0.25f);
    }
    default: return p.base;
  }
}

uint32_t tabby_patches(const PatternContext& k, const FurPixel& f) {
  const Palette& p = k.pal;
  const Ellipse& b = k.c.body;
  const float d = k.m.detail;
  // Whiter toward the bottom: the threshold runs from 0.5 at the body's top to 1 at its bottom.
  const float s = (f.py - b.cy + b.ry) / (4.0f * b.ry) + 0.5f;
  // A lambda, so the noise is computed only for the codes that ask for it.
  auto coarse = [&] { return value_noise(f.px, f.py, 5.0f * d, k.seed); };
  auto fine = [&] { return value_noise(f.px, f.py, 3.5f * d, k.seed ^ 0x55u); };
  switch (f.code) {
    case RC::Body: return coarse() > s ? tabby_color(k, f) : p.accent;
    case RC::FarLeg: return coarse() > s || fine() > 0.62f ? tabby_color(k, f) : p.accent;
    case RC::NearLeg: return fine() > 0.62f ? tabby_color(k, f) : p.accent;
    case RC::Head: {
      const HeadHint& h = k.c.head;
      // The head has three bands: stripes at the top, the light lower face from 0.15 of its size
      // below h.y, plain base between. In the top band in_forehead only limits the width, as its
      // height test is the same one.
      if (f.py < h.y - 0.3f * h.size) return in_forehead(k, f) && f.col_cell % 2u == 0u ? p.stripe : p.base;
      return f.py > h.y + 0.15f * h.size ? p.accent : p.base;
    }
    case RC::Ear:
    case RC::Tail: return tabby_color(k, f);
    case RC::NearPaw:
    case RC::Muzzle: return p.accent;
    default: return p.base;
  }
}

uint32_t locket(const PatternContext& k, const FurPixel& f) {
  const Palette& p = k.pal;
  if (f.code == RC::Muzzle) return lerp_color(p.base, p.accent, 0.2f);
  if (f.code != RC::Body) return p.base;
  const Ellipse& b = k.c.body;
  // The assumed place, near the front at mid height. It stands when the chest is Absent, and a
  // visible chest point replaces it.
  CanvasPoint centre{b.cx + 0.85f * b.rx, b.cy};
  switch (k.c.chest.kind) {
    case ChestKind::Visible: centre = {k.c.chest.x, k.c.chest.y}; break;
    // A lying or climbing cat hides its chest, and with it the locket.
    case ChestKind::Hidden: return p.base;
    case ChestKind::Absent: break;
  }
  const float r = 0.22f * std::min(b.rx, b.ry);
  const float dx = f.px - centre.x;
  const float dy = f.py - centre.y;
  return dx * dx + dy * dy <= r * r ? p.accent : p.base;
}

uint32_t bicolor(const PatternContext& k, const FurPixel& f) {
  const Palette& p = k.pal;
  const Ellipse& b = k.c.body;
  const bool usable = chest_usable(k.c);
  switch (f.code) {
    case RC::NearPaw:
    case RC::Muzzle: return p.accent;
    case RC::Body: {
      if (usable) {
        const ChestHint& ch = k.c.chest;
        const float top = ch.y - 0.7f * b.ry;
        if (f.py <= top) return p.base;
        // The tuxedo bib made larger: half its width runs from 0.405 to 0.9 of rx and is full at
        // 0.6 * ry below top.
        const float w = std::clamp((f.py - top) / (0.6f * b.ry), 0.45f, 1.0f) * 0.9f * b.rx;
        return std::fabs(f.px - ch.x) <= w ? p.accent : p.base;
      }
      const bool lower_front = f.py > b.cy && f.px > b.cx + 0.2f * b.rx;
      return in_belly(k, f) || in_chest_front(k, f) || lower_front ? p.accent : p.base;
    }
    case RC::NearLeg: return usable || f.px > b.cx ? p.accent : p.base;
    case RC::Head: {
      const auto& face = k.c.face;
      if (!face) return p.base;
      // A blaze widening from the forehead down to the muzzle.
      const float dx = f.px - face->x;
      const float dy = f.py - face->y;
      // With radius 10 the blaze begins 5 above the face centre at dx = 0, but 0.5 below it at dx
      // = 5. The near test cuts it off just past the face circle.
      const bool wedge = f.py > 1.1f * std::fabs(dx) + face->y - 0.5f * face->radius;
      const bool near = std::sqrt(dx * dx + dy * dy) <= 1.05f * face->radius;
      return wedge && near ? p.accent : p.base;
    }
    default: return p.base;
  }
}

uint32_t pattern_color(const PatternContext& k, const FurPixel& f) {
  switch (k.pattern) {
    case Pattern::Tabby: return tabby(k, f);
    case Pattern::Tuxedo: return tuxedo(k, f);
    case Pattern::Calico: return calico(k, f);
    case Pattern::Point: return point(k, f);
    case Pattern::TabbyPatches: return tabby_patches(k, f);
    case Pattern::Locket: return locket(k, f);
    case Pattern::Bicolor: return bicolor(k, f);
    // Count is not a pattern; it and any value outside the enum end at solid, so each pixel gets a
    // colour.
    case Pattern::Solid:
    case Pattern::Count: break;
  }
  return solid(k, f);
}

// The first rule that fits wins: a far leg is only darkened as a whole, and a body strip one pixel
// high gets the shadow of its lower edge, not the light of its upper one. The edges are read from
// the codes after outline and face are painted.
uint32_t shade(const LabelCanvas& c, float d, int64_t x, int64_t y, RC code, uint32_t color) {
  const float l = luma(color);
  if (code == RC::FarLeg) {
    // Lighter coats are darkened less: by 0.22 up to luma 110, 0.14 at 165 and 0.06 from 220.
    const float k = std::clamp((l - 110.0f) / 110.0f, 0.0f, 1.0f);
    return lerp_color(color, kBlack, 0.22f - 0.16f * k);
  }
  if (!is_furred(at(c, x, y + 1)) && code != RC::Muzzle) return lerp_color(color, kBlack, 0.1f);
  if (!is_furred(at(c, x, y - 1))) return lerp_color(color, kWhite, l < kDarkCoatLuma ? 0.22f : 0.08f);
  // A two-pixel highlight along the top of a dark coat.
  if (d >= 1.5f && !is_furred(at(c, x, y - 2)) && l < kDarkCoatLuma) return lerp_color(color, kWhite, 0.1f);
  return color;
}

}  // namespace

void fur_fluff(LabelCanvas& canvas, float detail, uint32_t seed, uint32_t passes, uint32_t threshold) {
  // At least 1, because a detail below 0.5 rounds to 0 and x / cell would divide by zero.
  const uint32_t cell = std::max(1u, round_to<uint32_t>(detail));
  std::vector<std::pair<size_t, RC>> grown;
  for (uint32_t p = 0; p < passes; ++p) {
    grown.clear();
    for (uint64_t y = 0; y < canvas.height; ++y) {
      for (uint64_t x = 0; x < canvas.width; ++x) {
        if (canvas.codes[index_of(canvas, x, y)] != RC::Empty) continue;
        // The pass number alters the seed, so each pass draws its cells anew. A threshold of 0
        // refuses every pixel, 5 or more accepts every one.
        if (cell_hash(uint32_t(x / cell), uint32_t(y / cell), seed ^ p) % 5u >= threshold) continue;
        const int64_t ix = int64_t(x);
        const int64_t iy = int64_t(y);
        const RC around[4] = {at(canvas, ix, iy - 1), at(canvas, ix - 1, iy), at(canvas, ix + 1, iy),
                              at(canvas, ix, iy + 1)};
        // Fur never grows beside a leg or paw, so the legs keep their shape.
        if (std::any_of(std::begin(around), std::end(around), is_limb)) continue;
        // The first match in the order above, left, right, below names the new pixel: between Tail
        // on the left and Body on the right it becomes Tail.
        const RC* from = std::find_if(std::begin(around), std::end(around), grows_fur);
        if (from != std::end(around)) grown.emplace_back(index_of(canvas, x, y), *from);
      }
    }
    // Written after the scan: written at once, new fur would count as a neighbour of the next
    // pixel and run along the row within one pass.
    for (const auto& [i, code] : grown) canvas.codes[i] = code;
  }
}

Sprite render_sprite(const Appearance& look, const PoseFrame& frame) {
  const SpriteMetrics m = sprite_metrics(look);
  LabelCanvas c = new_label_canvas(m.width, m.height);
  const uint32_t f = frame.frame % pose_frame_count(frame.pose);
  // The pose may return other eyes than frame.eyes asks for, so paint_face must get this value.
  const Eyes eyes = draw_pose(c, m, frame.pose, f, frame.eyes);

  const float d = m.detail;
  const uint32_t seed = look.pattern_seed;
  switch (look.coat.fur) {
    case FurLength::Medium: fur_fluff(c, d, seed, 1, 2); break;
    // The passes follow the detail, so the fluff keeps its length relative to the cat: 1 at d = 1,
    // 3 at d = 2 (2.8 rounded), 6 at d = 4 (5.6 rounded).
    case FurLength::Long: fur_fluff(c, d, seed, std::max(1u, round_to<uint32_t>(1.4f * d)), 3); break;
    case FurLength::Short:
    case FurLength::Count: break;
  }
  // Fur must be grown by now, so that inner lines and ring follow its edge. The face waits for the
  // ring, which the small nose looks for.
  mark_inner_lines(c);
  add_outline(c);
  paint_face(c, m, eyes);

  const Palette pal = palette_of(look.coat);
  const PatternContext context{c, m, pal, look.coat.pattern, seed};
  const bool senior = look.age == Stage::Senior;
  Sprite s;
  s.width = c.width;
  s.height = c.height;
  s.anchor = saturate_cast<uint64_t>(m.anchor_x);
  // Zero is fully transparent, so Empty pixels need no write and the switch below skips them.
  s.pixels.assign(size_t(s.width * s.height), 0u);
  for (uint64_t y = 0; y < c.height; ++y) {
    for (uint64_t x = 0; x < c.width; ++x) {
      const size_t i = index_of(c, x, y);
      const RC code = c.codes[i];
      uint32_t color = 0;
      switch (code) {
        case RC::Empty: continue;
        case RC::Line: color = pal.outline; break;
        case RC::InnerEar: color = pal.inner_ear; break;
        case RC::Eye: color = pal.eye; break;
        case RC::EyeHighlight: color = kHighlight; break;
        case RC::Nose: color = pal.nose; break;
        case RC::Mouth: color = kOpenMouth; break;
        default: {
          const FurPixel fp{code, float(x) + 0.5f, float(y) + 0.5f, floor_to<uint32_t>(float(x) / d),
                            floor_to<uint32_t>(float(y) / d)};
          color = shade(c, d, int64_t(x), int64_t(y), code, pattern_color(context, fp));
          // Only fur is greyed, and before the inner line is mixed in, so the outline's share
          // keeps its full colour.
          if (senior) color = desaturate(color, 0.3f);
          if (c.inner[i] != 0) color = lerp_color(color, pal.outline, 0.55f);
        }
      }
      s.pixels[i] = opaque_pixel(color);
    }
  }

  // Only the base colour decides, whatever the patches are. The pass reads codes, not pixels, so
  // rim pixels do not breed more rim and it stays one pixel wide.
  if (luma(pal.base) < kDarkCoatLuma) {
    // The last row stays clear: the rim would show as a light line on the floor.
    for (uint64_t y = 0; y + 1 < c.height; ++y) {
      for (uint64_t x = 0; x < c.width; ++x) {
        if (c.codes[index_of(c, x, y)] != RC::Empty) continue;
        for (int k = 0; k < 4; ++k) {
          if (at(c, int64_t(x) + kNeighbourDx[k], int64_t(y) + kNeighbourDy[k]) == RC::Line) {
            s.pixels[index_of(c, x, y)] = kDarkCoatRim;
            break;
          }
        }
      }
    }
  }
  return s;
}

}  // namespace tavlin
