/*
 * Splits a sum into shares and spawns a money pickup for each non-empty one along a spline. Init
 * stores the sum and starts Lay, which sizes the trail from the pickup template, gets the amounts
 * from Shares, then places and grows the pickups with a pause after each spot.
 */
#include "stations/spline_money.h"

#include <algorithm>

#include "core/game_data.h"
#include "platform/spline.h"
#include "platform/tween.h"
#include "stations/money.h"

namespace market {

using platform::Vec3;

// 10 over count 4 gives 2, 2, 2, 2 and a last 2; 3 over count 5 gives 1, 1, 1, 0, 0 and a last 0.
// Count 0 skips the loop, and with it the division, so the whole sum is the single share.
std::vector<std::int32_t> SplineMoney::Shares(std::int32_t sum, int count) {
  std::vector<std::int32_t> shares;
  std::int32_t remaining = std::max(sum, 0);
  for (int i = 0; i < count; ++i) {
    const std::int32_t v = std::min(std::max(sum / count, 1), remaining);
    remaining -= v;
    shares.push_back(v);
  }
  shares.push_back(remaining);
  return shares;
}

void SplineMoney::Init(std::int32_t sum) {
  money = sum;
  StartRoutine(Lay());
}

platform::Routine SplineMoney::Lay() {
  const GameData* data = GameData::Default.get();
  auto* spline = gameObject().GetComponent<platform::Spline>();
  if (!data || !data->money || !spline) co_return;
  // The template's designed size sets the spacing; a throwaway copy is the way to read it.
  platform::GameObject& probe = data->money.prefab().Instantiate();
  const Vec3 templateScale = probe.transform().localScale();
  probe.scene().DestroyImmediate(probe);

  const double length = spline->Length(0.0f, 1.0f);
  const int count = static_cast<int>(kSpacing / templateScale.x * length);
  const std::vector<std::int32_t> shares = Shares(money, count);
  for (int i = 0; i <= count; ++i) {
    // A trail too short for one spacing holds the whole sum on its start.
    const float laid = count > 0 ? static_cast<float>(i) / static_cast<float>(count) : 1.0f;
    if (shares[i] >= 1) {
      // The extra 0.1 avoids 0 / 0 when count is 0 and keeps the last spot short of the end: with
      // count 10, p is 10 / 10.1, about 0.99. The point ahead therefore still differs from it and
      // gives a direction.
      const float p = std::min(static_cast<float>(i / (count + 0.1)), 1.0f);
      const Vec3 position = spline->EvaluatePosition(p);
      const Vec3 ahead = spline->EvaluatePosition(std::min(p + 0.01f, 1.0f));
      Money& pickup = data->money.Instantiate(position, platform::LookRotation(position - ahead));
      pickup.Init(shares[i], true);
      platform::Transform& t = pickup.transform();
      t.SetLocalScale(Vec3(0.0f));
      platform::Tween::Scale(t, templateScale, scaleTime)
          .SetEase(scaleCurve)
          .SetOwner(pickup.gameObject());
    }
    co_await platform::WaitSeconds(delayCurve.Evaluate(laid));
  }
}

}  // namespace market
