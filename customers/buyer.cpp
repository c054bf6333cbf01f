#include "customers/buyer.h"

#include "customers/queue.h"

namespace market {

void Buyer::StartServiced() {
  state = State::Serviced;
  servicedProgress = 0.0f;
}

void Buyer::ServicedUpdate(float t) {
  servicedProgress = t;
}

void Buyer::CancelServiced() {
  state = State::Wait;
}

void Buyer::EndServiced() {
  state = State::Walk;
  if (Queue* line = curQueue) {
    curQueue = nullptr;
    line->Remove(*this);
  }
}

void Buyer::ResetQueue() {
  if (state == State::Serviced || !curQueue) return;
  state = State::Wait;
  curQueue->CameUp(*this);
}

}  // namespace market
