#pragma once
// What a household read from disk needs before use, beyond the legacy cat
// and the missing ids: a file is taken whatever it holds, so the program
// starts quickly and every cat has one identity.
//   - births before 1970 or in the future become the file's saved time;
//   - after the clock was put back past the file's saved time, reminders
//     made meanwhile come back as core/calendar/calendar.h says;
//   - a cat whose id an earlier cat already has gets a fresh one;
//   - messes and hammocks past what the program itself makes are dropped;
//   - needs, traits, places and levels outside their ranges are clamped.

#include <cstdint>
#include <string>
#include <vector>

#include "core/calendar/calendar.h"
#include "core/record/save.h"

namespace tavlin {

// Mends the household in place and returns one English line for the trace
// per mend worth knowing about (clamps go unmentioned). The zone is the
// user's, for the local hour of the reminders.
std::vector<std::string> mend_household(SaveFile& household, int64_t now_unix,
                                        const TimeZone& zone = TimeZone());

}  // namespace tavlin
