#include "platform/path.h"

#include <algorithm>

namespace platform {

BezierPath::BezierPath(Vec3 start, std::vector<BezierSegment> segments)
    : start_(start),
      segments_(std::move(segments)),
      cumulative_(Measure(kSubdivisions)),
      fine_(Measure(kSubdivisions * kStepsPerChord)) {}

std::vector<float> BezierPath::Measure(int steps) const {
  std::vector<float> cumulative;
  cumulative.reserve(segments_.size() * steps + 1);
  cumulative.push_back(0.0f);
  Vec3 previous = start_;
  for (int s = 0; s < static_cast<int>(segments_.size()); ++s) {
    for (int k = 1; k <= steps; ++k) {
      const Vec3 point = Bezier(s, static_cast<float>(k) / steps);
      cumulative.push_back(cumulative.back() + glm::distance(previous, point));
      previous = point;
    }
  }
  return cumulative;
}

Vec3 BezierPath::Bezier(int segment, float u) const {
  const BezierSegment& s = segments_[segment];
  const Vec3 a = waypoint(segment);
  const float v = 1.0f - u;
  return v * v * v * a + 3.0f * v * v * u * s.control1 + 3.0f * v * u * u * s.control2 +
         u * u * u * s.end;
}

namespace {

// Whether the binary search below would end at i: the first entry above the value is i + 1.
bool Holds(const std::vector<float>& table, int first, int last, int i, float value) {
  return i >= first && i < last && table[i] <= value && value < table[i + 1];
}

// Index i in [first, last) with table[i] <= value <= table[i + 1] (clamped), and how far along.
// A walker moves on a little each frame: the stretch `hint` of the last answer, or the next one,
// mostly holds the value, and then the search is skipped. The answer is the same either way.
std::pair<int, float> Locate(const std::vector<float>& table, int first, int last, float value,
                             int& hint) {
  int i = hint;
  if (!Holds(table, first, last, i, value) && !Holds(table, first, last, ++i, value)) {
    const auto after = std::upper_bound(table.begin() + first, table.begin() + last + 1, value);
    i = std::clamp(static_cast<int>(after - table.begin()) - 1, first, last - 1);
  }
  hint = i;
  const float span = table[i + 1] - table[i];
  return {i, span > 0.0f ? Clamp01((value - table[i]) / span) : 1.0f};
}

}  // namespace

Vec3 BezierPath::PointAt(float fraction, Hint& hint) const {
  if (segments_.empty()) return start_;
  const int chords = static_cast<int>(cumulative_.size()) - 1;
  const auto [chord, along] =
      Locate(cumulative_, 0, chords, Clamp01(fraction) * length(), hint.chord);
  // The same share of the chord's stretch of the finely measured curve.
  const int first = chord * kStepsPerChord;
  const int last = first + kStepsPerChord;
  const float target = fine_[first] + along * (fine_[last] - fine_[first]);
  const auto [step, within] = Locate(fine_, first, last, target, hint.step);
  constexpr int kStepsPerSegment = kSubdivisions * kStepsPerChord;
  const float u = (static_cast<float>(step % kStepsPerSegment) + within) / kStepsPerSegment;
  return Bezier(step / kStepsPerSegment, u);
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
