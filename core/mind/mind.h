#pragma once
// The mind: what a cat does next whenever its body has finished an action on
// a surface and no forced, queued or arrival plan waits. A short chain of
// fixed rules (waking, hammocks, the fish, a fresh bowl, a way across a
// seam, a remembered wall, greeting the owner) may answer at once; otherwise
// a list of weighted candidates is built and one is drawn with probability
// proportional to the square of its weight. Distances written "* s" are
// multiplied by the cat's scale; hw is half the body's width. Every random
// value is one draw of the body's generator, taken when the rule that needs
// it is reached.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/base/rng.h"
#include "core/nav/path.h"
#include "core/pet/step.h"
#include "core/record/cat.h"
#include "core/sim/needs.h"

namespace tavlin {

// Another cat as this one sees it.
struct OtherCat {
  Support support;
  float x = 0.0f;
  float friendship = 0.0f;  // this cat's friendship towards it, 0..1
  float playful = 0.0f;     // its playful trait
  bool resting = false;     // it loafs or sleeps
};

// A place on a surface: the fish lying on a window top.
struct Spot {
  float x = 0.0f;
  Support support;
};

// The hammock the cat is on its way to.
struct Heading {
  PlatformId hammock;
  int tries = 0;  // decisions it may still spend getting there, 0..12
};

// A place on the floor of another monitor that the cat set out for. A way
// across a seam takes several plans (a walk to the take-off, a jump up or a
// step down, the walk on), and the mind keeps to it until the cat is on the
// floor the place lies on and walks there, as a walk on one floor gets there
// in one plan.
struct Way {
  float x = 0.0f;
  bool run = false;
  std::string_view label;  // the plan that set out, given again to every step
  int tries = 0;           // decisions it may still spend getting there
};

// How many decisions a way across a seam may take.
inline constexpr int kWayTries = 8;

// The scratching post is remembered as a wall of this id, without height, at
// the x the cat scratches it from, facing_right towards the post.
inline constexpr uint64_t kPostWallId = ~uint64_t(0);

// A wall the cat walked to, to scratch it or to climb it on arrival.
struct WallTarget {
  Wall wall;
  bool scratch = false;
};

// How the chase after the fish goes.
struct GoalMemory {
  std::optional<Spot> seen;  // the goal last reported
  float best_y = 0.0f;       // the highest point reached (smallest y)
  bool given_up = false;
  int stall = 0;  // decisions without getting higher
  int attempts = 0;
  int stuck = 0;  // decisions without a way there
  // A goal is new until the cat first sets off towards it; until then a lazy
  // cat may shrug off a way that needs a climb.
  bool fresh = false;
};

struct MindState {
  // Perception, written by the host before every body step. The positions of
  // the own bowl, the water bowl, the litter box and the other cats' bowls
  // with food are in `slots` (bowl_x, water_x, litter_x, other_food), where
  // the body step reads them too.
  Stats needs;
  Traits traits;
  bool sick = false;
  Stage stage = Stage::Adult;
  std::vector<Need> alert_needs;  // the needs of the pending alerts
  float bowl_food = 0.0f;         // food in the own bowl, 0..100
  float water = 0.0f;             // the water level
  std::optional<float> post_x;    // the scratching post
  float bed_x = 0.0f;             // the bed, or the favourite spot without one
  bool has_bed = false;
  float rough_handling = 0.0f;  // 0..1
  bool treated_recently = false;
  bool litter_dirty = false;
  bool bowl_just_filled = false;
  bool walked_away = false;
  double owner_idle = 0.0;      // seconds since the user's last input
  bool owner_returned = false;  // set by the host; cleared when the mind reads it
  bool toy_in_play = false;     // a toy other than the fish is out
  bool toy_dangles = false;     // it is the feather or the laser
  bool toy_is_laser = false;
  std::optional<Point> toy_point;       // none for the fish
  std::optional<Spot> goal;             // the fish
  std::optional<float> search;          // where a lost laser dot was last seen
  std::optional<OtherCat> buddy;        // the nearest other cat
  std::optional<OtherCat> best_friend;  // friendship above 0.85
  float devotion = 0.0f;                // 0..1
  std::vector<PlatformId> blocked_hammocks;

  // What the mind remembers between decisions.
  std::optional<Heading> heading;
  std::optional<Way> way;
  std::optional<WallTarget> target;  // lives for exactly one further decision
  GoalMemory goal_memory;
  PlanSlots slots;  // forced (written by the host), queued, arrival, label, decisions
};

struct Candidate {
  std::string_view label;
  float weight = 0.0f;  // > 0
  Plan plan;
  std::optional<Wall> wall;           // go_climb, go_scratch: the wall walked to
  std::optional<PlatformId> hammock;  // go_hammock
  std::optional<Way> way;             // a place on another monitor's floor
};

// What the needs step counts a body action as.
Activity activity_of(ActionKind action);

// (100 - energy) / 100.
float tiredness(const MindState& mind);
// How touchy the cat is, 0..1: rough handling, and grumpiness the bond softens.
float irritability(const MindState& mind);
// The body stands on a hammock.
bool on_hammock(const BodyView& body);
// The body stands on a floor less than 14 * s from x.
bool near_on_floor(const BodyView& body, float x, float scale);

// Where the body's walk towards x ends (walk_end_x): on its own surface
// unless leave is set.
float walk_end(const BodyView& body, const StepContext& context, float x, bool leave);

// Fresh food draws a cat below this satiety to its bowl; filling the bowls
// calls such a cat away from what it does.
inline constexpr float kFreshBowlSatiety = 92.0f;

// A walk farther than this, times the scale, is run.
inline constexpr float kRunDistance = 900.0f;
// How high and how far a cat jumps, times the scale.
inline constexpr float kJumpHeight = 140.0f;
inline constexpr float kJumpGap = 120.0f;

// The reach of every path query of the mind: max height kJumpHeight * s, max
// gap kJumpGap * s, margin 0.6 * hw, edge hw.
Reach mind_reach(const StepContext& context);

// The path queries of one decision: one search from the body, made when the
// first query needs it.
struct Router {
  const BodyView& body;
  const StepContext& context;
  PathCache& cache;
  Reach reach;
  std::optional<PathSearch> search;

  Router(const BodyView& body, const StepContext& context, PathCache& cache);
  PathStep to(float x, const Support& support);
};

// The labels of a way's first step, one per kind of step.
struct StepLabels {
  std::string_view walk;
  std::string_view jump;
  std::string_view climb;
};

// One label for every kind of step.
constexpr StepLabels same_label(std::string_view label) { return {label, label, label}; }

// Where a path starts: the body's support and height.
struct PathFrom {
  Support support;
  float y = 0.0f;
};
inline PathFrom path_from(const BodyView& body) { return {body.support, body.y}; }

// The plan for a path's first step from a body at from: a walk takes run and
// leave as given. A drop from a floor onto a lower surface is walked, off
// the floor's end (labelled as a walk): a hop from a floor's end comes down
// on that floor again when the step down is eight times the hop's rise or
// more, as between most monitors. No step gives no plan; the caller says
// what that becomes.
std::optional<Plan> step_plan(const PathStep& step, const PathFrom& from, const StepLabels& labels,
                              bool run, bool leave);

// The first step of the chase after the fish, run: goal_walk, goal_jump,
// goal_climb.
std::optional<Plan> goal_step(const PathStep& step, const PathFrom& from);

// The plan that takes the body towards x on the floor (no label).
Plan route_to_x(Router& router, float x, bool run);
// Whether x on the floor lies on another floor span than the one the body
// stands on or over: another monitor whose floor is at another height.
bool across_floors(const BodyView& body, const World& world, float x);
// The way to keep for route_to_x(x, run) under this label: set when x lies
// across the floors and the path search finds a way there.
std::optional<Way> way_across(Router& router, float x, bool run, std::string_view label);
// The labelled plan towards a hammock, or none.
std::optional<Plan> route_to_hammock(Router& router, PlatformId hammock);

// Where the cat scratches the post from: beside it, on the cat's side.
float post_approach_x(float post_x, float body_x, float scale);

// The value nearest x, the first on equal distance.
std::optional<float> find_nearest(const std::vector<float>& values, float x);
// Appends the candidate unless its weight is not finite or not above 0.
// Returns the candidate appended, or null.
Candidate* push_candidate(std::vector<Candidate>& list, std::string_view label, float weight,
                          const Plan& plan);

// The weighted options of the present moment, in their fixed order.
std::vector<Candidate> list_candidates(MindState& mind, Router& router, Rng& rng);
// The index of the candidate drawn by squared weight; the first when all
// weights are zero. The list must not be empty.
size_t pick_candidate(const std::vector<Candidate>& list, Rng& rng);

// The next plan, with its label.
Plan choose_plan(MindState& mind, const BodyView& body, const StepContext& context, Rng& rng,
                 PathCache& cache);

// The mind as the body step's chooser. Both must outlive the chooser.
PlanChooser mind_chooser(MindState& mind, PathCache& cache);

// One body step of a cat with its mind: what the host's tick calls for every
// visible cat after filling the mind's perception. The host keeps one cache
// for all its cats; it forces a plan by writing mind.slots.forced and ending
// the current action.
PoseFrame step_cat(Pet& pet, double now, const StepContext& context, MindState& mind,
                   PathCache& cache);

}  // namespace tavlin
