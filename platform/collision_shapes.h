#pragma once

#include <array>
#include <variant>

#include "platform/math.h"

namespace platform {

// Axis-aligned box in world space, the cheap first test before the exact shapes are compared.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half the size on each axis

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  // Touching counts as intersecting, like the exact tests below.
  bool Intersects(const Bounds& other) const;
  bool Contains(Vec3 point) const;
};

// Oriented box in world space: unit axes and the half length along each.
struct OrientedBox {
  Vec3 center{0.0f};
  std::array<Vec3, 3> axes{kRight, kUp, kForward};
  Vec3 halfExtents{0.5f};
};

struct Sphere {
  Vec3 center{0.0f};
  float radius = 0.5f;
};

using Shape = std::variant<OrientedBox, Sphere>;

Bounds BoundsOf(const Shape& shape);

// True when the shapes share at least one point (touching counts).
bool ShapesOverlap(const Shape& a, const Shape& b);

// Smallest move on the ground plane (y stays) that takes `mover` out of `obstacle`, or zero when
// their outlines seen from above do not overlap. The outlines are the shapes projected onto the
// x-z plane: walls and counters are assumed to be taller than whatever walks into them.
Vec3 HorizontalPushOut(const Shape& mover, const Shape& obstacle);

}  // namespace platform
