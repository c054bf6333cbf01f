#pragma once

#include "platform/component.h"

namespace market {

// The parking lot. The lot's purchase, its upgrades and its car spawner build on these two
// calls, which the game manager makes at start-up and on every wallet change.
class Parking : public platform::Component {
 public:
  void Init();
  void UpdatePrice();
};

}  // namespace market
