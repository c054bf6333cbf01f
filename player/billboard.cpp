#include "player/billboard.h"

#include "platform/camera.h"

namespace market {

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
  const platform::Quat facing = platform::LookRotation(look, platform::kUp);
  transform().SetRotation(roll == 0.0f ? facing
                                       : facing * platform::EulerDegrees({0.0f, 0.0f, roll}));
}

}  // namespace market
