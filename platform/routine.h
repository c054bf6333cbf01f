#pragma once

#include <coroutine>
#include <memory>

#include "platform/callback.h"

namespace platform {

namespace detail {
struct RoutineTask;
}

// A timed routine: a coroutine whose steps are separated by waits. It is lazy: nothing runs until
// it is started on a component (Component::StartRoutine) or awaited by another routine.
//
//   Routine Blink() {
//     while (true) {
//       lamp.SetActive(!lamp.activeSelf());
//       co_await WaitSeconds(0.5f);
//     }
//   }
//
// Write routines as member or free functions taking their inputs by value. A capturing lambda
// does not copy its captures into the frame: it must outlive the routine it makes.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept;
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  // Awaiting a routine runs it to its end inside the awaiting one; its first step runs at once.
  struct Awaiter {
    bool await_ready() const noexcept { return !child.handle_ || child.handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
    Routine& child;
  };
  Awaiter operator co_await() && noexcept { return Awaiter{*this}; }

  bool done() const { return !handle_ || handle_.done(); }

 private:
  friend class Routines;
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

struct Routine::promise_type {
  // Hands control back to the awaiting routine, or to whoever resumed the outermost one.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle self) noexcept;
    void await_resume() const noexcept {}
  };

  Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  void unhandled_exception() noexcept;

  detail::RoutineTask* task = nullptr;
  std::coroutine_handle<> continuation;  // the awaiting routine; empty for the outermost
};

// Resumes in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle self) const;
  void await_resume() const noexcept {}
};

// Resumes in the first later frame by which `seconds` of scaled game time have passed, so a wait
// of 0 still yields one frame and a paused game (time scale 0) never ends it.
struct WaitSeconds {
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle self) const;
  void await_resume() const noexcept {}
  float seconds;
};

// Like WaitSeconds, in real time: it runs on while the game is paused or slowed.
struct WaitRealtime {
  explicit WaitRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle self) const;
  void await_resume() const noexcept {}
  float seconds;
};

// Tests the condition at once, then once per frame; continues in the frame in which it holds.
// Await it by name (`WaitUntil ready(...); co_await ready;`): g++ 12 destroys a temporary
// awaiter twice when its routine is torn down while waiting, which frees a capturing condition
// that does not fit inside std::function twice. The same holds for any temporary with a
// destructor in an awaited expression, such as a routine's argument built in the call.
struct WaitUntil {
  explicit WaitUntil(Callback<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle self);
  void await_resume() const noexcept {}
  Callback<bool()> condition;
};

// Weak handle to a started routine. Empty by default; reads not running once the routine has
// ended, was stopped, or its owner was destroyed or deactivated.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;

 private:
  friend class Routines;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineTask> task) : task_(std::move(task)) {}
  std::weak_ptr<detail::RoutineTask> task_;
};

}  // namespace platform
