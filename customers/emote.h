#pragma once

#include "platform/component.h"
#include "platform/curve.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/tween.h"

namespace market {

// A bubble over a character's head: it grows in, floats beside the head with a slow wobble and
// shrinks away when ended (or by itself once `time` has run out), then removes itself.
class Emote : public platform::Component {
 public:
  // Seconds before it ends by itself; negative: until EndShow.
  float time = -1.0f;
  // Length of the grow-in and of the shrink-away.
  float showTime = 0.2f;
  platform::AnimationCurve scaleCurve = platform::AnimationCurve::Linear();
  float thisRadius = 0.0f;

  // Starts following `parent`, anchored at its local point `offset`; `radius` is the parent's.
  void Init(platform::Transform& parent, platform::Vec3 offset, float radius);
  void EndShow();

  bool ending() const { return ending_; }

 private:
  platform::Routine Follow();
  void Place(float radius);
  void End();

  platform::Transform* thisTransform_ = nullptr;
  platform::Ref<platform::GameObject> camera_;
  platform::Ref<platform::GameObject> parent_;
  platform::Vec3 offset_{0.0f};
  float parentRadius_ = 0.0f;
  platform::RoutineHandle followRoutine_;
  platform::Tween growTween_;
  bool ending_ = false;
};

}  // namespace market
