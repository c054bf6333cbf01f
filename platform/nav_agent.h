#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class Navigation;

// Walks its object over the navigation floor to a destination along the shortest route,
// accelerating, turning toward where it goes and slowing to stop on the spot.
class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;           // units per second
  float acceleration = 8.0f;    // units per second squared
  float angularSpeed = 540.0f;  // degrees per second
  float stoppingDistance = 0.0f;
  float radius = 0.3f;
  bool updateRotation = true;

  // Plans a route now; false when the destination cannot be reached (the agent then walks to the
  // nearest reachable point).
  bool SetDestination(Vec3 target);
  Vec3 destination() const { return destination_; }
  bool hasPath() const { return !corners_.empty(); }
  // Distance left along the route; 0 when it has arrived or has no route.
  float remainingDistance() const;
  // Whether less than `distance` is left; it stops adding the route up once that much is.
  bool RemainsLessThan(float distance) const;
  Vec3 velocity() const { return velocity_; }
  // Stops and forgets the route.
  void ResetPath();
  // Puts the agent somewhere without walking.
  void Warp(Vec3 position);
  const std::vector<Vec3>& corners() const { return corners_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Navigation;
  void Move(const Navigation& nav, float dt);
  void Replan();

  Vec3 destination_{0.0f};
  Vec3 velocity_{0.0f};
  std::vector<Vec3> corners_;  // the corners still ahead, the destination last
  std::uint64_t plannedVersion_ = 0;
};

}  // namespace platform
