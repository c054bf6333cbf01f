#pragma once

#include <cstdint>
#include <vector>

#include "platform/callback.h"
#include "platform/math.h"
#include "platform/nav_agent.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "stations/entity.h"

namespace market {

class Car;
class Emote;
class Queue;
class Register;
class SpriteRadialFill;

// A customer on foot: steps out of its parked car, visits one or more food stands and a cash
// register, queueing and being served at each, then walks back and gets in. Its progress runs on
// short distance watches and on the calls of the stands that serve it.
class Buyer : public Entity {
 public:
  enum class State { Idle = 0, Walk = 1, Serviced = 2, Wait = 3 };
  enum class Target { FoodRegister = 0, CashRegister = 1, Car = 2 };

  static constexpr float kQueueEntryRange = 3.0f;
  static constexpr float kArriveRange = 0.1f;

  State state = State::Idle;
  // What the cash register turns into money; each food stand adds its price.
  std::int32_t basketPrice = 0;
  // The queue of the stand it is visiting now.
  Queue* curQueue = nullptr;
  // Fraction of the running service, as its ring shows it.
  float servicedProgress = 0.0f;

  // The base set-up alone, for a buyer that has no car (a stand's own tests).
  using Entity::Init;

  // Called once, right after the buyer was made at its car's door.
  void Init(Car& car);
  // Walks to its current place in line again and reports when there.
  void ResetQueue();
  void StartServiced();
  void ServicedUpdate(float t);
  // The service broke off: the buyer keeps its place and waits again.
  void CancelServiced();
  void EndServiced();

  Target target() const { return target_; }
  platform::Vec3 targetPos() const { return targetPos_; }
  const std::vector<platform::Ref<Register>>& foodRegisters() const { return foodRegisters_; }

 private:
  void SetState(State s);
  void SetTargetPos(platform::Vec3 pos);
  void SetTarget();
  // A stand from the list at random; null when the list is empty.
  static Register* ChooseRegister(const std::vector<platform::Ref<Register>>& stands);
  // Heads for the stand's line entry with a think cloud of what it sells.
  void SetRegister(Register& stand);
  void PassQueueControlPoint();
  void GetInQueue();
  // Replaces the distance watch toward the current target.
  void Watch(platform::Callback<void()> action, float range);
  platform::Routine CameUpCheck(platform::Callback<void()> action, float range);
  void CarSeat();
  void ShowEmote(Emote& bubble);

  Target target_ = Target::FoodRegister;
  platform::Ref<platform::NavMeshAgent> navAgent_;
  platform::RoutineHandle cameUpRoutine_;
  std::uint32_t watchSerial_ = 0;
  platform::Ref<Car> car_;
  platform::Vec3 targetPos_{0.0f};
  platform::Ref<Emote> thinkCloud_;
  std::vector<platform::Ref<Register>> foodRegisters_;
  platform::Ref<SpriteRadialFill> loadCircle_;
  platform::Ref<Emote> emote_;
};

}  // namespace market
