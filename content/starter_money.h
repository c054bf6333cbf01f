#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace market {

class BuyPlace;

// Customers only come once a food stand and the parking lot are bought, so a player who cannot
// pay for those has no way to earn. When the game starts short of them, a trail of coins is laid
// from the player along `route` to the first unbought pad, worth exactly what is missing.
class StarterMoney : public platform::Component {
 public:
  // The purchases that open the market to customers, in the order the player should make them.
  std::vector<platform::Ref<BuyPlace>> firstPurchases;
  // World points the trail passes through on its way to the pad, such as the market's door.
  std::vector<platform::Vec3> route;

  // What is still to be paid into the unbought first purchases, less the player's money.
  std::int32_t Missing() const;

  void Start() override;
};

}  // namespace market
