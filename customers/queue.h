#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace platform {
class Spline;
}

namespace market {

class Buyer;

// The line of buyers in front of a stand, laid along a spline; place 0 is the front. It only
// computes places and reports arrivals: the buyers walk themselves.
class Queue {
 public:
  using CameUpAction = std::function<void(Buyer&, std::int32_t)>;

  platform::Ref<platform::Spline> spline;
  // Places spanning the whole spline.
  float length = 0.0f;
  std::vector<platform::Ref<Buyer>> queue;
  // Element i runs when a buyer comes up at place i.
  std::vector<CameUpAction> cameUpActions;

  void Init();
  platform::Vec3 GetControlPoint() const;
  platform::Vec3 Add(Buyer& buyer);
  void Remove(Buyer& buyer);
  platform::Vec3 GetOrderPos(const Buyer& buyer) const;
  platform::Vec3 GetOrderPos(int index) const;
  void CameUp(Buyer& buyer);
  // The buyer's place, or -1 when it is not in line.
  int IndexOf(const Buyer& buyer) const;
};

}  // namespace market
