#pragma once

#include <cstdint>

namespace platform {

// The engine's clocks. Scaled time drives gameplay; unscaled (real) time runs on while the game is
// paused or slowed. Headless runs advance both by the fixed step.
class Time {
 public:
  // Longest frame the game simulates; a longer frame (a stall, a hidden tab) is clamped to this.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
  // Frames longer than this are worth a log line: something stalled.
  static constexpr float kWildDeltaTime = 1.0f;
  // Slack when timed waits and tweens compare summed frame steps with a duration: float steps
  // (1/60 is not exact) must not cost an extra frame.
  static constexpr double kStepTolerance = 1e-5;

  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale);
  std::int64_t frameCount() const { return frameCount_; }

  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int displayRefreshRate() const { return displayRefreshRate_; }
  void SetDisplayRefreshRate(int hz) { displayRefreshRate_ = hz; }

  // Starts a frame that took `rawSeconds` of real time. Returns false when the value was wild
  // (not finite, negative or very long) and had to be replaced; the caller logs it.
  bool BeginFrame(double rawSeconds);

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  float timeScale_ = 1.0f;
  std::int64_t frameCount_ = 0;
  int targetFrameRate_ = -1;
  int displayRefreshRate_ = 60;
};

}  // namespace platform
