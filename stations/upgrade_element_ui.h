#pragma once

#include "platform/component.h"

namespace market {

// One row of the upgrade panel.
class UpgradeElementUI : public platform::Component {
 public:
  // Shows whether the player can afford the row.
  void UpdatePrice();
};

}  // namespace market
