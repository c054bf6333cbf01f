/*
 * Turns a click into a level action followed by a screen and camera change. Awake hooks OnClick to
 * the button; OnClick calls Switch directly, or hands it to the level transition when the level
 * will be rebuilt, so the swap runs while the hole is closed.
 */
#include "screens/switch_panel_button.h"

#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "screens/camera_system.h"
#include "screens/level_manager.h"
#include "screens/level_transition_effect.h"
#include "screens/ui_manager.h"

namespace market {

void SwitchPanelButton::Awake() {
  _button = gameObject().GetComponentInChildren<platform::Button>(true);
  platform::Ref<SwitchPanelButton> self(*this);
  if (_button)
    _button->onClick.AddListener([self] {
      if (self) self->OnClick();
    });
}

void SwitchPanelButton::OnClick() {
  const bool rebuilds = _levelManagerAction == LevelManagerAction::Restart ||
                        _levelManagerAction == LevelManagerAction::Next;
  // Without a transition object the rebuild happens at once, uncovered.
  if (rebuilds && LevelTransitionEffect::Default) {
    platform::Ref<SwitchPanelButton> self(*this);
    LevelTransitionEffect::Default->DoTransition([self] {
      if (self) self->Switch();
    });
    return;
  }
  Switch();
}

void SwitchPanelButton::Switch() {
  // The level acts first, so OnLevelStarted listeners still read the old screen state from
  // UIManager.
  if (LevelManager* levels = LevelManager::Default.Get()) {
    switch (_levelManagerAction) {
      case LevelManagerAction::Next:
        levels->NextLevel();
        break;
      case LevelManagerAction::Restart:
        levels->RestartLevel();
        break;
      case LevelManagerAction::Start:
        levels->StartLevel();
        break;
      case LevelManagerAction::None:
        break;
    }
  }
  if (UIManager* screens = UIManager::Default.Get()) screens->SetCurentState(_onClickState);
  if (CameraSystem* cameras = CameraSystem::Default.Get()) cameras->SetCurentState(_cameraState);
}

}  // namespace market
