#include <gtest/gtest.h>

#include <vector>

#include "app/lib/headless_runtime.h"
#include "persistence/stored_keys.h"
#include "platform/log.h"
#include "platform/prefs.h"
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

}  // namespace
}  // namespace market
