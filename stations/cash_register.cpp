#include "stations/cash_register.h"

#include <algorithm>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "customers/buyer.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "stations/load_place.h"
#include "stations/money.h"

namespace market {

using platform::Vec3;

void CashRegister::BuyInit() {
  Register::BuyInit();
  if (GameManager::Instance) GameManager::Instance->availableCashRegisters.emplace_back(this);
  moneys.clear();
  AddCameUpActions(1);
}

void CashRegister::BuyerCameUp(Buyer& buyer, std::int32_t order) {
  if (order != CashierCount()) {
    StartServe(buyer, order);
    return;
  }
  buyerServedByPlayer = buyer;
  if (onTriggerStay && !served) StartPlayerServe(buyer);
}

void CashRegister::StartPlayerServe(Buyer& buyer) {
  serveRoutine = StartRoutine(PlayerServe(platform::Ref<Buyer>(buyer), ServicedTime()));
}

void CashRegister::OnTriggerEnter(platform::Collider& other) {
  if (!IsPlayer(other)) return;
  onTriggerStay = true;
  if (served) return;
  const auto i = static_cast<std::size_t>(std::max(CashierCount(), 0));
  if (buyerServedByPlayer && queue.queue.size() > i && queue.queue[i] == buyerServedByPlayer)
    StartPlayerServe(*buyerServedByPlayer);
}

void CashRegister::OnTriggerExit(platform::Collider& other) {
  if (!IsPlayer(other)) return;
  onTriggerStay = false;
  if (!served) return;
  StopRoutine(serveRoutine);
  if (buyerServedByPlayer) buyerServedByPlayer->CancelServiced();
  served = false;
}

platform::Routine CashRegister::PlayerServe(platform::Ref<Buyer> buyer, float time) {
  served = true;
  buyer->StartServiced();
  float t = 0.0f;
  while (t < time) {
    if (!buyer) {
      served = false;
      co_return;
    }
    // Stepping out of the area throws the progress away; there is no boost for the player.
    t = onTriggerStay ? t + platform::Engine::Current().time().deltaTime() : 0.0f;
    buyer->ServicedUpdate(t / time);
    co_await platform::NextFrame{};
  }
  served = false;
  if (!buyer) co_return;
  ServeBuyer(*buyer);
  buyer->EndServiced();
}

void CashRegister::ServeBuyer(Buyer& buyer) {
  const std::int32_t basket = buyer.basketPrice;
  const std::int32_t share = basket / kPickupsPerBasket;
  const std::int32_t amounts[kPickupsPerBasket] = {share, share, basket - 2 * share};
  for (int i = 0; i < kPickupsPerBasket; ++i)
    StartRoutine(LayPickup(amounts[i], i));
}

Vec3 CashRegister::StackSpot(std::size_t n) const {
  const float column = static_cast<float>(n % 4);
  const float row = static_cast<float>((n % 16) / 4);
  const float layer = static_cast<float>(n / 16);
  return {moneyPos.x - column * 0.5f, moneyPos.y + layer * 0.15f, moneyPos.z + row * 0.25f};
}

platform::Routine CashRegister::LayPickup(std::int32_t cost, int index) {
  co_await platform::WaitSeconds(static_cast<float>(index) * kPickupGap);
  const GameData* data = GameData::Default.get();
  if (!data || !data->money) co_return;
  // Size read and pickup appended in one step, so two pickups never share a spot.
  const Vec3 spot = transform().TransformPoint(StackSpot(moneys.size()));
  Money& pickup = data->money.Instantiate(spot, transform().rotation());
  platform::Transform& t = pickup.transform();
  t.SetLocalScale(Vec3(0.0f));
  platform::Tween::Scale(t, Vec3(kPickupScale), kPopTime)
      .SetEase(data->cashRegisterMoneySpawnCurve);
  pickup.Init(cost, false);
  moneys.emplace_back(pickup);
}

void CashRegister::UpgradeCashierCount() {
  Register::UpgradeCashierCount();
  if (curCashierCountLvl != 1 || !buyerServedByPlayer) return;
  // The player's position has moved back: the buyer waiting at the old one goes to the new
  // cashier.
  if (queue.IndexOf(*buyerServedByPlayer) >= 0) buyerServedByPlayer->ResetQueue();
}

platform::Routine CashRegister::CollectMoney() {
  float interval = GameData::Default ? GameData::Default->cashRegisterCollectMoneyDelay : 0.1f;
  while (true) {
    // Pickups collected by other means are dropped from the stack on the way.
    while (!moneys.empty() && !moneys.back())
      moneys.pop_back();
    if (!moneys.empty()) {
      interval = std::max(interval - kIntervalStep, kShortestInterval);
      platform::Ref<Money> last = moneys.back();
      moneys.pop_back();
      last->GetMoney();
    }
    co_await platform::WaitSeconds(interval);
  }
}

}  // namespace market
