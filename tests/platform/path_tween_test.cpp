/*
 * Drives path tweens and the Bezier path beneath them through a real engine, one 1/60 s frame at a
 * time. The fixture owns the engine and one object, and the tweens under test move that object's
 * transform. Tests either record how far it moves per frame or compare its place, heading and
 * callbacks with values worked out from the path. A path measured on the side starts at the
 * origin, because that is where the new object stands.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace platform {
namespace {

// A segment whose control points crowd its start: walked by the raw curve parameter it would
// crawl first and race at the end.
const std::vector<BezierSegment> kUneven = {
    {{0.2f, 0.0f, 0.0f}, {1.0f, 0.0f, 9.0f}, {10.0f, 0.0f, 10.0f}},
    {{14.0f, 0.0f, 10.0f}, {16.0f, 0.0f, 12.0f}, {16.0f, 0.0f, 16.0f}},
};

class PathTweenTest : public ::testing::Test {
 protected:
  // Each reference below is taken from the member above it, so the engine has to stay first.
  Engine engine;
  Scene& scene = engine.scene();
  GameObject& car = scene.Create("car");
  Transform& transform = car.transform();

  void Frame() { engine.Step(1.0 / 60.0); }
  // Distance moved in each frame until the tween ends.
  std::vector<float> Steps(const Tween& tween) {
    std::vector<float> steps;
    Vec3 last = transform.position();
    // Activity is read before the frame, so the frame that ends the tween is counted too: 2 s give
    // 120 entries. The cap keeps a tween that never ends from hanging the test.
    while (tween.IsActive() && steps.size() < 10000) {
      Frame();
      steps.push_back(glm::distance(last, transform.position()));
      last = transform.position();
    }
    return steps;
  }
};

// Speed-based durations follow from this measure, so it is the ten-chord polyline, a little
// shorter than the true arc.
TEST_F(PathTweenTest, MeasuresEachSegmentAsTenChords) {
  const BezierSegment& s = kUneven[0];
  float chords = 0.0f;
  Vec3 previous{0.0f};
  for (int k = 1; k <= 10; ++k) {
    const float u = k / 10.0f, v = 1.0f - u;
    // The curve's v * v * v term is left out because the start point is the origin. At k = 10, u
    // is exactly 1 and v is 0, so the last chord ends exactly on the segment's end.
    const Vec3 p =
        3.0f * v * v * u * s.control1 + 3.0f * v * u * u * s.control2 + u * u * u * s.end;
    chords += glm::distance(previous, p);
    previous = p;
  }
  const BezierPath path(Vec3(0.0f), {s});
  EXPECT_NEAR(path.length(), chords, 1e-4f);
  // The ends are compared exactly, not nearly: callers may rely on a path starting and stopping on
  // the given points.
  EXPECT_EQ(path.PointAt(0.0f), Vec3(0.0f));
  EXPECT_EQ(path.PointAt(1.0f), s.end);
  // With control points at the thirds of a straight line, all ten chords lie on it and nothing is
  // cut off, so the length is the full 3.
  const BezierPath straight(Vec3(0.0f),
                            {{{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}}});
  EXPECT_NEAR(straight.length(), 3.0f, 1e-5f);
}

// A path remembers where it found its last point; asked in any order it must answer as a path
// asked for the first time.
TEST_F(PathTweenTest, PointsDoNotDependOnWhatWasAskedBefore) {
  const BezierPath walked(Vec3(0.0f), kUneven);
  // The order goes forward in tiny steps, back from 0.31 to 0.29, repeats 0.5, leaves the range on
  // both sides and jumps from the end to the start.
  const float fractions[] = {0.0f,  0.001f, 0.002f, 0.3f,  0.31f, 0.29f, 0.5f, 0.5f,
                             0.95f, 1.0f,   1.5f,   -0.2f, 0.7f,  0.05f, 1.0f, 0.0f};
  for (float f : fractions) {
    SCOPED_TRACE(f);
    // A path built for this one question has nothing to remember, which makes it the reference.
    const Vec3 fresh = BezierPath(Vec3(0.0f), kUneven).PointAt(f);
    EXPECT_TRUE(SameBits(walked.PointAt(f), fresh));
  }
}

TEST_F(PathTweenTest, MovesEqualDistancesEachFrameAcrossAnUnevenCurve) {
  const Tween tween = Tween::Path(transform, kUneven, 2.0f).SetEase(Ease::Linear);
  const std::vector<float> steps = Steps(tween);
  // Stops here on a wrong count, since an empty list would leave nothing for the iterators below
  // to point at.
  ASSERT_EQ(steps.size(), 120u);
  const auto [shortest, longest] = std::minmax_element(steps.begin(), steps.end());
  // Steps are straight-line distances, so one across a bend reads slightly short; the ratio leaves
  // 4% for that.
  EXPECT_LT(*longest / *shortest, 1.04f) << *shortest << " .. " << *longest;
  EXPECT_EQ(transform.position(), kUneven.back().end);
}

TEST_F(PathTweenTest, SpeedSetsTheDurationFromTheMeasuredLength) {
  const float length = BezierPath(Vec3(0.0f), kUneven).length();
  const Tween tween = Tween::PathAtSpeed(transform, kUneven, 6.0f).SetEase(Ease::Linear);
  const std::vector<float> steps = Steps(tween);
  // The last, partial step still takes a frame, hence the rounding up: a length of 24.05 would
  // give 240.5 and so 241 frames.
  EXPECT_EQ(static_cast<int>(steps.size()), static_cast<int>(std::ceil(length / 6.0f * 60.0f)));
  // A step from the middle is used because the final one may be cut short by the end of the path.
  EXPECT_NEAR(steps[steps.size() / 2], 6.0f / 60.0f, 0.002f);
}

TEST_F(PathTweenTest, UnusableSpeedIsLoggedAndGoesStraightToTheEnd) {
  Log::Clear();
  int completions = 0;
  // The returned handle is dropped; the tween runs and completes without it.
  Tween::PathAtSpeed(transform, kUneven, 0.0f).OnComplete([&] { ++completions; });
  Frame();
  EXPECT_EQ(transform.position(), kUneven.back().end);
  EXPECT_EQ(completions, 1);
  ASSERT_FALSE(Log::Lines().empty());
  EXPECT_NE(Log::Lines().back().find("is not positive"), std::string::npos);
}

struct FacingCase {
  const char* name;
  Vec3 lookAxis;
  float forwardAlongTravel;  // dot of the transform's forward with the direction of travel
};

class PathFacingTest : public PathTweenTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(PathFacingTest, TurnsTheChosenAxisTowardThePointAhead) {
  PathOptions options;
  options.lookAxis = GetParam().lookAxis;
  Tween::Path(transform, kUneven, 2.0f, options).SetEase(Ease::Linear);
  // The tween lasts 120 frames, so it is still moving in all 100. After arrival the travel would
  // be zero, and normalizing it would give no direction.
  for (int i = 0; i < 100; ++i) {
    const Vec3 before = transform.position();
    Frame();
    const Vec3 travel = glm::normalize(transform.position() - before);
    // Travel is the chord just covered while the heading looks ahead, so they differ a little on a
    // bend. A cosine within 0.03 of 1 allows about 14 degrees.
    ASSERT_NEAR(glm::dot(transform.forward(), travel), GetParam().forwardAlongTravel, 0.03f) << i;
    ASSERT_NEAR(transform.up().y, 1.0f, 1e-4f) << "flat path, upright car";
  }
}

INSTANTIATE_TEST_SUITE_P(Facing, PathFacingTest,
                         ::testing::Values(FacingCase{"NoseFirst", kForward, 1.0f},
                                           FacingCase{"TailFirst", -kForward, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathTweenTest, KeepsItsHeadingOnArrival) {
  PathOptions options;
  options.lookAxis = kForward;
  Tween::Path(transform, kUneven, 1.0f, options);
  // Stops one frame short of the 60 that 1 s takes, so the next frame is the arrival, where no
  // point is left ahead to look at.
  for (int i = 0; i < 59; ++i)
    Frame();
  const Quat heading = transform.rotation();
  Frame();
  EXPECT_EQ(transform.position(), kUneven.back().end);
  EXPECT_NEAR(glm::dot(transform.rotation(), heading), 1.0f, 1e-3f);
}

TEST_F(PathTweenTest, ReportsEveryWaypointInOrderEvenSeveralInOneFrame) {
  // The middle segment is far shorter than a frame's step.
  const std::vector<BezierSegment> path = {
      {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 3.0f}},
      {{0.0f, 0.0f, 3.001f}, {0.0f, 0.0f, 3.002f}, {0.0f, 0.0f, 3.003f}},
      {{0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 6.0f}},
  };
  std::vector<std::string> journal;
  PathOptions options;
  // Waypoint numbers count segment ends from 1; the start is not reported, and the last waypoint
  // comes before the completion.
  options.onWaypointChange = [&](int i) { journal.push_back("waypoint " + std::to_string(i)); };
  Tween::Path(transform, path, 0.1f, options).OnComplete([&] { journal.push_back("complete"); });
  // The tween needs six frames for a path 6 long, about one unit each, against 0.003 for the
  // middle segment. The four spare frames would show a callback that fired twice.
  for (int i = 0; i < 10; ++i)
    Frame();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"waypoint 1", "waypoint 2", "waypoint 3", "complete"}));
}

}  // namespace
}  // namespace platform
