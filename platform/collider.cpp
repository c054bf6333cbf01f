#include "platform/collider.h"

#include <cmath>
#include <cstring>

#include "platform/engine.h"
#include "platform/physics.h"

namespace platform {

void Collider::OnEnable() {
  Engine::Current().Get<Physics>().Register(*this);
}

void Collider::OnDisable() {
  if (physics_) physics_->Unregister(*this);
}

namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void BoxCollider::Keep() const {
  const Mat4& m = transform().localToWorldMatrix();
  const std::uint64_t version = transform().worldVersion();
  if (version == keptVersion_ && SameBits(center, keptCenter_) && SameBits(size, keptSize_)) return;
  OrientedBox box;
  box.center = Vec3(m * Vec4(center, 1.0f));
  for (int i = 0; i < 3; ++i) {
    // A matrix column carries rotation and scale together: its direction is the axis, its length
    // the scale. A zero-scaled axis keeps its default direction so flat boxes still have a normal.
    const Vec3 column = Vec3(m[i]);
    const float scale = glm::length(column);
    if (scale > 1e-12f) box.axes[i] = column / scale;
    box.halfExtents[i] = scale * std::abs(size[i]) * 0.5f;
  }
  keptVersion_ = version;
  keptCenter_ = center;
  keptSize_ = size;
  kept_ = box;
  keptBounds_ = BoundsOf(box);
}

Shape BoxCollider::worldShape() const {
  Keep();
  return kept_;
}

Bounds BoxCollider::bounds() const {
  Keep();
  return keptBounds_;
}

void SphereCollider::Keep() const {
  const Vec3 point = transform().TransformPoint(center);
  const std::uint64_t version = transform().worldVersion();
  if (version == keptVersion_ && SameBits(center, keptCenter_) && SameBits(radius, keptRadius_))
    return;
  const Vec3 scale = glm::abs(transform().lossyScale());
  keptVersion_ = version;
  keptCenter_ = center;
  keptRadius_ = radius;
  kept_ = Sphere{point, radius * std::max(scale.x, std::max(scale.y, scale.z))};
  keptBounds_ = BoundsOf(kept_);
}

Shape SphereCollider::worldShape() const {
  Keep();
  return kept_;
}

Bounds SphereCollider::bounds() const {
  Keep();
  return keptBounds_;
}

}  // namespace platform
