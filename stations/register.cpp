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

namespace market {

using platform::Prefs;
using platform::Tween;
using platform::Vec3;

namespace {

// A damaged store must not index past a table: the level is brought back into it.
std::int32_t ReadLevel(const std::string& key, std::size_t tableLength) {
  const std::int32_t stored = Prefs::GetInt(key, 0);
  const std::int32_t last = tableLength > 0 ? static_cast<std::int32_t>(tableLength) - 1 : 0;
  const std::int32_t level = std::clamp(stored, 0, last);
  if (level != stored)
    platform::Log::Error("Stored level " + key + " = " + std::to_string(stored) +
                         " is outside 0.." + std::to_string(last) + ", using " +
                         std::to_string(level));
  return level;
}

template <class Table>
auto At(const Table& table, std::int32_t level) -> typename Table::value_type {
  if (table.empty()) return {};
  return table[std::clamp<std::size_t>(level, 0, table.size() - 1)];
}

template <class Table>
bool HasNext(const Table& table, std::int32_t level) {
  return level < static_cast<std::int32_t>(table.size()) - 1;
}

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
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

std::string ItemPriceIncrease(const std::vector<RegisterData::Upgrade3>& table, int level) {
  if (table.empty()) return "+0%";
  const float base = static_cast<float>(table.front().value);
  const float current = static_cast<float>(At(table, level).value);
  // A free first level has no meaningful increase; show none rather than divide by zero.
  const float percent = base != 0.0f ? (current / base - 1.0f) * 100.0f : 0.0f;
  return "+" + std::to_string(platform::RoundToEven(percent)) + "%";
}

float ItemPriceSlider(std::size_t tableLength, int level) {
  const float span = static_cast<float>(tableLength) / 5.0f;
  if (span <= 0.0f) return 0.0f;
  const float steps = static_cast<float>(level + 1) / span;
  return steps - std::floor(steps);
}

const std::string& Register::Name() const {
  static const std::string kUnnamed;
  return data ? data->name : kUnnamed;
}

std::int32_t Register::CashierCount() const {
  return data ? At(data->cashierCount, curCashierCountLvl).value : 0;
}

float Register::ServicedTime() const {
  return data ? At(data->servicedTime, curServicedTimeLvl).value : 0.0f;
}

void Register::Init() {
  transform_ = &transform();
  if (upgradeIcon) upgradeIconScale_ = upgradeIcon->transform().localScale();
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
  if (upgradePlace) upgradePlace->SetActive(false);
  if (cass) cass->SetActive(false);
  SetColliderEnabled(false);
}

void Register::SetColliderEnabled(bool enabled) {
  if (auto* collider = gameObject().GetComponent<platform::Collider>())
    collider->SetEnabled(enabled);
}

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
  Tween::To<float>([start] { return start; },
                   [widened, start](float v) { Expand(widened, std::max(v, start)); },
                   marketExpansion, kWidenTime)
      .SetOwner(gameObject());
  BuyInit();
}

void Register::ReadLevels() {
  curServicedTimeLvl = ReadLevel(keys::ServicedTimeLvl(Name()), data->servicedTime.size());
  curCashierCountLvl = ReadLevel(keys::CashierCountLvl(Name()), data->cashierCount.size());
  curItemPriceLvl = ReadLevel(keys::ItemPriceLvl(Name()), data->itemPrice.size());
}

void Register::BuyInit() {
  if (buyPlace) gameObject().scene().Destroy(buyPlace->gameObject());
  for (const auto& object : nextObjectsEnable)
    if (object) object->SetActive(true);
  ReadLevels();
  queue.Init();
  const std::int32_t count = CashierCount();
  AddCameUpActions(count);
  for (int i = 0; i < count; ++i)
    PlaceCashier(i);
  servicedTimeBoost = {1.0f, 1.0f, 1.0f};
  Expand(side, std::max(marketExpansion, BlendWeight(side)));
}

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
  platform::Quat rotation = self.rotation();
  if (self.localScale().z > 0.0f)
    rotation = rotation * platform::EulerDegrees({0.0f, 180.0f, 0.0f});
  Cashier& cashier = manager->cashier.Instantiate(self.TransformPoint(cashierPos[order]), rotation);
  cashier.Init(*this, order);
}

void Register::BuyerCameUp(Buyer& buyer, std::int32_t order) {
  StartServe(buyer, order);
}

void Register::StartServe(Buyer& buyer, std::int32_t order) {
  StartRoutine(Serve(platform::Ref<Buyer>(buyer), order));
}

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
  ServeBuyer(*buyer);
  buyer->EndServiced();
}

void Register::ServeBuyer(Buyer&) {}

bool Register::Affordable() const {
  if (!data) return false;
  const std::int32_t money = GameData::GetPlayerMoney();
  return money >= At(data->servicedTime, curServicedTimeLvl).price ||
         money >= At(data->cashierCount, curCashierCountLvl).price ||
         (!data->itemPrice.empty() && money >= At(data->itemPrice, curItemPriceLvl).price);
}

void Register::UpdatePrice() {
  if (buyPlace) buyPlace->UpdatePrice();
  if (!upgradeIcon) return;
  const bool affordable = Affordable();
  if (affordable && !upgradeIcon->activeSelf()) {
    upgradeIcon->SetActive(true);
    upgradeIcon->transform().SetLocalScale(upgradeIconScale_);
    upgradeIconTween = Tween::Scale(upgradeIcon->transform(), Vec3(kHintScale), kPopTime)
                           .SetLoops(-1, platform::LoopType::Yoyo)
                           .SetOwner(*upgradeIcon);
  } else if (!affordable && upgradeIcon->activeSelf()) {
    upgradeIcon->SetActive(false);
    upgradeIconTween.Complete();
  }
}

void Register::Load() {
  GameManager* manager = GameManager::Instance.Get();
  if (!manager || !data) return;
  manager->ShowUpgrades(data->icon, data->foodName);
  AddItemPriceUpgrade();
  AddCashierCountUpgrade();
  AddServicedTimeUpgrade();
}

void Register::AddItemPriceUpgrade() {
  const auto& table = data->itemPrice;
  if (!HasNext(table, curItemPriceLvl) || !GameManager::Instance) return;
  const int cur = curItemPriceLvl;
  GameManager::Instance->CreateUpgrade(
      0, GameData::Default ? GameData::Default->itemPriceUpgradeSprite : nullptr, cur + 1,
      ItemPriceSlider(table.size(), cur),
      "PRICE\n<material=\"FredokaOne Bold\"><size=80%><alpha=#DA>up to <alpha=#FF>" +
          std::to_string(table[cur + 1].value) + "$",
      table[cur].price, [this] { UpgradeItemPrice(); }, ItemPriceIncrease(table, cur));
}

void Register::AddCashierCountUpgrade() {
  const auto& table = data->cashierCount;
  if (!HasNext(table, curCashierCountLvl) || !GameManager::Instance) return;
  const int cur = curCashierCountLvl;
  GameManager::Instance->CreateUpgrade(
      1, GameData::Default ? GameData::Default->cashierCountUpgradeSprite : nullptr, cur + 1, 0.0f,
      "CASHIER COUNT\n<material=\"FredokaOne Bold\"><size=80%>+1 <alpha=#DA>cashier",
      table[cur].price, [this] { UpgradeCashierCount(); }, std::nullopt);
}

void Register::AddServicedTimeUpgrade() {
  const auto& table = data->servicedTime;
  if (!HasNext(table, curServicedTimeLvl) || !GameManager::Instance) return;
  const int cur = curServicedTimeLvl;
  GameManager::Instance->CreateUpgrade(
      2, GameData::Default ? GameData::Default->servicedTimeUpgradeSprite : nullptr, cur + 1, 0.0f,
      "SERVICED TIME\n<material=\"FredokaOne Bold\"><size=80%><alpha=#DA>up to <alpha=#FF>" +
          FormatNumber(table[cur + 1].value) + "s",
      table[cur].price, [this] { UpgradeServicedTime(); }, std::nullopt);
}

void Register::UpgradeServicedTime() {
  ServicedTimeUpgrade();
  AddServicedTimeUpgrade();
}

void Register::ServicedTimeUpgrade() {
  if (!data || !HasNext(data->servicedTime, curServicedTimeLvl)) return;
  ++curServicedTimeLvl;
  Prefs::SetInt(keys::ServicedTimeLvl(Name()), curServicedTimeLvl);
}

void Register::UpgradeItemPrice() {
  if (!HasNext(data->itemPrice, curItemPriceLvl)) return;
  ++curItemPriceLvl;
  Prefs::SetInt(keys::ItemPriceLvl(Name()), curItemPriceLvl);
  AddItemPriceUpgrade();
}

void Register::UpgradeCashierCount() {
  const auto& table = data->cashierCount;
  if (!HasNext(table, curCashierCountLvl)) return;
  const std::int32_t a = table[curCashierCountLvl].value;
  const std::int32_t b = table[curCashierCountLvl + 1].value;
  for (int i = a; i < b; ++i)
    PlaceCashier(i);
  AddCameUpActions(b - a);
  ++curCashierCountLvl;
  Prefs::SetInt(keys::CashierCountLvl(Name()), curCashierCountLvl);
  AddCashierCountUpgrade();
}

}  // namespace market
