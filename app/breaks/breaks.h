#pragma once
// Breaks, the user's reminders and update offers carried to the pointer by a
// messenger cat, and the user's answer to its speech bubble.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/logic/breaks/bubble.h"
#include "app/win32.h"
#include "core/nav/world.h"

namespace tavlin {

struct App;

// Picks the messenger and makes it set out with the bubble; nothing when no
// cat is visible. A bubble already pending is replaced.
void choose_messenger(App& app, const BubbleSubject& subject, double now);

// Answers the pending bubble: done or later; react shows the carrier's
// heart and trill or its music notes.
void answer_bubble(App& app, bool later, bool react);

// The user counts as away: a break bubble goes unanswered (the break is
// counted afresh meanwhile), and its carrier is let go.
void take_back_unseen_break(App& app, double now);

// A bubble whose carrier has gone (rehomed, dead) goes to a new messenger,
// or is dropped unanswered when no cat can carry it. Run by the tick before
// breaks and reminders are raised, so an orphaned bubble never blocks them.
void keep_bubble_carried(App& app, double now);

// The carrier's walk to the pointer, inside the cat's step of the tick.
void walk_carrier(App& app, size_t index, double now, Point cursor);

bool carries_bubble(const App& app, uint64_t cat_id);

// Petting, clicking or picking up a cat: when it carries the bubble, the
// bubble is answered as done.
void touch_carrier(App& app, uint64_t cat_id);

// The user removed a reminder: when its bubble is pending it is answered as
// later without a reaction, so the carrier stops begging.
void notice_removed(App& app, uint64_t notice_id);

// What the speech bubble shows: its carrier and three lines; the tip and the
// hint only while the pointer is over the bubble. None when no bubble is
// drawn (none pending, its carrier gone or in the litter box).
struct BubbleTexts {
  size_t carrier = 0;  // cat index
  std::string title;
  std::string tip;
  std::string hint;
};
std::optional<BubbleTexts> bubble_texts(const App& app);

// The window procedure of the bubble window, class "TavlinNote".
LRESULT CALLBACK note_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace tavlin
