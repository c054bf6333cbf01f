#pragma once

#include <cstdint>
#include <vector>

#include "platform/collision_shapes.h"

namespace platform {

// Finds which of many boxes may touch a query box without testing them all: the boxes are kept
// sorted along x, so a query only scans those that start within reach of it. The few very wide
// boxes (a long wall, a floor) are kept apart, so they do not widen the reach of every query.
class BroadPhase {
 public:
  // Boxes wider than this along x are checked by every query instead of being swept.
  static constexpr float kWideX = 12.0f;

  void Build(const std::vector<Bounds>& boxes);
  // Appends the indexes (into the boxes given to Build) of the boxes that intersect `box`, in
  // increasing order.
  void Query(const Bounds& box, std::vector<std::uint32_t>& out) const;

 private:
  struct Item {
    float minX;
    std::uint32_t index;
    Bounds bounds;
  };
  std::vector<Item> swept_;  // by lowest x
  std::vector<Item> wide_;
  float reach_ = 0.0f;  // widest swept box: how far left of a query a candidate may start
};

}  // namespace platform
