#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "platform/object.h"
#include "screens/screen_states.h"

namespace platform {
class Slider;
}

namespace market {

// A bar that slides in while the level is being played and out when it is not.
class PlayerHealthBar : public platform::Component {
 public:
  static constexpr float kSlideTime = 0.5f;
  static constexpr float kValueTime = 0.2f;

  static platform::Ref<PlayerHealthBar> Default;

  // The slider on the same object, found at creation.
  platform::Ref<platform::Slider> _slider;

  // Full bar of `value`.
  void Init(float value);
  // Animates the bar to `value`.
  void ChangeValue(float value);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void HandleOnUIStateChanged(UIState previous, UIState next);

  bool subscribed_ = false;
  platform::Event<UIState, UIState>::ListenerId listener_ = 0;
};

}  // namespace market
