/*
 * Adds the component to the current EnabledComponents list when enabled and removes it when
 * disabled.
 */
#include "platform/virtual_camera.h"

#include "platform/enabled_components.h"

namespace platform {

void VirtualCamera::OnEnable() {
  EnabledComponents<VirtualCamera>::Current().Add(*this);
}

void VirtualCamera::OnDisable() {
  EnabledComponents<VirtualCamera>::Current().Remove(*this);
}

}  // namespace platform
