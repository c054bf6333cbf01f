/*
 * Maps each screen state to its panel and, on a change, shows the new one before hiding the old.
 */
#include "screens/ui_manager.h"

namespace market {

platform::Ref<UIManager> UIManager::Default;

void UIManager::Awake() {
  Default = *this;
  _stateToPanel = {{UIState::Start, _startPanel},
                   {UIState::Process, _processPanel},
                   {UIState::Win, _winPanel},
                   {UIState::Fail, _failPanel}};
}

void UIManager::SetCurentState(UIState state) {
  // Going on would show the panel and then hide it again.
  if (state == _curentState) return;
  if (Panel* next = _stateToPanel[state].Get()) next->ShowPanel();
  if (Panel* current = _stateToPanel[_curentState].Get()) current->HidePanel();
  OnStateChanged.Invoke(_curentState, state);
  _curentState = state;
}

}  // namespace market
