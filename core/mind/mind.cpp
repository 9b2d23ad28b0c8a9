// The mind's fixed rules, in the order they are tried, the routes they use,
// and the choice among the candidates.
//
//   shorthands and routes
//   the fixed rules: waking, the hammock heading, the fish, a fresh bowl,
//                    a way across a seam, a remembered wall or post
//   choose_plan, and the hook into the body step

#include "core/mind/mind.h"

#include <algorithm>
#include <cmath>

#include "core/base/convert.h"

namespace tavlin {

// ---------------------------------------------------------------------------
// Shorthands and routes

float tiredness(const MindState& mind) { return (100.0f - mind.needs.energy) / 100.0f; }

// Bond softens the grumpy share but not the memory of rough handling. With rough_handling 0.5,
// grumpy 1 and bond 50 the result is 0.3 + 0.7 * 0.6 = 0.72. Clamping bond keeps its factor
// between 0.2 and 1.
float irritability(const MindState& mind) {
  const float bond = std::clamp(mind.needs.bond / 100.0f, 0.0f, 1.0f);
  return std::min(1.0f,
                  0.6f * mind.rough_handling + 0.7f * mind.traits.grumpy * (1.0f - 0.8f * bond));
}

bool on_hammock(const BodyView& body) {
  return body.support.kind == SupportKind::Platform && is_hammock(body.support.platform);
}

// The bound is strict and grows with the scale: at scale 2 a distance of 27 is near and 28 is not.
// A cat on a platform right above the point is not near it.
bool near_on_floor(const BodyView& body, float x, float scale) {
  return body.support.kind == SupportKind::Floor && std::fabs(body.x - x) < 14.0f * scale;
}

// With leave set no surface is passed on, so the walk may run past the ends of what the body
// stands on.
float walk_end(const BodyView& body, const StepContext& context, float x, bool leave) {
  const World& world = context.world;
  const std::optional<XRange> surface =
      leave ? std::nullopt : span_under_body(world, body.support, body.x, body.y);
  return walk_end_x(x, world.min_x, world.max_x, surface, context.half_width);
}

Reach mind_reach(const StepContext& context) {
  const float s = context.scale;
  const float hw = context.half_width;
  return Reach{kJumpHeight * s, kJumpGap * s, 0.6f * hw, hw};
}

Router::Router(const BodyView& body_, const StepContext& context_, PathCache& cache_)
    : body(body_), context(context_), cache(cache_), reach(mind_reach(context_)) {}

// The search runs on the first request and is kept, so a choice that needs no route pays for none.
// It starts from where the body was then, which is why choose_plan makes a new Router each time.
PathStep Router::to(float x, const Support& support) {
  if (!search) {
    search = search_paths(cache, context.world, reach, body.x, body.y, body.support);
  }
  return path_to(*search, x, support);
}

std::optional<Plan> step_plan(const PathStep& step, const PathFrom& from, const StepLabels& labels,
                              bool run, bool leave) {
  switch (step.kind) {
    case StepKind::Walk:
      return Plan::walk_to(step.x, run, leave, labels.walk);
    case StepKind::Jump:
      if (from.support.kind == SupportKind::Floor && step.y > from.y + 2.0f) {
        return Plan::walk_to(step.x, run, true, labels.walk);
      }
      return Plan::jump_to(step.x, step.y, labels.jump);
    case StepKind::Climb:
      return Plan::climb(step.wall, step.target, labels.climb);
    case StepKind::None:
      break;
  }
  return std::nullopt;
}

std::optional<Plan> goal_step(const PathStep& step, const PathFrom& from) {
  return step_plan(step, from, {"goal_walk", "goal_jump", "goal_climb"}, true, false);
}

namespace {

// The labels of the way to a hammock.
constexpr StepLabels kHammockWay{"go_hammock", "hammock_jump", "hammock_climb"};

// The last argument is a width, not an upper end: 600 and 1200 with a draw of 0.5 give 1200
// seconds. Each call takes one draw.
double draw_seconds(Rng& rng, double base, double spread) {
  return base + spread * double(rng.next_f32());
}

}  // namespace

Plan route_to_x(Router& router, float x, bool run) {
  const BodyView& body = router.body;
  const World& world = router.context.world;
  const float s = router.context.scale;
  const float hw = router.context.half_width;
  if (std::fabs(x - body.x) > kRunDistance * s) run = true;
  if (body.support.kind == SupportKind::Floor) {
    // A walk to a point on another floor span ends at once at a step up to
    // it, so that way starts with the path's first step. A step down is
    // walked: the body steps off the end and falls, where a hop from a
    // floor's end would land on the same floor again.
    const std::optional<XRange> own = span_under_body(world, body.support, body.x, body.y);
    if (own && !(own->x0 <= x && x <= own->x1) && first_floor_at(world.floors, x)) {
      const PathStep step = router.to(x, Support::floor());
      const bool drop = step.kind == StepKind::Jump && step.y > body.y;
      if (!drop) {
        if (std::optional<Plan> plan = step_plan(step, path_from(body), {}, run, true)) {
          return *plan;
        }
      }
    }
    return Plan::walk_to(x, run, true, {});
  }
  if (std::optional<Plan> plan =
          step_plan(router.to(x, Support::floor()), path_from(body), {}, run, true)) {
    return *plan;
  }
  if (!body.support.supported()) return Plan::walk_to(x, run, true, {});
  // No way down from this surface: step off an end that is not at the
  // world's edge, the nearer one first, or just drop.
  const std::optional<XRange> span = span_under_body(world, body.support, body.x, body.y);
  if (!span) return Plan::of(PlanKind::DropDown, {});
  const bool left_ok = world.min_x + hw <= span->x0 - 0.5f * hw;
  const bool right_ok = span->x1 + 0.5f * hw <= world.max_x - hw;
  if (!left_ok && !right_ok) return Plan::of(PlanKind::DropDown, {});
  const bool left_nearer = span->x1 - body.x > body.x - span->x0;
  const bool left = left_nearer ? left_ok : !right_ok;
  return Plan::walk_to(left ? span->x0 - hw : span->x1 + hw, run, true, {});
}

namespace {

bool same_span(const FloorSpan& a, const FloorSpan& b) {
  return a.x0 == b.x0 && a.x1 == b.x1 && a.y == b.y;
}

}  // namespace

bool across_floors(const BodyView& body, const World& world, float x) {
  // The spans as the path search takes them: the body's own (or the one
  // below its platform), and for the goal the span under the body's height
  // that holds x, else the first one.
  std::optional<FloorSpan> own;
  if (body.support.kind == SupportKind::Floor) {
    if (const FloorSpan* f = floor_near(world.floors, body.x, body.y)) own = *f;
  } else {
    own = find_floor_under(world.floors, body.x, body.y);
  }
  std::optional<FloorSpan> goal = find_floor_under(world.floors, x, body.y);
  if (!goal) {
    if (const FloorSpan* f = first_floor_at(world.floors, x)) goal = *f;
  }
  return own && goal && !same_span(*own, *goal);
}

std::optional<Way> way_across(Router& router, float x, bool run, std::string_view label) {
  if (!across_floors(router.body, router.context.world, x)) return std::nullopt;
  if (router.to(x, Support::floor()).kind == StepKind::None) return std::nullopt;
  return Way{x, run, label, kWayTries};
}

std::optional<Plan> route_to_hammock(Router& router, PlatformId hammock) {
  const BodyView& body = router.body;
  const StepContext& ctx = router.context;
  const World& world = ctx.world;
  const float hw = ctx.half_width;
  const Platform* p = find_platform(world, hammock);
  if (!p) return std::nullopt;
  const float c = (p->x0 + p->x1) * 0.5f;
  if (std::optional<Plan> plan = step_plan(router.to(c, Support::on(hammock)), path_from(body),
                                           kHammockWay, false, false)) {
    return plan;
  }
  // Hung where no hop leads: up the curtain behind it.
  for (const Wall& w : world.walls) {
    if (w.kind != WallKind::Curtain) continue;
    if (!(w.x0 + hw < c && c < w.x1 - hw && w.y0 < p->y && p->y < w.y1)) continue;
    if (can_reach_wall(w, world, body.support, body.x, body.y, ctx.scale, hw)) {
      return Plan::climb(w, ClimbTarget::over(c, hammock), "hammock_climb");
    }
    const float foot = clamp_into(c, w.x0 + hw, w.x1 - hw);
    if (body.support.kind != SupportKind::Floor || !first_floor_at(world.floors, foot)) {
      return std::nullopt;
    }
    const std::optional<XRange> own = span_under_body(world, body.support, body.x, body.y);
    if (!own || !(own->x0 <= foot && foot <= own->x1)) {
      // The curtain comes down to another floor: the way there first.
      if (router.to(foot, Support::floor()).kind == StepKind::None) return std::nullopt;
      Plan way = route_to_x(router, foot, false);
      way.label = way.kind == PlanKind::JumpTo  ? kHammockWay.jump
                  : way.kind == PlanKind::Climb ? kHammockWay.climb
                                                : kHammockWay.walk;
      return way;
    }
    // A walk is worth it only when the curtain is in reach where it ends.
    const float end = walk_end_x(foot, world.min_x, world.max_x, own, hw);
    if (!can_reach_wall(w, world, body.support, end, body.y, ctx.scale, hw)) return std::nullopt;
    return Plan::walk_to(end, false, false, kHammockWay.walk);
  }
  return std::nullopt;
}

// An empty list gives nullopt. On a tie the earlier value stays: from 20, the list 10, 30 yields
// 10.
std::optional<float> find_nearest(const std::vector<float>& values, float x) {
  std::optional<float> best;
  for (float v : values) {
    if (!best || std::fabs(v - x) < std::fabs(*best - x)) best = v;
  }
  return best;
}

// ---------------------------------------------------------------------------
// The fixed rules

namespace {

// What the fixed rules share during one choice. It holds references, so it must not outlive
// choose_plan's arguments. Each rule returns a plan or nullopt to pass the choice on, and may
// change mind or take draws even when it passes.
struct Decision {
  MindState& mind;
  const BodyView& body;
  const StepContext& context;
  Rng& rng;
  Router& router;

  float s() const { return context.scale; }
  float hw() const { return context.half_width; }
  float u() { return rng.next_f32(); }
};

bool is_blocked(const MindState& mind, PlatformId id) {
  return std::find(mind.blocked_hammocks.begin(), mind.blocked_hammocks.end(), id) !=
         mind.blocked_hammocks.end();
}

// Once the cat is already yawning or stretching the rule passes, so waking moves do not chain. The
// second draw is taken only if the first fails: 65% stretch, 17.5% yawn, and the rest go on to the
// next rule.
std::optional<Plan> after_sleep(Decision& d) {
  const ActionKind now = d.body.action.kind;
  if (d.body.previous_action.kind != ActionKind::Sleep || now == ActionKind::Yawn ||
      now == ActionKind::Stretch) {
    return std::nullopt;
  }
  if (d.u() < 0.65f) return Plan::of(PlanKind::Stretch, "stretch");
  if (d.u() < 0.5f) return Plan::of(PlanKind::Yawn, "yawn");
  return std::nullopt;
}

// The heading is taken out first and put back only with a new leg, one try fewer. Arrival, a
// pressing need, a blocked hammock or a missing route therefore each end the trip.
std::optional<Plan> follow_heading(Decision& d) {
  MindState& mind = d.mind;
  if (!mind.heading) return std::nullopt;
  const Heading heading = *mind.heading;
  mind.heading.reset();
  const Stats& n = mind.needs;
  if (d.body.support == Support::on(heading.hammock)) {
    // The nap grows with tiredness: energy 40 gives a factor of 0.6 + 0.4 = 1, so 600 to 1800
    // seconds.
    if (n.energy < 70.0f) {
      const double t = double(tiredness(mind));
      return Plan::timed(PlanKind::Sleep, (t + 0.4) * draw_seconds(d.rng, 600.0, 1200.0),
                         "hammock_nap");
    }
    return Plan::timed(PlanKind::Loaf, draw_seconds(d.rng, 60.0, 180.0), "hammock_loaf");
  }
  if (n.satiety >= 25.0f && n.hydration >= 25.0f && n.energy > 8.0f && heading.tries > 0 &&
      n.bladder <= 80.0f && !is_blocked(mind, heading.hammock)) {
    if (std::optional<Plan> plan = route_to_hammock(d.router, heading.hammock)) {
      mind.heading = Heading{heading.hammock, heading.tries - 1};
      return plan;
    }
  }
  return std::nullopt;
}

std::optional<Plan> chase_goal(Decision& d) {
  MindState& mind = d.mind;
  if (!mind.goal) return std::nullopt;
  const Spot goal = *mind.goal;
  const BodyView& body = d.body;
  const float s = d.s();
  GoalMemory& g = mind.goal_memory;
  if (!g.seen || !(g.seen->support == goal.support) || g.seen->x != goal.x) {
    g = GoalMemory{};
    g.seen = goal;
    g.best_y = body.y;
    g.fresh = true;
  }
  // The draw is only taken for a goal the cat could still be after.
  if (!(mind.needs.energy > 15.0f) || g.given_up) return std::nullopt;
  if (!(d.u() < 0.9f)) return std::nullopt;

  if (body.support == goal.support && std::fabs(body.x - goal.x) < 10.0f * s) {
    return Plan::timed(PlanKind::Eat, 3.0, "goal_eat");
  }
  if (body.y < g.best_y - 5.0f * s) {
    g.best_y = body.y;
    g.stall = 0;
  } else if (++g.stall > 10) {
    ++g.attempts;
    g.stall = 0;
    g.best_y = body.y;
  }
  const Traits& tr = mind.traits;
  const int allowed =
      std::clamp(round_to<int>(2.0f * tr.playful + 3.0f * (1.0f - tr.lazy) + tr.adventurous), 0,
                 255) +
      1;
  auto give_up = [&] {
    g.given_up = true;
    return Plan::timed(PlanKind::Sit, draw_seconds(d.rng, 3.0, 3.0), "goal_quit");
  };
  const PathStep step = d.router.to(goal.x, goal.support);
  const std::optional<Plan> way = goal_step(step, path_from(body));
  if (!way) {
    if (++g.stuck <= 2) return Plan::timed(PlanKind::Beg, 3.0, "goal_stuck");
    return give_up();
  }
  bool go = g.attempts < allowed;
  if (go && g.fresh && step.climbs > 0) {
    go = d.u() >= 1.5f * std::max(0.0f, tr.lazy - 0.4f);
  }
  if (!go) return give_up();
  g.fresh = false;
  return way;
}

std::optional<Plan> fresh_bowl(Decision& d) {
  MindState& mind = d.mind;
  if (!mind.bowl_just_filled || !(mind.needs.satiety < kFreshBowlSatiety) ||
      !(mind.bowl_food > 0.0f)) {
    return std::nullopt;
  }
  if (!(d.u() < 0.6f + 0.4f * mind.traits.glutton)) return std::nullopt;
  // The bowl calls the cat away from wherever it was going.
  mind.way.reset();
  if (near_on_floor(d.body, mind.slots.bowl_x, d.s())) {
    return Plan::timed(PlanKind::Eat, draw_seconds(d.rng, 6.0, 6.0), "eat");
  }
  Plan plan = route_to_x(d.router, mind.slots.bowl_x, true);
  plan.label = "go_eat";
  mind.way = way_across(d.router, mind.slots.bowl_x, true, plan.label);
  return plan;
}

// The next step of a way across a seam, under the label that set out. The
// way ends when the cat stands on the floor its place lies on: that step is
// the walk there, and arriving is the walk's end, as on one floor. A way with
// no path left, or no tries, is dropped and the cat chooses afresh.
std::optional<Plan> follow_way(Decision& d) {
  MindState& mind = d.mind;
  if (!mind.way) return std::nullopt;
  const Way way = *mind.way;
  mind.way.reset();
  if (way.tries <= 0) return std::nullopt;
  if (across_floors(d.body, d.context.world, way.x)) {
    if (d.router.to(way.x, Support::floor()).kind == StepKind::None) return std::nullopt;
    mind.way = Way{way.x, way.run, way.label, way.tries - 1};
  } else if (!(std::fabs(walk_end(d.body, d.context, way.x, true) - d.body.x) >= 3.0f)) {
    return std::nullopt;  // already there
  }
  Plan plan = route_to_x(d.router, way.x, way.run);
  plan.label = way.label;
  return plan;
}

// The first hammock whose centre lies inside the curtain, hung between its
// top and bottom and above the body.
const Platform* hammock_on_curtain(const World& world, const Wall& curtain, float hw,
                                   float body_y) {
  for (const Platform& p : world.platforms) {
    if (!is_hammock(p.id)) continue;
    const float c = (p.x0 + p.x1) * 0.5f;
    if (curtain.x0 + hw < c && c < curtain.x1 - hw && curtain.y0 < p.y && p.y < curtain.y1 &&
        p.y < body_y) {
      return &p;
    }
  }
  return nullptr;
}

// Finishes the walk that choose_plan started for a wall or post. The target is cleared at once, so
// a walk that ended elsewhere is forgotten and not retried; if an earlier rule takes the choice,
// it stays for a later one.
std::optional<Plan> remembered_target(Decision& d) {
  MindState& mind = d.mind;
  if (!mind.target) return std::nullopt;
  const WallTarget target = *mind.target;
  mind.target.reset();
  const BodyView& body = d.body;
  const World& world = d.context.world;
  const float s = d.s();
  const float hw = d.hw();
  // Arrival is judged where the walk there ends: never within hw of the
  // world's sides, nor past 0.3 hw inside the surface's ends for the walk to a
  // wall, which stays on its surface.
  if (target.wall.id == kPostWallId && target.scratch &&
      std::fabs(body.x - walk_end(body, d.context, target.wall.x0, true)) < 6.0f * s) {
    return Plan::facing(PlanKind::Scratch, draw_seconds(d.rng, 3.5, 3.5), target.wall.facing_right,
                        "scratch_post");
  }
  const Wall* wall = nullptr;
  // The target holds a copy from when the walk was chosen, so the wall is looked up again in the
  // present world. One that moved more than 2 sideways no longer matches.
  for (const Wall& w : world.walls) {
    if (w.id == target.wall.id && w.kind == target.wall.kind &&
        std::fabs(w.x0 - target.wall.x0) <= 2.0f) {
      wall = &w;
      break;
    }
  }
  if (!wall ||
      !(std::fabs(walk_end(body, d.context, wall_foot_x(*wall, body.x, hw), false) - body.x) <
        6.0f * s)) {
    return std::nullopt;
  }
  if (target.scratch) {
    return Plan::facing(PlanKind::Scratch, draw_seconds(d.rng, 1.5, 2.5), wall->facing_right,
                        "scratch");
  }
  if (wall->onto) {
    const float x = wall->x0 + (wall->facing_right ? 1.3f * hw : -1.3f * hw);
    return Plan::climb(*wall, ClimbTarget::over(x, *wall->onto), "climb");
  }
  // Climbs 50 to 220 scaled units but stops 10 short of the top. At scale 1 with the body at 500,
  // a draw of 0.5 aims at 365; a wall whose top is at 400 limits that to 410.
  const float h = std::max(wall->y0 + 10.0f * s, body.y - (50.0f + 170.0f * d.u()) * s);
  ClimbTarget climb = ClimbTarget::up_to(h);
  if (wall->kind == WallKind::Curtain) {
    if (const Platform* p = hammock_on_curtain(world, *wall, hw, body.y)) {
      // In four cases of five the cat climbs into the hammock; otherwise it keeps the height drawn
      // above.
      if (!(d.u() >= 0.8f)) climb = ClimbTarget::over((p->x0 + p->x1) * 0.5f, p->id);
    }
  } else if (wall->id != 0 && !(d.u() >= 0.75f)) {
    // The perch height is drawn before its length.
    const float y = wall->y0 + (12.0f + 28.0f * d.u()) * s;
    climb = ClimbTarget::perch_at(wall->x0, y, draw_seconds(d.rng, 15.0, 75.0));
  }
  return Plan::climb(*wall, climb, "climb");
}

}  // namespace

// Picks a spot beside the post on the body's side. At scale 1 the offset is 1.5 + 3 = 4.5, so for
// a post at 100 a cat at 60 goes to 95.5 and one at 140 to 104.5. The rounded scale counts as at
// least 1.
float post_approach_x(float post_x, float body_x, float scale) {
  const float side = post_x < body_x ? 1.0f : -1.0f;
  return post_x + side * (1.5f * scale + 3.0f * float(std::max(round_to<int>(scale), 1)));
}

// ---------------------------------------------------------------------------
// The choice

Plan choose_plan(MindState& mind, const BodyView& body, const StepContext& context, Rng& rng,
                 PathCache& cache) {
  Router router(body, context, cache);
  Decision d{mind, body, context, rng, router};
  const bool returned = mind.owner_returned;
  mind.owner_returned = false;

  // A cat that woke and set out across a seam does not stop at the seam to
  // stretch, as one whose walk on its own floor does not stop on the way.
  if (!mind.way) {
    if (std::optional<Plan> plan = after_sleep(d)) return *plan;
  }
  if (std::optional<Plan> plan = follow_heading(d)) return *plan;
  if (std::optional<Plan> plan = chase_goal(d)) return *plan;
  if (std::optional<Plan> plan = fresh_bowl(d)) return *plan;
  // Before the remembered post: a way to it keeps it until the cat is there.
  if (std::optional<Plan> plan = follow_way(d)) return *plan;
  if (std::optional<Plan> plan = remembered_target(d)) return *plan;
  if (returned && d.u() < 0.3f + 0.6f * mind.traits.affectionate * (1.0f - irritability(mind))) {
    return Plan::timed(PlanKind::Beg, 4.0, "greet");
  }

  std::vector<Candidate> list = list_candidates(mind, router, rng);
  Candidate& chosen = list[pick_candidate(list, rng)];
  const std::string_view label = chosen.label;
  mind.way = chosen.way;
  if ((label == "go_climb" || label == "go_scratch") && chosen.wall) {
    mind.target = WallTarget{*chosen.wall, label == "go_scratch"};
  } else if (label == "go_post" && mind.post_x) {
    Wall post;
    post.id = kPostWallId;
    post.x0 = post.x1 = post_approach_x(*mind.post_x, body.x, context.scale);
    post.facing_right = *mind.post_x > post.x0;
    mind.target = WallTarget{post, true};
  } else if (label == "go_hammock" && chosen.hammock) {
    mind.heading = Heading{*chosen.hammock, 12};
  } else if (label == "boop") {
    mind.slots.queued = Plan::timed(PlanKind::Sit, 3.0, "boop_sit");
  }
  return chosen.plan;
}

// Captures both arguments by reference, so mind and cache must outlive the returned function.
PlanChooser mind_chooser(MindState& mind, PathCache& cache) {
  return [&mind, &cache](const BodyView& body, const StepContext& context, Rng& rng) {
    return choose_plan(mind, body, context, rng, cache);
  };
}

// The slots passed here belong to the same mind the chooser changes, so choose_plan can queue a
// plan in them during the step.
PoseFrame step_cat(Pet& pet, double now, const StepContext& context, MindState& mind,
                   PathCache& cache) {
  return step_body(pet, now, context, mind.slots, mind_chooser(mind, cache));
}

// Kinds without a case, such as Yawn and Stretch, count as Other, and so will a new kind until it
// gets one.
Activity activity_of(ActionKind action) {
  switch (action) {
    case ActionKind::Loaf:
    case ActionKind::Perch:
      return Activity::Resting;
    case ActionKind::Sleep:
      return Activity::Asleep;
    case ActionKind::Walk:
    case ActionKind::Jump:
    case ActionKind::Fall:
    case ActionKind::Dragged:
    case ActionKind::Climb:
      return Activity::Moving;
    case ActionKind::Eat:
    case ActionKind::Drink:
      return Activity::Eating;
    case ActionKind::Chase:
    case ActionKind::Scratch:
      return Activity::Exercise;
    default:
      return Activity::Other;
  }
}

}  // namespace tavlin
