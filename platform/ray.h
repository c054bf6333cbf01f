#pragma once

#include "platform/math.h"

namespace platform {

// A half line; direction has unit length.
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{kForward};

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
