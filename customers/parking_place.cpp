/*
 * Numbers a parking bay and works out its two local points in world space on demand.
 */
#include "customers/parking_place.h"

namespace market {

void ParkingPlace::Init(int id) {
  ID = id;
}

platform::Vec3 ParkingPlace::GetPoint() const {
  return transform().TransformPoint(getPoint);
}

platform::Vec3 ParkingPlace::EndPoint() const {
  return transform().TransformPoint(endPoint);
}

}  // namespace market
