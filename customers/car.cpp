/*
 * Takes a car through its visit as a chain in which the end of each drive starts the next step.
 * Init drives it into the bay, Get counts it as parked and sends out its buyer, and Seat puts it
 * in the game manager's parkingTicket line. At the front of that line it backs out, Leave frees
 * the bay and starts the drive out, and End removes the car. The line is shared between cars: one
 * keeps the front from its back-out until waypoint 1 of its drive out, and those behind it wait.
 */
#include "customers/car.h"

#include <algorithm>
#include <string>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "customers/parking.h"
#include "customers/parking_place.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace market {
namespace {

using platform::BezierSegment;
using platform::Vec3;

// Lanes run beside the row centres: in on the forward-left side, out on the back-right side.
constexpr Vec3 kInLane{-1.25f, 0.0f, 1.25f};
constexpr Vec3 kOutLane{1.25f, 0.0f, -1.25f};
constexpr int kFirstRowBays = 15;
constexpr int kRowBays = 30;
constexpr float kBackOutSpeedFactor = 0.5f;
constexpr float kBackOutRunOn = 3.0f;
constexpr float kControlReach = 2.0f;

// Gives a zero vector for points that coincide instead of dividing by zero, so the control point
// falls on its corner. Bays of row 0 rely on this, since firstRow and row are then equal.
Vec3 Direction(Vec3 v) {
  const float length = glm::length(v);
  return length > 0.00001f ? v / length : Vec3(0.0f);
}

float CarSpeed() {
  return GameData::Default ? GameData::Default->carSpeed : 0.0f;
}

}  // namespace

// Adding 15 treats the short first row as the second half of a full one: id 14 gives 29 / 30 = 0,
// id 15 gives 30 / 30 = 1 and id 45 gives 60 / 30 = 2.
int Car::RowOf(int id) {
  return (id + kFirstRowBays) / kRowBays;
}

// Both control points of a curve sit near a corner that the car rounds without passing through it:
// entry for the first curve, turn for the second. With row at (0, 0, 10) and bayGet at (6, 0, 10),
// the first curve ends at (-1.25, 0, 11.25) and the second bends around (6, 0, 11.25) on its way
// to bayEnd.
std::vector<BezierSegment> Car::DriveInPath(Vec3 from, Vec3 bayGet, Vec3 bayEnd, Vec3 firstRow,
                                            Vec3 row) {
  const Vec3 entry = firstRow + kInLane;
  const Vec3 rowEntry = row + kInLane;
  const Vec3 turn(bayGet.x, bayGet.y, rowEntry.z);
  return {
      {entry + kControlReach * Direction(firstRow - from),
       entry + kControlReach * Direction(firstRow - row), rowEntry},
      {turn + kControlReach * Direction(turn - rowEntry),
       turn + kControlReach * Direction(turn - bayEnd), bayEnd},
  };
}

// Runs 3 units past the lane point on the side away from the spawn point. Moving there tail first
// leaves the nose toward the way out, where DriveOutPath takes over.
std::vector<BezierSegment> Car::BackOutPath(Vec3 bayGet, Vec3 row, Vec3 spawn) {
  const Vec3 lane(bayGet.x, bayGet.y, row.z - 1.25f);
  const Vec3 end = lane + kBackOutRunOn * Direction(lane - spawn);
  return {{lane, lane, end}};
}

std::vector<BezierSegment> Car::DriveOutPath(Vec3 from, Vec3 bayGet, Vec3 firstRow, Vec3 row,
                                             Vec3 spawn) {
  const Vec3 rowExit = row + kOutLane;
  const Vec3 lane(bayGet.x, bayGet.y, rowExit.z);
  const Vec3 exit = firstRow + kOutLane;
  return {
      {lane + kControlReach * Direction(lane - (from + kOutLane)),
       lane + kControlReach * Direction(lane - rowExit), rowExit},
      {exit + kControlReach * Direction(firstRow - row),
       exit + kControlReach * Direction(firstRow - spawn), spawn + kOutLane},
  };
}

Vec3 Car::DoorPos() const {
  return transform().TransformPoint(doorPos);
}

Car::Rows Car::RowsOfBay() const {
  const GameManager& manager = *GameManager::Instance;
  const auto& rows = manager.parkingRowPos;
  if (rows.empty()) {
    platform::Log::Error("The parking lot has no rows; cars drive straight from the spawn point");
    return {manager.carSpawnPos, manager.carSpawnPos};
  }
  const int row = RowOf(parkingPlace ? parkingPlace->ID : 0);
  // A car without a bay never gets in here, as its row is 0 and the list is not empty, so
  // parkingPlace can be read below.
  if (row >= static_cast<int>(rows.size())) {
    // A bay beyond the rows laid out uses the last row rather than reading past the list.
    platform::Log::Error("Parking bay " + std::to_string(parkingPlace->ID) + " needs row " +
                         std::to_string(row) + "; the lot has " + std::to_string(rows.size()));
    return {rows.front(), rows.back()};
  }
  return {rows.front(), rows[row]};
}

void Car::Init(ParkingPlace& place) {
  thisTransform_ = &transform();
  parkingPlace = &place;
  const Rows rows = RowsOfBay();
  platform::PathOptions options;
  options.lookAxis = -platform::kForward;  // the models face their local back
  platform::Tween::PathAtSpeed(*thisTransform_,
                               DriveInPath(thisTransform_->position(), place.GetPoint(),
                                           place.EndPoint(), rows.first, rows.own),
                               CarSpeed(), std::move(options))
      .OnComplete([this] { Get(); });
}

void Car::Get() {
  GameManager* manager = GameManager::Instance.Get();
  if (!manager) return;
  if (manager->parking) manager->parking->AddParkedCar();
  manager->SpawnBuyer(*this, DoorPos());
}

void Car::Seat() {
  StartRoutine(TakeItBack());
}

platform::Routine Car::TakeItBack() {
  auto& ticket = GameManager::Instance->parkingTicket;
  ticket.emplace_back(this);
  // Named, not a temporary in the await: g++ 12 would destroy the temporary twice.
  platform::WaitUntil ourTurn([&ticket, this] {
    // A car removed before it let the line go must not hold everybody behind it.
    while (!ticket.empty() && !ticket.front())
      ticket.pop_front();
    return !ticket.empty() && ticket.front() == this;
  });
  co_await ourTurn;
  const GameManager& manager = *GameManager::Instance;
  platform::PathOptions options;
  options.lookAxis = platform::kForward;  // tail first
  platform::Tween::PathAtSpeed(
      *thisTransform_, BackOutPath(parkingPlace->GetPoint(), RowsOfBay().own, manager.carSpawnPos),
      CarSpeed() * kBackOutSpeedFactor, std::move(options))
      .OnComplete([this] { Leave(); });
}

void Car::Leave() {
  // Gives the bay back once only, whoever calls.
  if (leaving_) return;
  leaving_ = true;
  GameManager& manager = *GameManager::Instance;
  if (manager.parking) {
    // The bay is free again before the drive out starts, so the lot may send a new car to it while
    // this one is still leaving.
    manager.parking->RemoveCar(*this);
    manager.parking->RemoveParkedCar();
  }
  const Rows rows = RowsOfBay();
  platform::PathOptions options;
  options.lookAxis = -platform::kForward;
  options.onWaypointChange = [this](int i) { WayPointChange(i); };
  platform::Tween::PathAtSpeed(*thisTransform_,
                               DriveOutPath(thisTransform_->position(), parkingPlace->GetPoint(),
                                            rows.first, rows.own, manager.carSpawnPos),
                               CarSpeed(), std::move(options))
      .OnComplete([this] { End(); });
}

// Pops the line only while this car is at its front, so the extra call from End cannot take away
// the turn of the next car.
void Car::WayPointChange(int i) {
  if (i != 1) return;
  auto& ticket = GameManager::Instance->parkingTicket;
  if (!ticket.empty() && ticket.front() == this) ticket.pop_front();
}

void Car::End() {
  // A drive so short that it skipped its lane still lets the next car go.
  WayPointChange(1);
  gameObject().scene().Destroy(gameObject());
}

}  // namespace market
