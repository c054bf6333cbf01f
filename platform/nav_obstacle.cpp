#include "platform/nav_obstacle.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/navigation.h"

namespace platform {

NavBox NavObstacle::Footprint() const {
  const Transform& t = transform();
  const Vec3 worldCenter = t.TransformPoint(center);
  // Read once the placement is up to date, so any later move changes it.
  const std::uint64_t version = t.worldVersion();
  if (version == keptVersion_ && SameBits(center, keptCenter_) && SameBits(size, keptSize_))
    return kept_;
  const Vec3 forward = t.forward();
  const Vec3 scale = glm::abs(t.lossyScale());
  keptVersion_ = version;
  keptCenter_ = center;
  keptSize_ = size;
  kept_ = NavBox{Vec2(worldCenter.x, worldCenter.z),
                 Vec2(size.x * scale.x, size.z * scale.z) * 0.5f, std::atan2(forward.x, forward.z)};
  return kept_;
}

void NavObstacle::Changed() {
  Navigation::Current().MarkObstaclesChanged();
}
void NavObstacle::OnEnable() {
  placed_ = Footprint();
  Navigation::Current().Add(*this);
}

void NavObstacle::LateUpdate() {
  const NavBox now = Footprint();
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
