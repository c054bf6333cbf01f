// stations/ What the player buys and works: the stands and the till, their cashiers, buy and
// upgrade pads, upgrade tracks and hints, money on the floor and the upgrade panel.
// May include: platform/ and the other game folders. Never content/, bot/, app/, a back end, the
// renderer or a system library.

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "customers/queue.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/sprite.h"
#include "platform/tween.h"
#include "stations/i_load_place.h"
#include "stations/register_data.h"
#include "stations/upgrade_hint.h"
#include "stations/upgrade_track.h"

namespace market {

class Buyer;
class BuyPlace;

// A stand of the market. Unbought it shows its buy place; bought it has cashiers serving the
// buyers of its queue, widens the building on its side and offers three upgrades.
class Register : public platform::Component, public ILoadPlace {
 public:
  static constexpr float kPopTime = 0.33f;
  static constexpr float kWidenTime = 0.66f;
  static constexpr float kHintScale = 0.16f;
  // Serving positions a stand can have: one boost entry each.
  static constexpr int kMaxPositions = 3;

  std::shared_ptr<const RegisterData> data;
  platform::Ref<BuyPlace> buyPlace;
  platform::Ref<platform::GameObject> cass;
  platform::Ref<platform::GameObject> upgradePlace;
  // Cashier spots in the stand's local space, by serving position.
  std::vector<platform::Vec3> cashierPos;
  Queue queue;
  std::int32_t curServicedTimeLvl = 0;
  std::int32_t curCashierCountLvl = 0;
  std::int32_t curItemPriceLvl = 0;
  std::vector<std::shared_ptr<const platform::Sprite>> icons;
  // Blend-shape index of the building's side this stand widens, and the weight it reaches.
  int side = 0;
  float marketExpansion = 0.0f;
  std::vector<platform::Ref<platform::GameObject>> nextObjectsEnable;
  platform::Ref<platform::GameObject> upgradeIcon;
  platform::Tween upgradeIconTween;
  // Service speed of each serving position, written by its cashier.
  std::array<float, kMaxPositions> servicedTimeBoost{1.0f, 1.0f, 1.0f};

  // Comes up bought (stored flag or asset) or shows the buy place.
  virtual void Init();
  // Refreshes the buy place's label and the upgrade hint.
  virtual void UpdatePrice();
  // The upgrade place has loaded: opens the panel with this stand's rows.
  void Load() override;
  void ServicedTimeUpgrade();

  // Cashiers at the current level; the player's serving position at a cash register.
  std::int32_t CashierCount() const;
  float ServicedTime() const;
  const std::string& Name() const;

 protected:
  virtual void BuyInit();
  virtual void Buy();
  virtual void BuyerCameUp(Buyer& buyer, std::int32_t order);
  virtual void ServeBuyer(Buyer& buyer);
  virtual void UpgradeCashierCount();

  void StartServe(Buyer& buyer, std::int32_t order);
  void AddCameUpActions(std::int32_t count);
  void PlaceCashier(int order);
  void AddCashierCountUpgrade();

 private:
  platform::Routine Serve(platform::Ref<Buyer> buyer, std::int32_t order);
  void AddServicedTimeUpgrade();
  void AddItemPriceUpgrade();
  void UpgradeServicedTime();
  void UpgradeItemPrice();
  void ReadLevels();
  bool Affordable() const;
  void PopIn(platform::GameObject& object, float delay);
  void SetColliderEnabled(bool enabled);

  UpgradeTrack<RegisterData::Upgrade> ServicedTimeTrack() const;
  UpgradeTrack<RegisterData::Upgrade2> CashierCountTrack() const;
  UpgradeTrack<RegisterData::Upgrade3> ItemPriceTrack() const;

  UpgradeHint hint_{kHintScale, kPopTime};
};

// Item price of `level` over level 0, in whole percent rounded half to even ("+20%").
std::string ItemPriceIncrease(const std::vector<RegisterData::Upgrade3>& table, int level);
// The item-price slider: restarts every length / 5 levels.
float ItemPriceSlider(std::size_t tableLength, int level);
// Default text form of a fraction: general format, at most seven significant digits.
std::string FormatNumber(float value);

}  // namespace market
