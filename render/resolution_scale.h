#pragma once

#include <array>
#include <cstddef>

namespace render {

// How much of the screen's resolution the 3D scene is drawn at, from the frames' intervals: full
// while the frames keep their budget, lower when most recent frames miss it (in one step, or in a
// longer one sized to the overshoot when the frames are far too slow), and back up
// after a calm spell (a spell that doubles each time a rise does not hold for kRiseHeldSeconds).
// The overlay and the world's labels are always drawn at full resolution, so text and buttons stay
// sharp.
class ResolutionScale {
 public:
  static constexpr double kBudgetSeconds = 1.0 / 60.0;
  // A frame later than this missed its display refresh.
  static constexpr double kMissedSeconds = kBudgetSeconds * 1.5;
  // Longer intervals are pauses (a hidden tab, a debugger), not slow frames.
  static constexpr double kPauseSeconds = 0.5;
  static constexpr float kStep = 0.85f;
  static constexpr float kLowest = 0.5f;
  static constexpr std::size_t kWindow = 30;     // frames judged together
  static constexpr double kWindowSeconds = 1.0;  // or fewer frames, once they last this long
  static constexpr double kFirstCalmSeconds = 2.0;
  static constexpr double kLongestCalmSeconds = 32.0;
  static constexpr double kRiseHeldSeconds = 4.0;

  // Feeds one frame's interval; returns the scale for the next frame.
  float Update(double frameSeconds);
  float scale() const { return scale_; }

 private:
  void Change(float scale);

  float scale_ = 1.0f;
  std::array<bool, kWindow> missed_{};
  std::array<double, kWindow> seconds_{};
  std::size_t frames_ = 0;  // frames in the window since the last change
  double calm_ = 0.0;       // seconds without a missed window since the last change
  double calmNeeded_ = kFirstCalmSeconds;
  double sinceRise_ = kLongestCalmSeconds;  // seconds since the scale last went up
};

}  // namespace render
