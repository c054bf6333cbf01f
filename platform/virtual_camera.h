#pragma once

#include "platform/component.h"

namespace platform {

// A placement the main camera can take: while it is the live one (highest priority among the
// enabled virtual cameras; the one enabled last wins a tie), the CameraBrain on the camera moves
// the camera to it, blending from where the camera was.
class VirtualCamera : public Component {
 public:
  int priority = 0;
  // Live, it leaves the camera where the game puts it (a follow rig, a framing rule), instead of
  // taking this object's placement.
  bool useCameraPlacement = false;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
