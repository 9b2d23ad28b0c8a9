#include "core/store/mend.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/base/clamp.h"
#include "core/nav/world.h"
#include "core/sim/needs.h"

namespace tavlin {

namespace {

// The saved time stands in for a birth that cannot be true, before 1970 or
// in the future: ages and the memorial count from it.
void mend_births(SaveFile& household, int64_t now_unix, std::vector<std::string>& notes) {
  const int64_t stand_in = std::clamp<int64_t>(household.saved_unix, 0, std::max<int64_t>(now_unix, 0));
  for (Cat& cat : household.cats) {
    if (cat.born_unix >= 0 && cat.born_unix <= now_unix) continue;
    notes.push_back("cat " + std::to_string(cat.id) + " born at " + std::to_string(cat.born_unix) +
                    ", read as born at " + std::to_string(stand_in));
    cat.born_unix = stand_in;
  }
}

// A clock put back since the last save leaves the reminders made meanwhile as
// far ahead as it ran: a daily one would not fire for years.
void mend_reminders(SaveFile& household, int64_t now_unix, const TimeZone& zone,
                    std::vector<std::string>& notes) {
  bool moved = false;
  for (Notice& notice : household.notices) {
    Notice after = after_clock_set_back(notice, household.saved_unix, now_unix, zone);
    if (after.at == notice.at && after.snoozed == notice.snoozed) continue;
    std::string line = "reminder " + std::to_string(notice.id) + " at " + std::to_string(notice.at) +
                       " brought back to " + std::to_string(after.at);
    if (after.snoozed != notice.snoozed) {
      line += ", snoozed until " + std::to_string(after.snoozed.value_or(0));
    }
    notes.push_back(line + ": the clock is " + std::to_string(household.saved_unix - now_unix) +
                    " s behind the last save");
    notice = std::move(after);
    moved = true;
  }
  if (moved) sort_notices(household.notices);
}

// Every lookup by id would find the first of two cats with one id.
void mend_duplicate_ids(SaveFile& household, std::vector<std::string>& notes) {
  std::vector<Cat>& cats = household.cats;
  std::vector<std::pair<size_t, uint64_t>> renumbered;  // index, the id it had
  for (size_t i = 1; i < cats.size(); ++i) {
    bool taken = std::any_of(cats.begin(), cats.begin() + ptrdiff_t(i),
                             [&](const Cat& earlier) { return earlier.id == cats[i].id; });
    if (!taken) continue;
    renumbered.push_back({i, cats[i].id});
    cats[i].id = 0;
  }
  assign_missing_ids(cats);
  for (auto [i, old] : renumbered) {
    notes.push_back("cat " + std::to_string(i) + " had the id " + std::to_string(old) +
                    " of an earlier cat; its new id is " + std::to_string(cats[i].id));
  }
}

// A window is made for each mess and hammock; tens of thousands of them
// kept the program from answering at every start.
template <class T>
void cap_list(std::vector<T>& list, size_t most, const char* what,
              std::vector<std::string>& notes) {
  if (list.size() <= most) return;
  notes.push_back(std::to_string(list.size()) + " " + what + " saved, the first " +
                  std::to_string(most) + " kept");
  list.resize(most);
}

void clamp_cat(Cat& cat) {
  clamp_stats(cat.stats);
  clamp_traits(cat.traits);
  Memory& m = cat.memory;
  for (float* fraction : {&m.favorite_x, &m.bowl_x, &m.litter_x, &m.rough_handling}) {
    *fraction = clamp_into(*fraction, 0.0f, 1.0f);
  }
  m.bowl_food = clamp_into(m.bowl_food, 0.0f, 100.0f);
  for (auto& [id, friendship] : m.friends) friendship = clamp_into(friendship, 0.0f, 1.0f);
}

}  // namespace

std::vector<std::string> mend_household(SaveFile& household, int64_t now_unix,
                                        const TimeZone& zone) {
  std::vector<std::string> notes;
  mend_births(household, now_unix, notes);
  mend_reminders(household, now_unix, zone, notes);
  mend_duplicate_ids(household, notes);
  cap_list(household.messes, kMaxMesses, "messes", notes);
  cap_list(household.hammocks, kMaxHammocks, "hammocks", notes);
  for (Cat& cat : household.cats) clamp_cat(cat);
  household.water = clamp_into(household.water, 0.0f, 100.0f);
  return notes;
}

}  // namespace tavlin
