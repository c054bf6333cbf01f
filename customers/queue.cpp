#include "customers/queue.h"

#include <algorithm>

#include "customers/buyer.h"
#include "platform/spline.h"

namespace market {

void Queue::Init() {
  queue.clear();
  cameUpActions.clear();
  length = spline ? 1.2f * spline->Length(0.0f, 1.0f) : 0.0f;
}

platform::Vec3 Queue::GetControlPoint() const {
  return spline ? spline->ControlPointWorld(1) : platform::Vec3(0.0f);
}

platform::Vec3 Queue::Add(Buyer& buyer) {
  queue.emplace_back(buyer);
  return GetOrderPos(buyer);
}

int Queue::IndexOf(const Buyer& buyer) const {
  for (std::size_t i = 0; i < queue.size(); ++i)
    if (queue[i].Get() == &buyer) return static_cast<int>(i);
  return -1;
}

void Queue::Remove(Buyer& buyer) {
  const int i = IndexOf(buyer);
  if (i < 0) return;
  queue.erase(queue.begin() + i);
  // The first waiting buyer from the freed place on takes it; buyers being served keep theirs.
  for (std::size_t j = i; j < queue.size(); ++j) {
    if (queue[j] && queue[j]->state != Buyer::State::Serviced) {
      platform::Ref<Buyer> mover = queue[j];
      queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(j));
      queue.insert(queue.begin() + i, mover);
      break;
    }
  }
  const auto line = queue;
  for (const auto& each : line)
    if (each) each->ResetQueue();
}

platform::Vec3 Queue::GetOrderPos(const Buyer& buyer) const {
  return GetOrderPos(IndexOf(buyer));
}

platform::Vec3 Queue::GetOrderPos(int index) const {
  if (!spline) return platform::Vec3(0.0f);
  float f = length > 0.0f ? static_cast<float>(index) / length : 1.0f;
  f = std::min(f, 1.0f);
  return spline->EvaluatePosition(f);
}

void Queue::CameUp(Buyer& buyer) {
  const int i = IndexOf(buyer);
  if (i >= 0 && i < static_cast<int>(cameUpActions.size())) cameUpActions[i](buyer, i);
}

}  // namespace market
