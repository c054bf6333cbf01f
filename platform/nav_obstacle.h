#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/nav_graph.h"

namespace platform {

// A box (in its object's local space) that agents walk around while it is enabled. Only its
// footprint on the ground plane matters. Call Changed() after moving it at run time.
class NavObstacle : public Component {
 public:
  Vec3 center{0.0f};
  Vec3 size{1.0f};

  NavBox Footprint() const;
  void Changed();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
