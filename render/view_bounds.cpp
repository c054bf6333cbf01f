#include "render/view_bounds.h"

#include <array>

namespace render {

namespace {

std::array<platform::Vec3, 8> Corners(const Bounds& box) {
  std::array<platform::Vec3, 8> corners;
  for (int i = 0; i < 8; ++i)
    corners[i] = {(i & 1) ? box.high.x : box.low.x, (i & 2) ? box.high.y : box.low.y,
                  (i & 4) ? box.high.z : box.low.z};
  return corners;
}

}  // namespace

bool OutsideView(const Bounds& box, const platform::Mat4& viewProjection) {
  // Per side of the clip volume (left, right, bottom, top, near, far): corners beyond it.
  std::array<int, 6> beyond{};
  for (const platform::Vec3& corner : Corners(box)) {
    const platform::Vec4 p = viewProjection * platform::Vec4(corner, 1.0f);
    beyond[0] += p.x < -p.w;
    beyond[1] += p.x > p.w;
    beyond[2] += p.y < -p.w;
    beyond[3] += p.y > p.w;
    beyond[4] += p.z < -p.w;
    beyond[5] += p.z > p.w;
  }
  for (int count : beyond)
    if (count == 8) return true;
  return false;
}

Bounds WithShadow(const Bounds& box, platform::Vec3 light, float groundHeight) {
  Bounds grown = box;
  for (const platform::Vec3& corner : Corners(box)) {
    const platform::Vec3 ground = corner + light * ((groundHeight - corner.y) / light.y);
    grown.low = glm::min(grown.low, ground);
    grown.high = glm::max(grown.high, ground);
  }
  return grown;
}

}  // namespace render
