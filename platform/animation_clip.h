#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

// A named point of a clip that calls the handler bound under `function` on the animated object
// (the walk cycle's footfalls call "Step").
struct AnimationEvent {
  float normalizedTime = 0.0f;  // 0 = clip start, 1 = clip end
  std::string function;
};

// One motion of a character as the renderer poses it (idle, walk, run...): its length, whether it
// cycles, and its events in time order.
struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds at speed 1
  bool loop = true;
  std::vector<AnimationEvent> events;

  // Keeps the events in time order, which is the order they fire within a cycle.
  AnimationClip& AddEvent(float normalizedTime, std::string function) {
    const auto at =
        std::upper_bound(events.begin(), events.end(), normalizedTime,
                         [](float t, const AnimationEvent& e) { return t < e.normalizedTime; });
    events.insert(at, AnimationEvent{normalizedTime, std::move(function)});
    return *this;
  }
};

}  // namespace platform
