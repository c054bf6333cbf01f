/*
 * Checks the track that ties a table of levels to a stored level number. StoredLevel reads the
 * number and keeps it inside the table, Next and At look levels up, Advance moves a caller's level
 * on and stores it, and Affordable compares money with the current level's price.
 */
#include "stations/upgrade_track.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace market {
namespace {

using platform::Prefs;

struct Level {
  int value = 0;
  int price = 0;
};

const std::vector<Level> kThree = {
    {.value = 1, .price = 10}, {.value = 2, .price = 20}, {.value = 3, .price = 0}};
const std::vector<Level> kNone;

TEST(UpgradeTrackTest, StoredLevelIsKeptInsideTheTable) {
  struct Case {
    const char* name;
    const std::vector<Level>& table;
    std::optional<int> stored;
    int level;
    bool logged;
  };
  // With three levels the valid range is 0 to 2, so 9 becomes 2 and -1 becomes 0, each with a log
  // line. An empty table yields 0, and a stored 0 there is no damage, so nothing is logged.
  const Case cases[] = {
      {"nothing stored", kThree, std::nullopt, 0, false},
      {"inside", kThree, 2, 2, false},
      {"past the end", kThree, 9, 2, true},
      {"negative", kThree, -1, 0, true},
      {"empty table", kNone, 0, 0, false},
      {"empty table, damaged", kNone, 3, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Engine engine;
    if (c.stored) Prefs::SetInt("Stall Lvl", *c.stored);
    // Cleared after the setup, so only lines from the track are counted.
    platform::Log::Clear();
    const UpgradeTrack<Level> track{"Stall Lvl", c.table};
    EXPECT_EQ(track.StoredLevel(), c.level);
    // Asserted because the first line is read below.
    ASSERT_EQ(platform::Log::Lines().size(), c.logged ? 1u : 0u);
    if (c.logged) {
      EXPECT_NE(platform::Log::Lines()[0].find("\"Stall Lvl\""), std::string::npos);
    }
  }
}

TEST(UpgradeTrackTest, AdvancesOneLevelAtATimeUpToTheLastAndStoresEachStep) {
  platform::Engine engine;
  const UpgradeTrack<Level> track{"Stall Lvl", kThree};
  std::int32_t level = 0;
  for (int step = 1; step <= 2; ++step) {
    ASSERT_NE(track.Next(level), nullptr);
    // Next only looks ahead; the level changes in Advance, which updates the caller's variable and
    // the stored value together.
    EXPECT_EQ(track.Next(level)->value, step + 1);
    EXPECT_TRUE(track.Advance(level));
    EXPECT_EQ(level, step);
    EXPECT_EQ(Prefs::GetInt("Stall Lvl", -1), step);
  }
  EXPECT_EQ(track.Next(level), nullptr) << "the last level has no next";
  // A refused step must leave the level as it was.
  EXPECT_FALSE(track.Advance(level));
  EXPECT_EQ(level, 2);
  EXPECT_EQ(track.At(level)->value, 3);
  EXPECT_EQ(track.At(3), nullptr);
  EXPECT_EQ(track.At(-1), nullptr);
}

TEST(UpgradeTrackTest, TheCurrentLevelsPriceBuysTheNextOne) {
  const UpgradeTrack<Level> track{"Stall Lvl", kThree};
  EXPECT_FALSE(track.Affordable(0, 9));
  EXPECT_TRUE(track.Affordable(0, 10));
  EXPECT_TRUE(track.Affordable(1, 20));
  // The last level's price is 0, so comparing money alone would allow a purchase.
  EXPECT_FALSE(track.Affordable(2, 1000)) << "the last level, nothing after it to buy";
  EXPECT_FALSE(track.Affordable(5, 1000)) << "no level, nothing to buy";
  // The extra parentheses are needed because braces do not shield the comma from the macro.
  EXPECT_FALSE((UpgradeTrack<Level>{"Stall Lvl", kNone}.Affordable(0, 1000)));
}

}  // namespace
}  // namespace market
