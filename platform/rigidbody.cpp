#include "platform/rigidbody.h"

#include "platform/engine.h"
#include "platform/physics.h"

namespace platform {

void Rigidbody::OnEnable() {
  Engine::Current().Get<Physics>().Register(*this);
}

void Rigidbody::OnDisable() {
  if (physics_) physics_->Unregister(*this);
}

}  // namespace platform
