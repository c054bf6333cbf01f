/*
 * Leads a new player through the opening of the game as one long coroutine: buy two stands and the
 * parking lot, serve some buyers, make three upgrades, then save up for a second food stand. Run
 * awaits one step routine at a time and picks the later steps from a stage number kept in Prefs,
 * so a restarted game goes on from the last stage reached. The steps share the arrow, the laid
 * money, the hidden rows and the overlay as members, so a step clears its marks before the next
 * one sets its own. The stick is locked while the camera shows a target, and each lock is paired
 * with an unlock further down the same routine.
 */
#include "tutorial/tutorial.h"

#include <algorithm>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "customers/buyer.h"
#include "customers/car.h"
#include "customers/parking.h"
#include "persistence/stored_keys.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/sequence.h"
#include "platform/tween.h"
#include "platform/ui/image.h"
#include "player/camera_controller.h"
#include "player/stick_controller.h"
#include "stations/buy_place.h"
#include "stations/load_place.h"
#include "stations/register.h"

namespace market {

using platform::GameObject;
using platform::NextFrame;
using platform::Prefs;
using platform::Routine;
using platform::Vec3;
using platform::WaitSeconds;
// Awaited by name, never as a temporary (see its comment).
using platform::WaitUntil;

namespace {

constexpr const char* kSellLabel = "STAND FOR SELL";
constexpr const char* kUpgradeLabel = "STAND FOR UPGRADE";
constexpr float kPadGrowTime = 0.5f;
constexpr float kBayGrowTime = 0.33f;
constexpr float kBayInterval = 0.2f;
constexpr float kCarDelay = 0.2f;

// With nothing stored yet the stage reads as 0.
std::int32_t StoredStage() {
  return Prefs::GetInt(keys::kTutorial, 0);
}

// What the first `count` levels of an upgrade table cost together.
template <class Table>
std::int32_t FirstPrices(const Table& table, int count) {
  // A table shorter than count is summed to its end: prices 10, 20, 30 give 30 for a count of 2
  // and 60 for a count of 5.
  std::int32_t sum = 0;
  for (int i = 0; i < count && i < static_cast<int>(table.size()); ++i)
    sum += table[i].price;
  return sum;
}

}  // namespace

// Turns screen pixels into shares of the screen: x = 540 on a screen 1080 wide gives 0.5. The
// casts keep the division from being cut to whole numbers should the sizes be integers.
platform::Vec2 Tutorial::GetUIPos(platform::Vec2 pos) {
  return {pos.x / static_cast<float>(platform::Screen::width()),
          pos.y / static_cast<float>(platform::Screen::height())};
}

bool Tutorial::Bought(const std::string& assetName) {
  // A missing key reads as 0, so a place never bought counts as not bought.
  return Prefs::GetInt(keys::Bought(assetName), 0) == 1;
}

void Tutorial::Start() {
  if (StoredStage() == kFinished) {
    // A finished tutorial removes its own object and returns before the routine can start.
    gameObject().scene().Destroy(gameObject());
    return;
  }
  // Without these the routine could not tell a purchase from none and would mislead the player.
  if (!firstCashRegisterData || !firstFoodRegisterData || !secondFoodRegisterData || !parkingData ||
      !firstCashRegister || !parking) {
    platform::Log::Error("Tutorial: the stands or the parking lot are not set; it does not run");
    return;
  }
  StartRoutine(Run());
}

Routine Tutorial::Run() {
  co_await WaitSeconds(0.5f);
  ShowHidePlaces(false);
  splineMoney_.Reset();
  arrow_.Reset();

  // The purchases have no stage of their own: each is skipped once its key says bought, so a
  // restart in the middle picks up at the first one still missing.
  if (!Bought(firstCashRegisterData->name))
    co_await Buy({0, &firstCashRegisterData->name, firstCashRegisterData->price,
                  &cashRegisterSplineMoney, true, cameraShowTime, 0.5f});
  if (!Bought(firstFoodRegisterData->name))
    co_await Buy({1, &firstFoodRegisterData->name, firstFoodRegisterData->price,
                  &foodRegisterSplineMoney, true, cameraShowTime, 1.0f});
  if (!Bought(parkingData->name)) {
    // The last of the three purchases does not hide the places after it, and it holds the camera a
    // quarter longer: 2 s becomes 2.5 s.
    co_await Buy({2, &parkingData->name, parkingData->price, &parkingSplineMoney, false,
                  cameraShowTime * 1.25f, 1.0f});
    // Watched only in the run that buys the lot; after a restart the bought lot skips both the
    // purchase and the car.
    co_await WatchFirstCar();
  }

  // Each step stores the next stage before it returns, and the following pass reads it back. The
  // frame awaited at the bottom keeps an unknown stage idling instead of spinning without end.
  while (!finished_) {
    switch (StoredStage()) {
      case kServe:
        co_await ServeBuyers();
        break;
      case kItemPrice: {
        // Named, not a temporary in the await: g++ 12 would destroy the temporary twice.
        const UpgradeStep step = ItemPriceStep();
        co_await Upgrade(step);
        EndUpgrade(kCashierCount);
        break;
      }
      case kCashierCount: {
        const UpgradeStep step = CashierCountStep();
        co_await Upgrade(step);
        EndUpgrade(kPlaceCount);
        break;
      }
      case kPlaceCount: {
        const UpgradeStep step = PlaceCountStep();
        co_await Upgrade(step);
        // The next stage is stored before the bays pop up, so a restart during the show goes
        // straight to the second stand. Cars held by Upgrade stay held until PopUpNewBays lets
        // them go.
        EndUpgrade(kSecondStand);
        co_await PopUpNewBays();
        break;
      }
      case kSecondStand:
        co_await SecondStand();
        break;
      default:
        // Not a stage this game writes: nothing to lead, but a later value might be.
        break;
    }
    // Finish has already asked for this object to be destroyed, so the routine ends here without
    // awaiting another frame.
    if (finished_) co_return;
    co_await NextFrame{};
  }
}

Tutorial::UpgradeStep Tutorial::ItemPriceStep() const {
  return {UpgradeMoney(FirstPrices(firstFoodRegisterData->itemPrice, kItemPriceUpgrades)),
          &foodRegisterUpgradeSplineMoney,
          foodRegisterUpgradePlane,
          2,
          keys::ItemPriceLvl(firstFoodRegisterData->name),
          kItemPriceUpgrades,
          false};
}

Tutorial::UpgradeStep Tutorial::CashierCountStep() const {
  return {UpgradeMoney(FirstPrices(firstCashRegisterData->cashierCount, kCashierUpgrades)),
          &cashRegisterUpgradeSplineMoney,
          cashRegisterUpgradePlane,
          1,
          keys::CashierCountLvl(firstCashRegisterData->name),
          kCashierUpgrades,
          false};
}

// The one upgrade step with holdCars set: new cars wait until the added bays have been shown.
Tutorial::UpgradeStep Tutorial::PlaceCountStep() const {
  return {UpgradeMoney(FirstPrices(parkingData->parkingPlaceCount, kPlaceCountUpgrades)),
          &parkingUpgradeSplineMoney,
          parkingUpgradePlane,
          1,
          keys::kParkingPlaceCountLvl,
          kPlaceCountUpgrades,
          true};
}

Routine Tutorial::Buy(Purchase purchase) {
  if (boostArea) boostArea->SetActive(false);
  // Place 0 hides places 1 and up, so only the one to buy now is on offer.
  if (purchase.hideLaterPlaces) ShowBuyPlaces(purchase.place + 1, false);
  // An index past the list gives no place; the money is still laid and the purchase awaited, but
  // without arrow or camera.
  BuyPlace* place = purchase.place < static_cast<int>(buyPlaces.size())
                        ? buyPlaces[purchase.place].Get()
                        : nullptr;
  if (place) place->gameObject().SetActive(true);
  LayMoney(*purchase.money, purchase.price);
  if (place) {
    PlaceArrow(place->transform().position());
    ShowTarget(place->gameObject(), purchase.showTime, kCameraSpeed);
  }
  LockStick();
  co_await WaitSeconds(purchase.showTime);
  UnlockStick();
  // The condition owns a copy of the key, since it is checked again and again while this routine
  // is suspended.
  const std::string key = *purchase.key;
  WaitUntil bought([key] { return Bought(key); });
  co_await bought;
  ClearPurchaseMarks();
  co_await WaitSeconds(purchase.settleTime);
}

// The two waits of 1.7 s add up to the camera's 3.4 s on the car; the boost area appears halfway
// through.
Routine Tutorial::WatchFirstCar() {
  WaitUntil arrived([this] { return parking && !parking->curCars.empty(); });
  co_await arrived;
  if (Car* car = parking->curCars.front().Get()) ShowTarget(car->gameObject(), 3.4f, 4.0f);
  LockStick();
  co_await WaitSeconds(1.7f);
  if (boostArea) boostArea->SetActive(true);
  co_await WaitSeconds(1.7f);
  UnlockStick();
}

Routine Tutorial::ServeBuyers() {
  // Looked up afresh at each use, because the register may be gone after a suspension; the result
  // is then null and treated as an empty line.
  const auto line = [this]() -> const std::vector<platform::Ref<Buyer>>* {
    return firstCashRegister ? &firstCashRegister->queue.queue : nullptr;
  };
  WaitUntil someone([line] { return line() && !line()->empty(); });
  co_await someone;
  buyerServedCount_ = 0;
  oldBuyer_ = line()->front();
  PlaceArrow(firstCashRegister->transform().TransformPoint(kServeSpot));
  if (arrow_) arrow_->SetText(kSellLabel);
  ShowTarget(firstCashRegister->gameObject(), cameraShowTime, kCameraSpeed);
  LockStick();
  co_await WaitSeconds(cameraShowTime);
  UnlockStick();

  // A buyer counts when it reaches the front; the one already there when the stage began does
  // not. A line that runs empty after two changes of front also ends it: nobody else is coming.
  while (buyerServedCount_ < kServedBuyers) {
    const auto* buyers = line();
    if (buyers && !buyers->empty()) {
      if (buyers->front() != oldBuyer_) {
        ++buyerServedCount_;
        oldBuyer_ = buyers->front();
      }
    } else {
      if (buyerServedCount_ == kServedBuyers - 1) break;
      // With the old front forgotten, the next buyer to arrive differs from it and counts as a
      // change.
      oldBuyer_.Reset();
    }
    co_await NextFrame{};
  }
  DestroyArrow();
  Prefs::SetInt(keys::kTutorial, kItemPrice);
  oldBuyer_.Reset();
}

Routine Tutorial::Upgrade(UpgradeStep step) {
  LayMoney(*step.moneyRow, step.money);
  // The camera's time matches the two waits below, 0.5 s before the pad appears and cameraShowTime
  // after, so the stick comes back as the showing ends.
  if (step.pad) ShowTarget(*step.pad, cameraShowTime + 0.5f, kCameraSpeed);
  LockStick();
  co_await WaitSeconds(0.5f);
  if (step.pad) {
    step.pad->SetActive(true);
    platform::Tween::Scale(step.pad->transform(), Vec3(0.0f), kPadGrowTime)
        .From()
        .SetOwner(*step.pad);
    PlaceArrow(step.pad->transform().position());
    if (arrow_) arrow_->SetText(kUpgradeLabel);
  }
  co_await WaitSeconds(cameraShowTime);
  UnlockStick();

  WaitUntil opened([this] { return upgrades && upgrades->activeInHierarchy(); });
  co_await opened;
  // Row 0 holds the upgrade to buy and stays visible; hiddenRows = 2 hides rows 1 and 2. Those
  // hidden are remembered so that EndUpgrade can show them again.
  hiddenRows_.clear();
  for (int i = 1;
       i <= step.hiddenRows && upgradesGroup && i < upgradesGroup->transform().childCount(); ++i) {
    GameObject& row = upgradesGroup->transform().GetChild(i).gameObject();
    row.SetActive(false);
    hiddenRows_.emplace_back(row);
  }
  DestroyArrow();
  // The pickups already laid stay for the player to collect; only the laying stops.
  if (splineMoney_) splineMoney_->gameObject().scene().Destroy(*splineMoney_);
  if (step.pad) {
    step.pad->SetActive(false);
    if (auto* pad = step.pad->GetComponent<LoadPlace>()) pad->Exit();
  }
  // Hidden until EndUpgrade, so the button cannot close the panel before the upgrade is bought.
  if (closeButton) closeButton->SetActive(false);
  if (step.holdCars && parking) parking->lockSpawnCars = true;
  GameManager* manager = GameManager::Instance.Get();
  platform::Transform* canvas =
      manager && manager->canvas ? &manager->canvas->transform() : nullptr;
  if (blackout) {
    GameObject& overlay = blackout.Instantiate(canvas);
    overlay_ = overlay;
    if (auto* image = overlay.GetComponent<platform::Image>()) overlayMaterial_ = image->material;
  }
  if (pointingHand) hand_ = pointingHand.Instantiate(canvas);

  // The spot and the hand follow the button while the panel slides in.
  const std::string key = step.levelKey;
  // Judged by the stored level, not by clicks, so levels already bought before a restart count and
  // the loop may end at once.
  while (Prefs::GetInt(key, 0) < step.levels) {
    if (platform::Transform* button = RowButton()) PointAt(*button);
    co_await NextFrame{};
  }
}

// Undoes what Upgrade set up, then stores the next stage. Cars held by the step are not released
// here but at the end of PopUpNewBays.
void Tutorial::EndUpgrade(std::int32_t next) {
  for (const auto& row : hiddenRows_)
    if (row) row->SetActive(true);
  hiddenRows_.clear();
  if (closeButton) closeButton->SetActive(true);
  if (GameManager::Instance) GameManager::Instance->HideUpgrades();
  if (overlay_) overlay_->scene().Destroy(*overlay_);
  if (hand_) hand_->scene().Destroy(*hand_);
  overlay_.Reset();
  overlayMaterial_.reset();
  hand_.Reset();
  Prefs::SetInt(keys::kTutorial, next);
}

Routine Tutorial::PopUpNewBays() {
  // The delayed callbacks hold their own reference to the lot and check it, so they do not depend
  // on this object still being there.
  platform::Ref<Parking> lot = parking;
  // One car is sent for per entry, empty ones included: three entries bring three cars.
  for (const auto& bay : newParkingPlaces) {
    if (bay) bay->SetActive(false);
    platform::Sequence::Create().SetDelay(kCarDelay).OnComplete([lot] {
      if (lot) lot->SpawnCar();
    });
  }
  if (newParkingPlaces.size() > 1 && newParkingPlaces[1])
    ShowTarget(*newParkingPlaces[1], 5.0f, kCameraSpeed);
  LockStick();
  co_await WaitSeconds(0.5f);
  for (std::size_t i = 0; i < newParkingPlaces.size(); ++i) {
    if (!newParkingPlaces[i]) continue;
    GameObject& bay = *newParkingPlaces[i];
    bay.SetActive(true);
    platform::Tween::Scale(bay.transform(), Vec3(0.0f), kBayGrowTime)
        .From()
        .SetDelay(static_cast<float>(i) * kBayInterval)
        .SetOwner(bay);
  }
  co_await WaitSeconds(4.5f);
  UnlockStick();
  if (parking) parking->lockSpawnCars = false;
}

// Repeats its tour until the stand is bought, then ends the whole tutorial. The name and price are
// copied so the conditions can keep them across suspensions.
Routine Tutorial::SecondStand() {
  ShowHidePlaces(true);
  const std::string name = secondFoodRegisterData->name;
  const std::int32_t price = secondFoodRegisterData->price;
  const auto covered = [name, price] {
    // Money already paid into the place counts: at a price of 500 with 200 paid in, 300 in hand is
    // enough.
    return GameData::GetPlayerMoney() >= price - Prefs::GetInt(keys::BuyPlaceCurMoney(name), 0);
  };
  while (!Bought(name)) {
    WaitUntil saved(covered);
    co_await saved;
    if (newFoodRegisterBuyPlace)
      ShowTarget(*newFoodRegisterBuyPlace, cameraShowTime + 0.5f, kCameraSpeed);
    LockStick();
    co_await WaitSeconds(0.5f);
    if (newFoodRegisterBuyPlace) PlaceArrow(newFoodRegisterBuyPlace->transform().position());
    co_await WaitSeconds(cameraShowTime);
    UnlockStick();
    // The arrow stays while the money covers the rest; spent elsewhere, the tour comes again
    // once it does.
    while (!Bought(name) && covered())
      co_await NextFrame{};
    // Once the stand is bought the arrow is left for Finish to remove.
    if (!Bought(name)) DestroyArrow();
  }
  Finish();
}

// Storing the final stage makes the next start remove the tutorial at once; finished_ tells Run to
// stop after this step.
void Tutorial::Finish() {
  Prefs::SetInt(keys::kTutorial, kFinished);
  DestroyArrow();
  finished_ = true;
  gameObject().scene().Destroy(gameObject());
}

void Tutorial::ShowHidePlaces(bool show) {
  for (const auto& place : hidePlaces)
    if (place) place->SetActive(show);
}

void Tutorial::ShowBuyPlaces(std::size_t from, bool show) {
  for (std::size_t i = from; i < buyPlaces.size(); ++i)
    if (buyPlaces[i]) buyPlaces[i]->gameObject().SetActive(show);
}

// Only the newest row is remembered, for the later cleanup; with no row set, nothing is laid.
void Tutorial::LayMoney(const platform::PrefabOf<SplineMoney>& row, std::int32_t money) {
  if (!row) return;
  SplineMoney& laid = row.Instantiate();
  laid.Init(money);
  splineMoney_ = laid;
}

// Does not remove an arrow already standing: call DestroyArrow first, or the old one stays in the
// scene with nothing referring to it.
void Tutorial::PlaceArrow(Vec3 at) {
  if (!jumpArrow) return;
  arrow_ = jumpArrow.Instantiate(at + Vec3(0.0f, kArrowHeight, 0.0f), platform::kIdentityRotation);
}

void Tutorial::DestroyArrow() {
  if (arrow_) arrow_->gameObject().scene().Destroy(arrow_->gameObject());
  arrow_.Reset();
}

// Here the whole money object goes, pickups included, while Upgrade removes only the component
// that lays them.
void Tutorial::ClearPurchaseMarks() {
  if (splineMoney_) splineMoney_->gameObject().scene().Destroy(splineMoney_->gameObject());
  splineMoney_.Reset();
  DestroyArrow();
  ShowHidePlaces(false);
}

// Returns at once; a caller that wants the player to watch must wait out the time itself.
void Tutorial::ShowTarget(GameObject& target, float time, float speed) {
  if (CameraController::Instance)
    CameraController::Instance->SetFollowTarget(target, 1, speed, time, Vec3(0.0f), false);
}

void Tutorial::LockStick() {
  if (StickController::Instance) StickController::Instance->LockControll();
}

void Tutorial::UnlockStick() {
  if (StickController::Instance) StickController::Instance->UnLockControll();
}

// Null while the group, its first row or the button is missing, so callers test it each frame.
platform::Transform* Tutorial::RowButton() const {
  if (!upgradesGroup || upgradesGroup->transform().childCount() == 0) return nullptr;
  platform::Transform& row = upgradesGroup->transform().GetChild(0);
  return row.childCount() > kRowButton ? &row.GetChild(kRowButton) : nullptr;
}

// The button's position is taken as screen pixels: the hand uses it directly, the overlay's
// material wants it as shares of the screen.
void Tutorial::PointAt(const platform::Transform& button) {
  const Vec3 p = button.position();
  const platform::Vec2 spot = GetUIPos({p.x, p.y});
  if (overlayMaterial_) overlayMaterial_->SetVector("_ScreenCoord", {spot.x, spot.y, 0.0f, 0.0f});
  if (hand_) hand_->transform().SetPosition({p.x, p.y, 0.0f});
}

// Raises small sums to the minimum and leaves larger ones as they are.
std::int32_t Tutorial::UpgradeMoney(std::int32_t sum) {
  return std::max(sum, kMinUpgradeMoney);
}

}  // namespace market
