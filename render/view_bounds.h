#pragma once

#include <vector>

#include "platform/math.h"

namespace render {

// An axis-aligned box in world space.
struct Bounds {
  platform::Vec3 low{0.0f};
  platform::Vec3 high{0.0f};
};

// The box around the points; an empty one at the origin when there are none.
Bounds BoxAround(const std::vector<platform::Vec3>& points);

// The world box around a local box placed by `model`.
Bounds Placed(const Bounds& local, const platform::Mat4& model);

// True when the box lies wholly outside the view (beyond one side of it), so nothing in it can
// reach the screen.
bool OutsideView(const Bounds& box, const platform::Mat4& viewProjection);

// The box grown by where its shadow falls: its corners squashed along `light` (which points
// downwards) onto the ground at `groundHeight`.
Bounds WithShadow(const Bounds& box, platform::Vec3 light, float groundHeight);

// True when every ray of the view points down at least as steeply as `sine` (the sine of its
// angle below level). Tested at the view's corners: a ray inside the view is a blend of theirs,
// and the rays this steep form a convex cone.
bool EveryRayDescends(const platform::Mat4& viewProjection, float sine);

// What one frame can show: the camera's view, and the light that lays the shadows on the ground.
struct FrameView {
  platform::Mat4 viewProjection{1.0f};
  platform::Vec3 light{0.0f, -1.0f, 0.0f};  // points downwards
  float groundHeight = 0.0f;

  bool Shows(const Bounds& box) const { return !OutsideView(box, viewProjection); }
  bool ShowsShadowOf(const Bounds& box) const {
    return Shows(WithShadow(box, light, groundHeight));
  }
};

}  // namespace render
