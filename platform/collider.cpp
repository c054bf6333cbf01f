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

void Collider::NoteReshaped() const {
  if (physics_) ++(onBody_ ? physics_->bodyReshapes_ : physics_->fixtureReshapes_);
}

const Collider::World& BoxCollider::Reshape() const {
  const Mat4& m = transform().localToWorldMatrix();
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
  keptVersion_ = transform().worldVersion();  // read once the placement is up to date
  keptCenter_ = center;
  keptSize_ = size;
  kept_ = {box, BoundsOf(box)};
  NoteReshaped();
  return kept_;
}

const Collider::World& SphereCollider::Reshape() const {
  const Vec3 point = transform().TransformPoint(center);
  const Vec3 scale = glm::abs(transform().lossyScale());
  keptVersion_ = transform().worldVersion();  // read once the placement is up to date
  keptCenter_ = center;
  keptRadius_ = radius;
  const Sphere sphere{point, radius * std::max(scale.x, std::max(scale.y, scale.z))};
  kept_ = {sphere, BoundsOf(sphere)};
  NoteReshaped();
  return kept_;
}

}  // namespace platform
