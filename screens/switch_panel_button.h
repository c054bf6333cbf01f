#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "screens/screen_states.h"

namespace platform {
class Button;
}

namespace market {

// A button that changes the screen state and the camera state, and can start, restart or advance
// the level. Restarting and advancing happen behind the level transition, while the screen is
// covered.
class SwitchPanelButton : public platform::Component {
 public:
  enum class LevelManagerAction { None = 0, Start = 1, Restart = 2, Next = 3 };

  // Editor data.
  UIState _onClickState = UIState::Start;
  CameraState _cameraState = CameraState::Start;
  LevelManagerAction _levelManagerAction = LevelManagerAction::None;
  // The first button on the object or below it, found at creation.
  platform::Ref<platform::Button> _button;

  void Awake() override;

 private:
  void OnClick();
  void Switch();
};

}  // namespace market
