#pragma once
// The speech bubble a messenger cat carries to the pointer: a break, one of
// the user's reminders or an update offer. Which cat carries it, how it walks
// to the pointer and begs, and what the user's answer does to the break
// counters and the reminders, over plain data.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/logic/tick.h"
#include "core/calendar/calendar.h"
#include "core/pet/action.h"
#include "core/pet/step.h"
#include "core/record/notice.h"
#include "core/record/settings.h"

namespace tavlin {

enum class BubbleKind : uint8_t { Break = 0, Reminder = 1, Update = 2 };

// How far the carrier has come: walking to the pointer, showing the break's
// action on arrival (breaks only), begging with the bubble.
enum class WalkStage : uint8_t { Walking = 0, Arrived = 1, Begging = 2 };

// What the bubble says.
struct BubbleSubject {
  BubbleKind kind = BubbleKind::Break;
  BreakKind break_kind = BreakKind::Eyes;  // Break only
  uint64_t notice_id = 0;                  // Reminder only
};

struct Bubble {
  BubbleSubject subject;
  uint64_t carrier = 0;     // cat id of the messenger
  double arrived_at = 0.0;  // seconds since start: came within reach of the pointer
  double next_meow = 0.0;   // seconds since start: the begging carrier meows next
  WalkStage stage = WalkStage::Walking;
};

// What the tick's break and reminder steps see waiting.
PendingBubble pending_kind(const std::optional<Bubble>& bubble);

// ---- the messenger ------------------------------------------------------------

struct MessengerCandidate {
  uint64_t id = 0;
  bool visible = false;  // not hidden inside a fight cloud
  bool resting = false;  // loafing or asleep
  float bond = 0.0f;
};

// The visible, awake cat with the highest bond (the later one on equal
// bonds); when every visible cat rests, the same among them; none when no cat
// is visible.
std::optional<uint64_t> pick_messenger(std::span<const MessengerCandidate> cats);

// A new bubble: the carrier sets out at once, without a meow yet.
Bubble carried_bubble(const BubbleSubject& subject, uint64_t carrier, double now);

// The bubble after its carrier has gone: handed to the new messenger, or,
// when no cat can carry it, dropped unanswered (a reminder stays due, a
// break counter stays where it is), so it blocks no later bubble.
std::optional<Bubble> hand_over(const Bubble& bubble, std::optional<uint64_t> messenger, double now);

// ---- the walk -----------------------------------------------------------------

inline constexpr float kArriveReach = 50.0f;   // x scale: within reach of the pointer
inline constexpr float kWalkSlack = 40.0f;     // x scale: a walk that ends this near will do
inline constexpr float kFollowAgain = 150.0f;  // x scale: the pointer has moved away
inline constexpr double kBegSecs = 600.0;
inline constexpr double kMeowEverySecs = 60.0;
inline constexpr double kArrivedPauseSecs = 0.5;
inline constexpr double kEyesGroomSecs = 2.5;

// The carrier's body as the walk sees it.
struct CarrierBody {
  float x = 0.0f;
  Action action;
  bool in_air = false;       // no surface under it
  bool holding_wall = false;
};

struct WalkStep {
  std::optional<Plan> forced;  // given to the carrier; its current action ends now
  bool meow = false;
};

// One tick of the carrier's walk to the pointer at cursor_x.
WalkStep step_carrier_walk(Bubble& bubble, const CarrierBody& body, float cursor_x, float scale,
                           double now);

// ---- the user away ---------------------------------------------------------------

// Once the user counts as away the break's count starts over, so a break
// bubble still up would ask for a break just taken: it goes unanswered. A
// reminder of the user's and an update offer wait for the user's return.
bool taken_back_when_away(PendingBubble pending, bool away);

// ---- the answer ---------------------------------------------------------------

inline constexpr double kPutOffBreakSecs = 600.0;   // a break put off comes again this much sooner
inline constexpr int64_t kSnoozeSecs = 600;
inline constexpr double kPutOffUpdateSecs = 43200.0;

// The break counters after a break bubble is answered.
void answer_break(BreakCounters& counters, const Breaks& breaks, BreakKind kind, bool later);

// The reminders after a reminder bubble is answered: later snoozes it, done
// moves it to its next time or, for a one-time reminder, removes it. The
// list stays ordered by due time. Nothing changes when it is gone already.
void answer_reminder(std::vector<Notice>& notices, uint64_t id, bool later, int64_t unix_now,
                     const TimeZone& zone);

}  // namespace tavlin
