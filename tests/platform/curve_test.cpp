/*
 * Pins animation curves and easing functions to values worked out by hand. The curve tests cover
 * the Hermite pieces between keys, the held values outside them, and special inputs: infinite
 * tangents, no keys, a time that is not a number. The easing tests first hold a whole range of the
 * enum to the same end values, then compare chosen points with the known formulas.
 */
#include "platform/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/easing.h"

namespace platform {
namespace {

struct CurvePoint {
  float time;
  float value;
};

// A rise with a hump: 0 at t=0 leaving at slope 2, 1 at t=1 flat, back to 0.5 at t=3.
const AnimationCurve kDesigned({{1.0f, 1.0f, 0.0f, 0.0f},
                                {0.0f, 0.0f, 0.0f, 2.0f},  // keys may come in any order
                                {3.0f, 0.5f, -1.0f, 0.0f}});

TEST(AnimationCurveTest, HermiteBetweenKeysAndFlatOutsideThem) {
  const CurvePoint points[] = {
      {-5.0f, 0.0f},  // before the first key: its value
      {0.0f, 0.0f},
      // s = 0.5 in [0,1]: h00*0 + h10*1*2 + h01*1 + h11*1*0 = 0.125*2 + 0.5
      {0.5f, 0.75f},
      {1.0f, 1.0f},
      // s = 0.5 in [1,3], span 2: 0.5*1 + 0.5*0.5 + (-0.125)*2*(-1)
      {2.0f, 1.0f},
      {3.0f, 0.5f},
      {99.0f, 0.5f},  // after the last key: its value
  };
  for (const CurvePoint& p : points)
    EXPECT_NEAR(kDesigned.Evaluate(p.time), p.value, 1e-6f) << p.time;
}

TEST(AnimationCurveTest, ShapesStepsAndEmptyCurves) {
  EXPECT_NEAR(AnimationCurve::Linear().Evaluate(0.3f), 0.3f, 1e-6f);
  // A line from (0, 2) to (4, 0): a quarter of the way along, it has lost a quarter of 2.
  EXPECT_NEAR(AnimationCurve::Linear(0.0f, 2.0f, 4.0f, 0.0f).Evaluate(1.0f), 1.5f, 1e-6f);
  EXPECT_NEAR(AnimationCurve::EaseInOut().Evaluate(0.25f), 0.15625f, 1e-6f);  // 3s² - 2s³
  EXPECT_NEAR(AnimationCurve::EaseInOut().Evaluate(0.5f), 0.5f, 1e-6f);
  const float inf = std::numeric_limits<float>::infinity();
  // An infinite tangent turns the piece into a step: the left value holds right up to the next
  // key, whose own value counts from exactly t = 1. Put through the Hermite sum, infinity would
  // give no usable number.
  const AnimationCurve step({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, inf, 0.0f}});
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  EXPECT_EQ(kDesigned.Evaluate(std::nanf("")), 0.0f);
}

TEST(EasingTest, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
  // The loop covers what lies between these two enumerators, so their values must run without gaps
  // and a new ease is tested only if it stands between them.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    const Ease ease = static_cast<Ease>(e);
    // Compared exactly, because some formulas miss their ends: 2^(10t - 10) for InExpo is 1/1024
    // at t = 0. Times outside 0 to 1 take the value of the nearer end.
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << e;
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << e;
    EXPECT_EQ(Evaluate(ease, -1.0f), 0.0f) << e;
    EXPECT_EQ(Evaluate(ease, 2.0f), 1.0f) << e;
  }
}

TEST(EasingTest, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // OutBounce at 1/2.75 is the first touch, 7.5625 * t² = 1, and InBounce is its mirror, 1 -
  // OutBounce(1 - t) = 0. InBack dips below 0 and OutBack passes 1, so a result is not confined to
  // that range.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, 1.0f / 32.0f},
      {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
      {Ease::InCirc, 0.6f, 0.2f},
      {Ease::OutCirc, 0.4f, 0.8f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
      {Ease::InBounce, 1.0f - 1.0f / 2.75f, 0.0f},
      {Ease::OutElastic, 0.1f, 1.25f},
      {Ease::InOutBack, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f)
        << static_cast<int>(c.ease) << " at " << c.t;
  }
}

}  // namespace
}  // namespace platform
