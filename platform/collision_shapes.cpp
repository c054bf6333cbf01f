#include "platform/collision_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace platform {

bool Bounds::Intersects(const Bounds& other) const {
  const Vec3 gap = glm::abs(center - other.center) - (extents + other.extents);
  return gap.x <= 0.0f && gap.y <= 0.0f && gap.z <= 0.0f;
}

bool Bounds::Contains(Vec3 point) const {
  const Vec3 gap = glm::abs(point - center) - extents;
  return gap.x <= 0.0f && gap.y <= 0.0f && gap.z <= 0.0f;
}

namespace {

Bounds BoxBounds(const OrientedBox& box) {
  Vec3 extents{0.0f};
  for (int i = 0; i < 3; ++i)
    extents += glm::abs(box.axes[i]) * box.halfExtents[i];
  return {box.center, extents};
}

Vec3 ClosestPointInBox(const OrientedBox& box, Vec3 point) {
  const Vec3 offset = point - box.center;
  Vec3 closest = box.center;
  for (int i = 0; i < 3; ++i) {
    const float along = glm::dot(offset, box.axes[i]);
    closest += box.axes[i] * std::clamp(along, -box.halfExtents[i], box.halfExtents[i]);
  }
  return closest;
}

float ProjectedRadius(const OrientedBox& box, Vec3 axis) {
  float r = 0.0f;
  for (int i = 0; i < 3; ++i)
    r += box.halfExtents[i] * std::abs(glm::dot(box.axes[i], axis));
  return r;
}

// Separating axis test over the 3 + 3 face normals and the 9 edge cross products.
bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b) {
  const Vec3 between = b.center - a.center;
  auto separatedOn = [&](Vec3 axis) {
    return std::abs(glm::dot(between, axis)) > ProjectedRadius(a, axis) + ProjectedRadius(b, axis);
  };
  for (int i = 0; i < 3; ++i) {
    if (separatedOn(a.axes[i]) || separatedOn(b.axes[i])) return false;
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const Vec3 axis = glm::cross(a.axes[i], b.axes[j]);
      // Parallel edges give no new axis; the face normals have covered that direction.
      if (glm::dot(axis, axis) < 1e-8f) continue;
      if (separatedOn(axis)) return false;
    }
  }
  return true;
}

bool SphereBoxOverlap(const Sphere& s, const OrientedBox& box) {
  const Vec3 d = ClosestPointInBox(box, s.center) - s.center;
  return glm::dot(d, d) <= s.radius * s.radius;
}

// --- Outlines seen from above -------------------------------------------------------------------

// A short list of points kept in place: pushes run many times a frame, and what they build is
// bounded by a box's 8 corners (a hull of points that are not numbers keeps up to twice as many).
template <std::size_t N>
class Points {
 public:
  static constexpr std::size_t kCapacity = N;
  void push_back(Vec2 p) { items_[size_++] = p; }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  Vec2 front() const { return items_[0]; }
  Vec2 operator[](std::size_t i) const { return items_[i]; }
  Vec2* begin() { return items_.data(); }
  Vec2* end() { return items_.data() + size_; }
  const Vec2* begin() const { return items_.data(); }
  const Vec2* end() const { return items_.data() + size_; }

 private:
  std::array<Vec2, N> items_;
  std::size_t size_ = 0;
};

constexpr std::size_t kCorners = 8;
using Hull = Points<2 * kCorners>;

struct Outline {
  Hull hull;  // counter-clockwise, empty for a circle
  Vec2 center{0.0f};
  float radius = 0.0f;  // circles only
};

float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain; drops duplicate and collinear points, which the 8 corners of an upright
// box always produce.
Hull ConvexHull(Points<kCorners> points) {
  std::sort(points.begin(), points.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::array<Vec2, 2 * kCorners> chain;
  std::size_t k = 0;
  for (const Vec2 p : points) {
    while (k >= 2 && Cross(chain[k - 2], chain[k - 1], p) <= 0.0f)
      --k;
    chain[k++] = p;
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(chain[k - 2], chain[k - 1], points[i]) <= 0.0f)
      --k;
    chain[k++] = points[i];
  }
  Hull hull;
  for (std::size_t i = 0; i < (k > 1 ? k - 1 : k); ++i)
    hull.push_back(chain[i]);
  return hull;
}

Outline OutlineOf(const Shape& shape) {
  Outline out;
  if (const auto* s = std::get_if<Sphere>(&shape)) {
    out.center = {s->center.x, s->center.z};
    out.radius = s->radius;
    return out;
  }
  const auto& box = std::get<OrientedBox>(shape);
  Points<kCorners> corners;
  for (std::size_t corner = 0; corner < kCorners; ++corner) {
    Vec3 p = box.center;
    for (int i = 0; i < 3; ++i)
      p += box.axes[i] * (((corner >> i) & 1) ? box.halfExtents[i] : -box.halfExtents[i]);
    corners.push_back({p.x, p.z});
  }
  out.center = {box.center.x, box.center.z};
  out.hull = ConvexHull(corners);
  return out;
}

// The axes of two outlines: each hull's edges, and one more for a circle.
using Axes = Points<2 * Hull::kCapacity + 2>;

struct Interval {
  float lo, hi;
};

Interval Project(const Outline& o, Vec2 axis) {
  if (o.hull.empty()) {
    const float c = glm::dot(o.center, axis);
    return {c - o.radius, c + o.radius};
  }
  Interval out{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
  for (const Vec2 p : o.hull) {
    const float d = glm::dot(p, axis);
    out.lo = std::min(out.lo, d);
    out.hi = std::max(out.hi, d);
  }
  return out;
}

void AddEdgeNormals(const Outline& o, Axes& axes) {
  for (std::size_t i = 0; i < o.hull.size(); ++i) {
    const Vec2 edge = o.hull[(i + 1) % o.hull.size()] - o.hull[i];
    const float len = glm::length(edge);
    if (len > 1e-6f) axes.push_back(Vec2(edge.y, -edge.x) / len);
  }
}

// For a circle against a polygon the one axis the edges miss: toward the nearest corner.
void AddCircleAxis(const Outline& circle, const Outline& polygon, Axes& axes) {
  if (polygon.hull.empty()) return;
  Vec2 nearest = polygon.hull.front();
  for (const Vec2 p : polygon.hull)
    if (glm::distance(p, circle.center) < glm::distance(nearest, circle.center)) nearest = p;
  const Vec2 d = nearest - circle.center;
  if (glm::length(d) > 1e-6f) axes.push_back(glm::normalize(d));
}

// Separating axis test that also yields the minimum translation of `a` out of `b`.
Vec2 MinimumTranslation(const Outline& a, const Outline& b) {
  Axes axes;
  if (a.hull.empty() && b.hull.empty()) {
    const Vec2 d = a.center - b.center;
    axes.push_back(glm::length(d) > 1e-6f ? glm::normalize(d) : Vec2(1.0f, 0.0f));
  }
  AddEdgeNormals(a, axes);
  AddEdgeNormals(b, axes);
  if (a.hull.empty()) AddCircleAxis(a, b, axes);
  if (b.hull.empty()) AddCircleAxis(b, a, axes);

  Vec2 best{0.0f};
  float bestDepth = std::numeric_limits<float>::max();
  for (const Vec2 axis : axes) {
    const Interval pa = Project(a, axis);
    const Interval pb = Project(b, axis);
    const float forward = pb.hi - pa.lo;   // moving a along +axis
    const float backward = pa.hi - pb.lo;  // moving a along -axis
    if (forward <= 0.0f || backward <= 0.0f) return Vec2{0.0f};
    const float depth = std::min(forward, backward);
    if (depth < bestDepth) {
      bestDepth = depth;
      best = forward < backward ? axis * forward : -axis * backward;
    }
  }
  return best;
}

}  // namespace

Bounds BoundsOf(const Shape& shape) {
  if (const auto* s = std::get_if<Sphere>(&shape)) return {s->center, Vec3(s->radius)};
  return BoxBounds(std::get<OrientedBox>(shape));
}

bool ShapesOverlap(const Shape& a, const Shape& b) {
  const auto* sa = std::get_if<Sphere>(&a);
  const auto* sb = std::get_if<Sphere>(&b);
  if (sa && sb) {
    const Vec3 d = sa->center - sb->center;
    const float r = sa->radius + sb->radius;
    return glm::dot(d, d) <= r * r;
  }
  if (sa) return SphereBoxOverlap(*sa, std::get<OrientedBox>(b));
  if (sb) return SphereBoxOverlap(*sb, std::get<OrientedBox>(a));
  return BoxesOverlap(std::get<OrientedBox>(a), std::get<OrientedBox>(b));
}

Vec3 HorizontalPushOut(const Shape& mover, const Shape& obstacle) {
  const Vec2 move = MinimumTranslation(OutlineOf(mover), OutlineOf(obstacle));
  return {move.x, 0.0f, move.y};
}

}  // namespace platform
