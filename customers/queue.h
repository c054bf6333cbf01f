#pragma once

#include <vector>

#include "platform/callback.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/spline.h"

namespace market {

class Buyer;

// The line of buyers in front of a stand, laid along a spline: fraction 0 is the front, at the
// stand. It only works out places and tells buyers to walk to them; it never moves anybody.
class Queue {
 public:
  platform::Ref<platform::Spline> spline;
  // Number of places that span the whole spline (1.2 per unit of length).
  float length = 0.0f;
  // Front first; a buyer's index is its place.
  std::vector<platform::Ref<Buyer>> queue;
  // Element i runs when a buyer comes up at place i: the service places.
  std::vector<platform::Callback<void(Buyer&, int)>> cameUpActions;

  void Init();
  // The entry point buyers walk to before they join.
  platform::Vec3 GetControlPoint() const;
  // Joins at the back; returns the place to walk to.
  platform::Vec3 Add(Buyer& buyer);
  // The buyer is done here: the line moves up, buyers being served keep their places.
  void Remove(Buyer& buyer);
  platform::Vec3 GetOrderPos(const Buyer& buyer) const;
  platform::Vec3 GetOrderPos(int index) const;
  // The buyer stands on its place: runs that place's action, if it has one.
  void CameUp(Buyer& buyer);

  // -1 when the buyer is not in line.
  int IndexOf(const Buyer& buyer) const;
};

}  // namespace market
