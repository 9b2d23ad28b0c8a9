#pragma once
// What start-up does to the household before any window exists: the closed
// time caught up, the cats asked for on the command line, a first cat when
// there is none, and every cat pulled back into its breed.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/logic/startup.h"
#include "core/base/rng.h"
#include "core/base/result.h"
#include "core/breed/breed.h"
#include "core/record/save.h"
#include "core/record/settings.h"
#include "core/sim/needs.h"

namespace tavlin {

// The events of one cat's catch-up, kept by its id until they can be applied.
using CatEvents = std::pair<uint64_t, std::vector<SimEvent>>;

// Replays the time since the household was last saved for every cat in
// order, sharing the water bowl.
std::vector<CatEvents> catch_up_household(SaveFile& household, double now_unix, const Rates& rates);

// "--adopt" removes every cat, then adds one per known breed id; "--add"
// adds to the cats. Both at the stage of "--stage"; unknown ids are skipped.
void add_command_line_cats(SaveFile& household, const std::vector<Breed>& breeds,
                           const StartArgs& args, double now_unix, Rng& rng);

// Some living cat is of this breed.
bool breed_lives(const std::vector<Cat>& cats, std::string_view breed_id);

// A kitten of a random eligible breed: any breed without a fixed name, or a
// named breed none of whose cats lives. Nothing when no breed is eligible.
std::optional<Cat> adopt_random(const std::vector<Breed>& breeds, const std::vector<Cat>& cats,
                                Rng& rng, double now_unix);

// Everything above in start-up's order, then apply_breeds. Returns the
// catch-up events.
std::vector<CatEvents> prepare_household(SaveFile& household, const std::vector<Breed>& breeds,
                                         const StartArgs& args, double now_unix,
                                         const Rates& rates, Rng& rng);

// A failed save is told once per run of failures, and again only after a
// save has worked in between; `told` carries that across saves. Returns the
// message in lang, naming the file that could not be written, when this
// save's failure is to be told.
std::optional<std::string> save_failure_notice(bool& told, const Status& saved, Lang lang,
                                               const std::string& file);

}  // namespace tavlin
