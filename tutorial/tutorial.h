// tutorial/ The first-play tutorial: the routine that leads a new player, its arrow and pointing
// hand.
// May include: platform/ and the other game folders. Never content/, bot/, app/, a back end, the
// renderer or a system library.

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "customers/parking_data.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/prefab.h"
#include "platform/routine.h"
#include "platform/transform.h"
#include "stations/register_data.h"
#include "stations/spline_money.h"
#include "tutorial/jump_arrow.h"

namespace platform {
class Material;
}

namespace market {

class Buyer;
class BuyPlace;
class Parking;
class Register;

// Leads a first-time player through the opening of the market in one long routine: buying the
// cash register, the first food stand and the parking lot, serving at the register, the first
// upgrades of the stand, the register and the lot, and saving up for the second stand. Each step
// lends the camera to its target, lays the money it costs and marks the spot with an arrow.
// Progress is the stored stage plus the keys the stands and the lot write themselves, so after a
// restart the routine picks up at the first step not yet done.
class Tutorial : public platform::Component {
 public:
  static constexpr std::int32_t kFinished = -1;
  // Stages of the stored value, in the order they run.
  enum Stage : std::int32_t { kServe = 0, kItemPrice, kCashierCount, kPlaceCount, kSecondStand };
  // An upgrade's money row is worth at least this, however cheap the upgrades.
  static constexpr std::int32_t kMinUpgradeMoney = 15;
  // Upgrades each upgrade stage asks for.
  static constexpr std::int32_t kItemPriceUpgrades = 3;
  static constexpr std::int32_t kCashierUpgrades = 1;
  static constexpr std::int32_t kPlaceCountUpgrades = 3;
  // Buyers to see served at the cash register.
  static constexpr std::int32_t kServedBuyers = 3;
  static constexpr float kArrowHeight = 2.0f;
  // Where the player serves, in the cash register's own space: the sell arrow stands over it, so
  // the level lays the register's serving spot here.
  static constexpr platform::Vec3 kServeSpot{0.0f, 0.0f, 2.5f};
  static constexpr float kCameraSpeed = 2.0f;
  // Child of an upgrade row that is its buy button.
  static constexpr int kRowButton = 2;

  platform::PrefabOf<JumpArrow> jumpArrow;
  // 0: the first cash register's, 1: the first food stand's, 2: the parking lot's, then every
  // other buy place, hidden during the first purchases.
  std::vector<platform::Ref<BuyPlace>> buyPlaces;
  std::shared_ptr<const RegisterData> firstCashRegisterData;
  std::shared_ptr<const RegisterData> firstFoodRegisterData;
  std::shared_ptr<const RegisterData> secondFoodRegisterData;
  std::shared_ptr<const ParkingData> parkingData;
  platform::PrefabOf<SplineMoney> cashRegisterSplineMoney;
  platform::PrefabOf<SplineMoney> foodRegisterSplineMoney;
  platform::PrefabOf<SplineMoney> parkingSplineMoney;
  platform::PrefabOf<SplineMoney> foodRegisterUpgradeSplineMoney;
  platform::PrefabOf<SplineMoney> cashRegisterUpgradeSplineMoney;
  platform::PrefabOf<SplineMoney> parkingUpgradeSplineMoney;
  platform::Ref<Parking> parking;
  platform::Ref<Register> firstCashRegister;
  platform::Ref<Register> firstFoodRegister;
  float cameraShowTime = 2.0f;
  // Things the first purchases reveal (upgrade places, the next stand's pad), kept out of sight
  // until the last stage.
  std::vector<platform::Ref<platform::GameObject>> hidePlaces;
  platform::Ref<platform::GameObject> cashRegisterUpgradePlane;
  platform::Ref<platform::GameObject> foodRegisterUpgradePlane;
  platform::Ref<platform::GameObject> parkingUpgradePlane;
  platform::Ref<platform::GameObject> newFoodRegisterBuyPlace;
  // The bays the place-count upgrades add.
  std::vector<platform::Ref<platform::GameObject>> newParkingPlaces;
  platform::Ref<platform::GameObject> boostArea;
  // The upgrade panel, the parent of its rows and its close button.
  platform::Ref<platform::GameObject> upgrades;
  platform::Ref<platform::GameObject> upgradesGroup;
  platform::Ref<platform::GameObject> closeButton;
  // Overlay templates: the darkening with a clear spot ("_ScreenCoord") and the pointing hand.
  platform::Prefab blackout;
  platform::Prefab pointingHand;

  void Start() override;

  // Screen pixels as fractions of the screen.
  static platform::Vec2 GetUIPos(platform::Vec2 pos);
  // The purchase of that stand or lot is stored.
  static bool Bought(const std::string& assetName);

 private:
  // One of the three opening purchases.
  struct Purchase {
    int place;
    const std::string* key;
    std::int32_t price;
    const platform::PrefabOf<SplineMoney>* money;
    bool hideLaterPlaces;
    float showTime;
    float settleTime;
  };
  // One upgrade stage up to its last upgrade bought.
  struct UpgradeStep {
    std::int32_t money;
    const platform::PrefabOf<SplineMoney>* moneyRow;
    platform::Ref<platform::GameObject> pad;
    int hiddenRows;
    std::string levelKey;
    std::int32_t levels;
    // The lot sends no cars of its own meanwhile: the new bays fill in the tour that follows.
    bool holdCars;
  };

  UpgradeStep ItemPriceStep() const;
  UpgradeStep CashierCountStep() const;
  UpgradeStep PlaceCountStep() const;

  platform::Routine Run();
  platform::Routine Buy(Purchase purchase);
  platform::Routine WatchFirstCar();
  platform::Routine ServeBuyers();
  platform::Routine Upgrade(UpgradeStep step);
  platform::Routine PopUpNewBays();
  platform::Routine SecondStand();

  void EndUpgrade(std::int32_t next);
  void Finish();

  void ShowHidePlaces(bool show);
  void ShowBuyPlaces(std::size_t from, bool show);
  void LayMoney(const platform::PrefabOf<SplineMoney>& row, std::int32_t money);
  void PlaceArrow(platform::Vec3 at);
  void DestroyArrow();
  void ClearPurchaseMarks();
  // The camera shows the target for `time` at `speed`.
  static void ShowTarget(platform::GameObject& target, float time, float speed);
  static void LockStick();
  static void UnlockStick();
  platform::Transform* RowButton() const;
  void PointAt(const platform::Transform& button);

  static std::int32_t UpgradeMoney(std::int32_t sum);

  platform::Ref<SplineMoney> splineMoney_;
  platform::Ref<JumpArrow> arrow_;
  std::int32_t buyerServedCount_ = 0;
  platform::Ref<Buyer> oldBuyer_;
  platform::Ref<platform::GameObject> overlay_;
  std::shared_ptr<platform::Material> overlayMaterial_;
  platform::Ref<platform::GameObject> hand_;
  // The panel rows put aside while one upgrade is pointed at.
  std::vector<platform::Ref<platform::GameObject>> hiddenRows_;
  bool finished_ = false;
};

}  // namespace market
