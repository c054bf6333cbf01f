#include "platform/rigidbody.h"

#include "platform/engine.h"
#include "platform/physics.h"

namespace platform {

void Rigidbody::OnEnable() {
  settled_ = false;  // wherever it was switched on counts as a placement, not a walk
  Engine::Current().Get<Physics>().Register(*this);
}

void Rigidbody::OnDisable() {
  if (physics_) physics_->Unregister(*this);
}

}  // namespace platform
