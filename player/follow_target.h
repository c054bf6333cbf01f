#pragma once

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"

namespace market {

// One thing the camera may follow, with its place in the camera's priority list.
struct FollowTarget {
  FollowTarget(platform::Ref<platform::GameObject> transform, platform::Vec3 offset, float speed,
               int order, bool ahead)
      : transform(std::move(transform)), offset(offset), speed(speed), order(order), ahead(ahead) {}

  platform::Ref<platform::GameObject> transform;
  // Camera position relative to the followed point.
  platform::Vec3 offset;
  // 0 keeps the camera exactly on the target; above 0 it glides at this speed.
  float speed;
  // Lower comes first.
  int order;
  // Lead the target in its direction of travel.
  bool ahead;
};

}  // namespace market
