/*
 * Moves control between nested coroutine frames and the task that schedules them. Each wait
 * records its kind and length in the task through Suspend, then returns to whoever resumed the
 * frame. Awaiting a child routine, or finishing one, instead jumps straight to the other frame and
 * keeps the task's current on the innermost one, which is what gets resumed next.
 */
#include "platform/routine.h"

#include <cassert>
#include <exception>
#include <string>
#include <utility>

#include "platform/log.h"
#include "platform/routines.h"

namespace platform {
namespace {

using Kind = detail::RoutineWait::Kind;

detail::RoutineTask& Suspend(Routine::Handle self, Kind kind, double seconds = 0.0) {
  assert(self.promise().task && "a routine waits only once it is started");
  detail::RoutineTask& task = *self.promise().task;
  task.Suspend(self, kind, seconds);
  return task;
}

}  // namespace

Routine::Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
  // Without this test a self-move would destroy the frame and then keep the dangling handle.
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
  promise_type& promise = child.handle_.promise();
  // The child must have the task before it runs: its own waits reach it through the promise, and
  // Suspend asserts it.
  promise.task = parent.promise().task;
  promise.continuation = parent;
  promise.task->current = child.handle_;
  return child.handle_;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle self) noexcept {
  promise_type& promise = self.promise();
  // A stopped routine does not return into its awaiting parent; the whole task is torn down.
  if (promise.continuation && !promise.task->finished) {
    promise.task->current = promise.continuation;
    return promise.continuation;
  }
  // Control goes back to the resume() call in Routines::Resume, which then finishes the task.
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
  std::string what = "unknown error";
  // The web build has no exceptions: nothing is thrown there, so nothing reaches this.
#if __cpp_exceptions
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
#endif
  Log::Error("Routine stopped by an error: " + what);
  // Called inside a step, so this only marks the task finished; FinalAwaiter then sees the mark
  // and does not continue the parent.
  if (task) task->End();
}

void NextFrame::await_suspend(Routine::Handle self) const {
  Suspend(self, Kind::Frame);
}

void WaitSeconds::await_suspend(Routine::Handle self) const {
  Suspend(self, Kind::Seconds, seconds);
}

void WaitRealtime::await_suspend(Routine::Handle self) const {
  Suspend(self, Kind::Realtime, seconds);
}

void WaitUntil::await_suspend(Routine::Handle self) {
  Suspend(self, Kind::Until).wait.until = std::move(condition);
}

bool RoutineHandle::IsRunning() const {
  const auto task = task_.lock();
  return task && !task->finished && task->OwnerAlive();
}

}  // namespace platform
