#pragma once

#include "platform/engine.h"
#include "platform/event.h"

namespace platform {

// The application's life as the front ends see it. They call Quit() when the player leaves: the
// window closes, a headless run ends, the web page is hidden or closed (a hidden page may never
// run again). Listeners keep what must outlive the session. A page hidden and shown again quits
// more than once, so listeners must be safe to run repeatedly.
class Application : public EngineSystem {
 public:
  explicit Application(Engine&) {}

  static Application& Current() { return Engine::Current().Get<Application>(); }

  Event<> quitting;

  void Quit() const { quitting.Invoke(); }
};

}  // namespace platform
