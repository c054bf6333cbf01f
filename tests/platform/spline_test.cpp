/*
 * Tests that a Spline works by distance: a fraction t from 0 to 1 is a share of the path's length,
 * however unevenly its control points lie. The tests build splines through the fixture and compare
 * lengths and positions with values worked out by hand or with the path's own total. Later ones
 * cover a transformed parent, replaced points, and paths with too few or repeated points.
 */
#include "platform/spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "tests/platform/math_expect.h"

namespace platform {
namespace {

using testing::Near;

class SplineTest : public ::testing::Test {
 protected:
  Engine engine;
  Scene& scene = engine.scene();

  // Does not call Rebuild(), so a test that leaves it out too also checks that the spline prepares
  // itself when first asked.
  Spline& MakeSpline(std::vector<Vec3> points, Transform* parent = nullptr) {
    Spline& spline = scene.Create("path", parent).AddComponent<Spline>();
    spline.SetControlPoints(std::move(points));
    return spline;
  }
};

TEST_F(SplineTest, StraightLineWithUnevenPointsIsEvenByDistance) {
  // Control points bunched at the start: by parameter the middle would be far past x = 5.
  Spline& line = MakeSpline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {10, 0, 0}});
  line.Rebuild();
  EXPECT_NEAR(line.Length(), 10.0f, 1e-4f);
  for (float t : {0.0f, 0.05f, 0.25f, 0.5f, 0.8f, 1.0f})
    EXPECT_TRUE(Near(line.EvaluatePosition(t), {10 * t, 0, 0}, 1e-3f)) << "t = " << t;
}

struct LengthCase {
  float from, to, expected;
};

TEST_F(SplineTest, LengthBetweenFractionsOnALine) {
  Spline& line = MakeSpline({{0, 0, 0}, {4, 0, 0}, {10, 0, 0}});
  // Fractions outside 0 to 1 are clamped and their order does not matter: 0.9 to 5 counts as 0.9
  // to 1, which is 1 of the 10 units.
  for (const LengthCase& c :
       {LengthCase{0.2f, 0.7f, 5}, LengthCase{0.7f, 0.2f, 5}, LengthCase{0.3f, 0.3f, 0},
        LengthCase{-1, 2, 10}, LengthCase{0.9f, 5, 1}})
    EXPECT_NEAR(line.Length(c.from, c.to), c.expected, 1e-3f) << c.from << " to " << c.to;
}

TEST_F(SplineTest, CurveIsEvenByDistanceAndPassesThroughItsPoints) {
  const std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {5, 0, 5}, {6, 0, 5.5f}};
  Spline& path = MakeSpline(points);
  const float total = path.Length();
  // The straight legs add up to 1 + 4 + 5 + 1.118 = 11.118, and no curve through the points in
  // this order can be shorter.
  EXPECT_GT(total, 11.0f);  // longer than the straight legs' chords would allow to be short
  constexpr int kSteps = 40;
  for (int i = 1; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    EXPECT_NEAR(path.Length(0, t), t * total, total * 1e-3f) << "t = " << t;
    // A straight chord is a little shorter than the bend it spans, hence the 5% of slack on each
    // step.
    const float step =
        glm::distance(path.EvaluatePosition(t - 1.0f / kSteps), path.EvaluatePosition(t));
    EXPECT_NEAR(step, total / kSteps, total / kSteps * 0.05f) << "t = " << t;
  }
  for (const Vec3 p : points) {
    float closest = 1e9f;
    // On a path a little over 11 long, 4001 samples lie about 0.003 apart, so one falls within
    // 0.005 of any point on the curve.
    for (int i = 0; i <= 4000; ++i)
      closest = std::min(closest, glm::distance(path.EvaluatePosition(i / 4000.0f), p));
    EXPECT_LT(closest, 5e-3f);
  }
  EXPECT_TRUE(Near(path.EvaluatePosition(0), points.front()));
  EXPECT_TRUE(Near(path.EvaluatePosition(1), points.back()));
}

TEST_F(SplineTest, WorldPositionsFollowAMovedTurnedScaledParent) {
  GameObject& stand = scene.Create("stand");
  stand.transform().SetPosition({10, 0, 0});
  stand.transform().SetLocalRotation(EulerDegrees({0, 90, 0}));  // local +x points to world -z
  stand.transform().SetLocalScale(Vec3(2));
  Spline& queue = MakeSpline({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, &stand.transform());
  queue.transform().SetLocalPosition({0, 0, 1});  // 2 world units along world +x

  ASSERT_EQ(queue.controlPointCount(), 3);
  EXPECT_TRUE(Near(queue.ControlPointWorld(0), {12, 0, 0}));
  EXPECT_TRUE(Near(queue.ControlPointWorld(1), {12, 0, -2}));
  EXPECT_TRUE(Near(queue.ControlPointWorld(2), {12, 0, -6}));
  EXPECT_NEAR(queue.Length(), 6.0f, 1e-3f);
  EXPECT_TRUE(Near(queue.EvaluatePosition(0.5f), {12, 0, -3}, 1e-3f));

  // Samples are kept locally: moving the parent needs no rebuild.
  stand.transform().SetPosition({0, 1, 0});
  EXPECT_TRUE(Near(queue.EvaluatePosition(1), {2, 1, -6}, 1e-3f));
}

TEST_F(SplineTest, NewControlPointsAreUsedWithoutAStaleCache) {
  Spline& path = MakeSpline({{0, 0, 0}, {2, 0, 0}});
  // Asked before the points change, so that samples of the old path may already be kept; those
  // would put t = 0.25 at (0.5, 0, 0).
  EXPECT_NEAR(path.Length(), 2.0f, 1e-4f);
  path.SetControlPoints({{0, 0, 0}, {0, 0, 8}});
  EXPECT_TRUE(Near(path.EvaluatePosition(0.25f), {0, 0, 2}, 1e-3f));
  path.Rebuild();
  EXPECT_NEAR(path.Length(), 8.0f, 1e-4f);
}

TEST_F(SplineTest, DegenerateSplinesAnswerSafely) {
  Log::Clear();
  Spline& empty = MakeSpline({});
  empty.transform().SetPosition({1, 2, 3});
  EXPECT_EQ(empty.Length(), 0.0f);
  EXPECT_TRUE(Near(empty.EvaluatePosition(0.5f), {1, 2, 3}));
  EXPECT_TRUE(Near(empty.ControlPointWorld(1), {1, 2, 3}));

  Spline& dot = MakeSpline({{4, 0, 0}});
  EXPECT_EQ(dot.Length(), 0.0f);
  EXPECT_TRUE(Near(dot.EvaluatePosition(0.7f), {4, 0, 0}));
  // The entry point of a one-point path is the point itself, with an error in the log.
  EXPECT_TRUE(Near(dot.ControlPointWorld(1), {4, 0, 0}));
  // The count spans both splines: each was asked for index 1, which it does not have, and two
  // matching lines are expected in all.
  EXPECT_EQ(std::count_if(Log::Lines().begin(), Log::Lines().end(),
                          [](const std::string& l) { return l.find("control point") != l.npos; }),
            2);

  Spline& repeated = MakeSpline({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
  // Three points but no length, so finding a place by distance must not divide by the zero total.
  EXPECT_EQ(repeated.Length(), 0.0f);
  EXPECT_TRUE(Near(repeated.EvaluatePosition(0.5f), {1, 0, 0}));
}

}  // namespace
}  // namespace platform
