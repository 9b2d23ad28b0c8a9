#include "app/logic/pointer/petting.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavlin {
namespace {

// One pointer event over the cat: a move to x at t, or the pointer leaving.
struct Event {
  double t;
  float x;
  bool leave = false;
};

// The events fed in order to a fresh petting state over a cat at x = 100
// that may turn; the indices of the events that made a stroke, and the
// counted strokes that earn a heart.
struct Strokes {
  std::vector<size_t> strokes;
  std::vector<size_t> rewards;
};

Strokes feed(const std::vector<Event>& events, float scale) {
  Petting p;
  Strokes run;
  for (size_t i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    if (e.leave) {
      p.hovering = false;
      continue;
    }
    if (follow_pointer(p, e.t, e.x, 100.0f, true, scale).stroke) {
      run.strokes.push_back(i);
      if (count_stroke(p)) run.rewards.push_back(i);
    }
  }
  return run;
}

// Back and forth between 90 and 110 every `period` seconds, starting at t0.
std::vector<Event> strokes(double t0, double period, int turns, float from = 90.0f, float to = 110.0f) {
  std::vector<Event> out;
  for (int k = 0; k <= turns; ++k) out.push_back({t0 + period * k, k % 2 == 0 ? from : to});
  return out;
}

TEST(Petting, StrokesCountOnQuickLongTurns) {
  struct Case {
    const char* name;
    std::vector<Event> events;
    float scale;
    std::vector<size_t> strokes;
    std::vector<size_t> rewards;
  } cases[] = {
      // The first move only notes the pointer; the first turn starts the clock;
      // every later turn within 1.2 s counts, and the 2nd, 5th, 8th earn a heart.
      {"back and forth", strokes(10.0, 0.3, 10), 1.0f, {3, 4, 5, 6, 7, 8, 9, 10}, {4, 7, 10}},
      {"runs of 3 px (scaled) never count", strokes(10.0, 0.3, 8, 100.0f, 103.0f), 1.0f, {}, {}},
      {"4 px counts at scale 1", strokes(10.0, 0.3, 4, 100.0f, 104.0f), 1.0f, {3, 4}, {4}},
      {"4 px is too short at scale 2", strokes(10.0, 0.3, 4, 100.0f, 104.0f), 2.0f, {}, {}},
      {"turns 1.25 s apart never count", strokes(10.0, 1.25, 6), 1.0f, {}, {}},
      {"turns 1.1 s apart count", strokes(10.0, 1.1, 4), 1.0f, {3, 4}, {4}},
      {"a move under a pixel is no turn",
       {{10.0, 90.0f}, {10.2, 110.0f}, {10.4, 90.0f}, {10.5, 90.5f}, {10.7, 110.0f}, {10.9, 90.0f}},
       1.0f, {4, 5}, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Strokes run = feed(c.events, c.scale);
    EXPECT_EQ(run.strokes, c.strokes);
    EXPECT_EQ(run.rewards, c.rewards);
  }
}

TEST(Petting, LeavingBrieflyKeepsTheSequence) {
  // Two strokes, then the pointer leaves and comes back.
  auto with_return = [](double back_at) {
    std::vector<Event> e = strokes(10.0, 0.3, 4);  // strokes at 3 and 4, t = 10.9 and 11.2
    e.push_back({11.3, 0.0f, true});
    for (const Event& s : strokes(back_at, 0.3, 5, 110.0f, 90.0f)) e.push_back(s);
    return e;
  };
  // Back 1 s after the last turn: the sequence goes on, the returning move is
  // a turn within 1.2 s of the last one and counts as stroke three.
  Strokes kept = feed(with_return(12.2), 1.0f);
  EXPECT_EQ(kept.strokes, (std::vector<size_t>{3, 4, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(kept.rewards, (std::vector<size_t>{4, 8, 11}));
  // Back 1.6 s after it: a new sequence, counting from zero again.
  Strokes fresh = feed(with_return(12.8), 1.0f);
  EXPECT_EQ(fresh.strokes, (std::vector<size_t>{3, 4, 9, 10, 11}));
  EXPECT_EQ(fresh.rewards, (std::vector<size_t>{4, 10}));
}

TEST(Petting, TheCatTurnsToThePointer) {
  Petting p;
  EXPECT_TRUE(follow_pointer(p, 10.0, 90.0f, 100.0f, true, 1.0f).track_leave);
  StrokeStep right = follow_pointer(p, 10.1, 110.0f, 100.0f, true, 1.0f);
  EXPECT_FALSE(right.track_leave);
  EXPECT_EQ(right.face_right, true);
  EXPECT_EQ(follow_pointer(p, 10.2, 90.0f, 100.0f, true, 1.0f).face_right, false);
  EXPECT_FALSE(follow_pointer(p, 10.3, 103.0f, 100.0f, true, 1.0f).face_right) << "within 4 px";
  EXPECT_FALSE(follow_pointer(p, 10.4, 150.0f, 100.0f, false, 1.0f).face_right) << "walking";
  EXPECT_FLOAT_EQ(walk_away_x(100.0f, 110.0f, 1.5f), -80.0f);
  EXPECT_FLOAT_EQ(walk_away_x(100.0f, 90.0f, 1.0f), 220.0f);
}

}  // namespace
}  // namespace tavlin
