#include "customers/queue.h"

#include <algorithm>

#include "customers/buyer.h"
#include "platform/log.h"

namespace market {

void Queue::Init() {
  queue.clear();
  cameUpActions.clear();
  length = spline ? 1.2f * spline->Length(0.0f, 1.0f) : 0.0f;
  if (spline) spline->Rebuild();
}

platform::Vec3 Queue::GetControlPoint() const {
  return spline ? spline->ControlPointWorld(1) : platform::Vec3(0.0f);
}

platform::Vec3 Queue::Add(Buyer& buyer) {
  // One place per buyer: a second join keeps the place it has.
  if (const int i = IndexOf(buyer); i >= 0) return GetOrderPos(i);
  queue.emplace_back(&buyer);
  return GetOrderPos(static_cast<int>(queue.size()) - 1);
}

int Queue::IndexOf(const Buyer& buyer) const {
  for (std::size_t i = 0; i < queue.size(); ++i)
    if (queue[i].Get() == &buyer) return static_cast<int>(i);
  return -1;
}

platform::Vec3 Queue::GetOrderPos(const Buyer& buyer) const {
  return GetOrderPos(std::max(0, IndexOf(buyer)));
}

platform::Vec3 Queue::GetOrderPos(int index) const {
  if (!spline) return platform::Vec3(0.0f);
  // A spline of no length has one place for everybody.
  const float f = length > 0.0f ? std::min(static_cast<float>(index) / length, 1.0f) : 0.0f;
  return spline->EvaluatePosition(f);
}

void Queue::CameUp(Buyer& buyer) {
  const int i = IndexOf(buyer);
  if (i >= 0 && i < static_cast<int>(cameUpActions.size())) {
    // A copy: the action may add places (a cashier upgrade) while it runs.
    const auto action = cameUpActions[i];
    action(buyer, i);
  }
}

void Queue::Remove(Buyer& buyer) {
  const int i = IndexOf(buyer);
  if (i < 0) {
    platform::Log::Error("A buyer left a queue it was not in");
    return;
  }
  queue.erase(queue.begin() + i);
  // Buyers being served stay where they are; the first one who is not takes the freed place.
  for (std::size_t j = i; j < queue.size(); ++j) {
    if (queue[j] && queue[j]->state == Buyer::State::Serviced) continue;
    std::rotate(queue.begin() + i, queue.begin() + j, queue.begin() + j + 1);
    break;
  }
  // Resets can start services that end and leave at once, so walk a snapshot and skip anybody
  // who has left meanwhile.
  const std::vector<platform::Ref<Buyer>> line = queue;
  for (const platform::Ref<Buyer>& b : line)
    if (b && IndexOf(*b) >= 0) b->ResetQueue();
}

}  // namespace market
