#pragma once
// The platform-free picture of the desktop that bodies move on: floors along
// the bottom of each monitor's work area, platforms (window tops, hammocks),
// climbable walls (window sides, curtains), the seams between monitors and
// the bounds. Screen pixels as floats, y growing downwards; a surface's y is
// the line the cats stand on.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/base/clamp.h"

namespace tavlin {

// The window handle of the window whose top it is, or kHammockIdBase + i.
struct PlatformId {
  uint64_t v = 0;
  friend bool operator==(PlatformId, PlatformId) = default;
};

inline constexpr uint64_t kHammockIdBase = 0xFFFFFFFF00000000ull;
// The user can hang at most this many hammocks.
inline constexpr size_t kMaxHammocks = 3;
inline PlatformId hammock_id(uint32_t index) { return PlatformId{kHammockIdBase + index}; }
// Hammock i has the id kHammockIdBase + i; the host removes and re-adds them
// as a group. Only those ids are hammocks: a window handle written with its
// sign extended also has all top 32 bits set, and its top is no hammock.
inline bool is_hammock(PlatformId id) {
  return id.v >= kHammockIdBase && id.v - kHammockIdBase < kMaxHammocks;
}

struct Point {
  float x = 0.0f;
  float y = 0.0f;
};

struct XRange {
  float x0 = 0.0f;
  float x1 = 0.0f;
};

struct FloorSpan {
  float x0 = 0.0f;
  float x1 = 0.0f;
  float y = 0.0f;
};

struct Platform {
  PlatformId id;
  float x0 = 0.0f;
  float x1 = 0.0f;
  float y = 0.0f;
};

enum class WallKind : uint8_t {
  Side,     // a window's left or right side, or a monitor edge: a line at x0
  Curtain,  // a large face climbed from behind, taken anywhere across its width
};

// A climbable vertical band.
struct Wall {
  std::optional<PlatformId> onto;  // the platform over the top, if any
  uint64_t id = 0;                 // the window it belongs to
  float x0 = 0.0f;
  float x1 = 0.0f;
  float y0 = 0.0f;            // top
  float y1 = 0.0f;            // bottom
  bool facing_right = false;  // how a cat faces while climbing a side wall
  WallKind kind = WallKind::Side;
};

struct World {
  std::vector<FloorSpan> floors;    // merged, sorted by x0
  std::vector<Platform> platforms;  // filled by the host
  std::vector<Wall> walls;          // side walls and curtains, filled by the host
  std::vector<Wall> curtains;       // the host's own copy of the curtains
  std::vector<float> seams;         // x where one work area's right edge meets another's left
  float min_x = std::numeric_limits<float>::infinity();
  float min_y = std::numeric_limits<float>::infinity();
  float max_x = -std::numeric_limits<float>::infinity();
};

// A monitor's work area.
struct WorkArea {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
};

// What carries a body: nothing, a floor span (found from the position), or
// the platform with the given id.
enum class SupportKind : uint8_t { Air, Floor, Platform };

struct Support {
  SupportKind kind = SupportKind::Air;
  PlatformId platform;  // only for Platform

  static Support air() { return Support{}; }
  static Support floor() { return Support{SupportKind::Floor, {}}; }
  static Support on(PlatformId id) { return Support{SupportKind::Platform, id}; }
  bool supported() const { return kind != SupportKind::Air; }

  friend bool operator==(const Support& a, const Support& b) {
    return a.kind == b.kind && (a.kind != SupportKind::Platform || a.platform == b.platform);
  }
};

// "Air", "Floor", "Platform(42)".
std::string to_string(const Support& support);

World build_world(std::span<const WorkArea> areas);

// The span under a point: among the spans containing x that lie at most 6
// pixels above y or anywhere below it, the highest (the first on ties).
std::optional<FloorSpan> find_floor_under(const std::vector<FloorSpan>& floors, float x, float y);

// The first span in list order whose x range contains x, whatever its height.
const FloorSpan* first_floor_at(const std::vector<FloorSpan>& floors, float x);

// Among the spans containing x, the one whose height is nearest y (the first
// on ties). With stacked monitors a body on the lower floor keeps that floor.
const FloorSpan* floor_near(const std::vector<FloorSpan>& floors, float x, float y);

const Platform* find_platform(const World& world, PlatformId id);

// The x range of what carries a body: for Floor the first span containing x,
// for Platform that platform, for Air nothing.
std::optional<XRange> span_of_support(const World& world, const Support& support, float x);

// The same for a body standing at (x, y): for Floor the span nearest its
// height. The body's own motion uses this form.
std::optional<XRange> span_under_body(const World& world, const Support& support, float x, float y);

// Where a walk towards x ends: half a body's width hw inside the world's
// sides and, for a walk that stays on its surface, 0.3 hw inside the
// surface's ends (a surface narrower than that: its left end plus 0.3 hw).
// Every take-off and every arrival is judged against this point, never the
// raw x, or a cat would sit short of it and choose the same way forever.
float walk_end_x(float x, float min_x, float max_x, const std::optional<XRange>& surface,
                 float half_width);

// Where a cat standing at x takes the wall: a side wall at x0, a curtain
// anywhere across its width less the margin.
float wall_foot_x(const Wall& wall, float x, float margin);

// Whether a cat standing on support at (x, y), with scale and half body width
// hw, can start a climb on the wall from there.
bool can_reach_wall(const Wall& wall, const World& world, const Support& support, float x, float y,
                    float scale, float half_width);

// A landing point on a platform for a jump, near the wanted x.
std::optional<Point> find_landing(float wanted_x, const Platform& platform, float half_width,
                                  float max_distance);

}  // namespace tavlin
