/*
 * Finds shortest routes for an agent treated as a point, by shrinking the floor and growing the
 * boxes by its radius. The constructor collects the walkable box corners and links the pairs with
 * a clear line between them. FindPath moves both ends to walkable points, tries the straight line,
 * then runs A* over the linked corners, with Sight joining the ends to them. Boxes and corners
 * stay fixed after construction, which is what lets Sight keep its results between calls.
 */
#include "platform/nav_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace platform {
namespace {

// Corners sit this far outside their grown box, so routes along a face do not count as crossing.
constexpr float kMargin = 1e-3f;

}  // namespace

Vec2 NavGraph::Box::ToLocal(Vec2 p) const {
  const Vec2 d = p - center;
  return {glm::dot(d, axisX), glm::dot(d, axisZ)};
}

Vec2 NavGraph::Box::ToWorld(Vec2 local) const {
  return center + axisX * local.x + axisZ * local.y;
}

NavGraph::NavGraph(Vec2 floorMin, Vec2 floorMax, float radius, const std::vector<NavBox>& obstacles)
    : min_(floorMin + Vec2(radius)), max_(floorMax - Vec2(radius)) {
  for (const NavBox& o : obstacles) {
    // A rotation about +y by `angle` takes local +x to (cos, -sin) and local +z to (sin, cos).
    const float c = std::cos(o.angle), s = std::sin(o.angle);
    boxes_.push_back({o.center, o.halfExtent + Vec2(radius), {c, -s}, {s, c}});
  }
  for (const Box& box : boxes_) {
    for (const Vec2 sign : {Vec2(1, 1), Vec2(1, -1), Vec2(-1, -1), Vec2(-1, 1)}) {
      // A half extent of 1 by 0.5 with radius 0.3 grows to 1.3 by 0.8, which puts the corners at
      // 1.301 and 0.801 in the box's frame. Those off the floor or inside another box are dropped,
      // so a kept corner is walkable.
      const Vec2 corner = box.ToWorld((box.half + Vec2(kMargin)) * sign);
      if (Walkable(corner)) corners_.push_back(corner);
    }
  }
  sees_.resize(corners_.size());
  for (std::size_t i = 0; i < corners_.size(); ++i) {
    for (std::size_t j = i + 1; j < corners_.size(); ++j) {
      if (!Clear(corners_[i], corners_[j])) continue;
      sees_[i].push_back(static_cast<int>(j));
      sees_[j].push_back(static_cast<int>(i));
    }
  }
}

bool NavGraph::OnFloor(Vec2 p) const {
  return p.x >= min_.x && p.y >= min_.y && p.x <= max_.x && p.y <= max_.y;
}

bool NavGraph::Inside(const Box& box, Vec2 p) const {
  const Vec2 local = glm::abs(box.ToLocal(p));
  return local.x < box.half.x && local.y < box.half.y;
}

bool NavGraph::Walkable(Vec2 p) const {
  if (!OnFloor(p)) return false;
  return std::none_of(boxes_.begin(), boxes_.end(), [&](const Box& b) { return Inside(b, p); });
}

bool NavGraph::Crosses(const Box& box, Vec2 a, Vec2 b) const {
  // Slab test in the box's frame against its open interior.
  const Vec2 la = box.ToLocal(a), lb = box.ToLocal(b);
  const Vec2 d = lb - la;
  float t0 = 0.0f, t1 = 1.0f;
  for (int axis = 0; axis < 2; ++axis) {
    // Half the margin comes off the box here, so a line running exactly along a face, or between
    // two corners of the same box, does not count as crossing despite rounding.
    const float h = box.half[axis] - kMargin * 0.5f;
    // Parallel to this pair of faces: outside them the segment misses the box, between them this
    // axis sets no limit, and dividing by d would blow up.
    if (std::abs(d[axis]) < 1e-9f) {
      if (std::abs(la[axis]) >= h) return false;
      continue;
    }
    float near = (-h - la[axis]) / d[axis], far = (h - la[axis]) / d[axis];
    if (near > far) std::swap(near, far);
    t0 = std::max(t0, near);
    t1 = std::min(t1, far);
    // The segment is inside the box for t between t0 and t1. From -2 to 2 across a half size of 1
    // that is 0.25 to 0.75; an empty range is a miss.
    if (t0 >= t1) return false;
  }
  return true;
}

// Tests the boxes alone: the floor is a rectangle, so a straight line between two points on it
// cannot leave it.
bool NavGraph::Clear(Vec2 a, Vec2 b) const {
  return std::none_of(boxes_.begin(), boxes_.end(),
                      [&](const Box& box) { return Crosses(box, a, b); });
}

Vec2 NavGraph::NearestWalkable(Vec2 p) const {
  Vec2 q = glm::clamp(p, min_, max_);
  // Step out of each box through its nearest face; overlapping boxes take a few rounds.
  for (int round = 0; round < 8 && !Walkable(q); ++round) {
    for (const Box& box : boxes_) {
      if (!Inside(box, q)) continue;
      Vec2 local = box.ToLocal(q);
      const Vec2 gap = box.half - glm::abs(local);
      // The smaller gap marks the nearest face: at (1.0, 0.2) in a 1.3 by 0.8 box the gaps are 0.3
      // and 0.6, so x moves to 1.301. The clamp below may push the point back in, hence the
      // repeated rounds.
      const int axis = gap.x < gap.y ? 0 : 1;
      local[axis] = (local[axis] < 0 ? -1.0f : 1.0f) * (box.half[axis] + kMargin);
      q = glm::clamp(box.ToWorld(local), min_, max_);
    }
  }
  if (Walkable(q)) return q;
  // Boxed in on every side: fall back to the closest corner.
  float best = std::numeric_limits<float>::max();
  for (const Vec2& c : corners_) {
    const float d = glm::dot(c - p, c - p);
    if (d < best) {
      best = d;
      q = c;
    }
  }
  return q;
}

// Kept by point and direction, since rounding can make Clear differ when its ends are swapped.
// Once the slots are full the oldest is overwritten, however recently it was used. The returned
// reference holds just until a later call adds a sight.
const std::vector<char>& NavGraph::Sight(Vec2 point, bool fromPoint) const {
  for (const KeptSight& kept : sights_)
    if (kept.fromPoint == fromPoint && SameBits(kept.point, point)) return kept.clear;
  KeptSight* taken = nullptr;
  if (sights_.size() < kKeptSights) {
    taken = &sights_.emplace_back();
  } else {
    taken = &sights_[nextSight_];
    nextSight_ = (nextSight_ + 1) % kKeptSights;
  }
  KeptSight& sight = *taken;
  sight.point = point;
  sight.fromPoint = fromPoint;
  sight.clear.resize(corners_.size());
  for (std::size_t i = 0; i < corners_.size(); ++i)
    sight.clear[i] = fromPoint ? Clear(point, corners_[i]) : Clear(corners_[i], point);
  return sight.clear;
}

std::vector<Vec2> NavGraph::FindPath(Vec2 from, Vec2 to) const {
  const Vec2 start = NearestWalkable(from);
  const Vec2 goal = NearestWalkable(to);
  if (!Walkable(start) || !Walkable(goal)) return {};
  if (Clear(start, goal)) return {from, goal};

  // A* over the corners; node n == corners_.size() is the goal.
  const int count = static_cast<int>(corners_.size());
  const int goalNode = count;
  std::vector<float> cost(count + 1, std::numeric_limits<float>::max());
  std::vector<int> previous(count + 1, -1);
  // A copy: the start's sight may take the place of the goal's.
  const std::vector<char> goalSees = Sight(goal, false);
  const std::vector<char>& startSees = Sight(start, true);
  struct Entry {
    float f;
    int node;
    // Ties go to the lower node number, so equal routes resolve the same way each run.
    bool operator>(const Entry& o) const { return f != o.f ? f > o.f : node > o.node; }
  };
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  auto relax = [&](int node, int via, float g) {
    // An improved node is pushed again and its older entry stays queued, to be skipped as stale
    // when popped.
    if (g >= cost[node]) return;
    cost[node] = g;
    previous[node] = via;
    const Vec2 at = node == goalNode ? goal : corners_[node];
    open.push({g + glm::length(goal - at), node});
  };
  for (int i = 0; i < count; ++i)
    if (startSees[i]) relax(i, -1, glm::length(corners_[i] - start));
  while (!open.empty()) {
    const Entry e = open.top();
    open.pop();
    // The straight-line estimate cannot exceed the real distance left, so the goal's first pop
    // carries its shortest cost.
    if (e.node == goalNode) break;
    const Vec2 at = corners_[e.node];
    // Taking the estimate off f gives back the cost at the time of the push; the tolerance absorbs
    // rounding in that subtraction.
    if (e.f - glm::length(goal - at) > cost[e.node] + 1e-4f) continue;  // stale
    if (goalSees[e.node]) relax(goalNode, e.node, cost[e.node] + glm::length(goal - at));
    for (int next : sees_[e.node])
      relax(next, e.node, cost[e.node] + glm::length(corners_[next] - at));
  }
  if (cost[goalNode] == std::numeric_limits<float>::max()) return {};
  std::vector<Vec2> path{goal};
  // Walks back from the goal until -1, which marks a corner reached straight from the start. If
  // the route bends at corner 2 and then 5, this collects goal, 5, 2, and the reversal below puts
  // them in walking order after from.
  for (int n = previous[goalNode]; n != -1; n = previous[n])
    path.push_back(corners_[n]);
  path.push_back(from);
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace platform
