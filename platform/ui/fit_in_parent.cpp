/*
 * Scales the object down to the room its parent leaves inside the margins.
 */
#include "platform/ui/fit_in_parent.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void FitInParent::ApplyLayout() {
  const RectTransform* parent = RectTransform::Of(gameObject()).parentRect();
  if (!parent || size.x <= 0.0f || size.y <= 0.0f) return;
  const Vec2 room = glm::max(parent->rect().size() - Vec2(2.0f * margin), Vec2(0.0f));
  // Size 1000 x 500 in 700 x 800 of room gives min(1, 0.7, 1.6) = 0.7.
  const float scale = std::min({1.0f, room.x / size.x, room.y / size.y});
  transform().SetLocalScale(Vec3(scale, scale, 1.0f));
}

}  // namespace platform
