#pragma once

#include "platform/component.h"
#include "platform/event.h"

namespace platform {

// A rect that reports the pointer going down on it and coming up again (wherever the release
// happens), for touch areas like the movement stick's. Buttons drawn above it take their own taps.
class PointerArea final : public Component {
 public:
  Event<> onPointerDown;
  Event<> onPointerUp;

  void Awake() override;
};

}  // namespace platform
