#include <gtest/gtest.h>

#include <algorithm>

#include "customers/car.h"
#include "customers/parking_place.h"
#include "tests/customers/customer_world.h"
#include "tests/platform/math_expect.h"

namespace market::testing {
namespace {

using platform::Vec3;
using platform::testing::Near;

TEST(CarRowTest, FirstRowHoldsFifteenBaysAndEveryLaterRowThirty) {
  const struct {
    int id, row;
  } cases[] = {{0, 0}, {14, 0}, {15, 1}, {44, 1}, {45, 2}, {74, 2}, {75, 3}};
  for (const auto& c : cases)
    EXPECT_EQ(Car::RowOf(c.id), c.row) << "bay " << c.id;
}

TEST(CarPathTest, DriveInToTheFirstRowEndsItsFirstLegAtTheRowEntry) {
  const Vec3 row0{9, 0, -5}, spawn{45, 0, -5}, get{3, 0, -7}, end{3, 0, -9.5f};
  const auto path = Car::DriveInPath(spawn, get, end, row0, row0);
  ASSERT_EQ(path.size(), 2u);
  const Vec3 entry = row0 + Vec3(-1.25f, 0, 1.25f);
  EXPECT_TRUE(Near(path[0].end, entry));
  // With the bay in row 0 there is no direction between the rows: the control is the entry.
  EXPECT_TRUE(Near(path[0].control2, entry));
  EXPECT_TRUE(Near(path[0].control1, entry + Vec3(-2, 0, 0)));
  // The turn point sits on the in-lane level with the bay; the car comes into the bay from it.
  const Vec3 turn{3, 0, entry.z};
  EXPECT_TRUE(Near(path[1].control1, turn + Vec3(-2, 0, 0)));
  EXPECT_TRUE(Near(path[1].control2, turn + Vec3(0, 0, 2)));
  EXPECT_TRUE(Near(path[1].end, end));
}

TEST(CarPathTest, StartingOnTheRowCentreGivesAZeroDirection) {
  const Vec3 row0{9, 0, -5};
  const auto path = Car::DriveInPath(row0, {3, 0, -7}, {3, 0, -9.5f}, row0, row0);
  EXPECT_TRUE(Near(path[0].control1, row0 + Vec3(-1.25f, 0, 1.25f)));
}

TEST(CarPathTest, BackOutAndDriveOutPassTheOutLane) {
  const Vec3 row0{9, 0, -5}, row1{9, 0, -15}, spawn{45, 0, -5}, get{0, 0, -17};
  const auto back = Car::BackOutPath(get, row1, spawn);
  ASSERT_EQ(back.size(), 1u);
  const Vec3 lane{0, 0, -16.25f};
  EXPECT_TRUE(Near(back[0].control1, lane));
  EXPECT_TRUE(Near(back[0].control2, lane));
  EXPECT_NEAR(glm::length(back[0].end - lane), 3.0f, 1e-4f);
  EXPECT_GT(glm::length(back[0].end - spawn), glm::length(lane - spawn));  // away from the road

  const auto out = Car::DriveOutPath(back[0].end, get, row0, row1, spawn);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_TRUE(Near(out[0].end, row1 + Vec3(1.25f, 0, -1.25f)));
  EXPECT_TRUE(Near(out[1].end, spawn + Vec3(1.25f, 0, -1.25f)));
}

// A locked lot whose parked cars keep their buyers to themselves, so a test decides when each
// car's buyer gets in.
class ExitQueueTest : public ::testing::Test {
 protected:
  ExitQueueTest()
      : world({{"Parking Lot", 1}}, [](CustomerWorld& w) {
          w.parking->lockSpawnCars = true;
          w.stationWorld->layout.buyer = {};
        }) {}

  Car& Send() {
    world.parking->SpawnCar();
    return *world.parking->curCars.back();
  }

  CustomerWorld world;
};

TEST_F(ExitQueueTest, CarsBackOutOneAtATimeInTheOrderTheirBuyersGotIn) {
  world.Frame();
  Car& first = Send();
  Car& second = Send();
  ASSERT_TRUE(world.RunUntil([&] { return world.parking->parkedCarCount == 2; }, 30.0f));
  auto& ticket = world.manager().parkingTicket;
  // Both buyers get in in the same frame; the second car has the shorter way out or not, it
  // waits all the same.
  first.Seat();
  second.Seat();
  ASSERT_EQ(ticket.size(), 2u);
  const Vec3 parked = second.transform().position();
  const platform::Ref<Car> firstRef(first);
  while (ticket.front() == firstRef) {
    ASSERT_EQ(second.transform().position(), parked);
    world.Frame();
  }
  // The first car has reached its row's exit: its bay is free again though it still drives.
  EXPECT_TRUE(firstRef);
  EXPECT_EQ(ticket.front(), &second);
  EXPECT_NE(std::find(world.parking->availableParkingPlaces.begin(),
                      world.parking->availableParkingPlaces.end(), first.parkingPlace->ID),
            world.parking->availableParkingPlaces.end());
  world.Run(0.5f);
  EXPECT_NE(second.transform().position(), parked);
}

// Cars can go while they wait: one torn down in the middle of its wait, one at the front before
// it let the line go. Neither may hold up the car behind them.
TEST_F(ExitQueueTest, CarsRemovedWhileWaitingLetTheLastOneGo) {
  world.Frame();
  Car& front = Send();
  Car& middle = Send();
  Car& last = Send();
  ASSERT_TRUE(world.RunUntil([&] { return world.parking->parkedCarCount == 3; }, 30.0f));
  front.Seat();
  middle.Seat();
  last.Seat();
  world.Frame();
  const Vec3 parked = last.transform().position();
  platform::Scene& scene = world.scene();
  scene.Destroy(middle.gameObject());
  world.Frame();
  scene.Destroy(front.gameObject());
  world.Frame();
  ASSERT_EQ(last.transform().position(), parked) << "it waited behind the others until now";
  world.Run(0.5f);
  EXPECT_NE(last.transform().position(), parked);
  EXPECT_EQ(world.manager().parkingTicket.front(), &last);
}

TEST_F(ExitQueueTest, BayIsFreeForANewCarOnceTheOldOneHasBackedOut) {
  world.Frame();
  Car& old = Send();
  const int bay = old.parkingPlace->ID;
  ASSERT_TRUE(world.RunUntil([&] { return world.parking->parkedCarCount == 1; }, 30.0f));
  old.Seat();
  ASSERT_TRUE(world.RunUntil([&] { return world.parking->curCars.empty(); }, 30.0f));
  const platform::Ref<Car> oldRef(old);
  EXPECT_TRUE(oldRef);  // still driving away
  EXPECT_NE(std::find(world.parking->availableParkingPlaces.begin(),
                      world.parking->availableParkingPlaces.end(), bay),
            world.parking->availableParkingPlaces.end());
  world.parking->lockSpawnCars = false;
  world.Frame();
  EXPECT_EQ(world.parking->curCars.size(), 1u);
  // Removed at the end of its drive, and the exit queue is empty again.
  ASSERT_TRUE(world.RunUntil([&] { return !oldRef; }, 30.0f));
  EXPECT_TRUE(world.manager().parkingTicket.empty());
}

}  // namespace
}  // namespace market::testing
