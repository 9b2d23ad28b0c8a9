// Raw keyboard input: Escape, and the typing detector. Which keys are typed is
// never stored, traced or saved: only when, and whether a key was Escape.

#include <vector>

#include "app/app.h"
#include "app/breaks/breaks.h"
#include "app/host/events.h"
#include "app/kitty.h"
#include "app/logic/host/typing.h"
#include "app/platform.h"
#include "app/pointer/pointer.h"
#include "app/toys/toys.h"
#include "app/win32.h"
#include "core/record/cat.h"

namespace tavlin {

namespace {

// One press ends at most one thing: the placing, the toy and follow mode are weighed together and
// a single case comes back.
void on_escape(App& app) {
  switch (escape_does(placing(app), app.toy.has_value(), app.follow_mode)) {
    case EscapeDoes::CancelPlacing:
      cancel_drag(app);
      break;
    case EscapeDoes::PutToyAway:
      stop_play(app);
      break;
    case EscapeDoes::StopFollowing:
      // Not through end_follow: a cat perched on a wall stays there.
      app.follow_mode = FollowMode::Off;
      trace(secs_since_start(), "follow mode off");
      // Ticking here lets the new mode take effect with this key press instead of at the next
      // regular tick.
      tick(app);
      break;
    case EscapeDoes::Nothing:
      break;
  }
}

// Offers the cats to typing_cat with the pointer's x and gives the chosen one its mark and, if
// there is one, its plan.
void answer_typing(App& app, double now) {
  POINT cursor{};
  if (!GetCursorPos(&cursor)) cursor = POINT{0, 0};
  std::vector<TypingCandidate> cats;
  for (size_t i = 0; i < app.views.size(); ++i) {
    const CatView& view = app.views[i];
    // No cat is skipped, even a hidden one, because the index that comes back is used for both
    // app.views and household.cats, which must run in the same order.
    cats.push_back(TypingCandidate{view.pet.motion.x, view.pet.motion.support, view.pet.action.kind,
                                   view.hidden, view.drag_samples.has_value(),
                                   carries_bubble(app, app.household.cats[i].id)});
  }
  std::optional<size_t> chosen = typing_cat(cats, float(cursor.x));
  if (!chosen) return;
  // Noted only once a cat was found; a burst that no cat can answer leaves no reaction behind.
  note_typing_reaction(app.keys, now);
  const Cat& cat = app.household.cats[*chosen];
  CatView& view = app.views[*chosen];
  TypingReaction r = react_to_typing(cat.traits.grumpy, cat.traits.playful, view.pet.motion.x,
                                     float(cursor.x), app.scale, now, app.random);
  view.mark_kind = r.mark;
  view.mark_until = r.mark_until;
  // Without a plan the cat shows just the mark and goes on with what it was doing.
  if (!r.plan) return;
  if (r.facing_right) view.pet.facing_right = *r.facing_right;
  // The plan is in its slot before the current action ends, ready for the cat's next choice.
  view.mind.slots.forced = r.plan;
  end_action(view, now);
}

// Takes key events down to fresh presses. note_key comes before the settings are looked at, so
// Escape still works with the typing reaction off, and holding it down acts once.
void on_key(App& app, bool released, uint16_t vkey) {
  KeyPress press = note_key(app.keys, released, vkey);
  if (press == KeyPress::Released || press == KeyPress::Repeat) return;
  if (press == KeyPress::Escape) on_escape(app);
  if (!app.household.settings.typing || app.hidden) return;
  double now = secs_since_start();
  if (typing_burst(app.keys, now)) answer_typing(app, now);
}

}  // namespace

void register_keyboard(HWND host) {
  RAWINPUTDEVICE keyboard{};
  keyboard.usUsagePage = 1;  // generic desktop
  keyboard.usUsage = 6;      // keyboard
  // Input arrives even while another program has the focus; this flag needs a target window.
  keyboard.dwFlags = RIDEV_INPUTSINK;
  keyboard.hwndTarget = host;
  RegisterRawInputDevices(&keyboard, 1, sizeof keyboard);
}

void on_raw_input(LPARAM lp) {
  RAWINPUT raw{};
  UINT size = sizeof raw;
  if (GetRawInputData(reinterpret_cast<HRAWINPUT>(lp), RID_INPUT, &raw, &size,
                      sizeof(RAWINPUTHEADER)) == UINT(-1)) {
    return;
  }
  // raw.data is a union, so its keyboard part may be read only after this check.
  if (raw.header.dwType != RIM_TYPEKEYBOARD) return;
  bool released = (raw.data.keyboard.Flags & RI_KEY_BREAK) != 0;
  uint16_t vkey = raw.data.keyboard.VKey;
  with_app([&](App& app) { on_key(app, released, vkey); });
}

}  // namespace tavlin
