#include "app/logic/cats.h"

#include <cmath>

#include "app/logic/household.h"
#include "core/base/convert.h"
#include "core/sim/care.h"
#include "core/text/text.h"

namespace tavlin {

bool is_own_cat(const Cat& cat, const std::vector<Breed>& breeds) {
  for (const Breed& breed : breeds) {
    if (breed.id == cat.breed && breed.fixed_name) return true;
  }
  return false;
}

Adoption adopt_cat(const std::vector<Cat>& cats, const std::vector<Breed>& breeds,
                   std::optional<size_t> breed_index, Stage start, const LifeConfig& life,
                   double now_unix, Rng& rng, Lang lang) {
  Adoption out;
  std::string full(tr(lang, "adopt.full"));
  if (cats.size() >= kMaxAdoptedCats) {
    out.refusal = full;
    return out;
  }
  int64_t now = trunc_to<int64_t>(now_unix);
  if (breed_index) {
    if (*breed_index >= breeds.size()) return out;
    const Breed& breed = breeds[*breed_index];
    if (breed.fixed_name && breed_lives(cats, breed.id)) {
      out.refusal = fill(tr(lang, "adopt.already"), {{"{name}", *breed.fixed_name}});
      return out;
    }
    out.cat = new_cat(breed, now, rng, cats);
  } else {
    out.cat = adopt_random(breeds, cats, rng, now_unix);
    // Only user breeds that all have a fixed name and all live leave nothing
    // to choose from; the household is as full as it can get.
    if (!out.cat) {
      out.refusal = full;
      return out;
    }
  }
  if (start != Stage::Kitten) (void)set_age_to_stage(*out.cat, start, life.stay_adult, life.pace, now);
  return out;
}

SimReaction react_to_sim_events(std::span<const SimEvent> events) {
  SimReaction out;
  for (const SimEvent& event : events) {
    switch (event.kind) {
      case SimEventKind::StageReached:
      case SimEventKind::Evolved:
      case SimEventKind::Recovered:
        out.icon = IconKind::MusicNotes;
        break;
      case SimEventKind::BecameSick:
        out.icon = IconKind::Cross;
        break;
      case SimEventKind::Died:
        out.died = true;
        // An icon set before the death stays: BecameSick then Died gives Cross with died true.
        return out;
      default:
        break;
    }
  }
  return out;
}

// Under the default rounding mode an age of 2.5 days reads "2" and 3.5 days reads "4".
std::string death_message(Lang lang, const Cat& cat) {
  // Whole days, rounded to the nearest (halves to even).
  std::string days = std::to_string(saturate_cast<int64_t>(std::nearbyint(cat.age / 86400.0)));
  return fill(tr(lang, "died.message"), {{"{name}", cat.name}, {"{days}", days}});
}

std::optional<Cat> mourn_cat(SaveFile& household, size_t index, const std::vector<Breed>& breeds,
                             double now_unix, Lang lang, std::optional<std::string>& pending,
                             Rng& rng) {
  // at() throws on a bad index before anything has been changed.
  const Cat& dead = household.cats.at(index);
  household.memorial.push_back(make_memorial_entry(dead, trunc_to<int64_t>(now_unix)));
  add_message(pending, death_message(lang, dead));
  // The dead cat is still in the list, so a size of 1 means nobody is left.
  bool last = household.cats.size() == 1;
  if (!last) return std::nullopt;
  // The dead cat no longer lives, so its named breed is eligible again.
  return adopt_random(breeds, {}, rng, now_unix);
}

bool shown_after_full_screen(bool in_cloud, ActionKind action) {
  return !in_cloud && action != ActionKind::Litter;
}

void end_follow(FollowMode& mode, Pet* followed, double now) {
  // Read before the reset: when the mode was already off, a perched cat must stay on its wall.
  bool was_on = mode != FollowMode::Off;
  mode = FollowMode::Off;
  if (!was_on || !followed) return;
  // A cat still climbing towards the pointer fails the Perch test and carries on.
  if (followed->action.kind == ActionKind::Perch && followed->held_wall &&
      followed->climb_target.mode == ClimbMode::Follow) {
    drop_from_wall(*followed, now);
  }
}

// The score is the sideways distance from wall to pointer, or 0 for a curtain, so no side wall can
// beat a curtain.
std::optional<ScoredPlan> climb_route_to_pointer(const Wall& wall, const FollowContext& c) {
  constexpr std::string_view kLabel = "follow";
  const float s = c.scale;
  const float top = wall.y0;
  // y grows downwards. At scale 1 with the top at 200, a pointer at 150 gives 175, raised to 210;
  // the lower limit is 10 above the cat's own y.
  auto perch_y = [&] { return clamp_into(c.cursor.y + 25.0f * s, top + 10.0f * s, c.y - 10.0f * s); };
  if (wall.kind == WallKind::Curtain) {
    // Leaves room for the cat's body on both sides: a curtain from 100 to 900 and a half width of
    // 20 accept only pointers strictly between 120 and 880.
    if (!(wall.x0 + c.half_width < c.cursor.x && c.cursor.x < wall.x1 - c.half_width)) {
      return std::nullopt;
    }
    return ScoredPlan{Plan::climb(wall, ClimbTarget::follow(c.cursor.x, perch_y()), kLabel), 0.0f};
  }
  const float wall_x = wall.x0;
  const float distance = std::fabs(wall_x - c.cursor.x);
  if (!c.span || !(c.span->x0 <= wall_x && wall_x <= c.span->x1) || !(distance < 160.0f * s)) {
    return std::nullopt;
  }
  // Walking and climbing come from separate calls: from x 600 a wall at 400 gives a walk, and once
  // the cat is within 6 scaled pixels the next call gives the climb.
  if (std::fabs(c.x - wall_x) > 6.0f * s) {
    return ScoredPlan{Plan::walk_to(wall_x, true, false, kLabel), distance};
  }
  return ScoredPlan{Plan::climb(wall, ClimbTarget::follow(wall_x, perch_y()), kLabel), distance};
}

}  // namespace tavlin
