#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/nav_graph.h"

namespace platform {

// A box (in its object's local space) that agents walk around while it is enabled. Only its
// footprint on the ground plane matters. A box that moves, turns or is resized (a wall that
// stretches with the building) is noticed after the frame's updates, and routes are re-planned.
class NavObstacle : public Component {
 public:
  Vec3 center{0.0f};
  Vec3 size{1.0f};

  NavBox Footprint() const;
  // Re-plans every route now; moves are also picked up by themselves in LateUpdate.
  void Changed();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  NavBox placed_;
  // Asked for every frame and most obstacles never move: kept while the placement and the box
  // stay the same.
  mutable std::uint64_t keptVersion_ = UINT64_MAX;
  struct Box {
    Vec3 center;
    Vec3 size;
  };
  mutable Box keptBox_{Vec3(0.0f), Vec3(0.0f)};
  mutable NavBox kept_;
  // Whether LateUpdate has held kept_ against placed_ since either last changed.
  mutable bool keptChecked_ = false;
  bool KeptIsCurrent() const;
};

}  // namespace platform
