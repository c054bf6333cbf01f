#pragma once

#include <optional>
#include <vector>

#include "platform/callback.h"
#include "platform/math.h"

namespace platform {

// One cubic Bezier piece of a path: it runs from the previous waypoint to `end`; `control1` lies
// next to the previous waypoint and `control2` next to `end`.
struct BezierSegment {
  Vec3 control1;
  Vec3 control2;
  Vec3 end;
};

// A path of cubic Bezier segments from a start point, walked at constant speed: each segment is
// measured as a polyline of kSubdivisions chords, and a fraction of the path maps to the point at
// that fraction of the measured length. Inside a chord the point is placed on the curve itself,
// by a finer table, so the speed holds within chords too and not only from chord to chord.
class BezierPath {
 public:
  static constexpr int kSubdivisions = 10;
  static constexpr int kStepsPerChord = 8;

  BezierPath(Vec3 start, std::vector<BezierSegment> segments);

  float length() const { return cumulative_.back(); }
  int waypointCount() const { return static_cast<int>(segments_.size()) + 1; }
  Vec3 waypoint(int index) const { return index == 0 ? start_ : segments_[index - 1].end; }

  // Where a walker's last point was found in each table, where its next one mostly is too. A
  // walker that follows two points (one a little ahead of the other) keeps one for each.
  struct Hint {
    int chord = 0;
    int step = 0;
  };
  // Point at `fraction` (clamped to 0..1) of the length.
  Vec3 PointAt(float fraction) const { return PointAt(fraction, hint_); }
  Vec3 PointAt(float fraction, Hint& hint) const;
  // The last waypoint at or behind `fraction`: 0 at the start, waypointCount() - 1 at the end.
  int WaypointAt(float fraction) const;

 private:
  Vec3 Bezier(int segment, float u) const;
  // Cumulative lengths of `steps` chords per segment.
  std::vector<float> Measure(int steps) const;

  Vec3 start_;
  std::vector<BezierSegment> segments_;
  std::vector<float> cumulative_;  // the measure: length up to each of kSubdivisions per segment
  std::vector<float> fine_;        // the same with kStepsPerChord steps per chord
  mutable Hint hint_;
};

// How a path tween turns and reports. Without `lookAxis` the rotation is left alone.
struct PathOptions {
  // Local axis turned toward the point `lookAhead` of the path's length ahead: kForward drives
  // nose first, -kForward tail first.
  std::optional<Vec3> lookAxis;
  float lookAhead = 0.01f;
  // Called with the new waypoint index (the start is 0) each time the current waypoint changes.
  Callback<void(int)> onWaypointChange;
};

}  // namespace platform
