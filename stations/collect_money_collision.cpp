#include "stations/collect_money_collision.h"

#include "stations/cash_register.h"
#include "stations/load_place.h"

namespace market {

void CollectMoneyCollision::OnTriggerEnter(platform::Collider& other) {
  if (!IsPlayer(other) || !cashRegister) return;
  // A fresh visit starts again at the slow pace.
  StopRoutine(collectRoutine);
  collectRoutine = StartRoutine(cashRegister->CollectMoney());
}

void CollectMoneyCollision::OnTriggerExit(platform::Collider& other) {
  if (IsPlayer(other)) StopRoutine(collectRoutine);
}

}  // namespace market
