#include "bot/pacing_report.h"

#include <gtest/gtest.h>

#include "app/lib/headless_runtime.h"
#include "persistence/stored_keys.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "tests/support/temp_folder.h"

namespace market::bot {
namespace {

// Money is only made by pickups and only spent on pads and panel rows, so everything the report
// says came in is what the wallet holds plus what went into pads and upgrades.
TEST(PacingReportTest, EarnedIsWhatIsHeldPlusWhatWasSpent) {
  platform::Log::SetEcho(false);
  platform::testing::TempFolder folder;
  Options options;
  options.headless = true;
  options.dataDir = folder / "data";
  options.bot = true;
  options.report = folder / "report.json";
  options.seed = 3;
  options.seconds = 240.0;
  HeadlessRuntime runtime(options, {});
  runtime.Run();
  const nlohmann::json report = runtime.report()->Json();
  const nlohmann::json prefs = runtime.session().PrefsJson();
  int spent = 0;
  for (const auto& [key, value] : prefs.items())
    if (key.ends_with(keys::BuyPlaceCurMoney(""))) spent += value.get<int>();
  int upgrades = 0;
  for (const auto& event : report["events"])
    if (event["what"] != "Purchase") upgrades += event["price"].get<int>();
  ASSERT_GT(upgrades, 0) << "the run should reach the upgrades";
  EXPECT_EQ(report["figures"]["earned"].get<int>(),
            prefs.value(keys::kMoney, 0) + spent + upgrades);
  platform::Log::SetEcho(true);
}

}  // namespace
}  // namespace market::bot
