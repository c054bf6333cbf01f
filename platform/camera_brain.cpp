#include "platform/camera_brain.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/enabled_components.h"
#include "platform/engine.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "platform/virtual_camera.h"

namespace platform {

VirtualCamera* CameraBrain::Live() {
  VirtualCamera* live = nullptr;
  EnabledComponents<VirtualCamera>::Current().Look([&live](VirtualCamera& camera) {
    if (!live || camera.priority >= live->priority) live = &camera;
  });
  return live;
}

CameraBrain::Pose CameraBrain::Current() const {
  return {transform().localPosition(), transform().localRotation()};
}

CameraBrain::Pose CameraBrain::TargetOf(const VirtualCamera& camera) const {
  if (camera.useCameraPlacement) return own_;
  const Transform& placement = camera.transform();
  const Transform* parent = transform().parent();
  if (!parent) return {placement.position(), placement.rotation()};
  return {parent->InverseTransformPoint(placement.position()),
          glm::inverse(parent->rotation()) * placement.rotation()};
}

void CameraBrain::Apply(const Pose& pose) {
  transform().SetLocalPosition(pose.position);
  transform().SetLocalRotation(pose.rotation);
}

void CameraBrain::LateUpdate() {
  VirtualCamera* live = Live();
  // While the game's own placement shows, the brain only watches where the game puts the camera.
  const bool handsOff = (!live || live->useCameraPlacement) && live == live_.Get() && !blending_;
  if (handsOff || !started_) own_ = Current();
  if (live != live_.Get()) {
    // The first camera is cut to; later changes blend from wherever the camera is now, except
    // between two that both leave the camera to the game.
    const bool bothOwn = live && live->useCameraPlacement && (!live_ || live_->useCameraPlacement);
    blending_ = started_ && live && !bothOwn && blendTime > 0.0f;
    blendElapsed_ = 0.0f;
    from_ = Current();
    live_ = live;
  }
  started_ = true;
  if (!live) return;
  const Pose target = TargetOf(*live);
  if (!blending_) {
    if (!live->useCameraPlacement) Apply(target);
    return;
  }
  blendElapsed_ += Engine::Current().time().unscaledDeltaTime();
  const float t = Evaluate(blendEase, blendElapsed_ / blendTime);
  Apply({glm::mix(from_.position, target.position, t),
         glm::slerp(from_.rotation, target.rotation, t)});
  if (blendElapsed_ >= blendTime) blending_ = false;
}

}  // namespace platform
