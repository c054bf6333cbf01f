#include "platform/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.h"
#include "platform/scene.h"

namespace platform {
namespace {

bool Finite(Vec3 p, Quat r) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(r.x) &&
         std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w);
}

}  // namespace

// Many objects are placed every frame where they already are (parked cars, billboards facing a
// camera at rest): a value equal to the bit keeps the world placement and everything derived from
// it, which would only be computed again to the same bits.
void Transform::SetLocalPosition(Vec3 p) {
  if (SameBits(p, localPosition_)) return;
  localPosition_ = p;
  MarkWorldDirty(false);
}

void Transform::SetLocalRotation(Quat r) {
  const Quat normalized = glm::normalize(r);
  if (SameBits(normalized, localRotation_)) return;
  localRotation_ = normalized;
  MarkWorldDirty(true);
}

void Transform::SetLocalScale(Vec3 s) {
  if (SameBits(s, localScale_)) return;
  localScale_ = s;
  MarkWorldDirty(false);
}

void Transform::MarkWorldDirty(bool rotation) {
  // Children of a dirty transform are dirty already (each cache is filled parents first). A
  // position kept while the matrix was dirty came from the parents' matrices as they were then.
  if (worldDirty_ && positionDirty_ && (rotationDirty_ || !rotation)) return;
  // Bumped on each clean-to-dirty change: a value derived from a clean placement is kept
  // until the next one.
  if (!worldDirty_) ++worldVersion_;
  worldDirty_ = true;
  positionDirty_ = true;
  if (rotation) rotationDirty_ = true;
  for (Transform* child : children_)
    child->MarkWorldDirty(rotation);
}

const Mat4& Transform::FindWorld() const {
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
  worldDirty_ = false;
  return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

// The matrix's last column to the bit, without the rest of it: translate, rotate and scale leave
// the local position there unchanged except that a -0 reads +0 (the sums add a +0), and the
// parent's matrix takes it in the order its product sums the columns. A position or rotation
// that is not finite spreads NaN through the whole product, so those go the long way.
Vec3 Transform::FindPosition() const {
  if (!Finite(localPosition_, localRotation_)) {
    worldPosition_ = Vec3(localToWorldMatrix()[3]);
  } else {
    const Vec3 p = localPosition_ + 0.0f;
    if (parent_) {
      const Mat4& m = parent_->localToWorldMatrix();
      worldPosition_ = Vec3(((m[0] * p.x + m[1] * p.y) + m[2] * p.z) + m[3]);
    } else {
      worldPosition_ = p;
    }
  }
  positionDirty_ = false;
  return worldPosition_;
}

Quat Transform::FindRotation() const {
  worldRotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
  rotationDirty_ = false;
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(Quat r) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat r) {
  SetPosition(p);
  SetRotation(r);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
  const Vec3 dir = worldTarget - position();
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(LookRotation(dir, worldUp));
}

std::vector<Transform*>& Transform::Siblings() const {
  return parent_ ? parent_->children_ : gameObject_.scene().roots_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  const bool wasActive = gameObject_.activeInHierarchy();

  auto& oldSiblings = Siblings();
  oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), this), oldSiblings.end());
  parent_ = newParent;
  Siblings().push_back(this);
  gameObject_.scene().HierarchyChanged();

  worldDirty_ = false;  // force the propagation below to reach every child
  rotationDirty_ = false;
  MarkWorldDirty(true);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    SetLocalScale(worldScale / glm::max(glm::abs(parentScale), Vec3(1e-8f)) *
                  glm::sign(parentScale));
  }
  gameObject_.OnHierarchyActivationChanged(wasActive);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_)
    t = t->parent_;
  return *t;
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* child : children_)
    if (child->gameObject_.name == name) return child;
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = Siblings();
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = Siblings();
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(static_cast<int>(Siblings().size()));
}

}  // namespace platform
