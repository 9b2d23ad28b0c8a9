#pragma once
// Encounters between cats and the reactions to a cat's new action, on the
// desktop: the rules of app/logic/encounter run over the App, with the sounds,
// the cat windows, the dust cloud's overlay and the save behind them.

#include <cstddef>
#include <cstdint>

#include "core/pet/action.h"

namespace tavlin {

struct App;

// Runs the encounter in progress; its delay, 60 s when none runs.
double step_encounter(App& app, double now);
// False when the encounter was refused; nothing changed then.
bool start_encounter(App& app, uint64_t first_id, uint64_t second_id, bool fight, double now);
void hiss_at(App& app, uint64_t from_id, uint64_t to_id, double now);
// Ends the encounter in progress at once; every cat hidden in its cloud shows again.
void close_encounter(App& app);
// What a cat does when it starts a new action (the per-cat step saw it change).
void react_to_new_action(App& app, size_t index, const Action& seen, double now);

}  // namespace tavlin
