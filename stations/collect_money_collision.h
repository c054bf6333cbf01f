#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace market {

class CashRegister;

// The area beside the cash register where the player collects its stack.
class CollectMoneyCollision : public platform::Component {
 public:
  platform::Ref<CashRegister> cashRegister;
  platform::RoutineHandle collectRoutine;

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
};

}  // namespace market
