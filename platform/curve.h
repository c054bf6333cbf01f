#pragma once

#include <vector>

namespace platform {

// A key of a designer curve: the value at a time, and the slopes (value per unit of time) with
// which the curve arrives at and leaves it. An infinite tangent holds the value (a step).
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

// A curve drawn by a designer: cubic Hermite segments between keys, flat outside them (the first
// key's value before it, the last key's after it). An empty curve reads 0.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0 = 0.0f, float v0 = 0.0f, float t1 = 1.0f, float v1 = 1.0f);
  // S-curve from (t0, v0) to (t1, v1), flat at both ends.
  static AnimationCurve EaseInOut(float t0 = 0.0f, float v0 = 0.0f, float t1 = 1.0f,
                                  float v1 = 1.0f);

  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return keys_; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace platform
