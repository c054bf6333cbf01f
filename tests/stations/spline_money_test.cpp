/*
 * Checks how a sum is split into equal shares plus a rest, and how those shares are laid as
 * pickups along a spline. The split is tested alone from a table; the laying runs in a full market
 * world, where Init starts a trail and the frames after it put the pickups down.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "stations/spline_money.h"
#include "tests/stations/station_world.h"

namespace market {
namespace {

using platform::Vec3;
using testing::StationWorld;

TEST(SplineMoneyTest, SharesAddUpToTheSum) {
  struct Case {
    std::int32_t sum;
    int count;
    std::vector<std::int32_t> shares;
  };
  // A result has count + 1 entries, the rest last. 10 over 4 gives 2 each and 2 over; 3 over 4
  // would round down to 0, so the share is 1 until the sum runs out.
  const Case cases[] = {{10, 4, {2, 2, 2, 2, 2}},
                        {3, 4, {1, 1, 1, 0, 0}},
                        {7, 3, {2, 2, 2, 1}},
                        {100, 1, {100, 0}},
                        {0, 2, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sum) + " over " + std::to_string(c.count));
    const auto shares = SplineMoney::Shares(c.sum, c.count);
    EXPECT_EQ(shares, c.shares);
    EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), 0), c.sum);
  }
}

struct TrailFixture {
  // A straight trail; the pickup template is 0.83 wide, so 2 spots per unit of length.
  explicit TrailFixture(float length)
      : world([&](StationWorld& w) {
          w.PlayerAt(StationWorld::kAway);
          auto& object = w.scene->Create("Trail");
          object.transform().SetPosition({-6.0f, 0.0f, 2.0f});
          object.AddComponent<platform::Spline>().SetControlPoints(
              {{0, 0, 0}, {0, 0, length * 0.5f}, {0, 0, length}});
          trail = &object.AddComponent<SplineMoney>();
          trail->delayCurve = platform::AnimationCurve::Linear(0.0f, 0.05f, 1.0f, 0.05f);
        }) {
    world.Frame();
  }
  std::vector<std::int32_t> Laid() const {
    std::vector<std::int32_t> values;
    for (Money* m : world.scene->FindObjectsOfType<Money>())
      values.push_back(m->value);
    return values;
  }
  // Must stay above world, whose construction assigns it; declared below, its nullptr initialiser
  // would run later and wipe the pointer.
  SplineMoney* trail = nullptr;
  StationWorld world;
};

TEST(SplineMoneyTest, LaysTheWholeSumAlongTheTrail) {
  TrailFixture f(2.1f);  // 4 shares and the rest
  f.trail->Init(10);
  f.world.Frame();
  EXPECT_LT(f.Laid().size(), 5u);  // one by one
  f.world.Run(1.0f);
  EXPECT_EQ(f.Laid(), (std::vector<std::int32_t>{2, 2, 2, 2, 2}));
  // Walking over a pickup collects it.
  Money* first = f.world.scene->FindObjectOfType<Money>();
  // Turns false once the pickup is destroyed, when the raw pointer would dangle.
  platform::Ref<Money> handle(first);
  f.world.PlayerAt(first->transform().position());
  f.world.Run(1.0f);
  EXPECT_FALSE(handle);
  EXPECT_GT(StationWorld::Wallet(), 0);
  // Neighbouring pickups may be touched too, so only a multiple of 2 is certain.
  EXPECT_EQ(StationWorld::Wallet() % 2, 0);
}

TEST(SplineMoneyTest, ShortTrailHoldsTheWholeSumOnOneSpot) {
  // 0.2 long at 2 spots per unit is less than one spot, yet the sum must not be lost.
  TrailFixture f(0.2f);
  f.trail->Init(9);
  f.world.Run(0.5f);
  EXPECT_EQ(f.Laid(), (std::vector<std::int32_t>{9}));
}

}  // namespace
}  // namespace market
