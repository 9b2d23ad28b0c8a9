#include "app/logic/breaks/bubble.h"

#include <algorithm>
#include <cmath>

#include "core/calendar/calendar.h"

namespace tavlin {

PendingBubble pending_kind(const std::optional<Bubble>& bubble) {
  if (!bubble) return PendingBubble::None;
  switch (bubble->subject.kind) {
    case BubbleKind::Break:
      return bubble->subject.break_kind == BreakKind::Eyes ? PendingBubble::EyesBreak
                                                        : PendingBubble::StretchBreak;
    case BubbleKind::Reminder: return PendingBubble::Reminder;
    case BubbleKind::Update: return PendingBubble::Update;
  }
  return PendingBubble::None;
}

bool taken_back_when_away(PendingBubble pending, bool away) {
  return away && (pending == PendingBubble::EyesBreak || pending == PendingBubble::StretchBreak);
}

std::optional<uint64_t> pick_messenger(std::span<const MessengerCandidate> cats) {
  auto best_of = [&](bool awake_only) -> std::optional<uint64_t> {
    const MessengerCandidate* best = nullptr;
    for (const MessengerCandidate& c : cats) {
      if (!c.visible || (awake_only && c.resting)) continue;
      // The >= lets a later cat win a tie: bonds 0.5, 0.8, 0.8 pick the third.
      if (!best || c.bond >= best->bond) best = &c;
    }
    if (!best) return std::nullopt;
    return best->id;
  };
  if (auto awake = best_of(true)) return awake;
  return best_of(false);
}

Bubble carried_bubble(const BubbleSubject& subject, uint64_t carrier, double now) {
  // Both times are placeholders until the cat arrives and begs.
  return Bubble{subject, carrier, now, now, WalkStage::Walking};
}

std::optional<Bubble> hand_over(const Bubble& bubble, std::optional<uint64_t> messenger, double now) {
  if (!messenger) return std::nullopt;
  return carried_bubble(bubble.subject, *messenger, now);
}

namespace {

// A body in one of these states gets no new plan; the stage stays as it is and the walk resumes
// afterwards.
bool busy_body(const CarrierBody& body) {
  switch (body.action.kind) {
    case ActionKind::Jump:
    case ActionKind::Fall:
    case ActionKind::Land:
    case ActionKind::Dragged:
    case ActionKind::Litter:
      return true;
    default:
      return body.in_air || body.holding_wall;
  }
}

Plan walk_plan(float cursor_x) { return Plan::walk_to(cursor_x, true, true, "messenger"); }

WalkStep start_begging(Bubble& bubble, double now) {
  bubble.stage = WalkStage::Begging;
  // Due at once, so the first tick that finds the cat begging meows.
  bubble.next_meow = now;
  return WalkStep{Plan::timed(PlanKind::Beg, kBegSecs, "messenger_beg"), false};
}

}  // namespace

WalkStep step_carrier_walk(Bubble& bubble, const CarrierBody& body, float cursor_x, float scale,
                           double now) {
  if (busy_body(body)) return {};
  float d = std::fabs(body.x - cursor_x);
  switch (bubble.stage) {
    case WalkStage::Walking: {
      // At scale 2 the cat arrives within 100 pixels. It is sent off again only beyond 300, so
      // small pointer movements don't make it switch back and forth.
      if (d < kArriveReach * scale) {
        bubble.stage = WalkStage::Arrived;
        bubble.arrived_at = now;
        if (bubble.subject.kind != BubbleKind::Break) return start_begging(bubble, now);
        if (bubble.subject.break_kind == BreakKind::Eyes) {
          return WalkStep{Plan::timed(PlanKind::Groom, kEyesGroomSecs, "messenger_eyes"), false};
        }
        return WalkStep{Plan::of(PlanKind::Stretch, "messenger_stretch"), false};
      }
      // Keeps a walk that ends near enough instead of restarting it each tick. At scale 1, a
      // target of 530 still serves a pointer at 500, but not one at 600.
      bool on_its_way = body.action.kind == ActionKind::Walk &&
                        std::fabs(body.action.target_x - cursor_x) < kWalkSlack * scale;
      if (on_its_way) return {};
      return WalkStep{walk_plan(cursor_x), false};
    }
    case WalkStage::Arrived: {
      bool showing = body.action.kind == ActionKind::Groom || body.action.kind == ActionKind::Stretch;
      // The pause also covers the moment before the forced plan shows up as the cat's action.
      if (showing || now - bubble.arrived_at < kArrivedPauseSecs) return {};
      return start_begging(bubble, now);
    }
    case WalkStage::Begging: {
      if (d > kFollowAgain * scale) {
        bubble.stage = WalkStage::Walking;
        return WalkStep{walk_plan(cursor_x), false};
      }
      // Begging that ran out or was interrupted is started again without touching next_meow, so
      // this causes no extra meow.
      if (body.action.kind != ActionKind::Beg) {
        return WalkStep{Plan::timed(PlanKind::Beg, kBegSecs, "messenger_beg"), false};
      }
      if (now >= bubble.next_meow) {
        bubble.next_meow = now + kMeowEverySecs;
        return WalkStep{std::nullopt, true};
      }
      return {};
    }
  }
  return {};
}

void answer_break(BreakCounters& counters, const Breaks& breaks, BreakKind kind, bool later) {
  bool eyes = kind == BreakKind::Eyes;
  double& counter = eyes ? counters.eyes : counters.stretch;
  if (later) {
    const Break& b = eyes ? breaks.eyes : breaks.stretch;
    // Leaves the counter 600 seconds short of the interval: 50 minutes gives 2400 of 3000.
    // Intervals under ten minutes start from 0.
    counter = std::max(0.0, double(b.minutes) * 60.0 - kPutOffBreakSecs);
    return;
  }
  counter = 0.0;
  // Standing up to stretch rests the eyes too.
  if (!eyes) counters.eyes = 0.0;
}

void answer_reminder(std::vector<Notice>& notices, uint64_t id, bool later, int64_t unix_now,
                     const TimeZone& zone) {
  auto it = std::find_if(notices.begin(), notices.end(), [&](const Notice& n) { return n.id == id; });
  if (it == notices.end()) return;
  if (later) {
    it->snoozed = unix_now + kSnoozeSecs;
  } else {
    // An old snooze must not outlast the answer when the reminder moves to its next time.
    it->snoozed.reset();
    if (auto next = next_occurrence(it->at, it->repeat, unix_now, zone)) {
      it->at = *next;
    } else {
      std::erase_if(notices, [&](const Notice& n) { return n.id == id; });
    }
  }
  // Snoozing or moving a notice can change its place in the order.
  sort_notices(notices);
}

}  // namespace tavlin
