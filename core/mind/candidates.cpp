// The mind's weighted candidates, built in a fixed order: needs (food, water,
// litter, sleep), resting, moving about and exploring, the toy or the
// pointer, the other cats, the lost laser dot, and always idling and sitting.
// Every draw a line needs is taken when its condition holds, also when the
// weight then drops it, so the draws of the lines after it do not shift. The
// sleep length is drawn once, before the first line; a line with several
// draws takes them in the order its plan lists its values (travel: the place,
// then running; go_climb: the wall, then climb or scratch).

#include <algorithm>
#include <cmath>

#include "core/mind/mind.h"

namespace tavlin {

Candidate* push_candidate(std::vector<Candidate>& list, std::string_view label, float weight,
                          const Plan& plan) {
  if (!std::isfinite(weight) || !(weight > 0.0f)) return nullptr;
  Candidate c;
  c.label = label;
  c.weight = weight;
  c.plan = plan;
  c.plan.label = label;
  list.push_back(c);
  return &list.back();
}

size_t pick_candidate(const std::vector<Candidate>& list, Rng& rng) {
  float total = 0.0f;
  for (const Candidate& c : list) total += c.weight * c.weight;
  if (!(total > 0.0f)) return 0;
  float r = rng.next_f32() * total;
  for (size_t i = 0; i < list.size(); ++i) {
    const float w2 = list[i].weight * list[i].weight;
    if (r < w2) return i;
    r -= w2;
  }
  return list.size() - 1;
}

namespace {

float pow15(float v) { return v * std::sqrt(std::max(v, 0.0f)); }

size_t count_care_alerts(const std::vector<Need>& needs) {
  return size_t(std::count_if(needs.begin(), needs.end(), [](Need n) {
    return n == Need::Litter || n == Need::Dirty || n == Need::Lonely || n == Need::Sick;
  }));
}

}  // namespace

std::vector<Candidate> list_candidates(MindState& mind, Router& router, Rng& rng) {
  const BodyView& body = router.body;
  const StepContext& ctx = router.context;
  const World& world = ctx.world;
  const float s = ctx.scale;
  const float hw = ctx.half_width;
  const float x = body.x;
  const float y = body.y;
  const Stats& n = mind.needs;
  const Traits& tr = mind.traits;
  const PlanSlots& slots = mind.slots;

  const bool on_floor = body.support.kind == SupportKind::Floor;
  const bool on_platform = body.support.kind == SupportKind::Platform;
  const bool hammock_under = on_hammock(body);
  const float t = tiredness(mind);
  const float e = n.energy / 100.0f * (mind.sick ? 0.3f : 1.0f);
  const float unhappy = (100.0f - n.happiness) / 100.0f;
  const float irr = irritability(mind);
  const bool young = mind.stage == Stage::Kitten || mind.stage == Stage::Junior;
  const bool owner_away = mind.owner_idle > 300.0;
  auto u = [&] { return rng.next_f32(); };
  auto secs = [&](double base, double spread) { return base + spread * double(rng.next_f32()); };
  auto is_near = [&](float p) { return near_on_floor(body, p, s); };

  // Sleep: the weight and length every sleeping line shares.
  const bool near_bed = is_near(mind.bed_x);
  const bool in_bed = mind.has_bed && near_bed;
  const float sleepiness =
      0.5f + (mind.sick ? 1.0f : 0.0f) + (owner_away ? 1.5f : 0.0f) +
      3.0f * (0.7f + 0.6f * tr.lazy) * t * t +
      (mind.stage == Stage::Kitten || mind.stage == Stage::Senior ? 0.4f : 0.0f) +
      (on_platform ? 0.8f : 0.0f) + (hammock_under ? 1.5f : 0.0f);
  const float k = near_bed ? 1.0f + 0.8f * tr.timid : 1.0f;
  const float W = sleepiness * (in_bed ? 1.5f : 1.0f) * k;
  const double D =
      secs(300.0, 900.0) * double(0.4f + t) * (owner_away ? 2.0 : 1.0) * (in_bed ? 1.6 : 1.0);

  std::vector<Candidate> list;
  list.reserve(40);
  auto push = [&](std::string_view label, float weight, const Plan& plan) {
    return push_candidate(list, label, weight, plan);
  };

  // Food: the own bowl, else another cat's, else begging.
  if (n.satiety < 85.0f && mind.bowl_food > 0.0f) {
    const float w = (n.satiety < 35.0f ? 2.0f : 0.0f) +
                    3.5f * (tr.glutton + 0.6f) * pow15((100.0f - n.satiety) / 100.0f);
    if (is_near(slots.bowl_x)) {
      push("eat", w, Plan::timed(PlanKind::Eat, secs(6.0, 6.0), {}));
    } else {
      push("go_eat", w, route_to_x(router, slots.bowl_x, n.satiety < 20.0f));
    }
  } else if (!slots.other_food.empty() && n.satiety < 40.0f * tr.glutton + 30.0f) {
    const float p = *find_nearest(slots.other_food, x);
    const float w = 3.0f * (tr.glutton + 0.5f) * pow15((100.0f - n.satiety) / 100.0f);
    if (is_near(p)) {
      push("eat_other", w, Plan::timed(PlanKind::Eat, secs(4.0, 4.0), {}));
    } else {
      push("go_eat_other", w, route_to_x(router, p, false));
    }
  } else if (n.satiety < 35.0f) {
    push("beg_food", 2.5f * (100.0f - n.satiety) / 100.0f,
         Plan::timed(PlanKind::Beg, secs(4.0, 3.0), {}));
  }

  // Water.
  if (n.hydration < 70.0f && mind.water > 0.0f) {
    const float w =
        (n.hydration < 30.0f ? 2.0f : 0.0f) + 3.5f * pow15((100.0f - n.hydration) / 100.0f);
    if (is_near(slots.water_x)) {
      push("drink", w, Plan::timed(PlanKind::Drink, secs(3.0, 3.0), {}));
    } else {
      push("go_drink", w, route_to_x(router, slots.water_x, n.hydration < 20.0f));
    }
  } else if (n.hydration < 35.0f) {
    push("beg_water", 2.5f * (100.0f - n.hydration) / 100.0f,
         Plan::timed(PlanKind::Beg, secs(4.0, 3.0), {}));
  }

  // The litter box; a dirty box and a full bladder end in an accident.
  const float bladder2 = (n.bladder / 100.0f) * (n.bladder / 100.0f);
  if (n.bladder > 92.0f && mind.litter_dirty) {
    if (on_floor) {
      push("accident", 8.0f, Plan::timed(PlanKind::Accident, secs(2.5, 1.5), {}));
    } else {
      push("accident_go", 8.0f, route_to_x(router, x, false));
    }
  } else if (n.bladder > 60.0f && mind.litter_dirty) {
    push("beg_litter", 3.0f * bladder2, Plan::timed(PlanKind::Beg, secs(3.0, 3.0), {}));
  } else if (n.bladder > 60.0f && is_near(slots.litter_x)) {
    push("litter", 7.5f * bladder2, Plan::timed(PlanKind::Litter, secs(4.0, 2.0), {}));
  } else if (n.bladder > 60.0f) {
    push("go_litter", 7.5f * bladder2, route_to_x(router, slots.litter_x, n.bladder > 90.0f));
  }

  // Sleep, at the nap spot or where the cat is.
  bool to_nap_spot = false;
  if (on_floor && n.energy > 12.0f && !near_bed) to_nap_spot = u() < (mind.has_bed ? 0.85f : 0.6f);
  if (to_nap_spot) {
    push("go_nap_spot", W * (mind.has_bed ? 1.1f : 0.8f),
         Plan::walk_to(mind.bed_x, false, true, {}));
  } else {
    push("sleep", W, Plan::timed(PlanKind::Sleep, D, {}));
  }

  push("loaf", (0.4f + t) * (0.8f + 0.6f * tr.lazy) * (on_platform ? 1.6f : 1.0f) * k,
       Plan::timed(PlanKind::Loaf, secs(15.0, 45.0), {}));

  if (n.energy > 15.0f && !hammock_under) {
    const Platform* nearest = nullptr;
    float best = 0.0f;
    for (const Platform& p : world.platforms) {
      if (!is_hammock(p.id) || std::find(mind.blocked_hammocks.begin(), mind.blocked_hammocks.end(),
                                         p.id) != mind.blocked_hammocks.end()) {
        continue;
      }
      const float d = std::fabs(p.y - y) + std::fabs((p.x0 + p.x1) * 0.5f - x);
      if (!nearest || d < best) {
        nearest = &p;
        best = d;
      }
    }
    if (nearest) {
      if (std::optional<Plan> route = route_to_hammock(router, nearest->id)) {
        const float w = (0.3f + t) * (0.6f + 0.5f * tr.adventurous) * W *
                        (route->kind == PlanKind::Climb ? 1.0f - 0.6f * tr.lazy : 1.0f);
        if (Candidate* c = push("go_hammock", w, *route)) c->hammock = nearest->id;
      }
    }
  }

  push("yawn", 0.35f + 0.4f * t + 0.5f * unhappy, Plan::of(PlanKind::Yawn, {}));
  push("stretch", 0.25f + 0.4f * unhappy, Plan::of(PlanKind::Stretch, {}));
  push("groom", 0.4f + 2.0f * (100.0f - n.hygiene) / 100.0f,
       Plan::timed(PlanKind::Groom, secs(3.0, 4.0), {}));

  // Moving about.
  {
    const bool leave = u() < 0.15f + 0.3f * tr.adventurous;
    push("wander", 1.3f * (0.5f + tr.adventurous) * e * (on_platform ? 0.5f : 1.0f),
         Plan::wander(false, leave, {}));
  }
  {
    const bool leave = u() < 0.3f;
    push("dash", 0.3f * (tr.playful + 0.3f) * e * (young ? 1.6f : 1.0f),
         Plan::wander(true, leave, {}));
  }
  const float walkable = (world.max_x - hw) - (world.min_x + hw);
  if (walkable > 600.0f * s) {
    const float to = world.min_x + hw + u() * walkable;
    const bool run = u() < 0.08f;
    push("travel", 0.45f * tr.adventurous * e, Plan::walk_to(to, run, true, {}));
  }
  if (!world.platforms.empty()) {
    push("jump_up", (1.2f * tr.adventurous + 0.4f) * e * (on_platform ? 0.7f : 1.4f),
         Plan::of(PlanKind::JumpUp, {}));
  }
  if (!near_bed) {
    push("go_home",
         1.5f * tr.timid + (tr.lazy + 0.4f) * (mind.has_bed ? 0.5f : 0.2f) +
             (mind.walked_away ? 6.0f * tr.timid : 0.0f),
         route_to_x(router, mind.bed_x, mind.walked_away));
  }
  if (mind.post_x && n.energy > 20.0f) {
    push("go_post", (0.4f + tr.playful) * 0.9f * e,
         route_to_x(router, post_approach_x(*mind.post_x, x, s), false));
  }
  if (n.energy > 25.0f) {
    std::vector<const Wall*> reachable;
    for (const Wall& w : world.walls) {
      if (can_reach_wall(w, world, body.support, x, y, s, hw)) reachable.push_back(&w);
    }
    if (!reachable.empty()) {
      const Wall& wall = *reachable[size_t(rng.next_u64() % reachable.size())];
      const float c =
          (tr.adventurous + 0.3f) * e * (young ? 1.4f : 1.0f) * (wall.onto ? 1.5f : 1.0f);
      const float kp = wall.kind == WallKind::Curtain ? 0.0f : 0.7f * (tr.playful + 0.3f) * e;
      const float foot = wall_foot_x(wall, x, hw);
      const Plan walk = Plan::walk_to(foot, std::fabs(foot - x) > 900.0f * s, false, {});
      const bool climb = u() < c / (c + kp + 0.01f);
      if (Candidate* cand = push(climb ? "go_climb" : "go_scratch", climb ? c : kp, walk)) {
        cand->wall = wall;
      }
    }
  }

  // The toy or the pointer, while the owner is at the computer.
  if (mind.owner_idle < 10.0 && ctx.interest) {
    const Point interest = *ctx.interest;
    const float chase_w = mind.toy_in_play
                              ? 8.0f * (0.3f + e)
                              : (1.0f - 0.8f * irr) * (unhappy + 0.6f) * (0.2f + tr.playful) *
                                    1.6f * e * (young ? 1.5f : 1.0f);
    push("chase", chase_w, Plan::timed(PlanKind::Chase, secs(4.0, 6.0), {}));

    if (mind.toy_in_play && mind.toy_point) {
      const Point toy = *mind.toy_point;
      std::optional<Support> target;
      const std::optional<FloorSpan> floor = find_floor_under(world.floors, toy.x, toy.y - 1.0f);
      if (floor && std::fabs(floor->y - toy.y) <= 30.0f * s && !on_floor) {
        target = Support::floor();
      } else {
        for (const Platform& p : world.platforms) {
          if (p.x0 <= toy.x && toy.x <= p.x1 && std::fabs(p.y - toy.y) <= 30.0f * s) {
            if (!(body.support == Support::on(p.id))) target = Support::on(p.id);
            break;
          }
        }
      }
      if (target) {
        const bool to_floor = target->kind == SupportKind::Floor;
        const float w = 10.0f * (0.3f + e);
        if (std::optional<Plan> way = step_plan(router.to(toy.x, *target), {}, true, to_floor)) {
          push("to_toy", w, *way);
        } else if (to_floor) {
          push("to_toy", w, route_to_x(router, toy.x, true));
        }
      }
    }

    if (mind.toy_dangles && mind.toy_point) {
      const Point toy = *mind.toy_point;
      const float dx = std::fabs(toy.x - x);
      const float dy = y - toy.y;  // positive when the toy is above the cat
      if (mind.toy_is_laser) {
        if (12.0f * s < dx && dx < 80.0f * s && -10.0f * s < dy && dy < 70.0f * s) {
          push("pounce_dot", 10.0f * (0.3f + e), Plan::jump_to(toy.x, std::min(toy.y, y), {}));
        }
      } else {
        if (dx < 16.0f * s && 6.0f * s < dy && dy < 34.0f * s) {
          push("swat", 9.0f * (0.3f + e), Plan::playing(PlayKind::Swat, secs(1.2, 1.3), {}));
        }
        if (dx < 22.0f * s && -6.0f * s < dy && dy < 16.0f * s) {
          push("belly", (0.5f + tr.playful) * 7.0f * (0.3f + e),
               Plan::playing(PlayKind::Belly, secs(2.0, 2.0), {}));
        }
        if (dx < 45.0f * s && 8.0f * s < dy && dy < 70.0f * s) {
          if (slots.label == "hunt") {
            push("pounce", 14.0f * (0.3f + e), Plan::jump_to(toy.x, toy.y, {}));
          } else {
            push("hunt", 11.0f * (0.3f + e), Plan::playing(PlayKind::Hunt, secs(0.6, 0.8), {}));
          }
        }
      }
    }

    const float alerts = float(count_care_alerts(mind.alert_needs));
    push("beg",
         (std::max(tr.glutton, tr.affectionate) + 0.4f) *
             (1.2f * alerts + 0.25f + (mind.treated_recently ? 0.8f : 0.0f)),
         Plan::timed(PlanKind::Beg, secs(3.0, 3.0), {}));

    if (n.happiness < 50.0f && irr > 0.55f && std::fabs(interest.x - x) < 120.0f * s) {
      push("avoid", 2.5f * irr,
           Plan::walk_to(interest.x > x ? x - 150.0f * s : x + 150.0f * s, false, false, {}));
    }
  }

  // The nearest other cat.
  if (mind.buddy) {
    const OtherCat& b = *mind.buddy;
    const float a = b.friendship;
    const bool same = body.support == b.support;
    const float d = std::fabs(b.x - x);
    const bool left_of = x < b.x;
    if (same && d < 45.0f * s) {
      push("groom_buddy", 1.3f * (tr.affectionate + 0.3f) * a * a,
           Plan::timed(PlanKind::Groom, secs(4.0, 3.0), {}));
      if (a > 0.5f) {
        push("boop", 1.1f * (tr.affectionate + 0.3f) * a * a,
             Plan::walk_to(left_of ? b.x - 1.5f * hw : b.x + 1.5f * hw, false, false, {}));
      }
      if (b.resting || t > 0.35f) {
        push("cuddle", (1.3f * W + (b.resting ? 1.2f : 0.0f)) * a,
             Plan::timed(PlanKind::Sleep, D, {}));
      }
      push("playfight", (0.5f + a) * e * 1.2f * tr.playful * b.playful * (young ? 1.5f : 1.0f),
           Plan::timed(PlanKind::Chase, secs(4.0, 4.0), {}));
      if (a < 0.5f) {
        push("hiss", std::max(tr.grumpy, tr.fierce) * (0.5f - a) * 4.8f,
             Plan::facing(PlanKind::Hiss, secs(1.2, 1.0), b.x >= x, {}));
      }
      if (a < 0.3f) {
        push("avoid_buddy", (0.5f - a) * 2.0f * (tr.grumpy + 0.5f),
             Plan::walk_to(left_of ? x - 150.0f * s : x + 150.0f * s, false, false, {}));
      }
    }
    const bool approach =
        (same && d >= 45.0f * s) || (on_floor && b.support.kind == SupportKind::Platform);
    if (approach) {
      const float to = left_of ? b.x - 28.0f * s : b.x + 28.0f * s;
      push("approach_buddy",
           (0.3f + e) * pow15(a) * 0.7f * (tr.affectionate + 0.3f) +
               (b.resting && t > 0.35f ? W * a : 0.0f),
           Plan::walk_to(to, false, true, {}));
      if (body.support.kind == b.support.kind && a < 0.35f && tr.grumpy > 0.6f && d < 400.0f * s) {
        push("pick_on", (1.0f - tr.timid) * e * 1.3f * tr.grumpy * (tr.playful + 0.3f),
             Plan::walk_to(to, false, false, {}));
      }
    }
  }

  // The best friend, followed about.
  if (mind.best_friend && mind.devotion > 0.0f) {
    const OtherCat& f = *mind.best_friend;
    const bool same = body.support == f.support;
    const float d = std::fabs(f.x - x);
    if (n.energy > 15.0f && same && d >= 70.0f * s) {
      const float to = x < f.x ? f.x - 30.0f * s : f.x + 30.0f * s;
      push("follow", 4.0f * mind.devotion,
           Plan::walk_to(to, std::fabs(to - x) > 900.0f * s, false, {}));
    } else if (n.energy > 15.0f && !same) {
      if (std::optional<Plan> way = step_plan(router.to(f.x, f.support), {}, false, false)) {
        push("follow", 4.0f * mind.devotion, *way);
      }
    }
    if (same && d < 70.0f * s && f.resting) {
      push("cuddle", W + 3.0f * mind.devotion, Plan::timed(PlanKind::Sleep, D, {}));
    }
  }

  // The laser dot that went away.
  if (mind.search) {
    if (std::fabs(*mind.search - x) < 25.0f * s) {
      push("search", 20.0f, Plan::playing(PlayKind::Search, secs(3.0, 2.0), {}));
    } else {
      push("search_go", 20.0f, Plan::walk_to(*mind.search, false, false, {}));
    }
  }

  push("idle", 0.8f, Plan::timed(PlanKind::Idle, secs(2.0, 3.0), {}));
  push("sit", 1.0f, Plan::timed(PlanKind::Sit, secs(4.0, 6.0), {}));
  return list;
}

}  // namespace tavlin
