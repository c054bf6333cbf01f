#include "content/starter_money.h"

#include <algorithm>

#include "core/game_data.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/spline.h"
#include "player/player_controller.h"
#include "stations/buy_place.h"
#include "stations/spline_money.h"

namespace market {
namespace {

// An owner that comes up bought never opens its pad for payment, so the pad has no stored key.
bool ForSale(const BuyPlace& place) {
  return !place.key.empty() && place.gameObject().activeInHierarchy();
}

}  // namespace

std::int32_t StarterMoney::Missing() const {
  std::int64_t owed = 0;
  for (const auto& place : firstPurchases) {
    if (place && ForSale(*place)) owed += std::max(0, place->price - place->curMoney);
  }
  return static_cast<std::int32_t>(std::max<std::int64_t>(0, owed - GameData::GetPlayerMoney()));
}

void StarterMoney::Start() {
  const std::int32_t missing = Missing();
  if (missing <= 0 || !PlayerController::Instance) return;
  auto first = std::find_if(firstPurchases.begin(), firstPurchases.end(),
                            [](const auto& p) { return p && ForSale(*p); });
  if (first == firstPurchases.end()) return;

  // The trail starts a step ahead of the player and stops a step short of the pad, so the player
  // walks over every coin on the way to spend them.
  const platform::Vec3 from = PlayerController::Instance->transform().position();
  const platform::Vec3 to = (*first)->transform().position();
  const platform::Vec3 next = route.empty() ? to : route.front();
  const platform::Vec3 last = route.empty() ? from : route.back();
  if (glm::length(next - from) < 2.0f || glm::length(to - last) < 2.0f) return;
  std::vector<platform::Vec3> points{from + glm::normalize(next - from) * 1.5f};
  points.insert(points.end(), route.begin(), route.end());
  points.push_back(to - glm::normalize(to - last) * 1.5f);
  platform::GameObject& trail = gameObject().scene().Create("Starter Money Trail");
  trail.AddComponent<platform::Spline>().SetControlPoints(points);
  trail.AddComponent<SplineMoney>().Init(missing);
  platform::Log::Info("Starter money: a trail of " + std::to_string(missing) + " toward " +
                      (*first)->gameObject().name);
}

}  // namespace market
