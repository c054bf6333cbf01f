#pragma once

#include "platform/component.h"
#include "platform/curve.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/tween.h"

namespace market {

// A bubble over a character's head: it grows in, floats beside the head with a slow wobble and
// shrinks away when ended (or by itself once `time` has run out), then removes itself. It floats
// to the camera's right of the head, or to its left where the screen's right edge would cut it,
// crossing over the head when it changes sides.
class Emote : public platform::Component {
 public:
  // Seconds before it ends by itself; negative: until EndShow.
  float time = -1.0f;
  // Length of the grow-in and of the shrink-away.
  float showTime = 0.2f;
  platform::AnimationCurve scaleCurve = platform::AnimationCurve::Linear();
  float thisRadius = 0.0f;
  // A part leading back to the head (the think cloud's small puff): mirrored with the bubble's
  // side, so it stays between the bubble and the head. Optional.
  platform::Ref<platform::GameObject> tail;

  // Starts following `parent`, anchored at its local point `offset`; `radius` is the parent's.
  void Init(platform::Transform& parent, platform::Vec3 offset, float radius);
  void EndShow();

  bool ending() const { return ending_; }

 private:
  platform::Routine Follow();
  // `dt` is the time the bubble has to move toward the side it now wants.
  void Place(float radius, float dt);
  // Moves `side_` toward `side` for `dt` seconds at the crossing speed, mirroring the tail along.
  void CrossTo(float side, float dt);
  void End();

  platform::Transform* thisTransform_ = nullptr;
  platform::Ref<platform::GameObject> parent_;
  platform::Vec3 offset_{0.0f};
  float parentRadius_ = 0.0f;
  // 1 to the camera's right of the head, −1 to its left, between while crossing over.
  float side_ = 1.0f;
  platform::Vec3 tailRest_{0.0f};
  platform::RoutineHandle followRoutine_;
  platform::Tween growTween_;
  bool ending_ = false;
};

}  // namespace market
