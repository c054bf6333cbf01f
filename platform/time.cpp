/*
 * Turns a frame's measured seconds into the real and scaled steps and clocks.
 */
#include "platform/time.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Time::SetTimeScale(float scale) {
  timeScale_ = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f;
}

bool Time::BeginFrame(double rawSeconds) {
  const bool sane = std::isfinite(rawSeconds) && rawSeconds >= 0.0 && rawSeconds <= kWildDeltaTime;
  // A 0.5 s frame counts as 1/3 s yet returns true; a 2 s one is clamped alike but returns false.
  double dt = std::isfinite(rawSeconds) ? std::max(0.0, rawSeconds) : 0.0;
  dt = std::min(dt, static_cast<double>(kMaximumDeltaTime));
  unscaledDeltaTime_ = static_cast<float>(dt);
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  unscaledTime_ += dt;
  time_ += deltaTime_;
  ++frameCount_;
  return sane;
}

}  // namespace platform
