#include "app/breaks/breaks.h"

#include <cmath>

#include "app/app.h"
#include "app/kitty.h"
#include "app/logic/breaks/bubble.h"
#include "app/logic/cat_step.h"
#include "app/logic/kinds.h"
#include "app/logic/tick.h"
#include "app/panels/options.h"
#include "app/platform.h"
#include "app/scene/note.h"
#include "app/scene/scene.h"
#include "app/sound/sound.h"
#include "app/update/updater.h"
#include "app/win32.h"
#include "core/base/convert.h"
#include "core/nav/world.h"
#include "core/pet/action.h"
#include "core/pet/step.h"
#include "core/record/cat.h"
#include "core/record/notice.h"
#include "core/text/text.h"
#include "core/voice/voice.h"

namespace tavlin {

namespace {

// The carrier's view, when the carrier still lives on the desktop.
std::optional<size_t> carrier_index(const App& app) {
  if (!app.bubble) return std::nullopt;
  auto i = cat_index(app, app.bubble->carrier);
  // A dead cat still in the list counts as gone, but a hidden one does not: it keeps its bubble.
  if (!i || !app.household.cats[*i].alive) return std::nullopt;
  return i;
}

// Hidden and dead cats are listed too, marked as unavailable. The same index is used for views and
// cats, so both lists must be in the same order.
std::vector<MessengerCandidate> messenger_candidates(const App& app) {
  std::vector<MessengerCandidate> cats;
  for (size_t i = 0; i < app.views.size(); ++i) {
    const Cat& cat = app.household.cats[i];
    const CatView& view = app.views[i];
    cats.push_back({cat.id, !view.hidden && cat.alive, resting(view.pet.action), cat.stats.bond});
  }
  return cats;
}

// Gives the carrier a plan of the host's and ends what it does now.
void force(CatView& view, const Plan& plan, double now) {
  // The plan is stored before the action is ended. When end_action declines, for example for a
  // held cat, the plan stays in the slot.
  view.mind.slots.forced = plan;
  end_action(view, now);
}

// The carrier of a bubble that has gone stops walking to the pointer and begging.
void let_carrier_go(CatView& view, double now) {
  view.mind.slots.forced.reset();
  if (view.pet.action.kind == ActionKind::Beg) end_action(view, now);
}

// The search goes on behind the inserted text, so a replacement that itself contains the pattern
// is not expanded again. The pattern must not be empty, as it would match everywhere and the loop
// would not end.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

void choose_messenger(App& app, const BubbleSubject& subject, double now) {
  auto winner = pick_messenger(messenger_candidates(app));
  if (!winner) return;
  // A different cat carried the old bubble: its plan is cleared, or it would keep acting for a
  // bubble that is no longer its own.
  if (app.bubble && app.bubble->carrier != *winner) {
    if (CatView* old = view_of(app, app.bubble->carrier)) old->mind.slots.forced.reset();
  }
  app.bubble = carried_bubble(subject, *winner, now);
  if (CatView* view = view_of(app, *winner)) end_action(*view, now);
  trace(now,
        "bubble " + std::to_string(int(subject.kind)) + " carried by " + cat_of(app, *winner)->name);
}

void answer_bubble(App& app, bool later, bool react) {
  if (!app.bubble) return;
  Bubble bubble = *app.bubble;
  app.bubble.reset();
  app.bubble_hover = false;
  double now = secs_since_start();
  switch (bubble.subject.kind) {
    case BubbleKind::Break:
      answer_break(app.breaks, app.household.settings.breaks, bubble.subject.break_kind, later);
      break;
    case BubbleKind::Reminder:
      answer_reminder(app.household.notices, bubble.subject.notice_id, later,
                      trunc_to<int64_t>(unix_now()), local_time_zone());
      save_now(app);
      refresh_reminder_list(app);
      break;
    case BubbleKind::Update:
      if (later) {
        set_next_update_check(app, now + kPutOffUpdateSecs);
      } else {
        start_update_download(app);
      }
      break;
  }
  // The carrier is let go in every case, so it does not beg on for a bubble
  // that has left the screen.
  if (auto i = cat_index(app, bubble.carrier)) {
    CatView& view = app.views[*i];
    let_carrier_go(view, now);
    if (react) {
      view.icon_kind = later ? IconKind::MusicNotes : IconKind::Heart;
      view.icon_until = now + 2.0;
      if (!later) play_sound(app, *i, SoundKind::Trill);
    }
  }
  hide_note(app.note);
  // The line tells whether the bubble's window is gone from the screen: a
  // short break can bring the next bubble back at once.
  std::string line = std::string("bubble answered ") + (later ? "later" : "done");
  if (bubble.subject.kind == BubbleKind::Break) {
    line += " breaks " + std::to_string(int(app.breaks.eyes)) + " " +
            std::to_string(int(app.breaks.stretch));
  }
  line += IsWindowVisible(app.note.window.get()) ? ", bubble shown" : ", bubble hidden";
  trace(now, line);
}

void take_back_unseen_break(App& app, double now) {
  if (!taken_back_when_away(pending_kind(app.bubble), app.away)) return;
  uint64_t carrier = app.bubble->carrier;
  app.bubble.reset();
  app.bubble_hover = false;
  if (CatView* view = view_of(app, carrier)) let_carrier_go(*view, now);
  hide_note(app.note);
  trace(now, "bubble taken back: the user is away");
}

void keep_bubble_carried(App& app, double now) {
  if (!app.bubble || carrier_index(app)) return;
  // With no candidate the pick is empty, and hand_over may then return no bubble; hence the check
  // below before the carrier is used.
  app.bubble = hand_over(*app.bubble, pick_messenger(messenger_candidates(app)), now);
  // The pointer was over the bubble at its old place, so the hover does not pass to the new
  // carrier.
  app.bubble_hover = false;
  if (!app.bubble) return;
  if (CatView* view = view_of(app, app.bubble->carrier)) end_action(*view, now);
  trace(now, "bubble handed to " + cat_of(app, app.bubble->carrier)->name);
}

void walk_carrier(App& app, size_t index, double now, Point cursor) {
  // May be called for any cat; only the one whose id matches the carrier gets past this check.
  if (!app.bubble || app.bubble->carrier != app.household.cats[index].id) return;
  CatView& view = app.views[index];
  CarrierBody body{view.pet.motion.x, view.pet.action,
                   view.pet.motion.support.kind == SupportKind::Air, view.pet.held_wall.has_value()};
  WalkStep step = step_carrier_walk(*app.bubble, body, cursor.x, app.scale, now);
  if (step.forced) force(view, *step.forced, now);
  if (step.meow) play_sound(app, index, SoundKind::Meow);
}

bool carries_bubble(const App& app, uint64_t cat_id) {
  return app.bubble && app.bubble->carrier == cat_id;
}

// Gives the same answer as a left click on the bubble: done, with the reaction.
void touch_carrier(App& app, uint64_t cat_id) {
  if (carries_bubble(app, cat_id)) answer_bubble(app, false, true);
}

void notice_removed(App& app, uint64_t notice_id) {
  // The kind is compared first, so a break or update bubble is left alone whatever its notice_id
  // holds.
  if (app.bubble && app.bubble->subject.kind == BubbleKind::Reminder &&
      app.bubble->subject.notice_id == notice_id) {
    answer_bubble(app, true, false);
  }
}

std::optional<BubbleTexts> bubble_texts(const App& app) {
  auto i = carrier_index(app);
  if (!i || app.views[*i].pet.action.kind == ActionKind::Litter) return std::nullopt;
  BubbleTexts t;
  t.carrier = *i;
  const BubbleSubject& subject = app.bubble->subject;
  switch (subject.kind) {
    case BubbleKind::Break: {
      bool eyes = subject.break_kind == BreakKind::Eyes;
      t.title = tr(app.language, eyes ? "break.eyes" : "break.stretch");
      t.tip = tr(app.language, eyes ? "break.eyes_tip" : "break.stretch_tip");
      t.hint = tr(app.language, "note.hint");
      break;
    }
    case BubbleKind::Reminder:
      // The text is read from the list at each call, so an edited reminder shows its new words. If
      // the id is not found the title stays empty.
      for (const Notice& n : app.household.notices) {
        if (n.id == subject.notice_id) {
          t.title = n.text;
          break;
        }
      }
      t.hint = tr(app.language, "note.hint");
      break;
    case BubbleKind::Update: {
      UpdateOfferText offer = update_offer_text(app);
      // Without a version the title is left empty instead of showing the bare "{v}". With version
      // 0.5.0, each "{v}" in the translated title becomes 0.5.0.
      t.title = offer.version.empty()
                    ? std::string()
                    : replace_all(std::string(tr(app.language, "update.title")), "{v}", offer.version);
      t.tip = offer.notes;
      t.hint = tr(app.language, "update.hint");
      break;
    }
  }
  if (!app.bubble_hover) {
    t.tip.clear();
    t.hint.clear();
  }
  return t;
}

LRESULT CALLBACK note_wnd_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      // Lets a click reach the bubble without activating its window, so the program the user works
      // in keeps the keyboard.
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE: {
      bool move = msg == WM_MOUSEMOVE;
      with_app([&](App& app) {
        // Mouse moves arrive in a stream; only a change of the hover state goes on to redraw the
        // scene.
        if (app.bubble_hover == move) return;
        app.bubble_hover = move;
        if (move) {
          // Windows reports a leave once per request, so tracking is asked for again at each
          // entry. Without it the tip and hint would stay up.
          TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd, 0};
          TrackMouseEvent(&track);
        }
        render_scene(app, secs_since_start());
      });
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      bool later = msg == WM_RBUTTONUP;
      with_app([&](App& app) { answer_bubble(app, later, true); });
      // Runs after with_app has returned: a message box has its own message loop, and the messages
      // it dispatches need to reach the App.
      show_pending_message(hwnd);
      return 0;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace tavlin
