/*
 * Checks that progress survives closing the game and opening it again. Each opening makes a new
 * engine whose prefs work on one shared map of values owned by the fixture, so the map is what
 * carries over. The tests play in an inner scope, let that engine be destroyed at its end, and
 * then open a second one and compare what it shows with what was paid or bought.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/market_level.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "persistence/stored_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "stations/buy_place.h"
#include "stations/register.h"
#include "stations/upgrade_element_ui.h"

namespace market {
namespace {

using platform::Prefs;

// The market played until it is closed, then opened again on what the store kept, as a player's
// phone restarts the game.
class RestartTest : public ::testing::Test {
 protected:
  RestartTest() { platform::Screen::SetSize(1080, 1920); }

  // A market on the kept store; the tutorial is over so nothing leads the player around.
  std::unique_ptr<platform::Engine> Open() {
    auto engine = std::make_unique<platform::Engine>();
    // Installed before the first Prefs call and before the level is built, so that writes and
    // start-up reads both go to the kept map.
    engine->Install(std::make_unique<platform::Prefs>(
        *engine, std::make_unique<platform::MemoryPrefsBackend>(storage)));
    Prefs::SetInt(keys::kTutorial, -1);
    BuildMarketLevel(*engine);
    Run(*engine, 0.1f);
    return engine;
  }
  static void Run(platform::Engine& engine, float seconds) {
    // Adding 0.5 rounds to the nearest frame, so 0.1 seconds gives 6 frames even if the float
    // product falls just below 6.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
      engine.Step(1.0 / 60.0);
  }
  static Register& Stand(platform::Engine& engine, const char* name) {
    return *engine.scene().Find(name)->GetComponent<Register>();
  }
  static void StandOn(platform::Engine& engine, BuyPlace& pad, float seconds) {
    PlayerController::Instance->transform().SetPosition(pad.transform().position());
    Run(engine, seconds);
  }
  // Taps the open upgrade panel's row whose text starts with `what`.
  static void Upgrade(const std::string& what) {
    // Returns straight after the click, because buying an upgrade can replace rows in the list
    // being walked.
    for (platform::Transform* child : GameManager::Instance->upgradeList->transform().children())
      if (auto* row = child->gameObject().GetComponent<UpgradeElementUI>();
          row && row->discription->text().rfind(what, 0) == 0) {
        row->button->Click();
        return;
      }
    // FAIL ends only this helper; the calling test carries on to its own checks.
    FAIL() << "no row " << what;
  }

  std::shared_ptr<platform::PrefsValues> storage = std::make_shared<platform::PrefsValues>();
};

TEST_F(RestartTest, BuyPlacePaidPartWayShowsTheRestAfterARestart) {
  std::int32_t price = 0;
  {
    auto engine = Open();
    BuyPlace& pad = *Stand(*engine, "Burger Register").buyPlace;
    price = pad.price;
    // The share paid is a whole-number division: a price of 4 gives 1, while 3 would give 0 and
    // leave nothing to restore.
    ASSERT_GT(price, 3);
    GameData::Default->AddMoney(price * 3 / 10);
    StandOn(*engine, pad, 4.0f);
    ASSERT_EQ(pad.curMoney, price * 3 / 10) << "paid what there was";
  }
  auto engine = Open();
  BuyPlace& pad = *Stand(*engine, "Burger Register").buyPlace;
  EXPECT_EQ(pad.curMoney, price * 3 / 10);
  EXPECT_EQ(pad.priceTxt->text(), std::to_string(price - price * 3 / 10));
}

TEST_F(RestartTest, BoughtAndUpgradedStandComesBackWithItsLevels) {
  {
    auto engine = Open();
    Register& stand = Stand(*engine, "Burger Register");
    GameData::Default->AddMoney(100000);
    StandOn(*engine, *stand.buyPlace, 4.0f);
    ASSERT_FALSE(stand.buyPlace) << "bought";
    // Fills the upgrade panel with this stand's rows, which Upgrade() then searches by text.
    stand.Load();
    Upgrade("SERVI");
    Upgrade("SERVI");
    Upgrade("PRICE");
    ASSERT_EQ(stand.curServicedTimeLvl, 2);
    ASSERT_EQ(stand.curItemPriceLvl, 1);
  }
  // Read from the map itself once the engine is gone, which separates a value that was not stored
  // from one that was not loaded.
  EXPECT_EQ((*storage)[keys::Bought("Burger Register")], 1);
  EXPECT_EQ((*storage)[keys::ServicedTimeLvl("Burger Register")], 2);
  EXPECT_EQ((*storage)[keys::ItemPriceLvl("Burger Register")], 1);

  auto engine = Open();
  Register& stand = Stand(*engine, "Burger Register");
  EXPECT_FALSE(stand.buyPlace) << "comes up bought";
  EXPECT_EQ(stand.curServicedTimeLvl, 2);
  EXPECT_EQ(stand.curItemPriceLvl, 1);
  // No cashier upgrade was bought, so this level must still be 0.
  EXPECT_EQ(stand.curCashierCountLvl, 0);
}

}  // namespace
}  // namespace market
