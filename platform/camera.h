#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ray.h"

namespace platform {

// A perspective camera looking along its transform's forward (+z), with its right (+x) to the
// right of the picture and its up (+y) at the top. It fills the whole screen, so its aspect is the
// screen's. Screen points are in pixels with the origin at the bottom left; their z is the depth
// in world units along the camera's forward.
//
// The view matrix maps world space into GL's right-handed eye space (looking down −z), mirroring
// z on the way; the projection is the standard GL one (clip z from −1 at near to 1 at far).
class Camera final : public Component {
 public:
  // The first camera enabled on an active object that is still so, or nullptr.
  static Camera* main();

  // Vertical, in degrees. Values outside 0.01..179 are clamped when used.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.53f, 0.78f, 0.95f, 1.0f};

  float aspect() const;
  Mat4 viewMatrix() const;
  Mat4 projectionMatrix() const;

  // Pixels (x, y) and depth; a point behind the camera gets a negative depth.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The world point under pixel (x, y) at depth z in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // From the near plane under the pixel, away from the camera.
  Ray ScreenPointToRay(Vec2 screen) const;
  // Width and height of the visible rectangle at a depth, in world units.
  Vec2 ViewSizeAtDistance(float depth) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // The direction under a pixel, in camera space, scaled to depth 1.
  Vec3 CameraSpaceDirection(Vec2 screen) const;

  // The screen's corner at depth 1 and what it came from. Covers and bubbles ask for the view's
  // size every frame, each at a depth of its own, and the size is this scaled by the depth.
  struct ViewCorner {
    float fieldOfView;
    int width;
    int height;
    Vec3 direction;
  };
  mutable std::optional<ViewCorner> viewCorner_;
};

}  // namespace platform
