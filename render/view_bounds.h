#pragma once

#include "platform/math.h"

namespace render {

// An axis-aligned box in world space.
struct Bounds {
  platform::Vec3 low{0.0f};
  platform::Vec3 high{0.0f};
};

// True when the box lies wholly outside the view (beyond one side of it), so nothing in it can
// reach the screen.
bool OutsideView(const Bounds& box, const platform::Mat4& viewProjection);

// The box grown by where its shadow falls: its corners squashed along `light` (which points
// downwards) onto the ground at `groundHeight`.
Bounds WithShadow(const Bounds& box, platform::Vec3 light, float groundHeight);

}  // namespace render
