/*
 * Checks the speed boost a cashier gives its stand while the player is close, and the arrow that
 * goes with it. The fixture builds a bought stand with one cashier and the player far away; each
 * test then moves the player, runs frames and reads servicedTimeBoost[0] and the number of arrows
 * in the scene.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/stations/station_world.h"

namespace market {
namespace {

using platform::Prefs;
using platform::Vec3;
using testing::Asset;
using testing::StationWorld;

struct CashierFixture {
  explicit CashierFixture(std::optional<int> tutorial = std::nullopt)
      : world([&](StationWorld& w) {
          w.PlayerAt(StationWorld::kAway);
          // The key is left unset without a value, so that "absent" and 0 are separate cases.
          if (tutorial) Prefs::SetInt("Tutorial", *tutorial);
          auto asset = Asset("Grill", {{3.0f, 10}}, {{1, 10}}, {{5, 10}});
          asset->bought = true;
          stand = &w.MakeStand<FoodRegister>(asset, {0.0f, 0.0f, 6.0f});
        }) {
    world.Frame();
    cashier = world.scene->FindObjectOfType<Cashier>();
  }
  int Arrows() const {
    int count = 0;
    // Counts by name over the whole scene, so an arrow left behind by an earlier visit would show
    // up.
    world.scene->ForEachObject([&](platform::GameObject& o) { count += o.name == "Arrow"; });
    return count;
  }
  FoodRegister* stand = nullptr;
  Cashier* cashier = nullptr;
  StationWorld world;
};

TEST(CashierTest, BoostsOnlyStrictlyInsideTheRange) {
  struct Case {
    float distance;
    float boost;
  };
  // The edge itself is outside: 2.0 gives no boost, 1.99 doubles the speed.
  for (const Case c : {Case{2.0f, 1.0f}, Case{1.99f, 2.0f}, Case{2.5f, 1.0f}, Case{0.0f, 2.0f}}) {
    SCOPED_TRACE(c.distance);
    CashierFixture f;
    ASSERT_NE(f.cashier, nullptr);
    f.world.PlayerAt(f.cashier->transform().position() + Vec3(c.distance, 0, 0));
    f.world.Frame();
    EXPECT_FLOAT_EQ(f.stand->servicedTimeBoost[0], c.boost);
    EXPECT_EQ(f.Arrows(), c.boost > 1.0f ? 1 : 0);
  }
}

TEST(CashierTest, FactorIsTwoUntilTheTutorialIsFinished) {
  struct Case {
    std::optional<int> tutorial;
    float boost;
  };
  // Only -1 among these counts as finished and lowers the factor to 1.25; an absent key acts like
  // 0.
  const Case cases[] = {{std::nullopt, 2.0f}, {0, 2.0f}, {3, 2.0f}, {-1, 1.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tutorial ? std::to_string(*c.tutorial) : "absent");
    CashierFixture f(c.tutorial);
    f.world.PlayerAt(f.cashier->transform().position());
    f.world.Frame();
    EXPECT_FLOAT_EQ(f.stand->servicedTimeBoost[0], c.boost);
  }
}

TEST(CashierTest, WalkingInAndOutMakesAndDestroysOneArrowEachTime) {
  CashierFixture f;
  const Vec3 at = f.cashier->transform().position();
  for (int i = 0; i < 3; ++i) {
    f.world.PlayerAt(at);
    f.world.Frames(3);
    EXPECT_EQ(f.Arrows(), 1);
    const Vec3 arrow = f.cashier->boostArrow->transform().position();
    EXPECT_NEAR(arrow.y, at.y + 2.25f, 0.34f);
    EXPECT_NEAR(arrow.x, at.x + 0.5f, 1e-5f);
    f.world.PlayerAt(StationWorld::kAway);
    // Two frames are allowed for the boost to end and the arrow to go.
    f.world.Frame();
    f.world.Frame();
    EXPECT_EQ(f.Arrows(), 0);
    EXPECT_FLOAT_EQ(f.stand->servicedTimeBoost[0], 1.0f);
  }
}

}  // namespace
}  // namespace market
