#pragma once

#include "platform/animator.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/transform.h"

namespace market {

// Base of the market's characters (buyers, cashiers): the object's transform and animator,
// looked up once by Init, which the subclasses' own set-up calls first.
class Entity : public platform::Component {
 public:
  platform::Transform* cachedTransform = nullptr;

  virtual void Init() {
    cachedTransform = &transform();
    animator = gameObject().GetComponent<platform::Animator>();
  }

 protected:
  platform::Ref<platform::Animator> animator;
};

}  // namespace market
