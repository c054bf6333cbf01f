#include "core/game_manager.h"

#include <algorithm>
#include <cmath>

#include "core/sound_holder.h"
#include "customers/buyer.h"
#include "customers/parking.h"
#include "platform/material.h"
#include "platform/screen.h"
#include "platform/sequence.h"
#include "platform/skinned_mesh_renderer.h"
#include "platform/tween.h"
#include "platform/ui/layout_element.h"
#include "player/camera_controller.h"
#include "stations/register.h"
#include "stations/upgrade_element_ui.h"
#include "stations/upgrade_panel.h"

namespace market {

using platform::Vec3;

platform::Ref<GameManager> GameManager::Instance;

namespace {
constexpr float kFirstRefreshDelay = 0.5f;
constexpr float kStandPopDelay = 0.4f;
constexpr float kStandPopTime = 0.33f;
}  // namespace

void GameManager::Init() {
  Instance = this;
  if (parking) parking->Init();
  parkingTicket.clear();
  availableFoodRegisters.clear();
  availableCashRegisters.clear();
  for (const auto& stand : layout_.registers)
    if (stand) stand->Init();
  upgrades.clear();

  if (upgradeList) {
    if (auto* element = upgradeList->GetComponent<platform::LayoutElement>())
      element->minWidth =
          UpgradeListMinWidth(platform::Screen::width(), platform::Screen::height());
  }
  if (SoundHolder::Default) SoundHolder::Default->PlayFromSoundPack("Background Music", true);
  // The stands' price labels need the whole scene up before their first refresh.
  platform::Sequence::Create()
      .SetDelay(kFirstRefreshDelay)
      .SetOwner(gameObject())
      .OnComplete([this] { UpdateMoney(); });
}

void GameManager::SpawnBuyer(Car& car, Vec3 pos) {
  if (!layout_.buyer) return;
  layout_.buyer.Instantiate(pos, platform::kIdentityRotation).Init(car);
}

float GameManager::UpgradeListMinWidth(int width, int height) {
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const float t = platform::Clamp01(0.45f / aspect);
  return 1500.0f - 695.0f * t;
}

void GameManager::UpdateMoney() {
  for (const auto& stand : layout_.registers)
    if (stand) stand->UpdatePrice();
  for (const auto& row : upgrades)
    if (row) row->UpdatePrice();
  if (parking) parking->UpdatePrice();
}

void GameManager::ExpandMarket(int side, float value) {
  for (const auto& mesh : {marketSMeshRenderer, layout_.marketTransparentWallSMeshRenderer})
    if (mesh) mesh->SetBlendShapeWeight(side, value);

  if (side == kRight) {
    const float r = (value + 30.0f) / 130.0f;
    const float t = platform::Clamp01(r);
    SetCollider(0, {1.0f, 1.0f, 0.48f + 2.02f * t});
    SetCollider(1, {1.0f, 1.0f, 0.48f + 2.32f * t});
    PlaceCollider(2, {0.0f, 0.0f, 11.525f + 15.2f * t});
    RevealStands(layout_.rightStands, r);
  } else if (side == kLeft) {
    const float r = value / 180.0f;
    const float t = platform::Clamp01(r);
    SetCollider(3, {1.0f, 1.0f, 1.0f + 1.2f * t});
    SetCollider(4, {1.0f, 1.0f, 1.0f + 1.3f * t});
    PlaceCollider(5, {0.0f, 0.0f, -3.35f - 12.9f * t});
    if (layout_.extensionRoom) {
      platform::Transform& room = layout_.extensionRoom->transform();
      const Vec3 at = room.localPosition();
      room.SetLocalPosition({at.x, at.y, -5.65f - 12.93f * t});
    }
    RevealStands(layout_.leftStands, r);
  }
}

void GameManager::SetCollider(std::size_t index, Vec3 localScale) {
  if (index < layout_.marketColliders.size() && layout_.marketColliders[index])
    layout_.marketColliders[index]->transform().SetLocalScale(localScale);
}

void GameManager::PlaceCollider(std::size_t index, Vec3 localPosition) {
  if (index < layout_.marketColliders.size() && layout_.marketColliders[index])
    layout_.marketColliders[index]->transform().SetLocalPosition(localPosition);
}

void GameManager::RevealStands(const std::vector<platform::Ref<platform::GameObject>>& stands,
                               float ratio) {
  // Halves round to even; a weight past the building's range reveals every stand, no more.
  const int wanted = platform::RoundToEven(static_cast<double>(ratio) * stands.size());
  const std::size_t count = std::min(stands.size(), static_cast<std::size_t>(std::max(wanted, 0)));
  for (std::size_t i = 0; i < count; ++i) {
    platform::GameObject* stand = stands[i].Get();
    if (!stand || stand->activeSelf()) continue;
    platform::Transform& shape = stand->transform();
    const float s = shape.localScale().x;
    shape.SetLocalScale(Vec3(0.0f));
    stand->SetActive(true);
    platform::Tween::Scale(shape, Vec3(s), kStandPopTime).SetDelay(kStandPopDelay).SetOwner(*stand);
  }
}

float GameManager::WallTransparency(float z, platform::Vec2 range) {
  const float span = std::abs(range.y - range.x);
  const float a = span > 0.0f ? (z - range.x) / span : (z > range.x ? 1.0f : 0.0f);
  return a < 0.0f ? 1.0f : 1.0f - std::min(a, 1.0f);
}

void GameManager::Update() {
  if (!CameraController::Instance) return;
  const float z = CameraController::Instance->transform().position().z;
  const float v = WallTransparency(z, layout_.transparentLerp);
  for (const auto& material : layout_.transparentMaterials)
    if (material) material->SetFloat("_Transparent", v);
}

void GameManager::ShowUpgrades(std::shared_ptr<const platform::Sprite> icon,
                               std::string_view name) {
  if (upgradePanel) upgradePanel->ShowUpgrades(*this, std::move(icon), name);
}

void GameManager::HideUpgrades() {
  if (upgradePanel) upgradePanel->HideUpgrades(*this);
}

void GameManager::CreateUpgrade(int order, std::shared_ptr<const platform::Sprite> sprite,
                                std::int32_t lvl, float percent, const std::string& discription,
                                std::int32_t price, std::function<void()> action,
                                const std::optional<std::string>& curValue) {
  if (upgradePanel)
    upgradePanel->CreateUpgrade(*this, order, std::move(sprite), lvl, percent, discription, price,
                                std::move(action), curValue);
}

void GameManager::TryBuyUpgrade(UpgradeElementUI& upgrade, const std::function<void()>& action) {
  if (upgradePanel) upgradePanel->TryBuyUpgrade(*this, upgrade, action);
}

}  // namespace market
