#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/callback.h"
#include "platform/engine.h"
#include "platform/routine.h"

namespace platform {

class Component;
class Routines;

namespace detail {

// What a suspended routine is waiting for. `frame` and `since` are taken when it suspends, so
// every wait ends in a later frame than the one it began in.
struct RoutineWait {
  enum class Kind { Frame, Seconds, Realtime, Until };
  Kind kind = Kind::Frame;
  std::int64_t frame = 0;
  double since = 0.0;
  double seconds = 0.0;
  Callback<bool()> until;
};

// One started routine: the outermost coroutine frame, the innermost one currently suspended
// (awaited routines run inside it) and the owner whose life bounds it.
struct RoutineTask {
  Routines* system = nullptr;
  Routine root;
  std::coroutine_handle<> current;
  RoutineWait wait;
  Ref<Component> owner;
  std::uint32_t ownerEpoch = 0;
  bool running = false;  // inside a step: its frame must not be destroyed now
  bool finished = false;

  bool OwnerAlive() const;
  // Waits from `at` on; an Until wait's condition is set after.
  void Suspend(std::coroutine_handle<> at, RoutineWait::Kind kind, double seconds);
  void End();
};

}  // namespace detail

// The engine system that runs timed routines: due steps resume in FramePhase::Routines, in the
// order the routines were started.
class Routines : public EngineSystem {
 public:
  explicit Routines(Engine& engine);
  ~Routines() override;

  static Routines& Current() { return Engine::Current().Get<Routines>(); }

  // Runs the first step at once. An owner that is destroyed or not active in the hierarchy
  // starts nothing (logged) and gets an empty handle.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle& handle);
  void StopAll(const Component& owner);

  std::size_t runningCount() const;

 private:
  friend struct detail::RoutineTask;
  void Tick();
  void Resume(detail::RoutineTask& task);
  // Ends the task; its frame is destroyed now unless one of its steps is executing.
  void Finish(detail::RoutineTask& task);

  Engine& engine_;
  std::vector<std::shared_ptr<detail::RoutineTask>> tasks_;
  bool anyFinished_ = false;
};

}  // namespace platform
