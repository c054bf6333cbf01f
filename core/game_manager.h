// core/ The hub of the game: the game manager, the wallet and designer data, sounds, settings and
// the start-up that wakes the level's singletons in order.
// May include: platform/ and the other game folders (player/ stations/ customers/ persistence/
// tutorial/ screens/). Never content/, bot/, app/, a back end, the renderer or a system library.

#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "platform/callback.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/prefab.h"
#include "platform/sprite.h"

namespace platform {
class Material;
class SkinnedMeshRenderer;
}  // namespace platform

namespace market {

class Buyer;
class Car;
class Cashier;
class Parking;
class Register;
class UpgradeElementUI;
class UpgradePanel;

// The hub of the market: it brings up the parking lot and the stands, refreshes every price
// display when the wallet changes, widens the building when a stand is bought and fades the
// walls as the camera moves in.
class GameManager : public platform::Component, public ISingleton {
 public:
  enum Side { kRight = 0, kLeft = 1 };

  static platform::Ref<GameManager> Instance;

  // Play area: centre as world (x, z) and half-side.
  platform::Vec2 mapCenter{0.0f};
  float mapRadius = 0.0f;
  platform::Ref<Parking> parking;
  platform::Vec3 carSpawnPos{0.0f};
  std::vector<platform::Vec3> parkingRowPos;
  // Cars waiting to drive out; only the head drives.
  std::deque<platform::Ref<Car>> parkingTicket;
  platform::PrefabOf<Cashier> cashier;
  // Bought and open stands, filled by the stands themselves.
  std::vector<platform::Ref<Register>> availableFoodRegisters;
  std::vector<platform::Ref<Register>> availableCashRegisters;
  // The building: blend shape 0 widens it to the right, 1 to the left.
  platform::Ref<platform::SkinnedMeshRenderer> marketSMeshRenderer;
  // Parent of the overlay effects.
  platform::Ref<platform::GameObject> canvas;
  // The container of the upgrade rows, and the rows shown.
  platform::Ref<platform::GameObject> upgradeList;
  std::vector<platform::Ref<UpgradeElementUI>> upgrades;
  // The upgrade panel; the four operations below hand over to it (stations/upgrade_panel).
  platform::Ref<UpgradePanel> upgradePanel;

  void ShowUpgrades(std::shared_ptr<const platform::Sprite> icon, std::string_view name);
  void HideUpgrades();
  void CreateUpgrade(int order, std::shared_ptr<const platform::Sprite> sprite, std::int32_t lvl,
                     float percent, const std::string& discription, std::int32_t price,
                     platform::Callback<void()> action, const std::optional<std::string>& curValue);
  void TryBuyUpgrade(UpgradeElementUI& upgrade, const platform::Callback<void()>& action);

  // A part of the building that follows a wing as it widens, along the building's length (its
  // local z): its scale or its position there goes from `start` with the wing at its narrowest to
  // `end` at its widest.
  struct WingPiece {
    enum class Follows { Scale, Position };
    platform::Ref<platform::GameObject> object;
    Follows follows = Follows::Scale;
    float start = 0.0f;
    float end = 0.0f;
  };
  // How one side of the building widens: the blend-shape weights at which its pieces stand at
  // their start and at their end, and the pieces.
  struct Wing {
    float narrowWeight = 0.0f;
    float wideWeight = 1.0f;
    std::vector<WingPiece> pieces;
  };

  // Scene data only the level builder sets; the rest of the game reaches the building through
  // ExpandMarket and the wall fade, never through these.
  struct Layout {
    platform::PrefabOf<Buyer> buyer;
    std::vector<platform::Ref<Register>> registers;
    platform::Ref<platform::SkinnedMeshRenderer> marketTransparentWallSMeshRenderer;
    // The building's blocking volumes.
    std::vector<platform::Ref<platform::GameObject>> marketColliders;
    // By side (kRight, kLeft).
    std::array<Wing, 2> wings;
    std::vector<platform::Ref<platform::GameObject>> leftStands;
    std::vector<platform::Ref<platform::GameObject>> rightStands;
    std::vector<std::shared_ptr<platform::Material>> transparentMaterials;
    // Camera depth (world z) where the wall fade starts (x) and ends (y).
    platform::Vec2 transparentLerp{0.0f, 1.0f};
  };
  void SetLayout(Layout layout) { layout_ = std::move(layout); }
  const Layout& layout() const { return layout_; }

  void Init() override;
  void Update() override;

  // Refreshes every price display: stands, upgrade rows, then the parking lot.
  void UpdateMoney();
  // Sets the building's widening on a side to `value` (a blend-shape weight) and grows that
  // wing's pieces and reveals its decorative stands with it.
  void ExpandMarket(int side, float value);
  // A car has parked: its buyer steps out at `pos`.
  void SpawnBuyer(Car& car, platform::Vec3 pos);

  // Minimum width of the upgrade list on a screen of w × h pixels: narrow phones get the
  // narrowest list, wider screens a wider one.
  static float UpgradeListMinWidth(int width, int height);
  // The walls' "_Transparent" for a camera at depth z: 1 before the range, 0 beyond it.
  static float WallTransparency(float z, platform::Vec2 range);

 private:
  void RevealStands(const std::vector<platform::Ref<platform::GameObject>>& stands, float ratio);
  static void Follow(const WingPiece& piece, float t);

  Layout layout_;
};

}  // namespace market
