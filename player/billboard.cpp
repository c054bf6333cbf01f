#include "player/billboard.h"

#include "platform/camera.h"

namespace market {

using platform::SameBits;

bool Billboard::Turned::Same(const Turned& other) const {
  return SameBits(look, other.look) && SameBits(roll, other.roll) && parented == other.parented &&
         SameBits(parentRotation, other.parentRotation) && SameBits(local, other.local);
}

void Billboard::Start() {
  if (platform::Camera* camera = platform::Camera::main()) camera_ = camera->gameObject();
  Face();
}

// After every update, so it faces where the camera ended up this frame.
void Billboard::LateUpdate() {
  Face();
}

void Billboard::Face() {
  if (!camera_) return;
  const platform::Transform& eye = camera_->transform();
  const platform::Vec3 look =
      (alongView ? -eye.forward() : eye.position() - transform().position()) *
      platform::Vec3(space);
  // Nothing to face when the camera sits on the object (or the mask removes every axis).
  if (glm::dot(look, look) < 1e-12f) return;
  platform::Transform& t = transform();
  const platform::Transform* parent = t.parent();
  const Turned inputs{look, roll, parent != nullptr,
                      parent ? parent->rotation() : platform::kIdentityRotation, t.localRotation()};
  if (turned_ && turned_->Same(inputs)) return;
  const platform::Quat facing = platform::LookRotation(look, platform::kUp);
  t.SetRotation(roll == 0.0f ? facing : facing * platform::EulerDegrees({0.0f, 0.0f, roll}));
  turned_ = inputs;
  turned_->local = t.localRotation();
}

}  // namespace market
