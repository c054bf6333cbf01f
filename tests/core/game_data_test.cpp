/*
 * Exercises the wallet and its counter through a whole MarketWorld. Three values are followed side
 * by side: the stored balance from GetPlayerMoney, the spendable balance from GetUIMoney and the
 * text on the counter. They agree after a direct payment or an earning, but drift apart while a
 * deferred payment is pending. The later tests step frames to watch the jump and colour flash that
 * growth gives the label.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/prefs.h"
#include "tests/core/market_world.h"

namespace market {
namespace {

using testing::MarketWorld;

// A world whose store holds `balance` before the start-up reads it.
MarketWorld WithBalance(int balance) {
  // The hook runs inside the world's constructor, ahead of start-up. Zero skips the write, so a
  // world of 0 starts from an untouched store rather than from a stored 0.
  return MarketWorld([balance](const MarketWorld::Parts&) {
    if (balance != 0) GameData::SetPlayerMoney(balance);
  });
}

std::string Shown(const MarketWorld& world) {
  return world.money->txt->text();
}

TEST(WalletTest, EmptyStoreShowsZeroWithoutEffect) {
  MarketWorld world;
  world.Frame();
  EXPECT_EQ(GameData::GetPlayerMoney(), 0);
  EXPECT_EQ(world.data->GetUIMoney(), 0);
  EXPECT_EQ(Shown(world), "0");
  EXPECT_FALSE(world.money->moneyScale.IsActive());
  EXPECT_FLOAT_EQ(world.money->txt->transform().localPosition().y, 0.0f);
}

TEST(WalletTest, PayAtOrBelowTheShownBalance) {
  struct Case {
    int cost;
    bool paid;
    int left;
  };
  // The balance is 10 each time: paying 10 empties it, 11 is refused and leaves all three values
  // at 10, and 0 counts as paid.
  for (const Case& c : {Case{10, true, 0}, Case{11, false, 10}, Case{0, true, 10}}) {
    SCOPED_TRACE(c.cost);
    MarketWorld world = WithBalance(10);
    world.Frame();
    EXPECT_EQ(world.data->Pay(c.cost), c.paid);
    EXPECT_EQ(GameData::GetPlayerMoney(), c.left);
    EXPECT_EQ(world.data->GetUIMoney(), c.left);
    EXPECT_EQ(Shown(world), std::to_string(c.left));
  }
}

TEST(WalletTest, TryPayUiTakesFromTheShownBalanceOnly) {
  MarketWorld world = WithBalance(10);
  world.Frame();
  EXPECT_FALSE(world.data->TryPayUI(11));
  EXPECT_EQ(world.data->GetUIMoney(), 10);

  // From here the two balances differ: 10 - 3 leaves 7 to spend, while the store and the counter
  // keep 10 until the payment is committed.
  EXPECT_TRUE(world.data->TryPayUI(3));
  EXPECT_EQ(world.data->GetUIMoney(), 7);
  EXPECT_EQ(GameData::GetPlayerMoney(), 10) << "nothing committed yet";
  EXPECT_EQ(Shown(world), "10");
}

TEST(WalletTest, DeferredPaymentIsCommittedOrDropped) {
  {
    SCOPED_TRACE("committed");
    MarketWorld world = WithBalance(10);
    world.Frame();
    ASSERT_TRUE(world.data->TryPayUI(3));
    world.data->Pay();
    EXPECT_EQ(GameData::GetPlayerMoney(), 7);
    EXPECT_EQ(world.data->GetUIMoney(), 7);
    EXPECT_EQ(Shown(world), "10") << "the counter waits for the next refresh";
    world.data->UpdateMoney();
    EXPECT_EQ(Shown(world), "7");
  }
  {
    SCOPED_TRACE("dropped by a refresh from the store");
    MarketWorld world = WithBalance(10);
    world.Frame();
    ASSERT_TRUE(world.data->TryPayUI(3));
    world.data->UpdateUIMoney();
    EXPECT_EQ(world.data->GetUIMoney(), 10);
  }
  {
    SCOPED_TRACE("dropped by earning");
    MarketWorld world = WithBalance(10);
    world.Frame();
    ASSERT_TRUE(world.data->TryPayUI(3));
    // Earning builds on the stored 10, not on the pending 7, so the result is 15 and not 12.
    world.data->AddMoney(5);
    EXPECT_EQ(GameData::GetPlayerMoney(), 15);
    EXPECT_EQ(world.data->GetUIMoney(), 15);
    EXPECT_EQ(Shown(world), "15");
  }
}

TEST(WalletTest, EarningSaturatesInsteadOfWrappingRound) {
  // Only 2 below the largest value, so adding 10 would overflow by 8.
  MarketWorld world = WithBalance(std::numeric_limits<std::int32_t>::max() - 2);
  world.Frame();
  world.data->AddMoney(10);
  EXPECT_EQ(GameData::GetPlayerMoney(), std::numeric_limits<std::int32_t>::max());
}

class CounterEffectTest : public ::testing::Test {
 protected:
  MarketWorld world = WithBalance(0);
  platform::Transform& label() { return world.money->txt->transform(); }
  platform::Color color() { return world.money->txt->color; }
};

TEST_F(CounterEffectTest, GrowthJumpsAndFlashesThenRests) {
  world.Frame();
  world.data->AddMoney(5);
  EXPECT_EQ(world.money->txt->text(), "5");
  EXPECT_NEAR(label().localPosition().y, UIMoney::kJumpHeight, 1e-3f);
  EXPECT_NEAR(color().g, 1.0f, 1e-3f);
  EXPECT_NEAR(color().r, 0.166f, 1e-3f);
  // The effect is over within 0.25 s, with the label back at height 0 and red back at 1.
  world.Run(0.25f);
  EXPECT_NEAR(label().localPosition().y, 0.0f, 1e-3f);
  EXPECT_NEAR(color().r, 1.0f, 1e-3f);
}

TEST_F(CounterEffectTest, FallChangesOnlyTheNumber) {
  world.data->AddMoney(20);
  world.Run(0.5f);
  ASSERT_TRUE(world.data->Pay(5));
  EXPECT_EQ(world.money->txt->text(), "15");
  world.Frame();
  EXPECT_NEAR(label().localPosition().y, 0.0f, 1e-3f);
  EXPECT_NEAR(color().r, 1.0f, 1e-3f);
}

TEST_F(CounterEffectTest, SecondGrowthRestartsFromRest) {
  world.data->AddMoney(5);
  // At 0.1 s the first effect is still running, which the assertion below makes sure of before
  // money arrives again.
  world.Run(0.1f);
  ASSERT_GT(label().localPosition().y, 1.0f) << "mid-jump";
  world.data->AddMoney(5);
  EXPECT_NEAR(label().localPosition().y, UIMoney::kJumpHeight, 1e-3f);
  world.Run(0.3f);
  // Had the first jump been stopped mid-way, the second would return to that height.
  EXPECT_NEAR(label().localPosition().y, 0.0f, 1e-3f);
  EXPECT_NEAR(color().r, 1.0f, 1e-3f);
  EXPECT_NEAR(color().b, 1.0f, 1e-3f);
}

// No frame is stepped: building the world is enough to show 30 and lift the label.
TEST(CounterStartTest, PositiveStoredBalanceFlashesOnceAtStart) {
  MarketWorld world = WithBalance(30);
  EXPECT_EQ(world.money->txt->text(), "30");
  EXPECT_NEAR(world.money->txt->transform().localPosition().y, UIMoney::kJumpHeight, 1e-3f);
}

}  // namespace
}  // namespace market
