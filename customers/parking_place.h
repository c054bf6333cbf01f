#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/transform.h"

namespace market {

// One parking bay. Its points are in its own space, so a bay can be placed and turned freely.
class ParkingPlace : public platform::Component {
 public:
  // In front of the bay, where cars turn in and out.
  platform::Vec3 getPoint{0.0f};
  // Where a parked car stands.
  platform::Vec3 endPoint{0.0f};
  // Index in the lot's list of bays.
  int ID = 0;

  void Init(int id);
  platform::Vec3 GetPoint() const;
  platform::Vec3 EndPoint() const;
};

}  // namespace market
