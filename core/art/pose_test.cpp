/*
 * Paints cats through draw_pose and checks the canvas cell by cell with GoogleTest. Most tests
 * follow one path: metrics go into the draw helper, which paints one pose and frame on a new
 * canvas, and the test then reads region codes, hints or the returned eyes. Loops bounded by
 * kPoseCount and pose_frame_count pick up an added pose or frame by themselves, while tables with
 * literal pose numbers have to be extended by hand. A hash over three looks, built only outside
 * Windows, notices pixel changes that the broader checks let through.
 */
#include "core/art/pose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tavlin {
namespace {

// The arguments of sprite_metrics in call order, with a name for SCOPED_TRACE so that a failure
// tells which look broke.
struct Look {
  const char* name;
  float size, build;
  uint8_t stage, fur;
  float detail;
};

// The plain adult and the extremes of size, build, stage, fur and detail.
const Look kLooks[] = {
    {"adult", 1.0f, 1.0f, 2, 0, 1.0f},
    {"kitten", 1.0f, 1.0f, 0, 0, 1.0f},
    {"junior with medium fur", 1.0f, 1.0f, 1, 1, 1.0f},
    {"large heavy long-haired adult", 1.3f, 1.6f, 2, 2, 1.0f},
    {"small slim senior", 0.7f, 0.7f, 3, 0, 1.0f},
    {"slim long-haired kitten", 0.7f, 0.7f, 0, 2, 1.0f},
    {"largest sprite", 1.3f, 1.6f, 2, 2, 4.0f},
    {"NaN look", std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), 2, 0,
     std::numeric_limits<float>::quiet_NaN()},
};

// The NaN look takes this way too, and the tests expect a visible cat from it. As draw_pose draws
// nothing for NaN lengths, sprite_metrics has to turn such input into usable numbers first.
SpriteMetrics metrics_of(const Look& l) { return sprite_metrics(l.size, l.build, l.stage, l.fur, l.detail); }

// Serves as the ordinary cat, and as the sound base that HostileMetricsStayDefined copies before
// overwriting its lengths.
const SpriteMetrics kAdult = sprite_metrics(1.0f, 1.0f, 2, 0, 1.0f);

// Each call paints on its own canvas, sized from the metrics, so nothing carries over from one
// pose to the next. Pass eyes only when the returned eye state matters; given is the state the
// body asks for.
LabelCanvas draw(const SpriteMetrics& m, uint8_t pose, uint32_t frame, Eyes* eyes = nullptr,
                 Eyes given = Eyes::Open) {
  LabelCanvas c = new_label_canvas(m.width, m.height);
  const Eyes got = draw_pose(c, m, pose, frame, given);
  if (eyes) *eyes = got;
  return c;
}

// Adds up the matches for each listed code, so a code named twice in the list would count its
// cells twice.
int count_in_row(const LabelCanvas& c, int32_t row, std::initializer_list<RegionCode> codes) {
  int n = 0;
  for (int32_t x = 0; x < int32_t(c.width); ++x)
    for (RegionCode code : codes) n += label_at(c, x, row) == code;
  return n;
}

// Compares the eye, body and head positions exactly, without a tolerance, because both canvases
// come from identical calls. A NaN position would therefore count as a difference. Of the chest
// only the kind is compared, and of face and nose only whether they are there.
bool same_hints(const LabelCanvas& a, const LabelCanvas& b) {
  if (a.eyes.size() != b.eyes.size()) return false;
  for (size_t i = 0; i < a.eyes.size(); ++i)
    if (a.eyes[i].x != b.eyes[i].x || a.eyes[i].y != b.eyes[i].y) return false;
  return a.body.cx == b.body.cx && a.body.cy == b.body.cy && a.head.x == b.head.x && a.head.y == b.head.y &&
         a.chest.kind == b.chest.kind && a.face.has_value() == b.face.has_value() &&
         a.nose.has_value() == b.nose.has_value();
}

// Painting each frame twice shows that a drawing depends on its arguments alone and on no state
// kept between calls.
TEST(DrawPose, EveryPoseAndFrameStaysInsideAndRepeatsExactly) {
  for (const Look& look : kLooks) {
    SCOPED_TRACE(look.name);
    const SpriteMetrics m = metrics_of(look);
    for (uint8_t pose = 0; pose < kPoseCount; ++pose) {
      for (uint32_t frame = 0; frame < pose_frame_count(pose); ++frame) {
        SCOPED_TRACE(testing::Message() << "pose " << int(pose) << " frame " << frame);
        const LabelCanvas a = draw(m, pose, frame);
        const LabelCanvas b = draw(m, pose, frame);
        ASSERT_EQ(a.codes.size(), size_t(m.width * m.height));
        // The inner lines run parallel to the codes. The fingerprint below reads both with one
        // index, so the sizes must agree.
        ASSERT_EQ(a.inner.size(), a.codes.size());
        EXPECT_EQ(a.codes, b.codes);
        EXPECT_EQ(a.inner, b.inner);
        EXPECT_TRUE(same_hints(a, b));
        int painted = 0;
        for (RegionCode code : a.codes) {
          // Mouth is taken as the highest region code. A code added after it in the enum would
          // fail here until this bound moves.
          EXPECT_LE(uint8_t(code), uint8_t(RegionCode::Mouth));
          painted += code != RegionCode::Empty;
        }
        EXPECT_GT(painted, 20) << "a cat is drawn";
      }
    }
  }
}

// The metrics are damaged after sprite_metrics has run, so these cases reach the check inside
// draw_pose directly.
TEST(DrawPose, HostileMetricsStayDefined) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    float length, anchor;
    bool drawn;
  };
  const Case cases[] = {
      // Before the check, a pose with lengths of 1e30 took minutes: every
      // disc of every stroke covered the whole canvas.
      {"huge lengths are refused", 1e30f, 24.0f, false},
      {"NaN lengths are refused", nan, 24.0f, false},
      {"infinite lengths are refused", inf, 24.0f, false},
      {"negative lengths", -50.0f, 24.0f, true},
      {"zero lengths", 0.0f, 24.0f, true},
      {"NaN anchor is refused", 3.0f, nan, false},
      {"an anchor far away is refused", 3.0f, -1e30f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteMetrics m = kAdult;
    // Width, height and ground_y keep the adult's values, so the canvas stays small and only the
    // strokes get the hostile length.
    m.unit = m.body_length = m.body_height = m.head = m.leg = m.leg_thickness = m.ear = m.tail_thickness = c.length;
    m.anchor_x = c.anchor;
    // Gathered over all poses and frames: a refused case must leave every canvas empty, while a
    // drawn case needs just one painted cell somewhere.
    bool any = false;
    for (uint8_t pose = 0; pose < kPoseCount; ++pose) {
      for (uint32_t frame = 0; frame < pose_frame_count(pose); ++frame) {
        const LabelCanvas canvas = draw(m, pose, frame);
        for (RegionCode code : canvas.codes) any = any || code != RegionCode::Empty;
      }
    }
    EXPECT_EQ(any, c.drawn);
  }
}

// Each case pairs a frame past the cycle with its remainder. Pose 13 has 4 frames, so 0xFFFFFFFF,
// which is 3 modulo 4, must give the picture of frame 3.
TEST(DrawPose, FramesWrapAtThePoseCycle) {
  struct Case {
    const char* name;
    uint8_t pose;
    uint32_t frame, same_as;
  };
  const Case cases[] = {
      {"walking frame 6 is frame 2", 1, 6, 2},      {"standing has one frame", 0, 3, 0},
      {"mantling frame 5 is frame 1", 30, 5, 1},    {"galloping frame 4 is frame 0", 29, 4, 0},
      {"a huge frame counter", 13, 0xFFFFFFFFu, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(draw(kAdult, c.pose, c.frame).codes, draw(kAdult, c.pose, c.same_as).codes);
  }
  // The frames of an animated pose really differ.
  EXPECT_NE(draw(kAdult, 1, 0).codes, draw(kAdult, 1, 2).codes);
}

// The position in the list is the pose number, so entry 16 says that pose 16 has 4 frames.
// Comparing whole vectors also fails when kPoseCount changes without a new entry here.
TEST(DrawPose, FrameCounts) {
  std::vector<uint32_t> counts;
  for (uint8_t pose = 0; pose < kPoseCount; ++pose) counts.push_back(pose_frame_count(pose));
  const std::vector<uint32_t> want = {1, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 4, 1, 1, 4,
                                      2, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 4, 2, 2, 2};
  EXPECT_EQ(counts, want);
}

// Where a pose forces its eyes, the given state differs from the wanted one, so simply passing the
// state through would fail. Where the pose keeps them, the given state is not Open, so a forced
// Open would show. Pose 10 does both: frame 0 keeps the eyes, frame 1 shuts them.
TEST(DrawPose, PosesForceTheirEyes) {
  constexpr Eyes O = Eyes::Open, F = Eyes::Half, C = Eyes::Shut;
  struct Case {
    const char* name;
    uint8_t pose;
    uint32_t frame;
    Eyes given, want;
  };
  const Case cases[] = {
      {"standing keeps a blink", 0, 0, C, C},
      {"sitting keeps half-closed eyes", 3, 1, F, F},
      {"licking a paw shuts them", 4, 0, O, C},
      {"asleep", 6, 1, O, C},
      {"stretching squints", 7, 0, C, F},
      {"falling wide awake", 8, 0, C, O},
      {"held by the scruff", 9, 1, C, O},
      {"at the bowl, head up", 10, 0, F, F},
      {"at the bowl, head down", 10, 1, O, C},
      {"crouched to jump", 14, 0, C, O},
      {"scratching", 17, 1, O, F},
      {"yawning", 18, 0, O, C},
      {"front-sit licking", 19, 0, O, C},
      {"grooming the flank", 20, 1, O, C},
      {"falling, claws out", 22, 0, F, O},
      {"on the back", 26, 1, C, O},
      {"hissing keeps a blink", 27, 0, C, C},
      {"asleep on an edge", 32, 0, O, C},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Eyes got = O;
    draw(kAdult, c.pose, c.frame, &got, c.given);
    EXPECT_EQ(got, c.want);
  }
}

// Eye hints follow the view: none from behind, two face on, and one in every other pose. The face
// hint is missing exactly where the eyes are.
TEST(DrawPose, OnlyBackViewsHaveNoEyes) {
  for (uint8_t pose = 0; pose < kPoseCount; ++pose) {
    SCOPED_TRACE(testing::Message() << "pose " << int(pose));
    const bool from_behind = pose == 13 || pose == 15 || pose == 31;
    const bool face_on = pose == 6 || pose == 11 || pose == 19 || pose == 22 || pose == 23;
    for (uint32_t frame = 0; frame < pose_frame_count(pose); ++frame) {
      const LabelCanvas c = draw(kAdult, pose, frame);
      EXPECT_EQ(c.eyes.size(), from_behind ? 0u : face_on ? 2u : 1u);
      EXPECT_EQ(c.face.has_value(), !from_behind);
    }
  }
}

TEST(DrawPose, StandingCatsHaveTheirPawsOnTheGround) {
  const RegionCode paws[] = {RegionCode::FarLeg, RegionCode::NearPaw};
  for (const Look& look : kLooks) {
    SCOPED_TRACE(look.name);
    const SpriteMetrics m = metrics_of(look);
    // Rows count downward from 0, so the ground is the last row of the canvas.
    const int32_t ground = int32_t(m.height) - 1;
    // Standing, walking, running, at the bowl, sitting, crouching, sneaking.
    for (uint8_t pose : {0, 1, 2, 3, 10, 14, 18, 21, 24, 28}) {
      for (uint32_t frame = 0; frame < pose_frame_count(pose); ++frame) {
        SCOPED_TRACE(testing::Message() << "pose " << int(pose) << " frame " << frame);
        const LabelCanvas c = draw(m, pose, frame);
        // One cell of a far leg or near paw is enough. Near-leg cells are not counted, so a cat
        // standing on those alone would fail.
        EXPECT_GT(count_in_row(c, ground, {paws[0], paws[1]}), 0);
      }
    }
    // Falling cats are in the air.
    for (uint8_t pose : {8, 9}) {
      SCOPED_TRACE(testing::Message() << "pose " << int(pose));
      // Only frame 0 is drawn. The tail is left out of the count below, so it may reach the last
      // row while legs, paws and body may not.
      const LabelCanvas c = draw(m, pose, 0);
      EXPECT_EQ(count_in_row(c, ground, {paws[0], paws[1], RegionCode::NearLeg, RegionCode::Body}), 0);
    }
  }
}

TEST(DrawPose, AsleepOnAnEdgeLiesFlatOnTheLedge) {
  for (const Look& look : kLooks) {
    SCOPED_TRACE(look.name);
    const SpriteMetrics m = metrics_of(look);
    // The leg share is rounded before the subtraction, and this must match the pose's own
    // arithmetic or the rows shift by one. With leg 5 and ground_y 30 the ledge is row 23: no body
    // from row 23 down, but some in row 22.
    const int32_t ledge = int32_t(m.ground_y - std::round(1.4f * m.leg));
    for (uint32_t frame = 0; frame < 2; ++frame) {
      const LabelCanvas c = draw(m, 32, frame);
      int hanging = 0;
      for (int32_t row = ledge; row < int32_t(m.height); ++row) {
        EXPECT_EQ(count_in_row(c, row, {RegionCode::Body}), 0) << "row " << row;
        // Summed over all rows from the ledge down, so a leg or tail cell in any one of them
        // satisfies the check after the loop.
        hanging += count_in_row(c, row, {RegionCode::FarLeg, RegionCode::NearLeg, RegionCode::Tail});
      }
      EXPECT_GT(hanging, 0) << "legs and tail dangle below the ledge";
      EXPECT_GT(count_in_row(c, ledge - 1, {RegionCode::Body}), 0) << "the body rests on it";
    }
  }
}

// Counting inner-ear cells tells the two head positions apart without a stored picture.
TEST(DrawPose, AccidentFacesTheViewerHuntingStaysInProfile) {
  // The turned face brings the near ear in front of the skull, where it has
  // no inner ear; the profile keeps the inner ear.
  auto inner_ears = [](const LabelCanvas& c) {
    int n = 0;
    for (RegionCode code : c.codes) n += code == RegionCode::InnerEar;
    return n;
  };
  EXPECT_EQ(inner_ears(draw(kAdult, 21, 0)), 0);
  EXPECT_GT(inner_ears(draw(kAdult, 24, 0)), 0);
}

// Only frame 0 of each pose is checked, and only the kind of the hint, not where it lies.
TEST(DrawPose, ChestHints) {
  struct Case {
    const char* name;
    uint8_t pose;
    ChestKind want;
  };
  const Case cases[] = {
      {"standing", 0, ChestKind::Absent},
      {"loaf", 5, ChestKind::Hidden},
      {"asleep", 6, ChestKind::Hidden},
      {"scruff", 9, ChestKind::Visible},
      {"front sit", 11, ChestKind::Visible},
      {"climbing", 12, ChestKind::Hidden},
      {"front lick", 19, ChestKind::Visible},
      {"flank groom", 20, ChestKind::Hidden},
      {"falling paws up", 22, ChestKind::Visible},
      {"begging", 23, ChestKind::Visible},
      {"on the back", 26, ChestKind::Hidden},
      {"mantling", 30, ChestKind::Hidden},
      {"hanging from a ledge", 31, ChestKind::Hidden},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(draw(kAdult, c.pose, 0).chest.kind, c.want);
  }
}

// The two functions treat a bad number differently: pose_frame_count answers 1, while draw_pose
// ends the program.
TEST(DrawPose, PoseOutOfRangeIsAProgrammingError) {
  EXPECT_EQ(pose_frame_count(200), 1u);
#if !defined(_WIN32)
  // Death tests need fork; under Wine they are not dependable.
  LabelCanvas c = new_label_canvas(kAdult.width, kAdult.height);
  // kPoseCount is the first number past the last pose, so this tests the exact border. The call
  // dies in a child process, and its error output must contain the given text.
  EXPECT_DEATH(draw_pose(c, kAdult, kPoseCount, 0, Eyes::Open), "pose number out of range");
#endif
}

}  // namespace
}  // namespace tavlin

namespace tavlin {
namespace {

#if !defined(_WIN32)
// A fingerprint of every pose and frame: codes, inner lines and the eye and
// nose hints. Taken from the Linux build; the Windows math library may round a
// sine or a power differently and move a pixel, so it is only checked here.
uint64_t fingerprint(const SpriteMetrics& m) {
  // The xor followed by a multiplication makes the hash depend on order, so the same cells visited
  // in another sequence give another value.
  uint64_t h = 0xCBF29CE484222325ull;
  auto mix = [&h](uint64_t v) {
    h ^= v;
    h *= 0x100000001B3ull;
  };
  for (uint8_t pose = 0; pose < kPoseCount; ++pose) {
    for (uint32_t frame = 0; frame < pose_frame_count(pose); ++frame) {
      LabelCanvas c = new_label_canvas(m.width, m.height);
      draw_pose(c, m, pose, frame, Eyes::Open);
      // The region code fills the low 8 bits and the inner line goes above them: code 5 with inner
      // 1 is mixed as 261.
      for (size_t i = 0; i < c.codes.size(); ++i) mix(uint64_t(c.codes[i]) | uint64_t(c.inner[i]) << 8);
      for (const CanvasPoint& e : c.eyes)
        mix(uint64_t(std::lround(e.x * 64.0f)) << 32 | uint64_t(std::lround(e.y * 64.0f)));
      // Positions are hashed in steps of 1/64 pixel, so 12.5 becomes 800 and smaller shifts can go
      // unnoticed. A missing nose mixes in nothing.
      if (c.nose) mix(uint64_t(std::lround(c.nose->x * 64.0f)) << 32 | uint64_t(std::lround(c.nose->y * 64.0f)));
    }
  }
  return h;
}

// A mismatch tells which of the three looks changed, but not which pose or frame.
TEST(DrawPose, DrawingsAreUnchanged) {
  // When a pose is changed on purpose, look at the contact sheets and take the
  // new values from the failure message.
  EXPECT_EQ(fingerprint(sprite_metrics(1.0f, 1.0f, 2, 0, 1.0f)), 5578876497583833310u);
  EXPECT_EQ(fingerprint(sprite_metrics(1.3f, 1.6f, 2, 2, 1.0f)), 5530747612755042453u);
  EXPECT_EQ(fingerprint(sprite_metrics(0.7f, 0.7f, 0, 1, 2.0f)), 15155767122824516375u);
}
#endif

}  // namespace
}  // namespace tavlin
