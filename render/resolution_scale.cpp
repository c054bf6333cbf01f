#include "render/resolution_scale.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace render {

float ResolutionScale::Update(double frameSeconds) {
  if (!(frameSeconds >= 0.0) || frameSeconds > kPauseSeconds) return scale_;
  missed_[frames_ % kWindow] = frameSeconds > kMissedSeconds;
  seconds_[frames_ % kWindow] = frameSeconds;
  ++frames_;
  calm_ += frameSeconds;
  sinceRise_ += frameSeconds;
  // Slow frames are judged after a second rather than after a window's worth of them.
  const std::size_t judged = std::min(frames_, kWindow);
  const double spell = std::accumulate(seconds_.begin(), seconds_.begin() + judged, 0.0);
  if (frames_ < kWindow && spell < kWindowSeconds) return scale_;
  const auto misses = std::count(missed_.begin(), missed_.begin() + judged, true);
  if (misses * 2 > static_cast<long>(judged)) {
    // Going up did not hold: wait twice as long before the next try.
    if (sinceRise_ < kRiseHeldSeconds)
      calmNeeded_ = std::min(calmNeeded_ * 2.0, kLongestCalmSeconds);
    // The pixels' cost goes with the square of the scale: far slower frames take a longer step,
    // aimed at frames just inside the miss line.
    const float aim =
        scale_ * static_cast<float>(std::sqrt(kMissedSeconds * judged / std::max(spell, 1e-6)));
    if (scale_ > kLowest) Change(std::max(std::min(aim, scale_ * kStep), kLowest));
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
  seconds_.fill(0.0);
}

}  // namespace render
