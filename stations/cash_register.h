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
//
// What buyers paid is the player's even before it is collected: the sum not yet earned is kept
// in the store and laid out again at the next start. Past kMaxPickups a new pickup adds its
// value to one on the stack instead, so a stack nobody collects stays a few objects and every
// coin is still in it.
class CashRegister : public Register {
 public:
  static constexpr int kPickupsPerBasket = 3;
  static constexpr float kPickupGap = 0.1f;
  static constexpr float kPickupScale = 0.75f;
  static constexpr float kPopTime = 0.2f;
  static constexpr float kIntervalStep = 0.0033f;
  static constexpr float kShortestInterval = 0.01f;
  // Four full layers of the stack.
  static constexpr std::size_t kMaxPickups = 64;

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
  // Money paid here that has not reached the player's balance yet: on the stack, about to be
  // laid, or flying to the counter.
  std::int32_t Unearned() const { return unearned_; }

 protected:
  void BuyInit() override;
  void BuyerCameUp(Buyer& buyer, std::int32_t order) override;
  void ServeBuyer(Buyer& buyer) override;
  void UpgradeCashierCount() override;

 private:
  void StartPlayerServe(Buyer& buyer);
  platform::Routine PlayerServe(platform::Ref<Buyer> buyer, float time);
  // Takes the sum as paid and lays it as three pickups.
  void LayBasket(std::int32_t sum);
  platform::Routine LayPickup(std::int32_t cost, int index);
  // Adds a value to a pickup already on the stack; false when there is none to take it.
  bool TopUp(std::int32_t cost);
  void AddUnearned(std::int32_t amount);

  std::int32_t unearned_ = 0;
  std::size_t nextTopUp_ = 0;  // the pickup that takes the next value past the cap
};

}  // namespace market
