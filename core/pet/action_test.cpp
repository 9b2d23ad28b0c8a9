/*
 * Fixes which fields decide whether two actions are the same, and the exact text the trace shows
 * for them. Each row builds its actions with the factory functions, and SCOPED_TRACE names the row
 * that fails.
 */
#include "core/pet/action.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace tavlin {
namespace {

TEST(ActionTest, SameActionComparesOnlyTheKindsValues) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Action sit_with_junk = Action::of(ActionKind::Sit);
  // A value that Sit does not carry; comparing it would make this Sit differ from a plain one.
  sit_with_junk.target_x = 5.0f;
  struct Case {
    const char* name;
    Action a, b;
    bool same;
  } cases[] = {
      {"plain kinds ignore stray values", Action::of(ActionKind::Sit), sit_with_junk, true},
      {"different kinds", Action::of(ActionKind::Sit), Action::of(ActionKind::Loaf), false},
      {"walk same target", Action::walk(3.0f, true), Action::walk(3.0f, true), true},
      {"walk other target", Action::walk(3.0f, true), Action::walk(4.0f, true), false},
      {"walk other pace", Action::walk(3.0f, true), Action::walk(3.0f, false), false},
      {"walk NaN target never equal", Action::walk(nan, false), Action::walk(nan, false), false},
      {"climb direction", Action::climb(true, false), Action::climb(false, false), false},
      {"climb curtain", Action::climb(true, true), Action::climb(true, false), false},
      {"play kind", Action::playing(PlayKind::Swat), Action::playing(PlayKind::Bite), false},
      {"play same", Action::playing(PlayKind::Swat), Action::playing(PlayKind::Swat), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a == c.b, c.same);
  }
}

// Hiss is the last kind, so its row fails if the name table slips out of step with the enum. The
// walk rows cover number text: 120 gains ".0", -12.25 keeps its sign and fraction, and 0.1f prints
// as 0.1 rather than the longer value the float really holds.
TEST(ActionTest, DebugText) {
  struct Case {
    const char* name;
    Action action;
    const char* text;
  } cases[] = {
      {"plain", Action::of(ActionKind::Idle), "Idle"},
      {"last kind", Action::of(ActionKind::Hiss), "Hiss"},
      {"whole target gets .0", Action::walk(120.0f, false), "Walk{target_x:120.0,run:false}"},
      {"negative fraction", Action::walk(-12.25f, true), "Walk{target_x:-12.25,run:true}"},
      {"shortest float", Action::walk(0.1f, false), "Walk{target_x:0.1,run:false}"},
      {"climb", Action::climb(true, false), "Climb{down:true,back:false}"},
      {"play", Action::playing(PlayKind::Search), "Play(Search)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(to_string(c.action), c.text);
  }
}

}  // namespace
}  // namespace tavlin
