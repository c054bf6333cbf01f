#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/transform.h"
#include "stations/register.h"

namespace market {

// A stand that sells food: each service adds one item's price to the buyer's basket.
class FoodRegister : public Register {
 public:
  static constexpr float kScaleTime = 0.2f;

  // Pop in one after another when the stand is bought.
  std::vector<platform::Ref<platform::GameObject>> buyScaleOjects;

 protected:
  void BuyInit() override;
  void Buy() override;
  void ServeBuyer(Buyer& buyer) override;
};

}  // namespace market
