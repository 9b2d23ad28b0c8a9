#pragma once
// Petting by stroking: the pointer moved back and forth over a cat. A stroke
// is a run in one direction of at least 4 px (scaled) that the pointer turns
// back from within 1.2 s of the previous turn; leaving the cat for less than
// 1.5 s keeps the sequence going.

#include <cstdint>
#include <optional>

namespace tavlin {

struct Petting {
  double stroke_time = 0.0;  // seconds since start of the last turn
  float stroke_x = 0.0f;     // screen x of the last pointer position
  float direction = 0.0f;    // of the run: -1, +1, or 0 before the first move
  float length = 0.0f;       // px run since the last turn
  uint32_t count = 0;        // strokes counted in this sequence
  bool hovering = false;     // the pointer is over the cat
};

inline constexpr double kStrokeKeepSecs = 1.5;   // away from the cat and still the same sequence
inline constexpr double kStrokeTurnSecs = 1.2;   // at most between two turns
inline constexpr float kStrokeMinRun = 4.0f;     // px, scaled
inline constexpr float kTurnToPointer = 4.0f;    // px, not scaled

struct StrokeStep {
  bool track_leave = false;        // the pointer came over the cat: ask to hear when it leaves
  std::optional<bool> face_right;  // the cat turns to the pointer
  bool stroke = false;             // one petting stroke
};

// The pointer is at x over a cat standing at cat_x; may_turn when the cat
// idles, sits, loafs or begs.
StrokeStep follow_pointer(Petting& petting, double now, float x, float cat_x, bool may_turn,
                          float scale);

// Counts a stroke that the cat enjoyed or slept through; true for the
// second, fifth, eighth ... stroke, which earns a heart or notes and a purr.
bool count_stroke(Petting& petting);

// Where an irritated cat walks: 120 px (scaled) away from the stroking side.
float walk_away_x(float cat_x, float stroke_x, float scale);

}  // namespace tavlin
