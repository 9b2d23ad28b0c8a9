#pragma once
// The body step: advances one cat's body by the time since its last step,
// carries out climbs, jumps, grabs, physics, walking and chasing, takes the
// next plan when an action is over, and says what to draw and when to come
// back. The mind is handed in; the body only knows the plan slots it shares
// with it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/base/rng.h"
#include "core/pet/pet.h"

namespace tavlin {

enum class PlanKind : uint8_t {
  Idle,
  Sit,
  Loaf,
  Sleep,
  Groom,
  Stretch,
  WalkTo,
  Wander,
  JumpUp,
  DropDown,
  Eat,
  Drink,
  Accident,
  Litter,
  Chase,
  Beg,
  JumpTo,
  Climb,
  Yawn,
  Crouch,
  Scratch,
  Play,
  Hiss,
  Count
};

// What the mind hands the body: a fixed label naming the decision (shown in
// the trace line) and one kind with its values. Fields a kind does not use
// keep their defaults.
struct Plan {
  std::string_view label;
  PlanKind kind = PlanKind::Idle;
  double seconds = 0.0;       // timed kinds; they last at least 0.2 s
  float x = 0.0f;             // WalkTo, JumpTo
  float y = 0.0f;             // JumpTo
  bool run = false;           // WalkTo: run; Wander: dash
  bool leave = false;         // WalkTo, Wander: may leave the current surface
  bool facing_right = false;  // Crouch, Scratch, Hiss
  PlayKind play = PlayKind::Hunt;
  Wall wall;           // Climb
  ClimbTarget target;  // Climb

  // Idle, Sit, Loaf, Sleep, Groom, Eat, Drink, Accident, Litter, Chase, Beg;
  // also Stretch, Yawn, JumpUp and DropDown, which ignore the seconds.
  static Plan timed(PlanKind kind, double seconds, std::string_view label);
  static Plan of(PlanKind kind, std::string_view label) { return timed(kind, 0.0, label); }
  static Plan walk_to(float x, bool run, bool leave, std::string_view label);
  static Plan wander(bool dash, bool leave, std::string_view label);
  static Plan jump_to(float x, float y, std::string_view label);
  static Plan climb(const Wall& wall, const ClimbTarget& target, std::string_view label);
  // Crouch, Scratch, Hiss.
  static Plan facing(PlanKind kind, double seconds, bool facing_right, std::string_view label);
  static Plan playing(PlayKind play, double seconds, std::string_view label);
};

// A plan to run on reaching a place.
struct ArrivalPlan {
  Plan plan;
  float target_x = 0.0f;
  int retries = 0;  // decisions it may still wait
};

// The part of a cat's mind state that the body step reads and writes: the
// plan slots, taken in the order forced, queued, arrival, and the places the
// host fills for the arrival plans.
struct PlanSlots {
  std::optional<Plan> forced;    // written by the host, taken once
  std::optional<Plan> queued;    // run next
  bool queued_for_seam = false;  // the queued plan waits for a walk off a seam
  std::optional<ArrivalPlan> arrival;
  std::string_view label;  // of the plan last started
  uint64_t decisions = 0;  // plans started
  float bowl_x = 0.0f;
  float water_x = 0.0f;
  float litter_x = 0.0f;
  std::vector<float> other_food;  // eat points of the other cats' bowls with food
};

// What the mind is shown of the body.
struct BodyView {
  Support support;
  Action action;
  Action previous_action;
  float x = 0.0f;
  float y = 0.0f;
  bool facing_right = true;
};

// The mind: given what the body shows it, the context and the body's own
// generator, the next plan with its label.
using PlanChooser = std::function<Plan(const BodyView&, const StepContext&, Rng&)>;

BodyView body_view(const Pet& pet);

PoseFrame step_body(Pet& pet, double now, const StepContext& context, PlanSlots& slots,
                    const PlanChooser& choose_plan);

}  // namespace tavlin
