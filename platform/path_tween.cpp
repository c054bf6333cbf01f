#include <cmath>

#include "platform/log.h"
#include "platform/transform.h"
#include "platform/tween.h"

namespace platform {
namespace {

// Shortest turn taking unit vector `from` onto unit vector `to`; half a turn about up (or right)
// when they are opposite, so a backward axis keeps the object upright.
Quat TurnBetween(Vec3 from, Vec3 to) {
  const float cosAngle = glm::clamp(glm::dot(from, to), -1.0f, 1.0f);
  Vec3 axis = glm::cross(from, to);
  if (glm::length(axis) < 1e-6f) {
    if (cosAngle > 0.0f) return kIdentityRotation;
    axis = std::abs(glm::dot(from, kUp)) < 0.99f ? kUp : kRight;
  }
  return glm::angleAxis(std::acos(cosAngle), glm::normalize(axis));
}

// Moves a transform along a Bezier path at constant speed, optionally facing the point a little
// ahead, and reports every waypoint it passes, in order, even several in one frame.
class PathTween final : public TweenCore {
 public:
  PathTween(Transform& t, BezierPath path, float duration, PathOptions options)
      : TweenCore(duration), transform_(t), path_(std::move(path)), options_(std::move(options)) {
    if (options_.lookAxis) {
      // The turn that brings the chosen local axis onto forward; LookRotation then aims forward.
      axisToForward_ = TurnBetween(glm::normalize(*options_.lookAxis), kForward);
    }
  }

 protected:
  void Show(float fraction, int) override {
    const float p = Clamp01(Eased(fraction));  // overshooting eases stop at the ends
    const Vec3 position = path_.PointAt(p);
    const Vec3 toAhead =
        path_.PointAt(std::min(p + options_.lookAhead, 1.0f), aheadHint_) - position;
    if (options_.lookAxis && glm::length(toAhead) > 1e-6f) {
      transform_.SetPositionAndRotation(position, LookRotation(toAhead) * axisToForward_);
    } else {
      transform_.SetPosition(position);  // at the very end the last heading stays
    }
    ReportWaypoints(path_.WaypointAt(p));
  }

  void ReleaseCallbacks() override {
    TweenCore::ReleaseCallbacks();
    options_.onWaypointChange = nullptr;
  }

 private:
  void ReportWaypoints(int reached) {
    const int step = reached > waypoint_ ? 1 : -1;
    while (waypoint_ != reached) {
      waypoint_ += step;
      if (options_.onWaypointChange) options_.onWaypointChange(waypoint_);
    }
  }

  Transform& transform_;
  BezierPath path_;
  BezierPath::Hint aheadHint_;  // the point ahead is found apart, so each keeps its own place
  PathOptions options_;
  Quat axisToForward_ = kIdentityRotation;
  int waypoint_ = 0;
};

}  // namespace

Tween Tween::Path(Transform& t, std::vector<BezierSegment> segments, float duration,
                  PathOptions options) {
  BezierPath path(t.position(), std::move(segments));
  return ScheduleOn(t,
                    std::make_shared<PathTween>(t, std::move(path), duration, std::move(options)));
}

Tween Tween::PathAtSpeed(Transform& t, std::vector<BezierSegment> segments, float speed,
                         PathOptions options) {
  BezierPath path(t.position(), std::move(segments));
  float duration = 0.0f;
  if (speed > 0.0f && std::isfinite(speed)) {
    duration = path.length() / speed;
  } else {
    Log::Error("Path speed " + std::to_string(speed) + " is not positive; \"" +
               t.gameObject().name + "\" goes straight to the end");
  }
  return ScheduleOn(t,
                    std::make_shared<PathTween>(t, std::move(path), duration, std::move(options)));
}

}  // namespace platform
