#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

// A smooth open curve through control points given in the local space of its transform
// (centripetal Catmull-Rom, which neither overshoots at sharp turns nor loops between close
// points). Positions are looked up from cached samples by distance along the curve, so fraction
// 0.5 is half way by length. The samples are rebuilt on the first use after the points change,
// or at once by Rebuild().
//
// Distances are measured in the transform's local space and scaled to world units by the
// transform: exact for a uniformly scaled transform, which is what paths in the level use.
class Spline : public Component {
 public:
  // Samples per stretch between two control points: positions by distance come out within about
  // 1e-4 of the length even where the curve speeds up sharply between unevenly spaced points.
  static constexpr int kSamplesPerSegment = 64;

  void SetControlPoints(std::vector<Vec3> localPoints);
  const std::vector<Vec3>& controlPoints() const { return points_; }
  int controlPointCount() const { return static_cast<int>(points_.size()); }

  // World position of a control point. An index out of range is logged and the nearest control
  // point returned; a spline without points gives its transform's position.
  Vec3 ControlPointWorld(int index) const;

  // World position at fraction t of the length (clamped to 0..1).
  Vec3 EvaluatePosition(float t) const;

  // World length of the curve between two fractions (clamped to 0..1, in either order).
  float Length(float from = 0.0f, float to = 1.0f) const;

  // Recomputes the cached samples now.
  void Rebuild();

 private:
  void EnsureBuilt() const;
  // Local point at curve parameter u: segment floor(u), position u - floor(u) within it.
  Vec3 CurveAt(float u) const;
  // Parameter and sample index at a local distance along the curve.
  float ParameterAt(float distance, std::size_t* sample = nullptr) const;
  Vec3 SampleAt(float distance) const;
  Vec3 WorldVector(Vec3 local) const;

  std::vector<Vec3> points_;
  mutable std::vector<Vec3> samples_;     // local, kSamplesPerSegment per segment plus the end
  mutable std::vector<float> distances_;  // local distance along the curve at each sample
  mutable bool dirty_ = true;
};

}  // namespace platform
