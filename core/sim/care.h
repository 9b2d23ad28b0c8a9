#pragma once
// What happens to a cat outside the regular needs step: being born from a
// breed, eating, drinking, the litter box, treats, petting and rough handling,
// the daily-capped growth of the bond and of friendships, being aged to a
// chosen stage, the memorial entry, and the look handed to the renderer.
// Every operation that changes needs ends with clamp_stats.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/base/rng.h"
#include "core/breed/breed.h"
#include "core/record/cat.h"
#include "core/record/notice.h"
#include "core/record/settings.h"
#include "core/sim/needs.h"

namespace tavlin {

// Names for cats of breeds without a fixed name.
inline constexpr std::array<std::string_view, 16> kDefaultCatNames = {
    "Mixa", "Pelut", "Nit",  "Lluna", "Tom",     "Coco",   "Mia",  "Simba",
    "Nala", "Pixel", "Bigotes", "Canela", "Michi", "Gris", "Sol", "Kira"};

// A kitten of the breed, born now, for a household of these cats. Takes one
// draw from rng; everything about the kitten follows from that draw alone, so
// equal generators give equal kittens, but for the name: without a fixed name
// of its breed it gets the default name of its draw or, when a living cat of
// the household wears that one, the next of the sixteen that none wears (the
// drawn one when all are worn). Traits are drawn inside 0..1 whatever the
// breed's ranges.
Cat new_cat(const Breed& breed, int64_t now_unix, Rng& rng, std::span<const Cat> household = {});

// The default name number `drawn` (0..15), or the next one no living cat of
// the household wears; `drawn` again when all sixteen are worn.
std::string_view free_default_name(size_t drawn, std::span<const Cat> household);

// The cat eats up to amount from its own bowl (0.8 satiety per unit) unless
// the bowl is empty or the cat is full; true when it ate.
bool eat_from_bowl(Cat& cat, float amount);
// The cat drinks up to amount hydration from the shared water level, one unit
// of which holds 4 points, unless it is empty or the cat is not thirsty.
bool drink_from_bowl(Cat& cat, float& water, float amount);
// Empties the bladder; a box past 90 is too dirty and upsets the cat instead
// of getting dirtier.
void use_litter(Cat& cat, float litter_per_use);
// Food, mood and weight, worth less with every treat of the last day; a
// spoiled cat loses bond.
void give_treat(Cat& cat);
// Raises the bond by at most 3 points a day of the cat's age.
void add_bond(Cat& cat, float amount);
// True when the cat enjoys being stroked; false when it is irritated. May take
// one draw from the cat's own generator.
bool react_to_petting(Cat& cat);
// Grabbing or throwing the cat: mood and bond suffer, the cat remembers.
void apply_rough_handling(Cat& cat, bool strong);

// The friendship a cat starts with towards a cat it has no entry for.
float initial_friendship(const Cat& cat);
// Changes the friendship towards another cat; gains are capped at 0.04 per
// other cat and day of age, losses count in full.
void update_friendship(Cat& cat, uint64_t other_id, float change);

// Ages the cat to at least the start of the stage at this pace (never back)
// and moves its stage forward.
std::vector<SimEvent> set_age_to_stage(Cat& cat, Stage stage, bool stay_adult, Pace pace,
                                       int64_t now_unix);

MemorialEntry make_memorial_entry(const Cat& cat, int64_t died_unix);

// The look to draw now: the current stage, the build from the weight in
// twentieths, a senior's own size when its breed gives one.
Appearance snapshot_appearance(const Cat& cat);

// The first seed of the program from the system time in 100-ns units since
// 1601 (a Windows FILETIME): nanoseconds since 1970 mixed with a constant.
uint64_t seed_from_system_time(uint64_t filetime);

}  // namespace tavlin
