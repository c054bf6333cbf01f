#pragma once

// Vector math shared by the engine and the game: glm, with engine-style names.
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, components in 0..1.
using Color = glm::vec4;

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline const Quat kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation whose forward (+z) points along forward, keeping up as close to the given up as
// possible.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

// Euler angles in degrees, applied z, then x, then y (the usual engine convention).
Quat EulerDegrees(Vec3 degrees);

// Equal to the bit (unlike ==, which takes -0 for 0): a value kept from these inputs is then
// exactly the one they would give again.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Distance in the x-z plane. The small helpers here are inline: the frame asks for them about a
// million times a run, where a call costs as much as the work.
inline float HorizontalDistance(Vec3 a, Vec3 b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Turns a toward b by fraction t of the angle between them; the length is interpolated linearly.
Vec3 Slerp(Vec3 a, Vec3 b, float t);

inline float Clamp01(float v) {
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline float InverseLerp(float a, float b, float v) {
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

// Round half to even, as the stands' reveal count and percentage labels need.
int RoundToEven(double v);

}  // namespace platform
