/*
 * Runs coroutines as tasks: Start runs the first step at once, Tick resumes tasks whose wait is
 * due, and Finish retires them. A step that suspends writes its wait into the task, and Due reads
 * it in later ticks. Finished tasks stay in the list until the end of a tick, so indexes stay good
 * while steps start or stop other routines.
 */
#include "platform/routines.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"

namespace platform {
namespace detail {

bool RoutineTask::OwnerAlive() const {
  const Component* c = owner.Get();
  // The epoch taken at start must still match, so a task whose owner has moved to a later epoch is
  // over for good, even if the component still exists.
  return c && c->gameObject().lifeEpoch() == ownerEpoch;
}

void RoutineTask::Suspend(std::coroutine_handle<> at, RoutineWait::Kind kind, double seconds) {
  const Time& time = system->engine_.time();
  current = at;
  // In place: most waits are for the next frame, many a frame, and need no condition.
  wait.kind = kind;
  wait.frame = time.frameCount();
  wait.since = kind == RoutineWait::Kind::Realtime ? time.unscaledTime() : time.time();
  wait.seconds = seconds;
  wait.until = nullptr;
}

void RoutineTask::End() {
  system->Finish(*this);
}

namespace {

bool Due(const RoutineWait& wait, const Time& time) {
  if (time.frameCount() <= wait.frame) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::Frame:
      return true;
    case RoutineWait::Kind::Seconds:
      // With since 10.0 and seconds 0.5, the wait ends in the first later frame whose time is at
      // least 10.5 less the tolerance, so a tiny rounding shortfall does not cost another frame.
      return time.time() - wait.since + Time::kStepTolerance >= wait.seconds;
    case RoutineWait::Kind::Realtime:
      return time.unscaledTime() - wait.since + Time::kStepTolerance >= wait.seconds;
    case RoutineWait::Kind::Until:
      return wait.until();
  }
  return true;
}

}  // namespace
}  // namespace detail

Routines::Routines(Engine& engine) : engine_(engine) {
  engine.OnPhase(FramePhase::Routines, [this] { Tick(); });
}

Routines::~Routines() = default;

RoutineHandle Routines::Start(Component& owner, Routine routine) {
  if (routine.done()) return {};
  if (owner.IsDestroyed()) {
    Log::Error("Routine not started: its owner is destroyed");
    return {};
  }
  if (!owner.gameObject().activeInHierarchy()) {
    Log::Error("Routine not started: \"" + owner.gameObject().name + "\" is not active");
    return {};
  }
  auto task = std::make_shared<detail::RoutineTask>();
  task->system = this;
  task->owner = Ref<Component>(owner);
  task->ownerEpoch = owner.gameObject().lifeEpoch();
  task->current = routine.handle_;
  routine.handle_.promise().task = task.get();
  task->root = std::move(routine);
  // Listed before its first step, so a StopAll made inside that step finds it too.
  tasks_.push_back(task);
  Resume(*task);
  return RoutineHandle(task);
}

void Routines::Stop(RoutineHandle& handle) {
  if (auto task = handle.task_.lock()) Finish(*task);
  handle = {};
}

void Routines::StopAll(const Component& owner) {
  // Index loop: destroying a frame may start further routines.
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    detail::RoutineTask& task = *tasks_[i];
    if (task.owner == &owner) Finish(task);
  }
}

std::size_t Routines::runningCount() const {
  return std::count_if(tasks_.begin(), tasks_.end(),
                       [](const auto& t) { return !t->finished && t->OwnerAlive(); });
}

void Routines::Tick() {
  const Time& time = engine_.time();
  // Routines started during this phase have run their first step already and wait for a later
  // frame, so only those present at its start are visited.
  const std::size_t count = tasks_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Refers to the task, not to its slot in the vector, so it stays valid when a step starts a
    // routine and the vector grows.
    detail::RoutineTask& task = *tasks_[i];
    if (task.finished) continue;
    if (!task.OwnerAlive()) {
      Finish(task);
    } else if (detail::Due(task.wait, time)) {
      Resume(task);
    }
  }
  if (anyFinished_) {
    anyFinished_ = false;
    std::erase_if(tasks_, [](const auto& t) { return t->finished; });
  }
}

void Routines::Resume(detail::RoutineTask& task) {
  task.running = true;
  task.current.resume();
  task.running = false;
  // The step may have ended the routine, stopped it or lost its owner. A stop from inside the step
  // could not destroy the running frame, so Finish is called again now that running is false.
  if (task.root.done() || task.finished || !task.OwnerAlive()) Finish(task);
}

void Routines::Finish(detail::RoutineTask& task) {
  if (!task.finished) {
    task.finished = true;
    anyFinished_ = true;
  }
  // Kept outside the block above because a task may already be finished with its frame still held.
  // Dropping the root also destroys the awaited routines held in its frame.
  if (!task.running && task.root.handle_) task.root = Routine{};
}

}  // namespace platform
