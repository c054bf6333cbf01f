#include "platform/path.h"

#include <algorithm>

namespace platform {

BezierPath::BezierPath(Vec3 start, std::vector<BezierSegment> segments)
    : start_(start), segments_(std::move(segments)) {
  cumulative_.reserve(segments_.size() * kSubdivisions + 1);
  cumulative_.push_back(0.0f);
  Vec3 previous = start_;
  for (int s = 0; s < static_cast<int>(segments_.size()); ++s) {
    for (int k = 1; k <= kSubdivisions; ++k) {
      const Vec3 point = Bezier(s, static_cast<float>(k) / kSubdivisions);
      cumulative_.push_back(cumulative_.back() + glm::distance(previous, point));
      previous = point;
    }
  }
}

Vec3 BezierPath::Bezier(int segment, float u) const {
  const BezierSegment& s = segments_[segment];
  const Vec3 a = waypoint(segment);
  const float v = 1.0f - u;
  return v * v * v * a + 3.0f * v * v * u * s.control1 + 3.0f * v * u * u * s.control2 +
         u * u * u * s.end;
}

Vec3 BezierPath::PointAt(float fraction) const {
  if (segments_.empty()) return start_;
  const float distance = Clamp01(fraction) * length();
  // The chord holding `distance`; the curve parameter runs linearly along it.
  const int chords = static_cast<int>(cumulative_.size()) - 1;
  const auto after = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
  const int chord = std::clamp(static_cast<int>(after - cumulative_.begin()) - 1, 0, chords - 1);
  const float span = cumulative_[chord + 1] - cumulative_[chord];
  const float along = span > 0.0f ? Clamp01((distance - cumulative_[chord]) / span) : 1.0f;
  const int segment = chord / kSubdivisions;
  const float u = (static_cast<float>(chord % kSubdivisions) + along) / kSubdivisions;
  return Bezier(segment, u);
}

int BezierPath::WaypointAt(float fraction) const {
  const float distance = Clamp01(fraction) * length();
  int index = 0;
  for (int s = 1; s <= static_cast<int>(segments_.size()); ++s) {
    if (cumulative_[s * kSubdivisions] <= distance) index = s;
  }
  return index;
}

}  // namespace platform
