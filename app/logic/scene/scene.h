#pragma once
// What the scene shows around the cats: for each prop, mess, hammock, bed,
// food bowl and emote whether it is visible, which picture (key) it shows,
// whether it must sit above a cat, and how soon its animation needs the
// next redraw. Plain records in, plain records out; app/scene draws them.

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/logic/kinds.h"
#include "core/nav/world.h"
#include "core/pet/action.h"

namespace tavlin {

// The delay of something that does not animate.
inline constexpr double kNoRedraw = std::numeric_limits<double>::infinity();

// What the scene needs to know of one cat, copied from its view and record.
struct SceneCat {
  uint64_t id = 0;
  ActionKind action = ActionKind::Idle;
  Support support;
  float x = 0.0f;
  bool facing_right = true;
  // The plan the cat carries out once it arrives, and where it walks to.
  std::optional<std::string_view> arrival_label;
  float arrival_x = 0.0f;
  std::optional<PlatformId> heading;  // the hammock it makes for
  bool holds_wall = false;
  std::string_view label;             // of the plan last started
  float mouth_reach = 0.0f;           // screen pixels from its x to its mouth
  std::optional<uint8_t> last_pose;   // of the frame last drawn
  float hydration = 100.0f;
  float satiety = 100.0f;
  float bowl_food = 0.0f;             // in its own bowl, 0..100
};

// What is held at the pointer to be placed, and whose (see DragKind).
struct HeldProp {
  DragKind kind = DragKind::Post;
  uint64_t id = 0;
};

// The state every rule reads.
struct SceneFacts {
  double now = 0.0;     // seconds since start
  float scale = 1.0f;   // the cat scale
  bool house_open = false;  // the house window shows every prop and lets it be picked up
  std::optional<HeldProp> held;
  std::span<const SceneCat> cats;
};

// The whole-pixel factor of props and icons: max(1, round(scale)).
int32_t prop_factor(float scale);

// The y a prop at x stands on: the first floor span holding x, else the
// fallback (the bottom of the work area of the cat concerned, 0 without cats).
int32_t ground_y(const std::vector<FloorSpan>& floors, float x, int32_t fallback);
// A mess lies on the topmost span holding x; 0 when none does.
int32_t mess_ground_y(const std::vector<FloorSpan>& floors, float x);

// The time until the next step of an animation of the given period, a
// hundredth late so that the step has surely happened.
double until_next_phase(double now, double period);

// A cat on its way to a prop: walking, jumping, falling or landing (only
// walking when walk_only) with an arrival plan of the label whose target is
// within target_within of the prop, itself within range of it.
bool approaching(const SceneCat& cat, std::string_view label, float prop_x, float target_within,
                 float range, bool walk_only = false);

// ---- the litter box, the water bowl, the scratching post ---------------------

struct LitterLook {
  bool visible = false;
  bool open = false;   // the flap stands open after a cleaning
  bool dirty = false;  // flies and stink
  uint64_t frame = 0;  // of the flies, 4 a second
  uint64_t key = 0;
  double delay = kNoRedraw;
};
inline constexpr uint32_t kDirtyLitterUses = 7;
LitterLook litter_look(const SceneFacts& facts, float litter_x, uint32_t uses, double open_until,
                       double shown_until);

struct WaterLook {
  bool visible = false;
  float level = 0.0f;   // 0..1
  uint32_t frame = 0;   // the glint shows on odd frames
  uint64_t key = 0;
  // The cats drinking from it: the bowl stands in front of them.
  std::vector<size_t> drinkers;
  double delay = kNoRedraw;
};
WaterLook water_look(const SceneFacts& facts, float water_x, float water, double shown_until);

struct PostLook {
  bool visible = false;
  bool active = false;  // a cat scratches it; it stays 2 s after the last scratch
  double shown_until = 0.0;  // the time to keep
  double delay = kNoRedraw;
};
PostLook post_look(const SceneFacts& facts, float post_x, double shown_until);

// ---- messes -----------------------------------------------------------------

// The flies' frame of every mess at now (they move 1/0.3 times a second).
uint64_t fly_frame(double now);
uint64_t mess_key(bool puddle, uint64_t fly_frame);
// The delay while any mess lies on the floor; +inf without one.
double mess_delay(double now, size_t messes);

// ---- hammocks ---------------------------------------------------------------

// A hammock picked in the house window blinks until the highlight ends.
struct HammockHighlight {
  bool on = false;
  uint32_t index = 0;
  double until = 0.0;  // seconds since start
};

struct HammockLook {
  bool visible = false;
  std::vector<size_t> occupants;  // cats resting on it
  double delay = kNoRedraw;
};
HammockLook hammock_look(const SceneFacts& facts, uint32_t index, double shown_until,
                         const HammockHighlight& highlight);

// ---- each cat's food bowl and bed ---------------------------------------------

// The bowls stay drawn this long after feeding, so the cats can be seen
// walking to them.
inline constexpr double kBowlVisibleSec = 25.0;

struct BowlLook {
  bool visible = false;
  float fill = 0.0f;
  uint64_t key = 0;
  std::vector<size_t> eaters;  // cats eating at it: the bowl stands in front of them
  double delay = kNoRedraw;
};
BowlLook bowl_look(const SceneFacts& facts, size_t owner, float bowl_x, double fed_at);

struct BedLook {
  bool visible = false;
  double delay = kNoRedraw;
};
BedLook bed_look(const SceneFacts& facts, size_t owner, float bed_x, double bed_until);

// ---- the icon over a cat's head ------------------------------------------------

enum class EmoteShape : uint8_t { None, Icon, Mark, Letters };

struct EmoteLook {
  EmoteShape shape = EmoteShape::None;
  uint8_t kind = 0;    // the icon or mark kind
  uint8_t phase = 0;   // the mark's p (0, 1) or the letters' q (0..2)
  int32_t dx = 0;      // from the head point, before the clamp into the work area
  int32_t dy = 0;
  uint64_t key = 0;
  double delay = kNoRedraw;
};

struct EmoteState {
  IconKind icon_kind = IconKind::Fish;
  double icon_until = 0.0;
  MarkKind mark_kind = MarkKind::Exclamation;
  double mark_until = 0.0;
  bool carries_bubble = false;  // the bubble stands where the icon would
};
EmoteLook emote_look(const SceneCat& cat, const EmoteState& state, double now, int32_t factor);

// The emote's x kept inside the work area [left, right].
int32_t clamp_emote_x(int32_t x, int32_t left, int32_t right, int32_t factor);

}  // namespace tavlin
