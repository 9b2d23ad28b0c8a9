#pragma once
// The self-update on the UI thread: the schedule and the start of the check,
// the download once the user accepts, the tick's look into the worker's
// channel, and the swap of the executables with the restart.

#include <string>

namespace tavlin {

struct App;

// Handles the update worker's answer, or starts the scheduled check.
void poll_update(App& app, double now);
// Starts a check unless one runs; a manual one tells the user its answer.
void start_update_check(App& app, bool manual);
// The update bubble put off: the next automatic check at this time.
void set_next_update_check(App& app, double at);
// The update bubble accepted: the download of the offer held starts, or
// starts when the check that runs has ended.
void start_update_download(App& app);

// The offered version and its notes, both empty when no offer is held.
struct UpdateOfferText {
  std::string version;
  std::string notes;
};
UpdateOfferText update_offer_text(const App& app);

}  // namespace tavlin
