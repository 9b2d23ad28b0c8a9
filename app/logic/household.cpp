#include "app/logic/household.h"

#include <algorithm>

#include "core/base/convert.h"
#include "core/sim/care.h"
#include "core/sim/offline.h"
#include "core/text/text.h"

namespace tavlin {

// Leaves saved_unix as it is, so a second call would replay the same gap.
std::vector<CatEvents> catch_up_household(SaveFile& household, double now_unix, const Rates& rates) {
  std::vector<CatEvents> events;
  int64_t now = trunc_to<int64_t>(now_unix);
  double gap = now_unix - double(household.saved_unix);
  for (Cat& cat : household.cats) {
    events.emplace_back(cat.id, catch_up_offline(cat, gap, now, household.settings.life, rates,
                                                 household.water));
  }
  return events;
}

void add_command_line_cats(SaveFile& household, const std::vector<Breed>& breeds,
                           const StartArgs& args, double now_unix, Rng& rng) {
  int64_t now = trunc_to<int64_t>(now_unix);
  Stage stage = stage_switch(args.stage);
  auto add = [&](const std::string& value) {
    for (const std::string& id : split_breed_ids(value)) {
      const Breed* breed = find_breed(breeds, id);
      if (!breed) continue;
      Cat cat = new_cat(clone_breed(*breed), now, rng, household.cats);
      const LifeConfig& life = household.settings.life;
      (void)set_age_to_stage(cat, stage, life.stay_adult, life.pace, now);
      household.cats.push_back(std::move(cat));
    }
  };
  if (args.adopt) {
    household.cats.clear();
    add(*args.adopt);
  }
  if (args.add) add(*args.add);
}

bool breed_lives(const std::vector<Cat>& cats, std::string_view breed_id) {
  return std::any_of(cats.begin(), cats.end(),
                     [&](const Cat& c) { return c.alive && c.breed == breed_id; });
}

std::optional<Cat> adopt_random(const std::vector<Breed>& breeds, const std::vector<Cat>& cats,
                                Rng& rng, double now_unix) {
  std::vector<const Breed*> eligible;
  for (const Breed& breed : breeds) {
    if (!(breed.fixed_name && breed_lives(cats, breed.id))) eligible.push_back(&breed);
  }
  uint64_t draw = rng.next_u64();
  if (eligible.empty()) return std::nullopt;
  return new_cat(*eligible[draw % eligible.size()], trunc_to<int64_t>(now_unix), rng, cats);
}

std::vector<CatEvents> prepare_household(SaveFile& household, const std::vector<Breed>& breeds,
                                         const StartArgs& args, double now_unix,
                                         const Rates& rates, Rng& rng) {
  // Catching up comes first, so that cats added below do not live through the closed time.
  std::vector<CatEvents> events = catch_up_household(household, now_unix, rates);
  add_command_line_cats(household, breeds, args, now_unix, rng);
  // Also reached when "--adopt" named only unknown breeds and left no cats.
  if (household.cats.empty()) {
    if (auto cat = adopt_random(breeds, household.cats, rng, now_unix)) {
      household.cats.push_back(std::move(*cat));
    }
  }
  apply_breeds(household.cats, breeds);
  return events;
}

std::optional<std::string> save_failure_notice(bool& told, const Status& saved, Lang lang,
                                               const std::string& file) {
  if (saved.ok()) {
    told = false;
    return std::nullopt;
  }
  // Sets the flag and tests its old value in one step, so only the first failure of a run gets
  // past.
  if (std::exchange(told, true)) return std::nullopt;
  return fill(tr(lang, "save.failed"), {{"{file}", file}});
}

}  // namespace tavlin
