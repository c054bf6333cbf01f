/*
 * Answers whether boxes, and the shadows they cast, can appear in a view. BoxAround and Placed
 * produce world boxes, WithShadow stretches one to take in its shadow on the ground, and
 * OutsideView tests the result against the clip volume. EveryRayDescends looks at the view alone,
 * turning its four corner rays back into world space.
 */
#include "render/view_bounds.h"

#include <array>

namespace render {

namespace {

std::array<platform::Vec3, 8> Corners(const Bounds& box) {
  std::array<platform::Vec3, 8> corners;
  // Each bit of i picks low or high for one axis: i = 5 takes high x, low y and high z.
  for (int i = 0; i < 8; ++i)
    corners[i] = {(i & 1) ? box.high.x : box.low.x, (i & 2) ? box.high.y : box.low.y,
                  (i & 4) ? box.high.z : box.low.z};
  return corners;
}

}  // namespace

Bounds BoxAround(const std::vector<platform::Vec3>& points) {
  if (points.empty()) return {};
  Bounds box{points[0], points[0]};
  for (const platform::Vec3& p : points) {
    box.low = glm::min(box.low, p);
    box.high = glm::max(box.high, p);
  }
  return box;
}

Bounds Placed(const Bounds& local, const platform::Mat4& model) {
  // The placed centre, and each local half-extent adding its share to every world axis.
  const platform::Vec3 centre(model * platform::Vec4((local.low + local.high) * 0.5f, 1.0f));
  const platform::Vec3 half = (local.high - local.low) * 0.5f;
  // The absolute values keep turned or mirrored axes from cancelling. Half-extents (2, 1, 1)
  // turned a quarter about y reach (1, 1, 2).
  const platform::Vec3 reach = glm::abs(platform::Vec3(model[0])) * half.x +
                               glm::abs(platform::Vec3(model[1])) * half.y +
                               glm::abs(platform::Vec3(model[2])) * half.z;
  return {centre - reach, centre + reach};
}

bool OutsideView(const Bounds& box, const platform::Mat4& viewProjection) {
  // Per side of the clip volume (left, right, bottom, top, near, far): corners beyond it.
  std::array<int, 6> beyond{};
  for (const platform::Vec3& corner : Corners(box)) {
    const platform::Vec4 p = viewProjection * platform::Vec4(corner, 1.0f);
    // Comparing with w rather than dividing by it keeps the test valid for corners behind the
    // camera, where w is negative.
    beyond[0] += p.x < -p.w;
    beyond[1] += p.x > p.w;
    beyond[2] += p.y < -p.w;
    beyond[3] += p.y > p.w;
    beyond[4] += p.z < -p.w;
    beyond[5] += p.z > p.w;
  }
  // All eight corners must be beyond the same side. A box past a corner of the view, split between
  // two sides, counts as visible, which costs drawing but loses nothing.
  for (int count : beyond)
    if (count == 8) return true;
  return false;
}

Bounds WithShadow(const Bounds& box, platform::Vec3 light, float groundHeight) {
  Bounds grown = box;
  for (const platform::Vec3& corner : Corners(box)) {
    // light.y must not be zero. From height 3 above ground 0, light (1, -1, 0) is followed 3 times
    // its length, landing 3 further along x.
    const platform::Vec3 ground = corner + light * ((groundHeight - corner.y) / light.y);
    grown.low = glm::min(grown.low, ground);
    grown.high = glm::max(grown.high, ground);
  }
  return grown;
}

bool EveryRayDescends(const platform::Mat4& viewProjection, float sine) {
  const platform::Mat4 inverse = glm::inverse(viewProjection);
  for (const platform::Vec2 corner : {platform::Vec2(-1, -1), platform::Vec2(1, -1),
                                      platform::Vec2(1, 1), platform::Vec2(-1, 1)}) {
    const platform::Vec4 near = inverse * platform::Vec4(corner, -1.0f, 1.0f);
    const platform::Vec4 far = inverse * platform::Vec4(corner, 1.0f, 1.0f);
    const platform::Vec3 ray = platform::Vec3(far) / far.w - platform::Vec3(near) / near.w;
    // Written as a negated comparison so that a NaN from a degenerate matrix gives false.
    if (!(-ray.y >= sine * glm::length(ray))) return false;
  }
  return true;
}

}  // namespace render
