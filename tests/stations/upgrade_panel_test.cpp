/*
 * Drives the upgrade panel through a bought stand: Load opens it with one row per upgrade still on
 * offer, clicks on row buttons spend the wallet and raise levels, and HideUpgrades closes it. Rows
 * are replaced or removed as levels are bought, so the tests look them up by position again before
 * each click. Opening, closing and effects take time, which the tests let pass with Run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/haptics.h"
#include "tests/stations/station_world.h"

namespace market {
namespace {

using platform::Prefs;
using platform::Vec3;
using testing::Asset;
using testing::StationWorld;

// A bought stand with its panel open. Its cashier count has two levels unless told otherwise.
struct PanelFixture {
  // The tables give three service times, three item prices and, by default, two cashier counts. A
  // level's price buys the next one, so the last level carries 0. That makes the first purchases
  // cost 10, 15 and 30.
  explicit PanelFixture(std::int32_t money,
                        std::vector<RegisterData::Upgrade2> cashiers = {{1, 30}, {2, 0}})
      : world([&](StationWorld& w) {
          w.PlayerAt(StationWorld::kAway);
          // Stored while the level is being built, so the money is in place before start-up.
          Prefs::SetInt("Money", money);
          auto asset = Asset("Fries", {{3.0f, 10}, {2.0f, 20}, {1.0f, 0}}, std::move(cashiers),
                             {{4, 15}, {5, 25}, {6, 0}});
          asset->bought = true;
          stand = &w.MakeStand<FoodRegister>(asset, {0.0f, 0.0f, 6.0f});
        }) {
    world.Frame();
    stand->Load();
  }
  // Describes the rows in child order by the first five characters of the description and the
  // level label, as in "PRICE LV.1". Comparing the whole list checks both order and levels.
  std::vector<std::string> Levels() const {
    std::vector<std::string> levels;
    for (platform::Transform* child : world.manager->upgradeList->transform().children())
      if (auto* row = child->gameObject().GetComponent<UpgradeElementUI>())
        levels.push_back(row->discription->text().substr(0, 5) + " " + row->lvl->text());
    return levels;
  }
  // The index counts the rows present now, so it can mean another upgrade after a row is removed.
  UpgradeElementUI& Row(int i) const {
    return *world.manager->upgradeList->transform()
                .GetChild(i)
                .gameObject()
                .GetComponent<UpgradeElementUI>();
  }
  // Above world for the same reason as any pointer set by the build hook: its own initialiser must
  // run first.
  FoodRegister* stand = nullptr;
  StationWorld world;
};

TEST(UpgradePanelTest, ShowingSlidesThePanelInAndLocksTheStick) {
  PanelFixture f(0);
  auto& panel = f.world.panel->upgradeUI->transform();
  EXPECT_TRUE(f.world.panel->upgradeUI->activeSelf());
  EXPECT_FLOAT_EQ(panel.localPosition().y, UpgradePanel::kHiddenY);
  EXPECT_TRUE(StickController::Instance->touchLock);
  f.world.Run(0.4f);
  EXPECT_FLOAT_EQ(panel.localPosition().y, 0.0f);

  // Rows and stick lock go at once, but the panel object stays active until its slide out is over.
  f.world.manager->HideUpgrades();
  EXPECT_TRUE(f.world.manager->upgrades.empty());
  EXPECT_EQ(f.world.manager->upgradeList->transform().childCount(), 0);
  EXPECT_FALSE(StickController::Instance->touchLock);
  f.world.Run(0.4f);
  EXPECT_FALSE(f.world.panel->upgradeUI->activeSelf());
}

TEST(UpgradePanelTest, ReopeningWhileItSlidesOutKeepsItShown) {
  PanelFixture f(0);
  f.world.Run(0.4f);
  f.world.manager->HideUpgrades();
  // Stops partway through the slide out. If its ending still took effect after the reopening, it
  // would switch the panel off, and the 0.5 seconds below leave time for that to show.
  f.world.Run(0.1f);
  f.stand->Load();
  f.world.Run(0.5f);
  EXPECT_TRUE(f.world.panel->upgradeUI->activeSelf());
  EXPECT_FLOAT_EQ(f.world.panel->upgradeUI->transform().localPosition().y, 0.0f);
  // Three, not six: the rows of the first opening are not kept beside the new ones.
  EXPECT_EQ(f.world.manager->upgrades.size(), 3u);
}

TEST(UpgradePanelTest, BuyingTheMiddleRowPutsItsReplacementInTheMiddle) {
  PanelFixture f(1000);
  ASSERT_EQ(f.Levels(), (std::vector<std::string>{"PRICE LV.1", "CASHI LV.1", "SERVI LV.1"}));
  // Buys the last row for 10, then the first for 15, leaving 975. The cashier row between them
  // must keep its place and level.
  f.Row(2).button->Click();
  f.Row(0).button->Click();
  EXPECT_EQ(f.Levels(), (std::vector<std::string>{"PRICE LV.2", "CASHI LV.1", "SERVI LV.2"}));
  EXPECT_EQ(StationWorld::Wallet(), 1000 - 10 - 15);
  // Stored levels count from 0 while labels count from 1, so 1 here matches LV.2.
  EXPECT_EQ(Prefs::GetInt("Fries Serviced Time Lvl", 0), 1);
  EXPECT_EQ(Prefs::GetInt("Fries Item Price Lvl", 0), 1);
  EXPECT_EQ(f.world.manager->upgrades.size(), 3u);
}

TEST(UpgradePanelTest, MiddleRowWithAFurtherLevelIsReplacedInTheMiddle) {
  // A third cashier level keeps the row on offer after one purchase; with the default table it
  // would disappear.
  PanelFixture f(1000, {{1, 30}, {2, 40}, {3, 0}});
  f.Row(1).button->Click();
  EXPECT_EQ(f.Levels(), (std::vector<std::string>{"PRICE LV.1", "CASHI LV.2", "SERVI LV.1"}));
  EXPECT_EQ(f.world.manager->upgrades.size(), 3u);
  EXPECT_EQ(StationWorld::Wallet(), 1000 - 30);
}

TEST(UpgradePanelTest, LastLevelRemovesItsRowAndKeepsTheOthersInOrder) {
  PanelFixture f(1000);
  f.Row(1).button->Click();  // cashier count has two levels
  EXPECT_EQ(f.Levels(), (std::vector<std::string>{"PRICE LV.1", "SERVI LV.1"}));
  EXPECT_EQ(f.world.manager->upgrades.size(), 2u);
  // With the cashier row gone, index 1 is now service time. Two purchases take it from level 0 to
  // 2, the last of its three.
  f.Row(1).button->Click();
  f.Row(1).button->Click();
  EXPECT_EQ(f.Levels(), (std::vector<std::string>{"PRICE LV.1"}));
  EXPECT_EQ(f.stand->curServicedTimeLvl, 2);
}

// The note is shown exactly while the panel holds no row: on opening a finished stand, and once
// the last row left has been bought, but not while any row is still offered.
TEST(UpgradePanelTest, SaysFullyUpgradedOnlyWhileNoRowIsLeft) {
  PanelFixture f(1000, {{1, 30}, {2, 0}});
  const auto noted = [&] { return f.world.panel->fullyUpgraded->activeSelf(); };
  EXPECT_FALSE(noted()) << "three rows on offer";
  // Buying the first row four times takes both item price steps, the single cashier step and one
  // service step: 15 + 25 + 30 + 10 = 80. One service step remains, so the note must still be
  // hidden.
  for (int bought = 0; bought < 4; ++bought) {
    f.Row(0).button->Click();
    EXPECT_FALSE(noted()) << "rows left after " << bought + 1 << " purchases";
  }
  ASSERT_EQ(f.Levels(), (std::vector<std::string>{"SERVI LV.2"}));
  f.Row(0).button->Click();
  EXPECT_TRUE(f.world.manager->upgrades.empty());
  EXPECT_TRUE(noted()) << "the last row was bought";

  f.world.manager->HideUpgrades();
  EXPECT_TRUE(noted()) << "it slides out with the panel";
  f.world.Run(0.5f);
  f.stand->Load();
  EXPECT_TRUE(noted()) << "a finished stand's panel reopens with the note";
  EXPECT_TRUE(f.world.panel->upgradeUI->activeSelf());
}

// Row 1 is the cashier count at 30, so 30 and 29 sit on either side of the limit. A purchase
// empties the wallet and, reaching the last level, leaves two rows.
TEST(UpgradePanelTest, ExactMoneyBuysAndOneShortDoesNothing) {
  struct Case {
    std::int32_t money;
    bool bought;
  };
  for (const Case c : {Case{30, true}, Case{29, false}}) {
    SCOPED_TRACE(c.money);
    PanelFixture f(c.money);
    UpgradeElementUI& row = f.Row(1);
    EXPECT_EQ(row.priceTxt->color,
              c.bought ? UpgradeElementUI::kAffordColor : UpgradeElementUI::kShortColor);
    EXPECT_EQ(row.buttonImage->sprite, c.bought ? row.activeButton : row.inactiveButton);
    row.button->Click();
    EXPECT_EQ(StationWorld::Wallet(), c.bought ? 0 : c.money);
    EXPECT_EQ(f.stand->curCashierCountLvl, c.bought ? 1 : 0);
    EXPECT_EQ(f.world.manager->upgrades.size(), c.bought ? 2u : 3u);
    // The second case expects 0 after the first one buzzed, so the count has to start anew with
    // each world.
    EXPECT_EQ(platform::Haptics::Current().buzzes(), c.bought ? 1 : 0) << "only a purchase buzzes";
  }
}

TEST(UpgradePanelTest, MoneyChangesRecolourTheRows) {
  PanelFixture f(0);
  EXPECT_EQ(f.Row(0).priceTxt->color, UpgradeElementUI::kShortColor);
  // 15 covers the item price row but not the cashier row at 30. No frame runs in between, so the
  // recolouring has to happen within this call.
  f.world.SetMoney(15);
  EXPECT_EQ(f.Row(0).priceTxt->color, UpgradeElementUI::kAffordColor);
  EXPECT_EQ(f.Row(1).priceTxt->color, UpgradeElementUI::kShortColor);
}

TEST(UpgradePanelTest, EveryRowSparklesAndABoughtRowGlows) {
  PanelFixture f(1000);
  // Effects are counted under the shared canvas, not under the rows, so removing a row does not by
  // itself remove them.
  auto count = [&](const char* name) {
    int n = 0;
    for (platform::Transform* child : f.world.manager->canvas->transform().children())
      n += child->gameObject().name == name;
    return n;
  };
  f.world.Frame();
  EXPECT_EQ(count("Sparkle"), 3);  // the two rows without a slider too
  f.Row(1).button->Click();
  // The bought row is already gone here, as it reached its last level, but its glow must outlive
  // it.
  EXPECT_EQ(count("Glow"), 1);
  f.world.manager->HideUpgrades();
  f.world.Run(0.5f);
  EXPECT_EQ(count("Sparkle"), 0);
  EXPECT_EQ(count("Glow"), 0);
}

}  // namespace
}  // namespace market
