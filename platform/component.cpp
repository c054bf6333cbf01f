/*
 * Switches a component on and off, hands its routines to the current Routines and derives a
 * readable class name; enabledCalled_ makes the enable and disable hooks alternate here.
 */
#include "platform/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/game_object.h"
#include "platform/routines.h"
#include "platform/scene.h"

namespace platform {

Component::~Component() = default;

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (gameObject_) gameObject_->scene().LifecycleChanged();
  if (!awoken_) return;  // hooks start once the object is first activated
  if (value && gameObject_->activeInHierarchy() && !enabledCalled_) {
    // Set before the hook runs, so an OnEnable that calls SetEnabled(false) on its own component
    // finds the flag up and still gets its OnDisable.
    enabledCalled_ = true;
    OnEnable();
  } else if (!value && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return Routines::Current().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  Routines::Current().Stop(handle);
}

void Component::StopAllRoutines() {
  Routines::Current().StopAll(*this);
}

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Keeps what follows the last scope separator: platform::Collider becomes Collider.
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace platform
