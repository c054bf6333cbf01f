/*
 * Runs a stand from unbought to upgraded. Init either arms the buy place or goes straight to
 * BuyInit; a purchase goes through Buy, which animates the stand in and ends in the same BuyInit.
 * From there the queue's callbacks lead through BuyerCameUp and StartServe to a Serve routine,
 * which calls the ServeBuyer hook when its time is up. The three current levels are the shared
 * state: ReadLevels fills them, services and the upgrade panel read them, and the upgrade methods
 * move them.
 */
#include "stations/register.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "customers/buyer.h"
#include "persistence/stored_keys.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/skinned_mesh_renderer.h"
#include "stations/buy_place.h"
#include "stations/cashier.h"
#include "stations/upgrade_track.h"

namespace market {

using platform::Prefs;
using platform::Tween;
using platform::Vec3;

namespace {

// With no manager or mesh the weight counts as 0, so the comparisons in Buy and BuyInit fall back
// on the stand's own expansion.
float BlendWeight(int side) {
  GameManager* manager = GameManager::Instance.Get();
  if (!manager || !manager->marketSMeshRenderer) return 0.0f;
  return manager->marketSMeshRenderer->GetBlendShapeWeight(side);
}

void Expand(int side, float value) {
  if (GameManager* manager = GameManager::Instance.Get()) manager->ExpandMarket(side, value);
}

}  // namespace

std::string FormatNumber(float value) {
  char text[32];
  // Seven digits hide the noise of widening a float: 0.1f prints as "0.1", not 0.100000001.
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

// Level 0 is the base: with values 4 and 6, level 1 gives (6 / 4 - 1) * 100, so "+50%". An empty
// table or a level without an entry gives "+0%".
std::string ItemPriceIncrease(const std::vector<RegisterData::Upgrade3>& table, int level) {
  if (table.empty()) return "+0%";
  const float base = static_cast<float>(table.front().value);
  const auto* entry = LevelEntry(table, level);
  if (!entry) return "+0%";
  const float current = static_cast<float>(entry->value);
  // A free first level has no meaningful increase; show none rather than divide by zero.
  const float percent = base != 0.0f ? (current / base - 1.0f) * 100.0f : 0.0f;
  return "+" + std::to_string(platform::RoundToEven(percent)) + "%";
}

float ItemPriceSlider(std::size_t tableLength, int level) {
  const float span = static_cast<float>(tableLength) / 5.0f;
  if (span <= 0.0f) return 0.0f;
  // With 25 levels the span is 5: level 0 shows 0.2, level 3 shows 0.8, level 4 drops to 0 and
  // level 6 shows 0.4.
  const float steps = static_cast<float>(level + 1) / span;
  return steps - std::floor(steps);
}

const std::string& Register::Name() const {
  // Static because a reference is returned and has to outlive the call.
  static const std::string kUnnamed;
  return data ? data->name : kUnnamed;
}

// Reads data unchecked, as the next two do, so callers must make sure it is set.
UpgradeTrack<RegisterData::Upgrade> Register::ServicedTimeTrack() const {
  return {keys::ServicedTimeLvl(Name()), data->servicedTime};
}

UpgradeTrack<RegisterData::Upgrade2> Register::CashierCountTrack() const {
  return {keys::CashierCountLvl(Name()), data->cashierCount};
}

UpgradeTrack<RegisterData::Upgrade3> Register::ItemPriceTrack() const {
  return {keys::ItemPriceLvl(Name()), data->itemPrice};
}

std::int32_t Register::CashierCount() const {
  const auto* level = data ? LevelEntry(data->cashierCount, curCashierCountLvl) : nullptr;
  return level ? level->value : 0;
}

float Register::ServicedTime() const {
  const auto* level = data ? LevelEntry(data->servicedTime, curServicedTimeLvl) : nullptr;
  // A missing level gives 0, which ends the loop in Serve before it can divide by this time.
  return level ? level->value : 0.0f;
}

void Register::Init() {
  if (upgradeIcon) hint_.Rest(*upgradeIcon);
  if (!data) {
    platform::Log::Error("Register " + gameObject().name + " has no data; left unbought");
    return;
  }
  if (Prefs::GetInt(keys::Bought(Name()), 0) == 1 || data->bought) {
    BuyInit();
    return;
  }
  if (buyPlace)
    buyPlace->Init(
        data->price, [this] { Buy(); }, Name());
  // Buy switches these two and the collider back on; a stand that comes up bought never passes
  // through here.
  if (upgradePlace) upgradePlace->SetActive(false);
  if (cass) cass->SetActive(false);
  SetColliderEnabled(false);
}

void Register::SetColliderEnabled(bool enabled) {
  if (auto* collider = gameObject().GetComponent<platform::Collider>())
    collider->SetEnabled(enabled);
}

// Ends at scale 1 whatever size the object had before.
void Register::PopIn(platform::GameObject& object, float delay) {
  object.transform().SetLocalScale(Vec3(0.0f));
  Tween::Scale(object.transform(), Vec3(1.0f), kPopTime).SetDelay(delay).SetOwner(object);
}

void Register::Buy() {
  Prefs::SetInt(keys::Bought(Name()), 1);
  SetColliderEnabled(true);
  if (cass) cass->SetActive(true);
  if (upgradePlace) upgradePlace->SetActive(true);
  if (cass) PopIn(*cass, 0.2f);
  if (upgradePlace) PopIn(*upgradePlace, 0.4f);

  // The side only ever grows: a stand bought after a wider one leaves it as it is.
  const float start = BlendWeight(side);
  const int widened = side;
  // The tween outlives this call, so side and start are captured by value. With a start of 40 and
  // an expansion of 25 it runs downwards, but the maximum holds the side at 40.
  Tween::To<float>([start] { return start; },
                   [widened, start](float v) { Expand(widened, std::max(v, start)); },
                   marketExpansion, kWidenTime)
      .SetOwner(gameObject());
  // Comes after the starting weight is read, because BuyInit sets the side to its final width
  // without a tween.
  BuyInit();
}

void Register::ReadLevels() {
  curServicedTimeLvl = ServicedTimeTrack().StoredLevel();
  curCashierCountLvl = CashierCountTrack().StoredLevel();
  curItemPriceLvl = ItemPriceTrack().StoredLevel();
}

// Shared by a fresh purchase and a start with the stand already bought, so it holds only what both
// need; the animations stay in Buy.
void Register::BuyInit() {
  if (buyPlace) gameObject().scene().Destroy(buyPlace->gameObject());
  for (const auto& object : nextObjectsEnable)
    if (object) object->SetActive(true);
  // Has to precede CashierCount, which looks up the level read here.
  ReadLevels();
  queue.Init();
  const std::int32_t count = CashierCount();
  AddCameUpActions(count);
  for (int i = 0; i < count; ++i)
    PlaceCashier(i);
  servicedTimeBoost = {1.0f, 1.0f, 1.0f};
  Expand(side, std::max(marketExpansion, BlendWeight(side)));
}

// Appends to the queue's list, so callers pass only the number of new positions: going from one
// cashier to three passes 2.
void Register::AddCameUpActions(std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i)
    queue.cameUpActions.push_back(
        [this](Buyer& buyer, std::int32_t order) { BuyerCameUp(buyer, order); });
}

void Register::PlaceCashier(int order) {
  GameManager* manager = GameManager::Instance.Get();
  // Every cashier needs a spot and a boost entry of its own.
  if (!manager || !manager->cashier || order >= kMaxPositions ||
      order >= static_cast<int>(cashierPos.size()))
    return;
  platform::Transform& self = transform();
  // A stand with a positive z scale has its cashier turned half round about the vertical axis;
  // otherwise the stand's own rotation is used.
  platform::Quat rotation = self.rotation();
  if (self.localScale().z > 0.0f)
    rotation = rotation * platform::EulerDegrees({0.0f, 180.0f, 0.0f});
  Cashier& cashier = manager->cashier.Instantiate(self.TransformPoint(cashierPos[order]), rotation);
  cashier.Init(*this, order);
}

// The queue's callbacks come through this virtual, so a subclass can treat a position differently
// and still use StartServe for the rest.
void Register::BuyerCameUp(Buyer& buyer, std::int32_t order) {
  StartServe(buyer, order);
}

void Register::StartServe(Buyer& buyer, std::int32_t order) {
  StartRoutine(Serve(platform::Ref<Buyer>(buyer), order));
}

// Counts boosted seconds: a 2 s service at a boost of 1.25 takes 1.6 s. The buyer can disappear
// while the routine waits for a frame, so the reference is tested again after every wait,
// including the last one.
platform::Routine Register::Serve(platform::Ref<Buyer> buyer, std::int32_t order) {
  buyer->StartServiced();
  float t = 0.0f;
  // The serviced time is read at every step, so an upgrade shortens services already running.
  while (t < ServicedTime()) {
    if (!buyer) co_return;
    const float boost = order < kMaxPositions ? servicedTimeBoost[order] : 1.0f;
    t += platform::Engine::Current().time().deltaTime() * boost;
    buyer->ServicedUpdate(t / ServicedTime());
    co_await platform::NextFrame{};
  }
  if (!buyer) co_return;
  // The basket is settled before the buyer is told that the service has ended.
  ServeBuyer(*buyer);
  buyer->EndServiced();
}

void Register::ServeBuyer(Buyer&) {}

// One affordable upgrade out of the three is enough to show the hint.
bool Register::Affordable() const {
  if (!data) return false;
  const std::int32_t money = GameData::GetPlayerMoney();
  return ServicedTimeTrack().Affordable(curServicedTimeLvl, money) ||
         CashierCountTrack().Affordable(curCashierCountLvl, money) ||
         ItemPriceTrack().Affordable(curItemPriceLvl, money);
}

void Register::UpdatePrice() {
  if (buyPlace) buyPlace->UpdatePrice();
  if (upgradeIcon) hint_.Show(*upgradeIcon, upgradeIconTween, Affordable());
}

// The panel is opened for this stand first; the three calls after it then add the rows.
void Register::Load() {
  GameManager* manager = GameManager::Instance.Get();
  if (!manager || !data) return;
  manager->ShowUpgrades(data->icon, data->foodName);
  AddItemPriceUpgrade();
  AddCashierCountUpgrade();
  AddServicedTimeUpgrade();
}

void Register::AddItemPriceUpgrade() {
  const auto track = ItemPriceTrack();
  const int cur = curItemPriceLvl;
  const auto* next = track.Next(cur);
  // At the last level there is no next entry, so no row is made.
  if (!next || !GameManager::Instance) return;
  GameManager::Instance->CreateUpgrade(
      0, GameData::Default ? GameData::Default->itemPriceUpgradeSprite : nullptr, cur + 1,
      ItemPriceSlider(track.table.size(), cur),
      "PRICE\n<material=\"FredokaOne Bold\"><size=80%><alpha=#DA>up to <alpha=#FF>" +
          std::to_string(next->value) + "$",
      track.At(cur)->price, [this] { UpgradeItemPrice(); }, ItemPriceIncrease(track.table, cur));
}

void Register::AddCashierCountUpgrade() {
  const auto track = CashierCountTrack();
  const int cur = curCashierCountLvl;
  if (!track.Next(cur) || !GameManager::Instance) return;
  GameManager::Instance->CreateUpgrade(
      1, GameData::Default ? GameData::Default->cashierCountUpgradeSprite : nullptr, cur + 1, 0.0f,
      "CASHIER COUNT\n<material=\"FredokaOne Bold\"><size=80%>+1 <alpha=#DA>cashier",
      track.At(cur)->price, [this] { UpgradeCashierCount(); }, std::nullopt);
}

void Register::AddServicedTimeUpgrade() {
  const auto track = ServicedTimeTrack();
  const int cur = curServicedTimeLvl;
  const auto* next = track.Next(cur);
  if (!next || !GameManager::Instance) return;
  GameManager::Instance->CreateUpgrade(
      2, GameData::Default ? GameData::Default->servicedTimeUpgradeSprite : nullptr, cur + 1, 0.0f,
      "SERVICED TIME\n<material=\"FredokaOne Bold\"><size=80%><alpha=#DA>up to <alpha=#FF>" +
          FormatNumber(next->value) + "s",
      track.At(cur)->price, [this] { UpgradeServicedTime(); }, std::nullopt);
}

// The row's action: ServicedTimeUpgrade moves the level without touching the panel, and the row
// for the following step is added here.
void Register::UpgradeServicedTime() {
  ServicedTimeUpgrade();
  AddServicedTimeUpgrade();
}

void Register::ServicedTimeUpgrade() {
  if (data) ServicedTimeTrack().Advance(curServicedTimeLvl);
}

void Register::UpgradeItemPrice() {
  if (ItemPriceTrack().Advance(curItemPriceLvl)) AddItemPriceUpgrade();
}

void Register::UpgradeCashierCount() {
  const auto track = CashierCountTrack();
  const auto* next = track.Next(curCashierCountLvl);
  if (!next) return;
  // Read before Advance moves the current level. Going from 1 to 2 cashiers places only index 1
  // and adds one callback, leaving the existing cashier alone.
  const std::int32_t from = track.At(curCashierCountLvl)->value;
  for (int i = from; i < next->value; ++i)
    PlaceCashier(i);
  AddCameUpActions(next->value - from);
  track.Advance(curCashierCountLvl);
  AddCashierCountUpgrade();
}

}  // namespace market
