#include "platform/nav_obstacle.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/navigation.h"

namespace platform {

bool NavObstacle::KeptIsCurrent() const {
  // The kept footprint was found from an up-to-date placement, and any move since gave the
  // placement a new version.
  return transform().worldVersion() == keptVersion_ && SameBits(Box{center, size}, keptBox_);
}

NavBox NavObstacle::Footprint() const {
  if (KeptIsCurrent()) return kept_;
  const Transform& t = transform();
  const Vec3 worldCenter = t.TransformPoint(center);
  const Vec3 forward = t.forward();
  const Vec3 scale = glm::abs(t.lossyScale());
  keptVersion_ = t.worldVersion();
  keptBox_ = {center, size};
  kept_ = NavBox{Vec2(worldCenter.x, worldCenter.z),
                 Vec2(size.x * scale.x, size.z * scale.z) * 0.5f, std::atan2(forward.x, forward.z)};
  keptChecked_ = false;
  return kept_;
}

void NavObstacle::Changed() {
  Navigation::Current().MarkObstaclesChanged();
}
void NavObstacle::OnEnable() {
  placed_ = Footprint();
  keptChecked_ = false;
  Navigation::Current().Add(*this);
}

void NavObstacle::LateUpdate() {
  // The footprint this frame was held against last time: the answer then still stands.
  if (keptChecked_ && KeptIsCurrent()) return;
  const NavBox now = Footprint();
  keptChecked_ = true;
  constexpr float kTolerance = 1e-4f;
  if (glm::length(now.center - placed_.center) < kTolerance &&
      glm::length(now.halfExtent - placed_.halfExtent) < kTolerance &&
      std::abs(now.angle - placed_.angle) < kTolerance)
    return;
  placed_ = now;
  Changed();
}
void NavObstacle::OnDisable() {
  Navigation::Current().Remove(*this);
}

}  // namespace platform
