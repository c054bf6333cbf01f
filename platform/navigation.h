#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/nav_graph.h"

namespace platform {

class NavMeshAgent;
class NavObstacle;

// The walkable floor, its box obstacles and the agents on it. Each frame, after LateUpdate, every
// agent follows its path and steps aside from the agents it walks into. Deterministic: the same
// scene and inputs give the same walks.
class Navigation : public EngineSystem {
 public:
  explicit Navigation(Engine& engine);

  static Navigation& Current() { return Engine::Current().Get<Navigation>(); }

  // The rectangle (world x, z) agents may walk on.
  void SetFloor(Vec2 min, Vec2 max);

  // Corner points of the shortest walkable route for an agent of the given radius.
  std::vector<Vec3> FindPath(Vec3 from, Vec3 to, float radius);
  bool IsWalkable(Vec3 p, float radius);

  void Add(NavObstacle& obstacle);
  void Remove(NavObstacle& obstacle);
  // Obstacles moved or changed size: routes are rebuilt and every agent re-plans.
  void MarkObstaclesChanged() { ++obstacleVersion_; }
  std::uint64_t obstacleVersion() const { return obstacleVersion_; }

  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  const std::vector<NavMeshAgent*>& agents() const { return agents_; }

  void Step(float dt);

 private:
  NavGraph& GraphFor(float radius);
  void Separate(NavMeshAgent& agent, float dt);

  Vec2 floorMin_{-50.0f};
  Vec2 floorMax_{50.0f};
  std::vector<NavObstacle*> obstacles_;
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshAgent*> stepping_;  // the copy Step walks
  // One graph per agent radius (in centimetres), rebuilt when the obstacles change.
  std::map<int, std::unique_ptr<NavGraph>> graphs_;
  std::uint64_t obstacleVersion_ = 1;
  std::uint64_t graphVersion_ = 0;
};

}  // namespace platform
