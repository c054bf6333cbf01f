#include "platform/navigation.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/nav_agent.h"
#include "platform/nav_obstacle.h"

namespace platform {

Navigation::Navigation(Engine& engine) {
  engine.OnPhase(FramePhase::AfterLateUpdate, [this, &engine] { Step(engine.time().deltaTime()); });
}

void Navigation::SetFloor(Vec2 min, Vec2 max) {
  floorMin_ = min;
  floorMax_ = max;
  MarkObstaclesChanged();
}

NavGraph& Navigation::GraphFor(float radius) {
  if (graphVersion_ != obstacleVersion_) {
    graphs_.clear();
    graphVersion_ = obstacleVersion_;
  }
  const int key = static_cast<int>(std::lround(radius * 100.0f));
  auto& graph = graphs_[key];
  if (!graph) {
    std::vector<NavBox> boxes;
    boxes.reserve(obstacles_.size());
    for (NavObstacle* o : obstacles_)
      boxes.push_back(o->Footprint());
    graph = std::make_unique<NavGraph>(floorMin_, floorMax_, key / 100.0f, boxes);
  }
  return *graph;
}

std::vector<Vec3> Navigation::FindPath(Vec3 from, Vec3 to, float radius) {
  const std::vector<Vec2> flat = GraphFor(radius).FindPath(Vec2(from.x, from.z), Vec2(to.x, to.z));
  std::vector<Vec3> path;
  path.reserve(flat.size());
  // Heights follow the destination: the floor is flat.
  for (const Vec2& p : flat)
    path.emplace_back(p.x, to.y, p.y);
  if (!path.empty()) path.front().y = from.y;
  return path;
}

bool Navigation::IsWalkable(Vec3 p, float radius) {
  return GraphFor(radius).Walkable({p.x, p.z});
}

void Navigation::Add(NavObstacle& obstacle) {
  obstacles_.push_back(&obstacle);
  MarkObstaclesChanged();
}

void Navigation::Remove(NavObstacle& obstacle) {
  std::erase(obstacles_, &obstacle);
  MarkObstaclesChanged();
}

void Navigation::Add(NavMeshAgent& agent) {
  agents_.push_back(&agent);
}
void Navigation::Remove(NavMeshAgent& agent) {
  std::erase(agents_, &agent);
}

void Navigation::Separate(NavMeshAgent& agent, float dt) {
  if (agent.corners_.empty()) return;
  Transform& t = agent.transform();
  const Vec3 p = t.position();
  Vec3 push(0.0f);
  for (NavMeshAgent* other : agents_) {
    if (other == &agent) continue;
    const Vec3 q = other->transform().position();
    const Vec2 d(p.x - q.x, p.z - q.z);
    const float reach = agent.radius + other->radius;
    // Most others are well clear: their squared distance says so without the root, with room
    // to spare for rounding (anything unclear, NaN included, goes the exact way).
    if (glm::dot(d, d) > reach * reach * 1.001f) continue;
    const float dist = glm::length(d);
    const float overlap = reach - dist;
    if (overlap <= 0.0f) continue;
    // Coincident agents part along a fixed direction chosen by list order, to stay deterministic.
    const Vec2 dir = dist > 1e-5f ? d / dist : Vec2(1.0f, 0.0f);
    push += Vec3(dir.x, 0.0f, dir.y) * (overlap * 0.5f);
  }
  // Nobody in the way: nothing below would move it. Only a walking agent steps aside, and not on
  // its last stretch, so agents that stand in line are never shoved off their places and
  // arrivals stay exact.
  if (push == Vec3(0.0f) || agent.RemainsLessThan(1.0f)) return;
  // Never backwards: a walker pressed against people who stand still would otherwise be held
  // where it is for good. The part of the push against its way turns sideways, so it slides
  // round them (to its left when it meets them head on, to stay deterministic).
  const Vec3 heading = agent.corners_.front() - p;
  if (glm::length(Vec2(heading.x, heading.z)) > 1e-5f) {
    const Vec3 ahead = glm::normalize(Vec3(heading.x, 0.0f, heading.z));
    const float back = glm::dot(push, ahead);
    if (back < 0.0f) {
      const Vec3 lateral = push - back * ahead;
      const Vec3 left(-ahead.z, 0.0f, ahead.x);
      const Vec3 side = glm::length(lateral) > 1e-5f ? glm::normalize(lateral) : left;
      push = lateral - back * side;
    }
  }
  // Bounded by its own stride, so two walkers meeting in a doorway squeeze past each other
  // instead of holding each other off a corner of their routes for good.
  const float most = 1.5f * agent.speed * dt;
  if (glm::length(push) > most) push *= most / glm::length(push);
  if (glm::length(push) < 1e-6f) return;
  const Vec3 moved = p + push;
  if (GraphFor(agent.radius).Walkable({moved.x, moved.z})) t.SetPosition(moved);
}

void Navigation::Step(float dt) {
  if (dt <= 0.0f) return;
  // Over a copy: a move may not add agents, but stay safe if a hook does. The copy's memory is
  // kept from frame to frame.
  std::vector<NavMeshAgent*>& agents = stepping_;
  agents = agents_;
  for (NavMeshAgent* agent : agents) {
    if (agent->IsDestroyed()) continue;
    agent->Move(*this, dt);
    Separate(*agent, dt);
  }
}

}  // namespace platform
