/*
 * Turns control points into a curve that can be looked up by distance. Rebuild samples CurveAt at
 * equal parameter steps and records the running chord length. ParameterAt searches those lengths
 * to turn a distance back into a parameter, which EvaluatePosition feeds to CurveAt, while Length
 * adds up the sampled chords. Both queries call EnsureBuilt first and need at least two samples.
 * The tables stay in local space and the transform is applied at query time, so moving the object
 * needs no rebuild.
 */
#include "platform/spline.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace platform {

void Spline::SetControlPoints(std::vector<Vec3> localPoints) {
  points_ = std::move(localPoints);
  dirty_ = true;
}

Vec3 Spline::ControlPointWorld(int index) const {
  if (points_.empty()) {
    Log::Error("Spline " + gameObject().name + " has no control points");
    return transform().position();
  }
  if (index < 0 || index >= controlPointCount()) {
    Log::Error("Spline " + gameObject().name + " has no control point " + std::to_string(index) +
               " (it has " + std::to_string(points_.size()) + ")");
    // There is at least one point here, so the upper bound is never below zero.
    index = std::clamp(index, 0, controlPointCount() - 1);
  }
  return transform().TransformPoint(points_[index]);
}

void Spline::Rebuild() {
  samples_.clear();
  distances_.clear();
  dirty_ = false;
  if (points_.empty()) return;
  const int segments = controlPointCount() - 1;
  // Neighbouring segments share a sample, hence the single extra one: 4 points give 3 segments and
  // 3 * 64 + 1 = 193 samples. One point gives one sample.
  const int count = segments * kSamplesPerSegment + 1;
  samples_.reserve(count);
  distances_.reserve(count);
  for (int i = 0; i < count; ++i) {
    const Vec3 p = CurveAt(static_cast<float>(i) / kSamplesPerSegment);
    distances_.push_back(i == 0 ? 0.0f : distances_.back() + glm::distance(samples_.back(), p));
    samples_.push_back(p);
  }
}

void Spline::EnsureBuilt() const {
  if (dirty_) const_cast<Spline*>(this)->Rebuild();
}

Vec3 Spline::CurveAt(float u) const {
  const int last = controlPointCount() - 1;
  if (last <= 0) return points_.front();
  // The end of the curve belongs to the last segment: with 4 points, u = 3 gives segment 2 and f =
  // 1.
  const int segment = std::clamp(static_cast<int>(std::floor(u)), 0, last - 1);
  const float f = std::clamp(u - static_cast<float>(segment), 0.0f, 1.0f);
  // The ends are continued by mirrored points, so the curve leaves them straight.
  auto point = [&](int i) {
    if (i < 0) return 2.0f * points_[0] - points_[1];
    if (i > last) return 2.0f * points_[last] - points_[last - 1];
    return points_[i];
  };
  const Vec3 p0 = point(segment - 1), p1 = point(segment), p2 = point(segment + 1),
             p3 = point(segment + 2);
  // Centripetal knots: the square root of the distance between neighbours. The floor keeps
  // repeated points from dividing by zero; their difference is below it anyway.
  auto knot = [](Vec3 a, Vec3 b) { return std::max(std::sqrt(glm::distance(a, b)), 1e-4f); };
  const float t0 = 0.0f, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
  // f covers the middle knot interval, so the curve passes through p1 at f = 0 and p2 at f = 1; p0
  // and p3 just shape the bend.
  const float t = t1 + f * (t2 - t1);
  auto mix = [t](Vec3 a, float ta, Vec3 b, float tb) {
    return ((tb - t) * a + (t - ta) * b) / (tb - ta);
  };
  // Barry and Goldman's pyramid.
  const Vec3 a1 = mix(p0, t0, p1, t1), a2 = mix(p1, t1, p2, t2), a3 = mix(p2, t2, p3, t3);
  const Vec3 b1 = mix(a1, t0, a2, t2), b2 = mix(a2, t1, a3, t3);
  return mix(b1, t1, b2, t2);
}

float Spline::ParameterAt(float distance, std::size_t* sample) const {
  // The first sample whose distance is beyond, then back one: the stretch that holds `distance`.
  const auto next = std::upper_bound(distances_.begin(), distances_.end(), distance);
  // The cap keeps i + 1 valid. With 193 samples the full length finds no later sample, so 192 is
  // cut to 191 and `within` becomes 1, which gives parameter 192 / 64 = 3. Fewer than two samples
  // would make the subtraction wrap around.
  const std::size_t i = std::min<std::size_t>(
      next == distances_.begin() ? 0 : next - distances_.begin() - 1, distances_.size() - 2);
  const float span = distances_[i + 1] - distances_[i];
  // The span is zero when the samples coincide, as they do if all the points are equal.
  const float within = span > 0.0f ? std::clamp((distance - distances_[i]) / span, 0.0f, 1.0f) : 0;
  if (sample) *sample = i;
  return (static_cast<float>(i) + within) / kSamplesPerSegment;
}

Vec3 Spline::SampleAt(float distance) const {
  std::size_t i = 0;
  const float u = ParameterAt(distance, &i);
  const float within = u * kSamplesPerSegment - static_cast<float>(i);
  // This point lies on the chord, not the curve, so the partial stretches in Length agree with the
  // distance table.
  return glm::mix(samples_[i], samples_[i + 1], within);
}

Vec3 Spline::EvaluatePosition(float t) const {
  EnsureBuilt();
  if (samples_.size() < 2) return points_.empty() ? transform().position() : ControlPointWorld(0);
  const float distance = Clamp01(t) * distances_.back();
  return transform().TransformPoint(CurveAt(ParameterAt(distance)));
}

Vec3 Spline::WorldVector(Vec3 local) const {
  // With w = 0 the translation drops out: a difference between points is rotated and scaled but
  // not moved.
  return Vec3(transform().localToWorldMatrix() * Vec4(local, 0.0f));
}

float Spline::Length(float from, float to) const {
  EnsureBuilt();
  if (samples_.size() < 2) return 0.0f;
  const float total = distances_.back();
  const float a = std::min(Clamp01(from), Clamp01(to)) * total;
  const float b = std::max(Clamp01(from), Clamp01(to)) * total;
  // Walk the sampled polyline in world space, so the transform's scale is honoured.
  float length = 0.0f;
  Vec3 previous = SampleAt(a);
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    // SampleAt supplies both ends, so just the samples strictly between them are added. Equal
    // fractions let none through and give 0.
    if (distances_[i] <= a || distances_[i] >= b) continue;
    length += glm::length(WorldVector(samples_[i] - previous));
    previous = samples_[i];
  }
  return length + glm::length(WorldVector(SampleAt(b) - previous));
}

}  // namespace platform
