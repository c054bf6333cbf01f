#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/tween.h"

namespace market {

class SpriteRadialFill;

// A floor pad: while the player stands on it, it waits `delay`, fills its ring over `time` and
// then tells its receivers that it has loaded. Leaving, from any state, returns it to idle.
class LoadPlace : public platform::Component {
 public:
  static constexpr float kBarTime = 0.33f;
  static constexpr float kBarSink = 1.5f;
  static constexpr float kBarGrow = 1.25f;

  // Elements that are ILoadPlace receive the calls; others are skipped.
  std::vector<platform::Ref<platform::Component>> triggers;
  // Sinks and grows while the player stands on the pad; may be empty.
  platform::Ref<platform::GameObject> bar;
  platform::Ref<SpriteRadialFill> fillSprite;
  float delay = 0.0f;
  float time = 1.0f;

  void Awake() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

  // Ends the interaction as if the player had left the pad.
  void Exit();

 protected:
  virtual void StartLoad();
  virtual void EndLoad();
  // Shows t on the ring and passes it on to the receivers.
  void LoadUpdate(float t);
  void StopLoadRoutine();

  platform::Tween delayTween;
  platform::RoutineHandle loadRoutine;
  platform::Tween barHeightTween;
  platform::Tween barScaleTween;
  float barStartHeight = 0.0f;
  platform::Vec3 barStartScale{1.0f};

 private:
  platform::Routine FillRoutine();
  void MoveBar(float height, platform::Vec3 scale);
  void CallLoad();
};

// The player character is the object that carries the player controller.
bool IsPlayer(const platform::Collider& other);

}  // namespace market
