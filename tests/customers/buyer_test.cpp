#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "persistence/stored_keys.h"
#include "platform/random.h"
#include "tests/customers/customer_world.h"

namespace market::testing {
namespace {

// A market with food stands selling at 1, 10 and 100 (so a basket's digits tell which stands a
// buyer visited, and a 2 would show a stand visited twice) and a cash register, all bought, and
// a lot bought with every bay and the shortest waits. Stands serve in a fifth of a second.
class BuyerTest : public ::testing::Test {
 protected:
  // `locked`: the spawner sends no car of its own; the test sends them.
  // `arrange` runs once the stands are made, before anything starts.
  void Build(int foodStands, bool locked = false, platform::Vec3 till = {9.0f, 0.0f, 4.0f},
             float tillTime = 0.2f, std::function<void()> arrange = nullptr) {
    std::vector<std::pair<std::string, int>> stored;
    stored.push_back({"Parking Lot", 1});
    stored.push_back({keys::kParkingPlaceCountLvl, 6});
    stored.push_back({keys::kAdvertisingLvl, 6});
    world = std::make_unique<CustomerWorld>(stored, [=, this](CustomerWorld& w) {
      w.parking->lockSpawnCars = locked;
      for (int i = 0; i < foodStands; ++i) {
        int price = 1;
        for (int p = 0; p < i; ++p)
          price *= 10;
        auto asset = Asset("Food " + std::to_string(i), {{0.2f, 10}}, {{1, 10}}, {{price, 10}});
        asset->bought = true;
        food.push_back(&w.MakeStand<FoodRegister>(asset, {-6.0f + 6.0f * i, 0.0f, 4.0f}));
        food.back()->icons = {Picture("Food")};
      }
      auto tillData = Asset("Till", {{tillTime, 10}}, {{1, 10}});
      tillData->bought = true;
      cash = &w.MakeStand<CashRegister>(tillData, till);
      if (arrange) arrange();
    });
  }

  // Runs on while watching every buyer's basket; returns the baskets of those who got in.
  std::vector<int> Watch(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / StationWorld::kFrame); ++i) {
      world->Frame();
      for (Buyer* b : world->All<Buyer>()) {
        auto it = std::find_if(seen.begin(), seen.end(), [b](auto& s) { return s.first == b; });
        if (it == seen.end()) {
          seen.emplace_back(platform::Ref<Buyer>(b), 0);
          it = seen.end() - 1;
        }
        it->second = b->basketPrice;
      }
    }
    std::vector<int> done;
    for (const auto& [buyer, basket] : seen)
      if (!buyer) done.push_back(basket);
    return done;
  }

  static int Visits(int basket) {
    int visits = 0;
    for (; basket > 0; basket /= 10) {
      EXPECT_LE(basket % 10, 1) << "a stand was visited twice";
      visits += basket % 10;
    }
    return visits;
  }

  std::unique_ptr<CustomerWorld> world;
  std::vector<FoodRegister*> food;
  CashRegister* cash = nullptr;
  std::vector<std::pair<platform::Ref<Buyer>, int>> seen;
};

TEST_F(BuyerTest, WithOneFoodStandEveryBuyerVisitsItThenPaysAndLeaves) {
  Build(1);
  const std::vector<int> baskets = Watch(60.0f);
  ASSERT_GE(baskets.size(), 5u);
  for (int basket : baskets)
    EXPECT_EQ(basket, 1);
  EXPECT_FALSE(cash->moneys.empty());  // every basket was paid at the till
}

TEST_F(BuyerTest, VisitsHalveWithEachFurtherStandAndNeverRepeatOne) {
  platform::Random::Seed(7);
  Build(3);
  const std::vector<int> baskets = Watch(150.0f);
  ASSERT_GE(baskets.size(), 30u);
  int counts[4] = {};
  for (int basket : baskets) {
    const int visits = Visits(basket);
    ASSERT_GE(visits, 1);
    ASSERT_LE(visits, 3);
    ++counts[visits];
  }
  const float n = static_cast<float>(baskets.size());
  // 1/2, 1/4, and the last stand takes the remaining 1/4.
  EXPECT_NEAR(counts[1] / n, 0.5f, 0.2f);
  EXPECT_NEAR(counts[2] / n, 0.25f, 0.17f);
  EXPECT_NEAR(counts[3] / n, 0.25f, 0.17f);
}

TEST_F(BuyerTest, FoodStandsOpenedLaterAreIgnoredButALaterTillIsUsed) {
  Build(2, true);
  world->Frame();
  auto& manager = world->manager();
  // Only the first food stand and no till are open when the buyer steps out.
  const auto allFood = manager.availableFoodRegisters;
  const auto allTills = manager.availableCashRegisters;
  manager.availableFoodRegisters = {allFood.front()};
  manager.availableCashRegisters.clear();
  world->parking->SpawnCar();
  ASSERT_TRUE(world->RunUntil([&] { return !world->All<Buyer>().empty(); }, 30.0f));
  Buyer& buyer = *world->All<Buyer>().front();
  manager.availableFoodRegisters = allFood;
  manager.availableCashRegisters = allTills;
  EXPECT_EQ(buyer.foodRegisters().size(), 0u);
  // Served at the only food stand it knew, it pays at the till opened meanwhile.
  const platform::Ref<Buyer> ref(buyer);
  ASSERT_TRUE(world->RunUntil([&] { return !ref; }, 60.0f));
  EXPECT_EQ(cash->moneys.size(), 3u);
  EXPECT_TRUE(food.back()->queue.queue.empty());
}

TEST_F(BuyerTest, BuyerWithNowhereToPayGoesBackToItsCar) {
  Build(1, true);
  world->Frame();
  world->manager().availableCashRegisters.clear();
  world->parking->SpawnCar();
  ASSERT_TRUE(world->RunUntil([&] { return !world->All<Buyer>().empty(); }, 30.0f));
  const platform::Ref<Buyer> buyer(world->All<Buyer>().front());
  ASSERT_TRUE(world->RunUntil([&] { return !buyer; }, 60.0f));
  EXPECT_TRUE(cash->moneys.empty());
  EXPECT_EQ(world->manager().parkingTicket.size(), 1u);  // its car is on its way out
}

TEST_F(BuyerTest, TillWhoseEntryIsAlreadyInReachServesTheBuyerOnce) {
  // The food stand's front place at (-6, 0, 4) is two units from the till's entry at
  // (-4, 0, 4): the buyer joins the till's line the moment it chooses it, behind a buyer being
  // served, and that one leaves while our buyer still walks to its place.
  Build(1, true, {-4.0f, 0.0f, 0.0f}, 0.5f);
  world->Frame();
  world->parking->SpawnCar();
  ASSERT_TRUE(world->RunUntil([&] { return !world->All<Buyer>().empty(); }, 30.0f));
  const platform::Ref<Buyer> buyer(world->All<Buyer>().front());
  ASSERT_TRUE(world->RunUntil([&] { return buyer->state == Buyer::State::Serviced; }, 30.0f));
  Buyer& ahead = world.get()->stationWorld->MakeBuyer();
  StationWorld::Line(*cash, ahead);
  ASSERT_TRUE(world->RunUntil([&] { return !buyer; }, 60.0f));
  world->Run(1.0f);
  EXPECT_EQ(cash->moneys.size(), 6u);  // three for the one ahead, three for ours: paid once
  EXPECT_EQ(world->manager().parkingTicket.size(), 1u);
}

TEST_F(BuyerTest, StandThatServesAtOnceWhereTheBuyerStandsIsVisitedOnce) {
  // The second stand serves in no time and its line starts on the first stand's front place, a
  // unit from its entry: a buyer leaving the first stand for it is served the moment it chooses
  // it, and must not choose it again from there.
  platform::Random::Seed(3);
  Build(2, false, {9.0f, 0.0f, 4.0f}, 0.2f, [this] {
    FoodRegister& second = *food[1];
    second.transform().SetPosition(food[0]->transform().position());
    second.queue.spline->SetControlPoints({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
    auto data = std::make_shared<RegisterData>(*second.data);
    data->servicedTime = {{0.0f, 10}};
    second.data = data;
  });
  const std::vector<int> baskets = Watch(90.0f);
  ASSERT_GE(baskets.size(), 10u);
  int both = 0;
  for (int basket : baskets) {
    Visits(basket);
    both += basket == 11 ? 1 : 0;
  }
  EXPECT_GT(both, 0) << "some buyers went on to the second stand";
}

TEST_F(BuyerTest, BuyerOfALotWithoutFoodStandsGoesHomeAtOnce) {
  Build(0, true);
  world->Frame();
  world->parking->SpawnCar();
  ASSERT_TRUE(world->RunUntil([&] { return world->parking->parkedCarCount == 1; }, 30.0f));
  world->Run(0.1f);
  EXPECT_TRUE(world->All<Buyer>().empty());
  EXPECT_EQ(world->manager().parkingTicket.size(), 1u);
}

TEST_F(BuyerTest, JoinsAtTheEntryAndReportsOnlyOnItsPlace) {
  Build(1, true);
  world->Frame();
  Queue& line = food.front()->queue;
  world->parking->SpawnCar();
  ASSERT_TRUE(world->RunUntil([&] { return !line.queue.empty(); }, 30.0f));
  Buyer& buyer = *line.queue.front();
  // In line from within reach of the entry (plus the step it took in that frame), still walking
  // to its place.
  EXPECT_LE(platform::HorizontalDistance(buyer.transform().position(), line.GetControlPoint()),
            3.0f + 3.0f / 60.0f + 1e-3f);
  EXPECT_EQ(buyer.state, Buyer::State::Walk);
  ASSERT_TRUE(world->RunUntil([&] { return buyer.state != Buyer::State::Walk; }, 10.0f));
  EXPECT_EQ(buyer.state, Buyer::State::Serviced);
  EXPECT_LT(platform::HorizontalDistance(buyer.transform().position(), line.GetOrderPos(0)), 0.1f);
}

}  // namespace
}  // namespace market::testing
