/*
 * Serves buyers at the till, lays their payment out as a stack of money pickups and keeps the
 * uncollected total in the preferences. Buyers at other positions go to StartServe, while the one
 * at the player's position is served by PlayerServe as long as the player stands in the trigger. A
 * finished basket passes through LayBasket to delayed LayPickup routines, CollectMoney takes
 * pickups back off the stack, and AddUnearned keeps the stored total in step.
 */
#include "stations/cash_register.h"

#include <algorithm>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "customers/buyer.h"
#include "persistence/stored_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "stations/load_place.h"
#include "stations/money.h"

namespace market {

using platform::Prefs;
using platform::Vec3;

void CashRegister::BuyInit() {
  Register::BuyInit();
  if (GameManager::Instance) GameManager::Instance->availableCashRegisters.emplace_back(this);
  moneys.clear();
  AddCameUpActions(1);
  // What lay here, uncollected, when the game last closed.
  unearned_ = 0;
  const std::int32_t kept = Prefs::GetInt(keys::MoneyAtRegister(Name()), 0);
  if (kept < 0)
    platform::Log::Error("Stored " + keys::MoneyAtRegister(Name()) + " " + std::to_string(kept) +
                         " is no amount of money; using 0");
  // LayBasket counts the kept sum into unearned_ again, which is why it starts from zero above.
  if (kept > 0) LayBasket(kept);
}

void CashRegister::AddUnearned(std::int32_t amount) {
  unearned_ += amount;
  Prefs::SetInt(keys::MoneyAtRegister(Name()), unearned_);
}

void CashRegister::BuyerCameUp(Buyer& buyer, std::int32_t order) {
  // With a CashierCount() of 1, order 0 goes to StartServe and order 1 waits for the player.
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
  // The remembered buyer may have left or moved, so it must still stand at the player's position.
  if (buyerServedByPlayer && queue.queue.size() > i && queue.queue[i] == buyerServedByPlayer)
    StartPlayerServe(*buyerServedByPlayer);
}

void CashRegister::OnTriggerExit(platform::Collider& other) {
  if (!IsPlayer(other)) return;
  onTriggerStay = false;
  if (!served) return;
  // The stopped routine never reaches its own reset, so served is cleared here; otherwise no later
  // player serve could start.
  StopRoutine(serveRoutine);
  if (buyerServedByPlayer) buyerServedByPlayer->CancelServiced();
  served = false;
}

platform::Routine CashRegister::PlayerServe(platform::Ref<Buyer> buyer, float time) {
  served = true;
  buyer->StartServiced();
  float t = 0.0f;
  while (t < time) {
    // The buyer can be destroyed during the wait for a frame, so it is tested again before each
    // use.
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
  LayBasket(buyer.basketPrice);
}

void CashRegister::LayBasket(std::int32_t sum) {
  // The whole sum is stored before the delayed pickups appear, so closing the game in between does
  // not lose it.
  AddUnearned(sum);
  // The last share takes the rounding rest: with three pickups, 10 splits into 3, 3 and 4.
  const std::int32_t share = sum / kPickupsPerBasket;
  const std::int32_t amounts[kPickupsPerBasket] = {share, share, sum - 2 * share};
  for (int i = 0; i < kPickupsPerBasket; ++i)
    StartRoutine(LayPickup(amounts[i], i));
}

// Once the stack is full, the amount goes into an existing pickup, taking them in turn, and the
// caller lays none.
bool CashRegister::TopUp(std::int32_t cost) {
  std::erase_if(moneys, [](const platform::Ref<Money>& pickup) { return !pickup || pickup->get; });
  if (moneys.size() < kMaxPickups) return false;
  moneys[nextTopUp_++ % moneys.size()]->value += cost;
  return true;
}

// Four columns by four rows make a layer of 16: n = 21 is column 1, row 1, layer 1, so x - 0.5, y
// + 0.15, z + 0.25.
Vec3 CashRegister::StackSpot(std::size_t n) const {
  const float column = static_cast<float>(n % 4);
  const float row = static_cast<float>((n % 16) / 4);
  const float layer = static_cast<float>(n / 16);
  return {moneyPos.x - column * 0.5f, moneyPos.y + layer * 0.15f, moneyPos.z + row * 0.25f};
}

platform::Routine CashRegister::LayPickup(std::int32_t cost, int index) {
  co_await platform::WaitSeconds(static_cast<float>(index) * kPickupGap);
  const GameData* data = GameData::Default.get();
  if (!data || !data->money || TopUp(cost)) co_return;
  // Size read and pickup appended in one step, so two pickups never share a spot.
  const Vec3 spot = transform().TransformPoint(StackSpot(moneys.size()));
  Money& pickup = data->money.Instantiate(spot, transform().rotation());
  platform::Transform& t = pickup.transform();
  t.SetLocalScale(Vec3(0.0f));
  platform::Tween::Scale(t, Vec3(kPickupScale), kPopTime)
      .SetEase(data->cashRegisterMoneySpawnCurve);
  pickup.Init(cost, false);
  pickup.onEarned = [self = platform::Ref<CashRegister>(*this)](std::int32_t value) {
    if (self) self->AddUnearned(-value);
  };
  moneys.emplace_back(pickup);
}

void CashRegister::UpgradeCashierCount() {
  Register::UpgradeCashierCount();
  if (curCashierCountLvl != 1 || !buyerServedByPlayer) return;
  // The player's position has moved back: the buyer waiting at the old one goes to the new
  // cashier.
  if (queue.IndexOf(*buyerServedByPlayer) >= 0) buyerServedByPlayer->ResetQueue();
}

// Runs until stopped from outside, taking the newest pickup first and quickening with each one
// down to kShortestInterval.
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
