#pragma once

#include <cstdint>

#include "platform/collision_shapes.h"
#include "platform/component.h"
#include "platform/transform.h"

namespace platform {

class Physics;

// A volume on a game object. A trigger reports bodies that enter and leave it (OnTriggerEnter /
// OnTriggerExit on the components of both objects); a solid one pushes bodies out of itself.
// Only enabled colliders on active objects take part; disabling one that something is inside
// sends the exits at once.
class Collider : public Component {
 public:
  bool isTrigger = false;

  // The volume in world space, with the transform's position, rotation and scale applied, and
  // the world-space axis-aligned box around it.
  struct World {
    Shape shape;
    Bounds bounds;
  };
  // Physics asks every collider for its volume several times a frame and most never move: it is
  // kept for as long as the placement and the collider's own values stay the same, and the kept
  // one is answered inline.
  const World& world() const;
  Shape worldShape() const { return world().shape; }
  Bounds bounds() const { return world().bounds; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  enum class Kind : std::uint8_t { Box, Sphere };
  explicit Collider(Kind kind) : kind_(kind) {}
  // Each kind of collider calls this whenever it works its volume out afresh, so Physics knows a
  // pass's colliders are as they were without comparing their shapes.
  void NoteReshaped() const;

 private:
  friend class Physics;
  Kind kind_;
  Physics* physics_ = nullptr;  // set while registered
  std::uint64_t serial_ = 0;    // registration order, for a stable event order
  bool onBody_ = false;         // its object carries a registered body (kept by Physics)
};

// Box of `size` around `center`, both in the local space of the transform, so it turns and
// stretches with it.
class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(Kind::Box) {}

  Vec3 center{0.0f};
  Vec3 size{1.0f};

 private:
  friend class Collider;
  // A placement that changed has a new version (see Transform::worldVersion).
  const World& Kept() const {
    const bool holds = transform().worldVersion() == keptVersion_ &&
                       SameBits(center, keptCenter_) && SameBits(size, keptSize_);
    return holds ? kept_ : Reshape();
  }
  const World& Reshape() const;

  mutable std::uint64_t keptVersion_ = UINT64_MAX;
  mutable Vec3 keptCenter_{0.0f};
  mutable Vec3 keptSize_{0.0f};
  mutable World kept_{OrientedBox{}, {}};
};

// Sphere around a local `center`; the radius grows with the largest axis of the world scale,
// so it stays a sphere under uneven scaling.
class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(Kind::Sphere) {}

  Vec3 center{0.0f};
  float radius = 0.5f;

 private:
  friend class Collider;
  // Kept as for the box.
  const World& Kept() const {
    const bool holds = transform().worldVersion() == keptVersion_ &&
                       SameBits(center, keptCenter_) && SameBits(radius, keptRadius_);
    return holds ? kept_ : Reshape();
  }
  const World& Reshape() const;

  mutable std::uint64_t keptVersion_ = UINT64_MAX;
  mutable Vec3 keptCenter_{0.0f};
  mutable float keptRadius_ = 0.0f;
  mutable World kept_{Sphere{}, {}};
};

// Two kinds, told apart by a tag rather than a virtual call: the common answer is a few compares.
inline const Collider::World& Collider::world() const {
  if (kind_ == Kind::Box) return static_cast<const BoxCollider&>(*this).Kept();
  return static_cast<const SphereCollider&>(*this).Kept();
}

}  // namespace platform
