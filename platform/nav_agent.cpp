/*
 * Moves an agent along corners on the ground plane. SetDestination gets a route from Navigation
 * and keeps the corners ahead; Navigation's frame step then calls Move, which re-plans if the
 * obstacles changed, picks a speed, uses up corners and turns the object. An empty corner list
 * means there is nowhere to go, so arrival, ResetPath and Warp leave it empty.
 */
#include "platform/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/navigation.h"

namespace platform {
namespace {

Vec3 Flat(Vec3 v) {
  return {v.x, 0.0f, v.z};
}

}  // namespace

bool NavMeshAgent::SetDestination(Vec3 target) {
  destination_ = target;
  Replan();
  if (corners_.empty()) return false;
  return HorizontalDistance(corners_.back(), target) < 1e-3f;
}

void NavMeshAgent::Replan() {
  Navigation& nav = Navigation::Current();
  plannedVersion_ = nav.obstacleVersion();
  corners_ = nav.FindPath(transform().position(), destination_, radius);
  if (!corners_.empty()) corners_.erase(corners_.begin());  // the first corner is where we stand
}

float NavMeshAgent::remainingDistance() const {
  float total = 0.0f;
  Vec3 from = transform().position();
  for (const Vec3& corner : corners_) {
    total += HorizontalDistance(from, corner);
    from = corner;
  }
  return total;
}

bool NavMeshAgent::RemainsLessThan(float distance) const {
  // Every stretch adds zero or more, so a sum that has reached `distance` stays there.
  float total = 0.0f;
  Vec3 from = transform().position();
  for (const Vec3& corner : corners_) {
    total += HorizontalDistance(from, corner);
    if (total >= distance) return false;
    from = corner;
  }
  return total < distance;
}

void NavMeshAgent::ResetPath() {
  corners_.clear();
  velocity_ = Vec3(0.0f);
}

void NavMeshAgent::Warp(Vec3 position) {
  transform().SetPosition(position);
  ResetPath();
}

void NavMeshAgent::OnEnable() {
  Navigation::Current().Add(*this);
}
void NavMeshAgent::OnDisable() {
  Navigation::Current().Remove(*this);
  // The corners stay, so an agent enabled again sets off from rest along its route, re-planned if
  // obstacles changed meanwhile.
  velocity_ = Vec3(0.0f);
}

void NavMeshAgent::Move(const Navigation& nav, float dt) {
  if (!corners_.empty() && plannedVersion_ != nav.obstacleVersion()) Replan();
  Transform& t = transform();
  Vec3 position = t.position();
  const float remaining = remainingDistance();
  if (corners_.empty() || remaining <= stoppingDistance) {
    velocity_ = Vec3(0.0f);
    if (remaining <= stoppingDistance) corners_.clear();
    return;
  }
  // Top speed that still lets the agent brake to a stop at the destination.
  const float brake = std::sqrt(2.0f * acceleration * std::max(0.0f, remaining - stoppingDistance));
  // With acceleration 8 and 0.25 units left to brake in, brake is sqrt(2 * 8 * 0.25) = 2 units per
  // second. One step's acceleration is the lower bound; without it the speed would fade toward
  // zero just short of the goal.
  const float wanted = std::min(speed, std::max(brake, acceleration * dt));
  const Vec3 toCorner = Flat(corners_.front() - position);
  const Vec3 desired = glm::normalize(toCorner) * wanted;
  const Vec3 change = desired - velocity_;
  const float maxChange = acceleration * dt;
  velocity_ += glm::length(change) > maxChange ? glm::normalize(change) * maxChange : change;

  // Velocity gives just the length of the step; the direction comes from the route, so momentum
  // cannot carry the agent wide of a corner.
  float travel = glm::length(velocity_) * dt;
  // Follow the route exactly: a step that reaches a corner continues toward the next one.
  while (!corners_.empty()) {
    const Vec3 leg = Flat(corners_.front() - position);
    const float legLength = glm::length(leg);
    // Strictly less, so a zero-length leg counts as a reached corner and is not divided by.
    if (travel < legLength) {
      position += leg / legLength * travel;
      break;
    }
    travel -= legLength;
    position = Vec3(corners_.front().x, position.y, corners_.front().z);
    corners_.erase(corners_.begin());
  }
  if (corners_.empty()) velocity_ = Vec3(0.0f);
  t.SetPosition(position);

  if (updateRotation && glm::length(velocity_) > 1e-4f) {
    const Quat goal = LookRotation(Flat(velocity_));
    const Quat current = t.rotation();
    const float angle = glm::degrees(glm::angle(glm::inverse(current) * goal));
    const float step = angularSpeed * dt;
    // A 90 degree turn with a step of 9 degrees slerps by a tenth. An angle of 0 takes the goal
    // directly, which avoids dividing by it.
    t.SetRotation(angle <= step ? goal : glm::slerp(current, goal, step / angle));
  }
}

}  // namespace platform
