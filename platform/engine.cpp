/*
 * Runs each frame as a fixed sequence of scene steps and phase hooks. Constructors save the
 * current engine and destructors restore it, so nested engines must be destroyed in reverse order.
 */
#include "platform/engine.h"

#include <string>

#include "platform/callback.h"
#include "platform/log.h"

namespace platform {

Engine::Engine() : previous_(current_), scene_(std::make_unique<Scene>()) {
  current_ = this;
}

Engine::~Engine() {
  // Torn down while current_ is still this engine, so teardown code that reads it does not get the
  // previous one.
  scene_.reset();
  current_ = previous_;
}

std::size_t Engine::NextSlot() {
  static std::size_t next = 0;
  return next++;
}

void Engine::OnPhase(FramePhase phase, Callback<void()> hook) {
  // Each hook has its own allocation, so a running hook stays in place when a registration grows
  // the vector.
  hooks_[static_cast<std::size_t>(phase)].push_back(
      std::make_unique<Callback<void()>>(std::move(hook)));
}

void Engine::RunPhase(FramePhase phase) {
  // Indexed: a hook may create a system that registers more hooks, which then run this frame.
  auto& hooks = hooks_[static_cast<std::size_t>(phase)];
  for (std::size_t i = 0; i < hooks.size(); ++i)
    (*hooks[i])();
}

void Engine::Step(double realSeconds) {
  if (!time_.BeginFrame(realSeconds)) {
    Log::Error("Frame time " + std::to_string(realSeconds) + " s is out of range; simulated " +
               std::to_string(time_.unscaledDeltaTime()) + " s instead");
  }
  // The clock moves first, so every hook and scene step below works with this frame's time.
  scene_->SetGameTime(time_.time());
  RunPhase(FramePhase::Input);
  scene_->RunStarts();
  RunPhase(FramePhase::Triggers);
  scene_->RunUpdates();
  RunPhase(FramePhase::Routines);
  RunPhase(FramePhase::Tweens);
  scene_->RunLateUpdates();
  RunPhase(FramePhase::AfterLateUpdate);
  scene_->EndOfFrame();
  RunPhase(FramePhase::Commit);
  RunPhase(FramePhase::Render);
}

}  // namespace platform
