#include "stations/upgrade_panel.h"

#include <algorithm>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "platform/callback.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/stick_controller.h"
#include "stations/upgrade_element_ui.h"

namespace market {

using platform::Tween;

void UpgradePanel::ShowWhetherFullyUpgraded(const GameManager& host) {
  if (fullyUpgraded) fullyUpgraded->SetActive(host.upgrades.empty());
}

void UpgradePanel::ShowUpgrades(GameManager& host, std::shared_ptr<const platform::Sprite> icon,
                                std::string_view name) {
  if (upgradeUI) {
    // Completed before showing: a closing slide still running would hide the panel as it ends.
    upgradeUIShowTween.Complete();
    upgradeUI->SetActive(true);
    platform::Transform& panel = upgradeUI->transform();
    panel.SetLocalPosition({0.0f, kHiddenY, 0.0f});
    upgradeUIShowTween = Tween::LocalMoveAxis(panel, platform::Axis::Y, 0.0f, kSlideTime);
  }
  if (upgradesIcon) upgradesIcon->sprite = std::move(icon);
  if (upgradesName) upgradesName->SetText(std::string(name));
  // The owner adds its rows right after, each taking the note away again.
  ShowWhetherFullyUpgraded(host);
  // The player stays put while choosing.
  if (StickController::Instance) StickController::Instance->LockControll();
}

void UpgradePanel::HideUpgrades(GameManager& host) {
  upgradeUIShowTween.Kill(false);
  if (upgradeUI) {
    platform::Ref<platform::GameObject> panel(*upgradeUI);
    upgradeUIShowTween =
        Tween::LocalMoveAxis(upgradeUI->transform(), platform::Axis::Y, kHiddenY, kSlideTime)
            .OnComplete([panel] {
              if (panel) panel->SetActive(false);
            });
  }
  if (StickController::Instance) StickController::Instance->UnLockControll();
  // The fully-upgraded note is left as it is: it slides out with the panel it was shown on.
  // Removed at once rather than at frame end, so rows of a panel reopened in the same frame
  // take their places among live rows only.
  while (!host.upgrades.empty()) {
    platform::Ref<UpgradeElementUI> row = host.upgrades.front();
    host.upgrades.erase(host.upgrades.begin());
    if (row) row->gameObject().scene().DestroyImmediate(row->gameObject());
  }
}

void UpgradePanel::CreateUpgrade(GameManager& host, int order,
                                 std::shared_ptr<const platform::Sprite> sprite, std::int32_t lvl,
                                 float percent, const std::string& discription, std::int32_t price,
                                 platform::Callback<void()> action,
                                 const std::optional<std::string>& curValue) {
  if (!upgrade || !host.upgradeList) return;
  platform::Transform& list = host.upgradeList->transform();
  UpgradeElementUI& row = upgrade.Instantiate(&list);
  row.transform().SetSiblingIndex(std::clamp(order, 0, list.childCount() - 1));
  platform::Ref<UpgradeElementUI> handle(row);
  platform::Ref<GameManager> manager(host);
  row.Init(
      std::move(sprite), lvl, percent, discription, price,
      [manager, handle, action = std::move(action)] {
        if (manager && handle) manager->TryBuyUpgrade(*handle, action);
      },
      curValue);
  host.upgrades.emplace_back(row);
  ShowWhetherFullyUpgraded(host);
}

void UpgradePanel::TryBuyUpgrade(GameManager& host, UpgradeElementUI& row,
                                 const platform::Callback<void()>& action) {
  if (!GameData::Default || !GameData::Default->Pay(row.price)) return;
  platform::Ref<UpgradeElementUI> handle(row);
  if (action) action();
  if (!handle) return;
  std::erase_if(host.upgrades, [&](const auto& each) { return each == handle; });
  row.Upgrade();
  row.gameObject().scene().DestroyImmediate(row.gameObject());
  ShowWhetherFullyUpgraded(host);
}

}  // namespace market
