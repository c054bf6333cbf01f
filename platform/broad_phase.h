#pragma once

#include <cstdint>
#include <vector>

#include "platform/collision_shapes.h"

namespace platform {

// Finds which of many boxes may touch a query box without testing them all: the boxes are kept
// sorted along x, so a query only scans those that start within reach of it. The few very wide
// boxes (a long wall, a floor) are kept apart, so they do not widen the reach of every query.
// Sorting costs more than a few plain scans, so the first queries after a Build go through the
// boxes in order, with the same tests, and the sorted order is made only when more queries come.
class BroadPhase {
 public:
  // Boxes wider than this along x are checked by every query instead of being swept.
  static constexpr float kWideX = 12.0f;
  // Queries after a Build answered by a scan in order.
  static constexpr int kScannedQueries = 8;

  // The boxes are read, not copied: they must stay as they are until the next Build.
  void Build(const std::vector<Bounds>& boxes);
  // Appends the indexes (into the boxes given to Build) of the boxes that intersect `box`, in
  // increasing order.
  void Query(const Bounds& box, std::vector<std::uint32_t>& out) const;

 private:
  struct Item {
    float minX;
    std::uint32_t index;
    Bounds bounds;
    bool wide;
  };
  static bool Wide(const Bounds& box) { return box.extents.x * 2.0f > kWideX; }
  // Whether `candidate`, starting at `minX`, answers a query for `box` that sweeps the boxes
  // starting from `from` to `to` along x.
  static bool Answers(const Bounds& candidate, float minX, bool wide, const Bounds& box, float from,
                      float to);
  void Sort() const;

  const std::vector<Bounds>* boxes_ = nullptr;
  float reach_ = 0.0f;  // widest swept box: how far left of a query a candidate may start
  mutable int queries_ = 0;
  mutable bool sorted_ = false;
  mutable std::vector<Item> swept_;  // by lowest x
  mutable std::vector<Item> wide_;
};

}  // namespace platform
