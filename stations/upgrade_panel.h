#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/callback.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/prefab.h"
#include "platform/sprite.h"
#include "platform/tween.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace market {

class GameManager;
class UpgradeElementUI;

// The panel that slides up with an owner's upgrade rows. The game manager offers its operations
// and hands them here; the rows themselves stay in the manager's `upgrades` list, which its money
// refresh walks.
class UpgradePanel : public platform::Component {
 public:
  static constexpr float kHiddenY = -1920.0f;
  static constexpr float kSlideTime = 0.33f;

  platform::Ref<platform::GameObject> upgradeUI;
  platform::Tween upgradeUIShowTween;
  platform::Ref<platform::Image> upgradesIcon;
  platform::Ref<platform::Text> upgradesName;
  // The row template.
  platform::PrefabOf<UpgradeElementUI> upgrade;
  // Says the owner has nothing left to buy, while the panel holds no row: a finished stand's
  // panel would otherwise open empty.
  platform::Ref<platform::GameObject> fullyUpgraded;

  void ShowUpgrades(GameManager& host, std::shared_ptr<const platform::Sprite> icon,
                    std::string_view name);
  void HideUpgrades(GameManager& host);
  void CreateUpgrade(GameManager& host, int order, std::shared_ptr<const platform::Sprite> sprite,
                     std::int32_t lvl, float percent, const std::string& discription,
                     std::int32_t price, platform::Callback<void()> action,
                     const std::optional<std::string>& curValue);
  void TryBuyUpgrade(GameManager& host, UpgradeElementUI& row,
                     const platform::Callback<void()>& action);

 private:
  void ShowWhetherFullyUpgraded(const GameManager& host);
};

}  // namespace market
