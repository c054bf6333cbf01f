/*
 * Runs the market level from one shared instance: it starts the parking lot and the stands, widens
 * the building, fades the walls and passes upgrade requests to the panel. Init publishes the
 * instance before it starts the others, and the first price refresh follows half a second later. A
 * change of money comes in through UpdateMoney and goes on to stands, upgrade rows and parking.
 * Parts of the layout that are absent are skipped.
 */
#include "core/game_manager.h"

#include <algorithm>
#include <cmath>

#include "core/sound_holder.h"
#include "customers/buyer.h"
#include "customers/parking.h"
#include "platform/callback.h"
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
  // Emptied before the stands start, so that whatever a stand adds during its own Init is kept.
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

// The narrower the screen, the smaller the width: 1080 by 1920 has an aspect of 0.5625, so t is
// 0.8 and the result 944. At an aspect of 0.45 or below it stays at 805.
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

// `side` is both the blend shape's index and, for left and right, the wing's. Other sides only
// reshape the two meshes.
void GameManager::ExpandMarket(int side, float value) {
  for (const auto& mesh : {marketSMeshRenderer, layout_.marketTransparentWallSMeshRenderer})
    if (mesh) mesh->SetBlendShapeWeight(side, value);
  if (side != kRight && side != kLeft) return;

  const Wing& wing = layout_.wings[side];
  // The stands go by the ratio as it is; the pieces stop at the wing's ends.
  const float ratio = (value - wing.narrowWeight) / (wing.wideWeight - wing.narrowWeight);
  const float t = platform::Clamp01(ratio);
  for (const WingPiece& piece : wing.pieces)
    if (piece.object) Follow(piece, t);
  RevealStands(side == kRight ? layout_.rightStands : layout_.leftStands, ratio);
}

// Moves or stretches along local z alone, keeping x and y: from 2 to 6, a t of 0.25 gives 3.
void GameManager::Follow(const WingPiece& piece, float t) {
  platform::Transform& shape = piece.object->transform();
  const float z = piece.start + (piece.end - piece.start) * t;
  if (piece.follows == WingPiece::Follows::Scale) {
    const Vec3 scale = shape.localScale();
    shape.SetLocalScale({scale.x, scale.y, z});
  } else {
    const Vec3 at = shape.localPosition();
    shape.SetLocalPosition({at.x, at.y, z});
  }
}

void GameManager::RevealStands(const std::vector<platform::Ref<platform::GameObject>>& stands,
                               float ratio) {
  // In float, like the ratio itself: 61 on the right is 0.7 of 5 stands, which must come out as
  // 3.5 and round to 4; the float 0.7 widened to double gives 3.4999999 and rounds to 3.
  // Halves round to even; a weight past the building's range reveals every stand, no more.
  const float total = static_cast<float>(stands.size());
  // The ratio is NaN when the wing's two weights and the value are all equal. Clamping would let
  // it through, and turning it into a count is undefined, so it reveals nothing.
  const float wanted = std::isnan(ratio) ? 0.0f : std::clamp(ratio * total, 0.0f, total);
  const auto count = static_cast<std::size_t>(platform::RoundToEven(wanted));
  for (std::size_t i = 0; i < count; ++i) {
    platform::GameObject* stand = stands[i].Get();
    // Stands already shown are left alone, so repeated calls neither restart their pop nor read a
    // half-grown scale as the full one. Nothing is hidden again when the ratio falls.
    if (!stand || stand->activeSelf()) continue;
    platform::Transform& shape = stand->transform();
    // The full size is read before the scale is zeroed, and x stands for all three axes. Zeroing
    // comes before activation so the stand does not appear at full size during the delay.
    const float s = shape.localScale().x;
    shape.SetLocalScale(Vec3(0.0f));
    stand->SetActive(true);
    platform::Tween::Scale(shape, Vec3(s), kStandPopTime).SetDelay(kStandPopDelay).SetOwner(*stand);
  }
}

// Falls from 1 at range.x to 0 one span further on, and is held at those values beyond: for a
// range of 10 to 20, z 15 gives 0.5. With equal ends it switches from 1 to 0 just past that point.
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

// Upgrade calls pass the manager along with the request; without a panel they do nothing, and a
// purchase's action is not run from here.
void GameManager::ShowUpgrades(std::shared_ptr<const platform::Sprite> icon,
                               std::string_view name) {
  if (upgradePanel) upgradePanel->ShowUpgrades(*this, std::move(icon), name);
}

void GameManager::HideUpgrades() {
  if (upgradePanel) upgradePanel->HideUpgrades(*this);
}

void GameManager::CreateUpgrade(int order, std::shared_ptr<const platform::Sprite> sprite,
                                std::int32_t lvl, float percent, const std::string& discription,
                                std::int32_t price, platform::Callback<void()> action,
                                const std::optional<std::string>& curValue) {
  if (upgradePanel)
    upgradePanel->CreateUpgrade(*this, order, std::move(sprite), lvl, percent, discription, price,
                                std::move(action), curValue);
}

void GameManager::TryBuyUpgrade(UpgradeElementUI& upgrade,
                                const platform::Callback<void()>& action) {
  if (upgradePanel) upgradePanel->TryBuyUpgrade(*this, upgrade, action);
}

}  // namespace market
