// No-op entry points of the parts still to come; see app/seams.h.

#include "app/seams.h"

namespace tavlin {

void start_play(App&, ToyKind) {}

void stop_play(App&) {}

void step_toys(App&, double, Point) {}

void start_follow(App&, uint64_t, double) {}

bool playing(const App&) { return false; }

void grab_ball(App&, float, float) {}

void record_toy_trail(App&, float, float) {}

void throw_ball(App&) {}

void catch_toy(App&, size_t, double) {}

std::optional<ToyShown> toy_to_draw(App&, double) { return std::nullopt; }


bool play_in_progress(const App&) { return false; }

void open_status_window(App&, size_t) {}

void open_house_window(App&) {}

void refresh_house(App&) {}

void refresh_status_card(App&) {}

void rebuild_status_window(App&) {}

}  // namespace tavlin
