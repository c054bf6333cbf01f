#pragma once

#include <cstdint>

#include "platform/collision_shapes.h"
#include "platform/component.h"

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
  virtual const World& world() const = 0;
  Shape worldShape() const { return world().shape; }
  Bounds bounds() const { return world().bounds; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Each kind of collider calls this whenever world() works its volume out afresh, so Physics
  // knows a pass's colliders are as they were without comparing their shapes.
  void NoteReshaped() const;

 private:
  friend class Physics;
  Physics* physics_ = nullptr;  // set while registered
  std::uint64_t serial_ = 0;    // registration order, for a stable event order
  bool onBody_ = false;         // its object carries a registered body (kept by Physics)
};

// Box of `size` around `center`, both in the local space of the transform, so it turns and
// stretches with it.
class BoxCollider : public Collider {
 public:
  Vec3 center{0.0f};
  Vec3 size{1.0f};

  // Physics asks every collider for its shape several times a frame and most never move: the
  // shape and its bounds are kept for as long as the placement and the box stay the same.
  const World& world() const override;

 private:
  mutable std::uint64_t keptVersion_ = UINT64_MAX;
  mutable Vec3 keptCenter_{0.0f};
  mutable Vec3 keptSize_{0.0f};
  mutable World kept_{OrientedBox{}, {}};
};

// Sphere around a local `center`; the radius grows with the largest axis of the world scale,
// so it stays a sphere under uneven scaling.
class SphereCollider : public Collider {
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;

  // Kept as for the box.
  const World& world() const override;

 private:
  mutable std::uint64_t keptVersion_ = UINT64_MAX;
  mutable Vec3 keptCenter_{0.0f};
  mutable float keptRadius_ = 0.0f;
  mutable World kept_{Sphere{}, {}};
};

}  // namespace platform
