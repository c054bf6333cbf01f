#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/curve.h"
#include "platform/routine.h"

namespace market {

// Lays a sum of money out as pickups along the spline on the same object, one by one.
class SplineMoney : public platform::Component {
 public:
  // Pickup sizes per unit of length.
  static constexpr double kSpacing = 1.66;

  std::int32_t money = 0;
  float scaleTime = 0.2f;
  // Pause after each pickup, by the fraction of the trail laid.
  platform::AnimationCurve delayCurve;
  platform::AnimationCurve scaleCurve = platform::AnimationCurve::Linear();

  void Init(std::int32_t sum);

  // Shares of `sum` over count + 1 spots: whole shares of sum / count (at least 1) until the sum
  // runs out, the rest on the last spot. They add up to exactly `sum`.
  static std::vector<std::int32_t> Shares(std::int32_t sum, int count);

 private:
  platform::Routine Lay();
};

}  // namespace market
