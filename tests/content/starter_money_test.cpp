#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/market_level.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "stations/money.h"

namespace market {
namespace {

// Coins lying on the floor of the real level after it has started from the given store.
int CoinsOnTheFloor(const std::map<std::string, int>& stored, float seconds) {
  platform::Engine engine;
  platform::Screen::SetSize(1080, 1920);
  for (const auto& [key, value] : stored)
    platform::Prefs::SetInt(key, value);
  BuildMarketLevel(engine);
  for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
    engine.Step(1.0 / 60.0);
  int sum = 0;
  for (Money* coin : engine.scene().FindObjectsOfType<Money>())
    if (!coin->get) sum += coin->value;
  return sum;
}

struct Case {
  const char* what;
  std::map<std::string, int> stored;
  int coins;
};

class StarterMoneyTest : public ::testing::TestWithParam<Case> {};

// The first food stand costs 20 and the parking lot 100: a player short of 120 is given the rest.
TEST_P(StarterMoneyTest, LaysExactlyWhatTheFirstPurchasesStillNeed) {
  EXPECT_EQ(CoinsOnTheFloor(GetParam().stored, 6.0f), GetParam().coins);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, StarterMoneyTest,
    ::testing::Values(Case{"fresh", {}, 120}, Case{"someMoney", {{"Money", 50}}, 70},
                      Case{"enoughMoney", {{"Money", 500}}, 0},
                      Case{"standBought", {{"Burger Register", 1}}, 100},
                      Case{"partlyPaid", {{"Burger Register Buy Place Cur Money", 15}}, 105},
                      Case{"marketOpen", {{"Burger Register", 1}, {"Parking Lot", 1}}, 0}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace market
