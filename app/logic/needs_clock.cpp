#include "app/logic/needs_clock.h"

#include <algorithm>
#include <cmath>

#include "core/base/convert.h"
#include "core/sim/care.h"
#include "core/sim/offline.h"

namespace tavlin {

float mouth_x(const CatBodyNow& body) {
  return body.facing_right ? body.x + body.reach : body.x - body.reach;
}

namespace {

// Eats at a bowl within reach: the cat's own first, then another cat's.
// False when the cat found nothing it could eat.
bool eat_somewhere(std::vector<Cat>& cats, size_t i, const CatBodyNow& body,
                   const NeedsScene& scene, float gap) {
  float mouth = mouth_x(body);
  float reach = 20.0f * scene.scale;
  auto within = [&](size_t k) { return k < scene.bowl_x.size() && std::fabs(mouth - scene.bowl_x[k]) < reach; };
  Cat& cat = cats[i];
  if (within(i) && cat.memory.bowl_food > 0.0f && eat_from_bowl(cat, 4.0f * gap)) return true;
  for (size_t k = 0; k < cats.size(); ++k) {
    if (k == i || !within(k) || !(cats[k].memory.bowl_food > 0.0f)) continue;
    if (cat.stats.satiety >= 99.0f) return false;
    float amount = std::min(4.0f * gap, cats[k].memory.bowl_food);
    cat.stats.satiety += 0.8f * amount;
    clamp_stats(cat.stats);
    cats[k].memory.bowl_food -= amount;
    return true;
  }
  return false;
}

bool same_surface(const Support& a, const Support& b) {
  if (a.kind == SupportKind::Floor && b.kind == SupportKind::Floor) return true;
  return a.kind == SupportKind::Platform && b.kind == SupportKind::Platform && a.platform == b.platform;
}

}  // namespace

NeedsOutcome advance_needs(SaveFile& household, std::span<const CatBodyNow> bodies,
                           const NeedsScene& scene, double gap, double unix_now, const Rates& rates) {
  NeedsOutcome out;
  if (!(gap > 0.0)) return out;
  std::vector<Cat>& cats = household.cats;
  const LifeConfig& life = household.settings.life;
  int64_t now = trunc_to<int64_t>(unix_now);
  const float g = float(gap);
  bool online = gap <= kOnlineGapSecs;
  for (size_t i = 0; i < cats.size(); ++i) {
    Cat& cat = cats[i];
    if (!online || i >= bodies.size()) {
      out.events.emplace_back(cat.id, catch_up_offline(cat, gap, now, life, rates, household.water));
      continue;
    }
    const CatBodyNow& body = bodies[i];
    out.events.emplace_back(
        cat.id, tick_needs(cat, gap, activity_of(body.action.kind), false, now, life, rates));
    switch (body.action.kind) {
      case ActionKind::Groom:
        cat.stats.hygiene += 2.0f * g;
        clamp_stats(cat.stats);
        break;
      case ActionKind::Eat:
        if (!eat_somewhere(cats, i, body, scene, g)) out.nothing_to_eat.push_back(i);
        break;
      case ActionKind::Drink: {
        bool near = std::fabs(mouth_x(body) - scene.water_x) < 20.0f * scene.scale;
        bool drank = near && drink_from_bowl(cat, household.water, 10.0f * g);
        if (!drank && body.support.supported() && !body.dragged) out.stop_action.push_back(i);
        break;
      }
      case ActionKind::Chase:
        add_bond(cat, (cat.traits.playful + 0.5f) * (scene.laser_out ? g * 0.5f : g) * 0.02f);
        break;
      case ActionKind::Play:
        if (body.action.play == PlayKind::Search) break;
        add_bond(cat, (cat.traits.playful + 0.5f) * g * 0.02f);
        cat.stats.happiness = std::min(100.0f, cat.stats.happiness + 0.4f * g);
        break;
      default:
        break;
    }
  }
  // Sleeping together counts only over an online gap. A longer gap means the
  // computer slept or the program was held up, and the bodies seen now say
  // nothing about what the cats did meanwhile: two cats that happen to lie
  // side by side after eight hours would be credited with eight hours of
  // sleeping together from one glance, enough to fill a friendship and their
  // happiness. The offline catch-up has its own simplified model instead.
  if (online) {
    for (size_t a = 0; a < cats.size() && a < bodies.size(); ++a) {
      for (size_t b = a + 1; b < cats.size() && b < bodies.size(); ++b) {
        const CatBodyNow& x = bodies[a];
        const CatBodyNow& y = bodies[b];
        if (x.action.kind != ActionKind::Sleep || y.action.kind != ActionKind::Sleep) continue;
        if (!same_surface(x.support, y.support) || !(std::fabs(x.x - y.x) < 60.0f * scene.scale)) continue;
        for (auto [me, other] : {std::pair{a, b}, std::pair{b, a}}) {
          update_friendship(cats[me], cats[other].id, 0.05f * g / 600.0f);
          cats[me].stats.happiness = std::min(100.0f, cats[me].stats.happiness + 2.0f * g / 600.0f);
        }
      }
    }
  }
  float litter = std::min(100.0f, float(household.litter_uses) * 100.0f / 10.0f);
  float messes = float(household.messes.size());
  for (Cat& cat : cats) {
    cat.stats.litter = litter;
    if (messes > 0.0f) {
      cat.stats.happiness = std::max(0.0f, cat.stats.happiness - 1.5f * messes * g / 3600.0f);
      cat.stats.hygiene = std::max(0.0f, cat.stats.hygiene - 0.8f * messes * g / 3600.0f);
    }
  }
  return out;
}

}  // namespace tavlin
