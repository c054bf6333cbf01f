#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "stations/register.h"

namespace market {

class Money;

// The register where buyers pay. Cashiers serve its front positions; the position behind them
// is served by the player in person while standing in its trigger volume. Every service turns
// the basket into three pickups on the stack beside the counter.
class CashRegister : public Register {
 public:
  static constexpr int kPickupsPerBasket = 3;
  static constexpr float kPickupGap = 0.1f;
  static constexpr float kPickupScale = 0.75f;
  static constexpr float kPopTime = 0.2f;
  static constexpr float kIntervalStep = 0.0033f;
  static constexpr float kShortestInterval = 0.01f;

  // Corner of the stack in the register's local space.
  platform::Vec3 moneyPos{0.0f};
  // Pickups on the stack, in the order laid.
  std::vector<platform::Ref<Money>> moneys;
  platform::RoutineHandle serveRoutine;
  bool onTriggerStay = false;
  bool served = false;
  platform::Ref<Buyer> buyerServedByPlayer;

  // Hands pickups over, most recent first, at a rising pace; endless, run and stopped by the
  // caller.
  platform::Routine CollectMoney();

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  // Local spot of the pickup laid onto a stack of n: four columns, four rows, then a layer up.
  platform::Vec3 StackSpot(std::size_t n) const;

 protected:
  void BuyInit() override;
  void BuyerCameUp(Buyer& buyer, std::int32_t order) override;
  void ServeBuyer(Buyer& buyer) override;
  void UpgradeCashierCount() override;

 private:
  void StartPlayerServe(Buyer& buyer);
  platform::Routine PlayerServe(platform::Ref<Buyer> buyer, float time);
  platform::Routine LayPickup(std::int32_t cost, int index);
};

}  // namespace market
