#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_data.h"
#include "persistence/stored_keys.h"
#include "platform/prefs.h"
#include "tests/customers/customer_world.h"

namespace market::testing {
namespace {

constexpr const char* kLot = "Parking Lot";

std::string FreePlaces(const Parking& lot) {
  return lot.freeParkingPlacesCount->text();
}

TEST(ParkingTest, UnboughtLotShowsOnlyItsBuyPlace) {
  CustomerWorld world;
  world.Run(1.0f);
  EXPECT_FALSE(world.parking->bought());
  EXPECT_TRUE(world.parking->buyPlace);
  EXPECT_FALSE(world.parking->upgradePlace->activeSelf());
  EXPECT_FALSE(world.parking->parkingStand->activeSelf());
  EXPECT_TRUE(world.All<Car>().empty());
}

TEST(ParkingTest, LotBoughtEarlierSendsItsFirstCarAtOnceAndFillsOnlyUsableBays) {
  CustomerWorld world({{kLot, 1}, {keys::kParkingPlaceCountLvl, 1}});
  Parking& lot = *world.parking;
  world.Frame();  // the start-up runs in the first frame
  EXPECT_TRUE(lot.bought());
  ASSERT_EQ(lot.curCars.size(), 1u);
  EXPECT_EQ(lot.PlaceCount(), 5);
  // Bays past the level's count stay hidden and never get a car.
  for (int id = 0; id < static_cast<int>(lot.parkingPlaces.size()); ++id)
    EXPECT_EQ(lot.parkingPlaces[id]->gameObject().activeSelf(), id < 5) << id;
  for (const auto& car : lot.curCars)
    EXPECT_LT(car->parkingPlace->ID, 5);
}

TEST(ParkingTest, LockedSpawnerSendsTheFirstCarAtTheFirstCheckAfterTheLockLifts) {
  CustomerWorld world({{kLot, 1}}, [](CustomerWorld& w) { w.parking->lockSpawnCars = true; });
  world.Run(20.0f);
  EXPECT_TRUE(world.parking->curCars.empty());
  world.parking->lockSpawnCars = false;
  world.Frame();
  EXPECT_EQ(world.parking->curCars.size(), 1u);
}

TEST(ParkingTest, FullLotSendsNoCarUntilABayIsGivenBack) {
  // Cars every 2 to 3 seconds fill the three bays long before the first one leaves.
  CustomerWorld world({{kLot, 1}, {keys::kAdvertisingLvl, 6}});
  Parking& lot = *world.parking;
  // No stands: every buyer walks straight back, so cars come and go by themselves.
  ASSERT_TRUE(world.RunUntil([&] { return lot.curCars.size() == 3; }, 60.0f));
  EXPECT_TRUE(lot.availableParkingPlaces.empty());
  const std::vector<platform::Ref<Car>> holders = lot.curCars;
  // While every bay is held nothing new is sent, however long the waits have run.
  ASSERT_TRUE(world.RunUntil([&] { return lot.curCars.size() < 3; }, 60.0f));
  for (const auto& car : lot.curCars)
    EXPECT_NE(std::find(holders.begin(), holders.end(), car), holders.end());
  // The bay given back is taken again once the spawner's wait after its last car is over (at
  // most 3 s; at its next check when that wait ran out while the lot was full).
  EXPECT_TRUE(world.RunUntil([&] { return lot.curCars.size() == 3; }, 3.0f));
}

TEST(ParkingTest, FreePlacesLabelCountsOnlyCarsThatHaveArrived) {
  CustomerWorld world({{kLot, 1}});
  Parking& lot = *world.parking;
  world.Frame();
  ASSERT_EQ(lot.curCars.size(), 1u);
  EXPECT_EQ(FreePlaces(lot), "3");  // driving in: its bay still shows as free
  ASSERT_TRUE(world.RunUntil([&] { return lot.parkedCarCount == 1; }, 30.0f));
  EXPECT_EQ(FreePlaces(lot), "2");
}

TEST(ParkingTest, UpgradeRowsCarryTheirExactTexts) {
  CustomerWorld world({{kLot, 1}});
  world.Frame();
  const auto place = world.parking->PlaceCountRow();
  ASSERT_TRUE(place);
  EXPECT_EQ(place->order, 0);
  EXPECT_EQ(place->lvl, 1);
  EXPECT_EQ(place->price, 60);
  EXPECT_FLOAT_EQ(place->percent, 7.0f);  // the table's length: the row has no slider
  EXPECT_EQ(place->discription,
            "PARKING PLACE\n<material=\"FredokaOne Bold\"><size=80%>+2 <alpha=#DA>places");
  const auto ad = world.parking->AdvertisingRow();
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->order, 1);
  EXPECT_EQ(ad->price, 35);
  // 60 / 6 − 60 / 8.5 cars per minute more at the shortest wait.
  EXPECT_EQ(ad->discription,
            "<size=82%>ADVERTISING\n<material=\"FredokaOne Bold\"><size=75%><alpha=#FF>+2.94 "
            "<alpha=#DA>visitor/min");
}

TEST(ParkingTest, PlaceCountUpgradeOpensItsBaysAndStoresTheLevel) {
  CustomerWorld world({{kLot, 1}});
  Parking& lot = *world.parking;
  world.Frame();
  GameData::SetPlayerMoney(1000);
  GameData::Default->UpdateUIMoney();
  lot.Load();
  ASSERT_EQ(world.manager().upgrades.size(), 2u);
  UpgradeElementUI& row = *world.manager().upgrades.front();
  row.button->onClick.Invoke();
  EXPECT_EQ(platform::Prefs::GetInt(keys::kParkingPlaceCountLvl), 1);
  EXPECT_EQ(lot.PlaceCount(), 5);
  EXPECT_TRUE(lot.parkingPlaces[4]->gameObject().activeSelf());
  EXPECT_EQ(GameData::GetPlayerMoney(), 940);
  // The next level's row took the bought one's place.
  ASSERT_EQ(world.manager().upgrades.size(), 2u);
  EXPECT_NE(world.manager().upgrades.back()->discription->text().find("+2"), std::string::npos);
}

// A fully upgraded lot has nothing left to buy: no row, and no marker whatever the money.
TEST(ParkingTest, LastLevelOffersNoRowAndNoMarker) {
  CustomerWorld world({{kLot, 1}, {keys::kParkingPlaceCountLvl, 6}, {keys::kAdvertisingLvl, 6}});
  Parking& lot = *world.parking;
  world.Frame();
  EXPECT_FALSE(lot.PlaceCountRow());
  EXPECT_FALSE(lot.AdvertisingRow());
  GameData::Default->AddMoney(1000000);
  EXPECT_FALSE(lot.upgradeIcon->activeSelf());
}

TEST(ParkingTest, MarkerPulsesFromItsRestingSizeEachTimeItShows) {
  CustomerWorld world({{kLot, 1}});
  Parking& lot = *world.parking;
  world.Frame();
  platform::Transform& marker = lot.upgradeIcon->transform();
  const float rest = marker.localScale().x;
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    GameData::Default->AddMoney(100);
    ASSERT_TRUE(lot.upgradeIcon->activeSelf());
    EXPECT_FLOAT_EQ(marker.localScale().x, rest);
    world.Run(0.2f);
    EXPECT_GT(marker.localScale().x, rest + 0.01f);  // on its way to 0.15
    GameData::SetPlayerMoney(0);
    GameData::Default->UpdateUIMoney();
    ASSERT_FALSE(lot.upgradeIcon->activeSelf());
  }
}

TEST(ParkingTest, DamagedStoredLevelIsKeptInsideTheTable) {
  CustomerWorld world({{kLot, 1}, {keys::kParkingPlaceCountLvl, 99}, {keys::kAdvertisingLvl, -3}});
  world.Frame();
  EXPECT_EQ(world.parking->curParkingPlaceCountLvl, 6);
  EXPECT_EQ(world.parking->curAdvertisingLvl, 0);
  EXPECT_EQ(world.parking->PlaceCount(), 20);
}

TEST(ParkingTest, FormatTwoDecimalsRoundsLikeTheLabelPattern) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{2.5f, "2.50"},
               {0.125f, "0.13"},
               {1.0f / 3.0f, "0.33"},
               {-0.001f, "0.00"},
               {12.0f, "12.00"},
               {1.0f / 0.0f, "0.00"},
               // Just below the half in binary, on it in seven digits: the digits decide.
               {2.675f, "2.68"},
               {1.005f, "1.01"},
               {0.005f, "0.01"},
               {-2.675f, "-2.68"},
               {0.0049f, "0.00"},
               {99.995f, "100.00"},
               {123456789.0f, "123456800.00"}};
  for (const auto& c : cases)
    EXPECT_EQ(FormatTwoDecimals(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace market::testing
