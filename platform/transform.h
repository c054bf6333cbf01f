#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace platform {

class GameObject;

// Placement of a game object: local position, rotation and scale relative to its parent, with
// world values derived on demand and cached until something up the hierarchy changes.
class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return gameObject_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat r);
  void SetLocalScale(Vec3 s);

  // Inline while clean or already found: asked for many times a frame, mostly of objects that
  // did not move (or whose matrix nobody needs, headless).
  Vec3 position() const {
    if (!worldDirty_) return Vec3(world_[3]);
    return positionDirty_ ? FindPosition() : worldPosition_;
  }
  Quat rotation() const { return rotationDirty_ ? FindRotation() : worldRotation_; }
  // Product of the scales up the hierarchy (exact for unrotated parents).
  Vec3 lossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat r);
  void SetPositionAndRotation(Vec3 p, Quat r);

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  const Mat4& localToWorldMatrix() const { return worldDirty_ ? FindWorld() : world_; }
  // Changes whenever the world placement may have changed, so values derived from it can be kept.
  std::uint64_t worldVersion() const { return worldVersion_; }
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }
  void LookAt(Vec3 worldTarget, Vec3 worldUp = kUp);
  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

  Transform* parent() const { return parent_; }
  // Keeps the world placement when worldPositionStays, else keeps the local values.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  bool IsChildOf(const Transform& ancestor) const;
  Transform& root();

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform& GetChild(int index) const { return *children_.at(index); }
  const std::vector<Transform*>& children() const { return children_; }
  // Direct child by name, or nullptr.
  Transform* Find(std::string_view name) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

 private:
  friend class Scene;
  std::vector<Transform*>& Siblings() const;
  // The world matrix of this transform and everything under it is to be found again; so is the
  // world rotation when `rotation` (moves and scaling leave every world rotation as it was).
  void MarkWorldDirty(bool rotation);
  const Mat4& FindWorld() const;
  Vec3 FindPosition() const;
  Quat FindRotation() const;

  GameObject& gameObject_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{kIdentityRotation};
  Vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Mat4 world_{1.0f};
  mutable bool worldDirty_ = true;
  // The world position alone, found from the parent's matrix while the own one is dirty: most
  // moving objects are asked where they are and never for their whole matrix.
  mutable Vec3 worldPosition_{0.0f};
  mutable bool positionDirty_ = true;
  mutable Quat worldRotation_{kIdentityRotation};
  mutable bool rotationDirty_ = true;
  std::uint64_t worldVersion_ = 0;
};

}  // namespace platform
