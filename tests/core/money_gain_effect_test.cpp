#include "core/money_gain_effect.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game_data.h"
#include "platform/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/core/market_world.h"

namespace market {
namespace {

using testing::MarketWorld;

class MoneyGainTest : public ::testing::Test {
 protected:
  // Before the world, which sets it while it is built.
  MoneyGainEffect* effect = nullptr;
  // The store holds money before start-up, as after an earlier session.
  MarketWorld world{[this](const MarketWorld::Parts& parts) {
    platform::Prefs::SetInt("Money", 40);
    platform::Scene& scene = parts.manager.gameObject().scene();
    effect = &world.money->gameObject().AddComponent<MoneyGainEffect>();
    effect->labelStart = scene.Create("Gain Start");
    effect->coinStart = scene.Create("Coin Start");
    effect->gainLabel =
        platform::Prefab("Gain", [](platform::GameObject& g) { g.AddComponent<platform::Text>(); });
    effect->burstCoin = platform::Prefab(
        "Burst Coin", [](platform::GameObject& g) { g.AddComponent<platform::Image>(); });
  }};

  std::string Shown() {
    platform::GameObject* label = effect->liveLabel();
    return label ? label->GetComponent<platform::Text>()->text() : "";
  }
  int Count(const std::string& name) {
    int n = 0;
    world.engine.scene().ForEachObject(
        [&](platform::GameObject& g) { n += g.name == name && !g.IsDestroyed(); });
    return n;
  }
};

TEST_F(MoneyGainTest, StartShowsNoGainAndArrivalsCloseTogetherCountUpInOneLabel) {
  world.Frame();
  EXPECT_EQ(Count("Gain"), 0) << "the balance at start is not money arriving";
  GameData::Default->AddMoney(5);
  EXPECT_EQ(Shown(), "+5");
  EXPECT_EQ(Count("Burst Coin"), MoneyGainEffect::kBurstCoins);
  world.Run(0.2f);
  GameData::Default->AddMoney(3);
  EXPECT_EQ(Shown(), "+8");
  EXPECT_EQ(Count("Gain"), 1);

  // Spending changes only the number.
  ASSERT_TRUE(GameData::Default->Pay(10));
  EXPECT_EQ(Shown(), "+8");

  // Long enough after: a fresh count, and everything is gone once the effects end.
  world.Run(MoneyGainEffect::kRiseTime + 0.1f);
  EXPECT_EQ(Count("Gain"), 0);
  EXPECT_EQ(Count("Burst Coin"), 0);
  GameData::Default->AddMoney(2);
  EXPECT_EQ(Shown(), "+2");
}

}  // namespace
}  // namespace market
