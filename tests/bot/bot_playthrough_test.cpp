#include <gtest/gtest.h>

#include <vector>

#include "app/lib/headless_runtime.h"
#include "core/game_manager.h"
#include "customers/parking.h"
#include "persistence/stored_keys.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "stations/cash_register.h"
#include "tests/support/temp_folder.h"

namespace market {
namespace {

// The bot plays a fresh market as a first-time player would, headless at full speed. These runs
// fail when the tutorial or the market's pacing breaks.
class BotPlaythroughTest : public ::testing::Test {
 protected:
  BotPlaythroughTest() {
    platform::Log::SetEcho(false);
    options.headless = true;
    options.dataDir = folder / "data";
    options.bot = true;
  }
  ~BotPlaythroughTest() override { platform::Log::SetEcho(true); }

  platform::testing::TempFolder folder;
  Options options;
};

// Every stage is stored in order, and the last one within the eight minutes a first session
// gives the tutorial.
TEST_F(BotPlaythroughTest, FinishesTheTutorialStageByStage) {
  options.seed = 21;
  HeadlessRuntime runtime(options, {});
  const auto stored = [] { return platform::Prefs::GetInt(keys::kTutorial, 0); };
  std::vector<int> stages = {stored()};
  const auto limit = static_cast<std::int64_t>(8 * 60 / runtime.step());
  for (std::int64_t frame = 0; frame < limit && stages.back() != -1; ++frame) {
    runtime.StepFrames(1);
    if (stored() != stages.back()) stages.push_back(stored());
  }
  EXPECT_EQ(stages, (std::vector<int>{0, 1, 2, 3, 4, -1}));
}

// Something to buy or money coming in all the time: no stretch of a minute in which the player
// can only wait.
TEST_F(BotPlaythroughTest, NeverIdlesAMinuteInTheFirstHalfHour) {
  options.seed = 22;
  options.report = folder / "report.json";
  options.seconds = 1800.0;
  HeadlessRuntime runtime(options, {});
  runtime.Run();
  EXPECT_LE(runtime.report()->LongestIdle(1800.0), 60.0);
}

// What a player who has bought everything keeps in the store: every stand, the lot and every
// upgrade at its top level, read from the market's own tables.
void StoreFinishedMarket() {
  const auto top = [](const auto& table) { return static_cast<int>(table.size()) - 1; };
  for (const auto& stand : GameManager::Instance->layout().registers) {
    platform::Prefs::SetInt(keys::Bought(stand->Name()), 1);
    platform::Prefs::SetInt(keys::ServicedTimeLvl(stand->Name()), top(stand->data->servicedTime));
    platform::Prefs::SetInt(keys::CashierCountLvl(stand->Name()), top(stand->data->cashierCount));
    platform::Prefs::SetInt(keys::ItemPriceLvl(stand->Name()), top(stand->data->itemPrice));
  }
  const ParkingData& lot = *GameManager::Instance->parking->data;
  platform::Prefs::SetInt(keys::Bought(lot.name), 1);
  platform::Prefs::SetInt(keys::kParkingPlaceCountLvl, top(lot.parkingPlaceCount));
  platform::Prefs::SetInt(keys::kAdvertisingLvl, top(lot.advertising));
  platform::Prefs::SetInt(keys::kTutorial, -1);
}

// Restarted with nothing left to buy, the bot looks at the panels it no longer remembers, then
// leaves the serving to the cashiers: it collects what they take and keeps off the serving mat.
TEST_F(BotPlaythroughTest, WithNothingLeftToBuyItCollectsAndLeavesTheServingMat) {
  options.seed = 23;
  options.bot = false;
  {
    HeadlessRuntime first(options, {});
    StoreFinishedMarket();
    first.StepFrames(1);
  }
  options.bot = true;
  HeadlessRuntime runtime(options, {});
  runtime.StepFrames(static_cast<std::int64_t>(60 / runtime.step()));
  const auto* till = runtime.session().engine().scene().FindObjectOfType<CashRegister>();
  ASSERT_NE(till, nullptr);
  const std::int32_t money = platform::Prefs::GetInt(keys::kMoney, 0);
  int onServingMat = 0;
  for (std::int64_t frame = 0; frame < static_cast<std::int64_t>(120 / runtime.step()); ++frame) {
    runtime.StepFrames(1);
    onServingMat += till->onTriggerStay;
  }
  EXPECT_EQ(onServingMat, 0) << "frames on the serving mat";
  EXPECT_GT(platform::Prefs::GetInt(keys::kMoney, 0), money) << "the stack is still collected";
}

}  // namespace
}  // namespace market
