#pragma once

#include <memory>
#include <vector>

#include "core/singleton.h"
#include "platform/camera.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "player/follow_target.h"

namespace market {

// Moves the camera rig after the first of a priority list of targets. The rig never turns while
// following; other code lends the camera to a target of lower order for a while and it glides
// back when the loan runs out.
class CameraController : public platform::Component, public ISingleton {
 public:
  // How strongly the return glide pulls per second of game time.
  static constexpr float kReturnPull = 6.66f;
  // The return ends, and following resumes, this close to the goal.
  static constexpr float kReturnArrival = 0.1f;

  static platform::Ref<CameraController> Instance;
  // The default offset, used by every call that passes a zero offset.
  static platform::Vec3 MainOffset;

  float curFollowSpeed = 0.0f;
  // How quickly the look-ahead adapts, and how many seconds of motion it leads by.
  float aheadSpeed = 0.0f;
  float aheadStrength = 0.0f;
  std::vector<std::shared_ptr<FollowTarget>> followTargets;  // ascending order
  platform::Vec3 aheadOffset{0.0f};
  platform::Vec3 oldTargetPos{0.0f};
  platform::Ref<platform::Camera> cam;
  float startFOV = 0.0f;
  bool lockUpdate = false;

  void Init() override;

  // Adds the target, replacing one of the same order; with time > 0 it is removed again after
  // that many seconds of game time and the camera glides back to whoever is first then.
  void SetFollowTarget(platform::Ref<platform::GameObject> target, int order, float speed,
                       float time, platform::Vec3 offset, bool ahead);
  // Puts the camera at once at its place for the first target, looking at it.
  void SetStartTransform();
  // One follow step; the player calls it after moving so the camera moves in the same frame.
  void FollowUpdate();
  void SetFOV(float addFOV);

 private:
  void RemoveAfterTime(const std::shared_ptr<FollowTarget>& entry);
  platform::Routine ReturnToFirst();
  // Where the first target's transform is, or the camera itself once that object is gone.
  platform::Vec3 BasePoint(const FollowTarget& target, bool* found = nullptr) const;
};

}  // namespace market
