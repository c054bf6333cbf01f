/*
 * Converts between world space and screen pixels from the transform, the lens fields and the
 * screen size, read afresh on each call. World to screen goes through the view and projection
 * matrices; the way back skips them and turns a depth-1 direction by the camera's rotation.
 * Enabled cameras join a shared list, from which main() takes the first.
 */
#include "platform/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/enabled_components.h"
#include "platform/screen.h"
#include "platform/transform.h"

namespace platform {
namespace {

// At 0 degrees the tangent of the half angle would be 0, and at 180 it would run off to infinity.
constexpr float kMinFieldOfView = 0.01f;
constexpr float kMaxFieldOfView = 179.0f;
constexpr float kMinNearClip = 1e-4f;

// Eye space looks down −z; our cameras look along +z.
const Mat4 kMirrorZ = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));

}  // namespace

Camera* Camera::main() {
  return EnabledComponents<Camera>::Current().First();
}

void Camera::OnEnable() {
  EnabledComponents<Camera>::Current().Add(*this);
}
void Camera::OnDisable() {
  EnabledComponents<Camera>::Current().Remove(*this);
}

float Camera::aspect() const {
  return Screen::aspect();
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // Scale is left out, so a scaled object does not distort the picture.
  const Mat4 cameraToWorld =
      glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return kMirrorZ * glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
  const float fov = std::clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView);
  const float nearClip = std::max(nearClipPlane, kMinNearClip);
  // Keeps far beyond near, since the projection divides by their difference: near 0.3 gives at
  // least 0.3003.
  const float farClip = std::max(farClipPlane, nearClip * 1.001f);
  return glm::perspectiveRH_NO(glm::radians(fov), aspect(), nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec4 eye = viewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = projectionMatrix() * eye;
  const float depth = -eye.z;
  // A point level with the camera has no place on the screen, and dividing by w would fail.
  if (clip.w == 0.0f) return Vec3(0.0f, 0.0f, depth);
  const Vec2 ndc = Vec2(clip) / clip.w;
  return Vec3((ndc.x + 1.0f) * 0.5f * Screen::width(), (ndc.y + 1.0f) * 0.5f * Screen::height(),
              depth);
}

Vec3 Camera::CameraSpaceDirection(Vec2 screen) const {
  const float fov = std::clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView);
  const float tanHalf = std::tan(glm::radians(fov) * 0.5f);
  const float ndcX = 2.0f * screen.x / Screen::width() - 1.0f;
  const float ndcY = 2.0f * screen.y / Screen::height() - 1.0f;
  return Vec3(ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Transform& t = transform();
  // The direction has z = 1, so multiplying by screen.z gives a depth along forward, not a
  // distance along the ray.
  return t.position() + t.rotation() * (CameraSpaceDirection(Vec2(screen)) * screen.z);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Transform& t = transform();
  const Vec3 local = CameraSpaceDirection(screen);
  const Vec3 direction = glm::normalize(t.rotation() * local);
  // Uses the unnormalised direction, whose z of 1 puts the origin exactly on the near plane.
  return Ray{t.position() + t.rotation() * (local * std::max(nearClipPlane, kMinNearClip)),
             direction};
}

Vec2 Camera::ViewSizeAtDistance(float depth) const {
  const int width = Screen::width(), height = Screen::height();
  const bool same = viewCorner_ && SameBits(viewCorner_->fieldOfView, fieldOfView) &&
                    viewCorner_->width == width && viewCorner_->height == height;
  if (!same)
    viewCorner_ = ViewCorner{fieldOfView, width, height, CameraSpaceDirection(Vec2(width, height))};
  // The corner is measured from the centre, so it is half the view: at 60 degrees and depth 10 the
  // height is 2 × 0.577 × 10, about 11.5.
  return Vec2(viewCorner_->direction * depth) * 2.0f;
}

}  // namespace platform
