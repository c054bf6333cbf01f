#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/market_level.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "player/player_controller.h"
#include "stations/buy_place.h"
#include "stations/cash_register.h"
#include "stations/food_register.h"
#include "stations/load_place.h"
#include "stations/upgrade_panel.h"

namespace market {
namespace {

// The real level with `money` in a fresh store, or, for the pads on their own, in the store of a
// player past the tutorial who has bought the cash register.
class StationsContentTest : public ::testing::Test {
 protected:
  void Build(std::int32_t money, bool pastTutorial = true) {
    platform::Screen::SetSize(1080, 1920);
    platform::Prefs::SetInt("Money", money);
    if (pastTutorial) {
      platform::Prefs::SetInt("Tutorial", -1);
      platform::Prefs::SetInt("Cash Register", 1);
    }
    BuildMarketLevel(engine);
    engine.Step(1.0 / 60.0);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
      engine.Step(1.0 / 60.0);
  }
  const std::vector<platform::Ref<Register>>& Stands() const {
    return GameManager::Instance->layout().registers;
  }
  Register* Stand(const std::string& name) const {
    for (const auto& stand : Stands())
      if (stand && stand->data->name == name) return stand.Get();
    return nullptr;
  }
  void PlayerAt(platform::Vec3 at) { PlayerController::Instance->transform().SetPosition(at); }

  platform::Engine engine;
};

TEST_F(StationsContentTest, StandsHaveTheirOwnAssetsAndUsableTables) {
  Build(0);
  ASSERT_EQ(Stands().size(), 5u);
  std::set<std::string> names;
  int tills = 0;
  for (const auto& stand : Stands()) {
    ASSERT_TRUE(stand);
    const RegisterData& data = *stand->data;
    SCOPED_TRACE(data.name);
    names.insert(data.name);
    const bool till = dynamic_cast<CashRegister*>(stand.Get()) != nullptr;
    tills += till;
    EXPECT_GT(data.price, 0);
    EXPECT_FALSE(data.servicedTime.empty());
    EXPECT_EQ(data.itemPrice.empty(), till);
    for (const auto& level : data.cashierCount) {
      EXPECT_LE(level.value, Register::kMaxPositions);
      EXPECT_LE(level.value, static_cast<int>(stand->cashierPos.size()));
    }
    EXPECT_TRUE(stand->queue.spline);
  }
  EXPECT_EQ(names.size(), 5u);
  EXPECT_EQ(tills, 1);
  EXPECT_GE(Stand("Burger Register")->data->itemPrice.size(), 4u);
  EXPECT_GE(Stand("Cash Register")->data->cashierCount.size(), 2u);
}

TEST_F(StationsContentTest, FreshMarketOpensWithTheTillAndTheFirstStandForSale) {
  Build(0, false);
  EXPECT_TRUE(GameManager::Instance->availableCashRegisters.empty());
  EXPECT_TRUE(GameManager::Instance->availableFoodRegisters.empty());
  EXPECT_TRUE(Stand("Cash Register")->buyPlace->gameObject().activeInHierarchy());
  EXPECT_TRUE(Stand("Burger Register")->buyPlace->gameObject().activeInHierarchy());
  EXPECT_FALSE(Stand("Hot Dog Register")->buyPlace->gameObject().activeInHierarchy());
}

TEST_F(StationsContentTest, StandingOnThePadsBuysTheStandAndOpensItsUpgrades) {
  Build(25);
  Register& burger = *Stand("Burger Register");
  PlayerAt(burger.buyPlace->transform().position());
  Run(3.0f);
  EXPECT_EQ(platform::Prefs::GetInt("Burger Register", 0), 1);
  EXPECT_EQ(GameData::GetPlayerMoney(), 5);
  EXPECT_TRUE(Stand("Hot Dog Register")->buyPlace->gameObject().activeInHierarchy());

  PlayerAt(burger.upgradePlace->transform().position());
  Run(2.0f);
  UpgradePanel& panel = *GameManager::Instance->upgradePanel;
  EXPECT_TRUE(panel.upgradeUI->activeSelf());
  EXPECT_EQ(GameManager::Instance->upgrades.size(), 3u);
}

TEST_F(StationsContentTest, PadBarsSinkInPlaceWhileStoodOn) {
  Build(0);
  struct Pad {
    const char* name;
    LoadPlace* pad;
  };
  Register& till = *Stand("Cash Register");
  Register& burger = *Stand("Burger Register");
  for (const Pad& p : {Pad{"buy place", burger.buyPlace.Get()},
                       Pad{"upgrade place", till.upgradePlace->GetComponent<LoadPlace>()}}) {
    SCOPED_TRACE(p.name);
    ASSERT_NE(p.pad, nullptr);
    const platform::Vec3 rest = p.pad->bar->transform().position();
    PlayerAt(p.pad->transform().position());
    Run(0.5f);
    const platform::Vec3 pressed = p.pad->bar->transform().position();
    EXPECT_NEAR(pressed.x, rest.x, 1e-3f);
    EXPECT_NEAR(pressed.z, rest.z, 1e-3f);
    EXPECT_LT(pressed.y, rest.y - 0.01f);
    EXPECT_GT(pressed.y, rest.y - 0.1f);  // pressed into the floor, not buried
    PlayerAt({0.0f, 0.0f, -2.0f});
    Run(0.5f);
  }
}

}  // namespace
}  // namespace market
