/*
 * Adds the mask to the current EnabledComponents set on enable and removes it on disable.
 */
#include "platform/sprite_mask.h"

#include "platform/enabled_components.h"

namespace platform {

void SpriteMask::OnEnable() {
  EnabledComponents<SpriteMask>::Current().Add(*this);
}
void SpriteMask::OnDisable() {
  EnabledComponents<SpriteMask>::Current().Remove(*this);
}

}  // namespace platform
