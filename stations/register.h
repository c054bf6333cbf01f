#pragma once

#include "platform/component.h"

namespace market {

// Base of the food stands and cash registers. The game manager brings every one up at start-up
// and asks them all to refresh their price displays whenever the wallet changes.
class Register : public platform::Component {
 public:
  // Comes up bought (from its stored key or its configuration) or shows its buy place.
  virtual void Init() = 0;
  // Shows whether the player can afford what the stand offers.
  virtual void UpdatePrice() = 0;
};

}  // namespace market
