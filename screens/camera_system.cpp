/*
 * Switches between state cameras by priority: Awake maps states to cameras, and SetCurentState
 * raises one and lowers the other.
 */
#include "screens/camera_system.h"

namespace market {

platform::Ref<CameraSystem> CameraSystem::Default;

void CameraSystem::Awake() {
  Default = *this;
  _stateToCamera = {{CameraState::Start, _startCamera},
                    {CameraState::Process, _processCamera},
                    {CameraState::Win, _winCamera},
                    {CameraState::Fail, _failCamera}};
}

void CameraSystem::SetCurentState(CameraState state) {
  if (state == _curentState) return;
  if (platform::VirtualCamera* next = _stateToCamera[state].Get()) next->priority = 1;
  if (platform::VirtualCamera* current = _stateToCamera[_curentState].Get()) current->priority = 0;
  // Listeners run before the state is stored, so CurentState() still gives them the old one.
  OnStateChanged.Invoke(_curentState, state);
  _curentState = state;
}

}  // namespace market
