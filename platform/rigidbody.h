#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class Physics;

// Marks the object as a moving body: its colliders are the ones trigger volumes notice, and solid
// colliders push it out of themselves. The game moves bodies by setting their position; there is
// no gravity or velocity, so a body never falls asleep and sleepThreshold is kept only as data.
class Rigidbody : public Component {
 public:
  float sleepThreshold = 0.005f;
  // A kinematic body still meets triggers but is not pushed by solid colliders.
  bool isKinematic = false;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics;
  Physics* physics_ = nullptr;  // set while registered
  // Where the last solid pass left it, so the next pass can follow the way it came.
  Vec3 settledPosition_{0.0f};
  bool settled_ = false;
  // Whether the last pass found nothing left to push it out of where it settled.
  bool restsClear_ = false;
};

}  // namespace platform
