/*
 * Turns linear progress into eased progress with closed formulas and no state. Evaluate pins both
 * ends first, then picks a curve; the in-eases are the base formulas, and most others are built
 * from them by turning or mirroring. Bounce goes the other way: its out form is the base.
 */
#include "platform/easing.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // about 10% overshoot
// InOut halves the dip of its in-ease, so a larger constant keeps the overshoot near 10%: at about
// 2.595 the in-ease dips by 0.2, halved to 0.1.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;
constexpr float kElasticInOutPeriod = 2.0f * kPi / 4.5f;

// Four parabolas of the same steepness, with low points at 0, 0.75, 0.9375 and 0.984375.
// Neighbouring arcs meet at height 1, so the curve has no jumps. For t = 0.5 the second arc
// applies: t becomes about -0.045 and the result is about 0.766.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The in-out variants run the in-ease over the first half and its mirror over the second.
template <class In>
float InOut(float t, In in) {
  // Both halves reach 0.5 in the middle provided in(1) is 1. With a quadratic in-ease, t = 0.25
  // gives 0.125 and t = 0.75 gives 0.875.
  return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float Power(float t, int n) {
  return std::pow(t, static_cast<float>(n));
}

float In(Ease e, float t) {
  switch (e) {
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::InQuad:
      return Power(t, 2);
    case Ease::InCubic:
      return Power(t, 3);
    case Ease::InQuart:
      return Power(t, 4);
    case Ease::InQuint:
      return Power(t, 5);
    case Ease::InExpo:
      // Near t = 0 this tends to 2^-10, about 0.001, rather than 0; Evaluate's early return
      // supplies the exact 0.
      return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::InCirc:
      // Needs t no greater than 1, or the square root is NaN; Evaluate's clamping ensures it.
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::InElastic:
      // The 10.75 shift makes the sine -1 at t = 1, so the negated product ends at exactly the 1
      // that the mirrored forms rely on, apart from rounding.
      return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElasticPeriod);
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    default:
      return t;
  }
}

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also NaN
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
    case Ease::InQuad:
    case Ease::InCubic:
    case Ease::InQuart:
    case Ease::InQuint:
    case Ease::InExpo:
    case Ease::InCirc:
    case Ease::InBack:
    case Ease::InElastic:
    case Ease::InBounce:
      return In(ease, t);
    // Out-eases are the in-eases turned half round: out(t) = 1 - in(1 - t).
    case Ease::OutSine:
      return 1.0f - In(Ease::InSine, 1.0f - t);
    case Ease::OutQuad:
      return 1.0f - In(Ease::InQuad, 1.0f - t);
    case Ease::OutCubic:
      return 1.0f - In(Ease::InCubic, 1.0f - t);
    case Ease::OutQuart:
      return 1.0f - In(Ease::InQuart, 1.0f - t);
    case Ease::OutQuint:
      return 1.0f - In(Ease::InQuint, 1.0f - t);
    case Ease::OutExpo:
      return 1.0f - In(Ease::InExpo, 1.0f - t);
    case Ease::OutCirc:
      return 1.0f - In(Ease::InCirc, 1.0f - t);
    case Ease::OutBack:
      return 1.0f - In(Ease::InBack, 1.0f - t);
    case Ease::OutElastic:
      return 1.0f - In(Ease::InElastic, 1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutSine:
      return InOut(t, [](float x) { return In(Ease::InSine, x); });
    case Ease::InOutQuad:
      return InOut(t, [](float x) { return In(Ease::InQuad, x); });
    case Ease::InOutCubic:
      return InOut(t, [](float x) { return In(Ease::InCubic, x); });
    case Ease::InOutQuart:
      return InOut(t, [](float x) { return In(Ease::InQuart, x); });
    case Ease::InOutQuint:
      return InOut(t, [](float x) { return In(Ease::InQuint, x); });
    case Ease::InOutExpo:
      return InOut(t, [](float x) { return In(Ease::InExpo, x); });
    case Ease::InOutCirc:
      return InOut(t, [](float x) { return In(Ease::InCirc, x); });
    case Ease::InOutBack:
      return InOut(t, [](float x) { return (kBackInOut + 1.0f) * x * x * x - kBackInOut * x * x; });
    case Ease::InOutElastic:
      return InOut(t, [](float x) {
        // The shift of 11.125 goes with the longer period: at x = 1 the angle is again -pi/2, so
        // the two halves still join at 0.5.
        return -std::pow(2.0f, 10.0f * x - 10.0f) *
               std::sin((x * 10.0f - 11.125f) * kElasticInOutPeriod);
      });
    case Ease::InOutBounce:
      return InOut(t, [](float x) { return In(Ease::InBounce, x); });
  }
  // Reached only when ease holds a value that is not an enumerator; progress then stays linear.
  return t;
}

}  // namespace platform
