/*
 * Opens the upgrade panel of each stand that has an item price table and measures, letter by
 * letter, whether each increase text fits between the bar and the buy button. The stands are
 * stored as bought before the level is built, then loaded one at a time. The texts are written
 * straight into the open row, so no upgrade has to be paid for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "content/market_level.h"
#include "core/game_manager.h"
#include "persistence/stored_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "stations/register.h"
#include "stations/upgrade_element_ui.h"
#include "tests/support/label_letters.h"

namespace market {
namespace {

// Every increase a stand's price row can show ("+0%" to "+340%") reads at the size of the row's
// level line and fits between the row's bar and its buy button, on a narrow phone.
TEST(UpgradeRowFitTest, EveryPriceIncreaseFitsBesideTheBar) {
  platform::Engine engine;
  platform::Screen::SetSize(360, 800);
  platform::Prefs::SetInt(keys::kTutorial, -1);
  for (const char* stand :
       {"Burger Register", "Hot Dog Register", "Pizza Register", "Ice Cream Register"})
    platform::Prefs::SetInt(keys::Bought(stand), 1);
  BuildMarketLevel(engine);
  engine.Step(1.0 / 60.0);
  int checked = 0;
  for (const auto& stand : GameManager::Instance->layout().registers) {
    // A register with an empty price table has no increase to show, so it is passed over.
    if (!stand || !stand->data || stand->data->itemPrice.empty()) continue;
    stand->Load();
    // Half a second of frames lets the panel settle before its row is looked up and measured.
    for (int i = 0; i < 30; ++i)
      engine.Step(1.0 / 60.0);
    UpgradeElementUI* row = nullptr;
    for (const auto& shown : GameManager::Instance->upgrades)
      if (shown && shown->percent && shown->percent->gameObject().activeInHierarchy())
        row = shown.Get();
    ASSERT_NE(row, nullptr) << stand->Name() << " shows no increase";
    EXPECT_GE(row->percent->fontSize, row->lvl->fontSize) << "smaller than the level line";
    // The gap runs from the bar's largest x to the button's smallest, and is measured once because
    // only the label's text changes below.
    const float barRight =
        platform::RectTransform::Of(row->slider->gameObject()).GetWorldCorners()[2].x;
    const float buttonLeft =
        platform::RectTransform::Of(row->button->gameObject()).GetWorldCorners()[0].x;
    for (int level = 0; level < static_cast<int>(stand->data->itemPrice.size()); ++level) {
      row->percent->SetText(ItemPriceIncrease(stand->data->itemPrice, level));
      SCOPED_TRACE(stand->Name() + " " + row->percent->text());
      // Both start at the opposite extreme, so the first letter corner replaces them and the rest
      // only widen the span.
      float left = std::numeric_limits<float>::max();
      float right = std::numeric_limits<float>::lowest();
      for (const platform::Vec3 corner : testing::LetterCorners(*row->percent)) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
      }
      EXPECT_GT(left, barRight) << "on the bar";
      EXPECT_LT(right, buttonLeft) << "on the buy button";
      // Counts texts over all stands, so skipped stands or short tables cannot let the test pass
      // unnoticed: four stands with five levels each give 20, which still fails the check below.
      ++checked;
    }
    GameManager::Instance->HideUpgrades();
    for (int i = 0; i < 30; ++i)
      engine.Step(1.0 / 60.0);
  }
  EXPECT_GT(checked, 20);
  // The size is set through a static call, not on this test's engine, so the narrow one is
  // replaced before the test ends.
  platform::Screen::SetSize(1080, 1920);
}

}  // namespace
}  // namespace market
