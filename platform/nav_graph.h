#pragma once

#include <vector>

#include "platform/math.h"

namespace platform {

// An oriented box on the ground plane that agents walk around.
struct NavBox {
  Vec2 center;      // world (x, z)
  Vec2 halfExtent;  // along the box's own axes
  float angle = 0;  // rotation about world up, radians
};

// Shortest routes over a flat floor with box obstacles for one agent radius. Every box is grown by
// the radius; a shortest route then bends only at the grown boxes' corners, so the search runs on
// the small graph of corners that see each other instead of on a grid.
class NavGraph {
 public:
  NavGraph(Vec2 floorMin, Vec2 floorMax, float radius, const std::vector<NavBox>& obstacles);

  bool Walkable(Vec2 p) const;
  // The closest walkable point to p (p itself when it is walkable).
  Vec2 NearestWalkable(Vec2 p) const;
  // Points from `from` to `to`, both included (`to` replaced by its nearest walkable point when
  // blocked). Empty when no route exists.
  std::vector<Vec2> FindPath(Vec2 from, Vec2 to) const;
  bool Clear(Vec2 a, Vec2 b) const;

 private:
  struct Box {
    Vec2 center;
    Vec2 half;  // grown by the radius
    Vec2 axisX, axisZ;
    Vec2 ToLocal(Vec2 p) const;
    Vec2 ToWorld(Vec2 local) const;
  };
  bool Inside(const Box& box, Vec2 p) const;
  bool Crosses(const Box& box, Vec2 a, Vec2 b) const;
  bool OnFloor(Vec2 p) const;
  // For each corner, whether the way between it and `point` is clear, going from the point when
  // `fromPoint`, else to it.
  const std::vector<char>& Sight(Vec2 point, bool fromPoint) const;

  Vec2 min_, max_;
  std::vector<Box> boxes_;
  std::vector<Vec2> corners_;
  std::vector<std::vector<int>> sees_;  // corner -> corners in plain view
  // The sights of the points routes were last planned from and to: people walk between the same
  // few places (a queue's spots, the counters, the cars' doors), and each sight tests the way to
  // every corner against every box.
  static constexpr std::size_t kKeptSights = 64;
  struct KeptSight {
    Vec2 point;
    bool fromPoint;
    std::vector<char> clear;  // by corner
  };
  mutable std::vector<KeptSight> sights_;
  mutable std::size_t nextSight_ = 0;  // the one replaced next once all are taken
};

}  // namespace platform
