#pragma once

#include "platform/component.h"
#include "platform/easing.h"
#include "platform/math.h"
#include "platform/object.h"

namespace platform {

class VirtualCamera;

// Sits on the camera's object and shows the live virtual camera: when another one becomes live,
// the camera glides from where it is to the new placement over `blendTime` seconds of real time
// (so a paused game still blends). Placements are kept in the camera's parent space, so a blend
// travels along with a moving rig.
class CameraBrain : public Component {
 public:
  float blendTime = 1.0f;
  Ease blendEase = Ease::InOutCubic;

  // The live camera of this engine, or nullptr.
  static VirtualCamera* Live();
  bool IsBlending() const { return blending_; }

  void LateUpdate() override;

 private:
  struct Pose {
    Vec3 position{0.0f};
    Quat rotation{kIdentityRotation};
  };
  Pose Current() const;
  Pose TargetOf(const VirtualCamera& camera) const;
  void Apply(const Pose& pose);

  Ref<VirtualCamera> live_;
  bool started_ = false;
  bool blending_ = false;
  float blendElapsed_ = 0.0f;
  Pose from_;
  // Where the game itself puts the camera, remembered while the brain leaves it alone.
  Pose own_;
};

}  // namespace platform
