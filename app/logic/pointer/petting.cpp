/*
 * Turns a series of pointer positions over a cat into petting strokes. The caller keeps one
 * Petting and passes it to follow_pointer for each move, then to count_stroke for a stroke that
 * counts. Clearing hovering when the pointer leaves is the caller's part.
 */
#include "app/logic/pointer/petting.h"

#include <cmath>

namespace tavlin {

StrokeStep follow_pointer(Petting& p, double now, float x, float cat_x, bool may_turn, float scale) {
  StrokeStep out;
  if (!p.hovering) {
    out.track_leave = true;
    p.hovering = true;
    // stroke_time survives the leave, so the absence is measured from the last turn, not from the
    // leaving.
    if (!(now - p.stroke_time < kStrokeKeepSecs)) {
      p.stroke_time = 0.0;
      p.stroke_x = x;
      p.direction = 0.0f;
      p.length = 0.0f;
      p.count = 0;
      return out;
    }
  }
  if (may_turn && std::fabs(x - cat_x) > kTurnToPointer) out.face_right = x > cat_x;
  float dx = x - p.stroke_x;
  p.stroke_x = x;
  if (!(std::fabs(dx) >= 1.0f)) return out;
  float s = dx > 0.0f ? 1.0f : -1.0f;
  if (p.direction == 0.0f || p.direction == s) {
    p.direction = s;
    p.length += std::fabs(dx);
    return out;
  }
  // A turn: it counts after a long enough run, soon enough after the last turn.
  bool long_run = p.length >= kStrokeMinRun * scale;
  // The old turn time is needed below, after stroke_time moves on.
  double previous = p.stroke_time;
  p.stroke_time = now;
  p.direction = s;
  p.length = std::fabs(dx);
  out.stroke = long_run && now - previous < kStrokeTurnSecs;
  return out;
}

bool count_stroke(Petting& p) {
  // Read before the increment: counts 1, 4 and 7 reward.
  bool reward = p.count % 3 == 1;
  ++p.count;
  return reward;
}

float walk_away_x(float cat_x, float stroke_x, float scale) {
  return stroke_x > cat_x ? cat_x - 120.0f * scale : cat_x + 120.0f * scale;
}

}  // namespace tavlin
