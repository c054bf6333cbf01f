#pragma once

#include <cstdint>

#include "platform/object.h"
#include "stations/entity.h"

namespace market {

class Queue;

// A customer on foot. Stands serve it through the calls below; its walking is its own.
class Buyer : public Entity {
 public:
  enum class State { Idle = 0, Walk = 1, Serviced = 2, Wait = 3 };

  State state = State::Idle;
  std::int32_t basketPrice = 0;
  // The queue of the stand it is visiting now.
  Queue* curQueue = nullptr;
  // Fraction shown on the ring above its head during a service.
  float servicedProgress = 0.0f;

  void StartServiced();
  void ServicedUpdate(float t);
  // A service was broken off: back to waiting in line.
  void CancelServiced();
  // Served: leaves the line.
  void EndServiced();
  // Walks back to its place in line and reports it again on arrival.
  void ResetQueue();
};

}  // namespace market
