#include "platform/nav_obstacle.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/navigation.h"

namespace platform {

NavBox NavObstacle::Footprint() const {
  const Transform& t = transform();
  const Vec3 worldCenter = t.TransformPoint(center);
  const Vec3 forward = t.forward();
  const Vec3 scale = glm::abs(t.lossyScale());
  return NavBox{Vec2(worldCenter.x, worldCenter.z), Vec2(size.x * scale.x, size.z * scale.z) * 0.5f,
                std::atan2(forward.x, forward.z)};
}

void NavObstacle::Changed() {
  Navigation::Current().MarkObstaclesChanged();
}
void NavObstacle::OnEnable() {
  Navigation::Current().Add(*this);
}
void NavObstacle::OnDisable() {
  Navigation::Current().Remove(*this);
}

}  // namespace platform
