#pragma once

#include <map>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/object.h"
#include "platform/virtual_camera.h"
#include "screens/screen_states.h"

namespace market {

// Makes the virtual camera of the current camera state the live one; the camera's brain blends
// over to it.
class CameraSystem : public platform::Component {
 public:
  static platform::Ref<CameraSystem> Default;

  // Editor data.
  platform::Ref<platform::VirtualCamera> _startCamera;
  platform::Ref<platform::VirtualCamera> _processCamera;
  platform::Ref<platform::VirtualCamera> _winCamera;
  platform::Ref<platform::VirtualCamera> _failCamera;
  platform::Event<CameraState, CameraState> OnStateChanged;

  CameraState CurentState() const { return _curentState; }
  void SetCurentState(CameraState state);

  void Awake() override;

 private:
  std::map<CameraState, platform::Ref<platform::VirtualCamera>> _stateToCamera;
  CameraState _curentState = CameraState::Start;
};

}  // namespace market
