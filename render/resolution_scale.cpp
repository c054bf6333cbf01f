#include "render/resolution_scale.h"

#include <algorithm>

namespace render {

float ResolutionScale::Update(double frameSeconds) {
  if (!(frameSeconds >= 0.0) || frameSeconds > kPauseSeconds) return scale_;
  missed_[frames_ % kWindow] = frameSeconds > kMissedSeconds;
  ++frames_;
  calm_ += frameSeconds;
  sinceRise_ += frameSeconds;
  if (frames_ < kWindow) return scale_;
  const auto misses = std::count(missed_.begin(), missed_.end(), true);
  if (misses * 2 > static_cast<long>(kWindow)) {
    // Going up did not hold: wait twice as long before the next try.
    if (sinceRise_ < kRiseHeldSeconds)
      calmNeeded_ = std::min(calmNeeded_ * 2.0, kLongestCalmSeconds);
    if (scale_ > kLowest) Change(std::max(scale_ * kStep, kLowest));
    calm_ = 0.0;
    frames_ = 0;
    return scale_;
  }
  if (misses == 0 && scale_ < 1.0f && calm_ >= calmNeeded_) {
    const float up = scale_ / kStep;
    Change(up > 0.97f ? 1.0f : up);
    sinceRise_ = 0.0;
  }
  return scale_;
}

void ResolutionScale::Change(float scale) {
  scale_ = scale;
  frames_ = 0;
  calm_ = 0.0;
  missed_.fill(false);
}

}  // namespace render
