#include "platform/math.h"

#include <cmath>

namespace platform {

Quat LookRotation(Vec3 forward, Vec3 up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return kIdentityRotation;
  const Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Forward is parallel to up: pick any perpendicular right axis.
    r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kForward, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);
  return glm::normalize(glm::quat_cast(basis));
}

Quat EulerDegrees(Vec3 degrees) {
  const Vec3 rad = glm::radians(degrees);
  const Quat qx = glm::angleAxis(rad.x, kRight);
  const Quat qy = glm::angleAxis(rad.y, kUp);
  const Quat qz = glm::angleAxis(rad.z, kForward);
  return qy * qx * qz;
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) {
  const float la = glm::length(a);
  const float lb = glm::length(b);
  const float len = la + (lb - la) * t;
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  const Vec3 na = a / la;
  const Vec3 nb = b / lb;
  const float cosAngle = glm::clamp(glm::dot(na, nb), -1.0f, 1.0f);
  const float angle = std::acos(cosAngle);
  if (angle < 1e-5f) return na * len;
  Vec3 axis = glm::cross(na, nb);
  if (glm::length(axis) < 1e-6f) {
    // Opposite directions give no plane to turn in. Turn about the axis nearest world up, so that
    // a vector on the ground (the camera's lead when the player turns back) stays on the ground.
    axis = kUp - glm::dot(kUp, na) * na;
    if (glm::length(axis) < 1e-6f) axis = glm::cross(na, kRight);
  }
  const Quat turn = glm::angleAxis(angle * t, glm::normalize(axis));
  return (turn * na) * len;
}

int RoundToEven(double v) {
  return static_cast<int>(std::nearbyint(v));
}

}  // namespace platform
