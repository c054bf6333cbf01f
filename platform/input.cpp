/*
 * Collects pointer and key events between frames and turns them into the state the game reads. A
 * hook on the Input phase calls ApplyQueued, which clears the per-frame flags, applies the keys
 * and then runs each pointer event through Apply before the listeners see it.
 */
#include "platform/input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/callback.h"
#include "platform/log.h"

namespace platform {

Input::Input(Engine& engine) {
  engine.OnPhase(FramePhase::Input, [this] { ApplyQueued(); });
}

Input& Input::Current() {
  return Engine::Current().Get<Input>();
}

void Input::Push(const PointerEvent& event) {
  if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) {
    Log::Error("Pointer event with a position that is not a number ignored");
    return;
  }
  queue_.push_back(event);
}

void Input::PointerDown(Vec2 pixels, int touches) {
  Push({PointerEventType::Down, pixels, touches});
}

void Input::PointerMove(Vec2 pixels, int touches) {
  Push({PointerEventType::Move, pixels, touches});
}

void Input::PointerUp(Vec2 pixels, int touches) {
  Push({PointerEventType::Up, pixels, touches});
}

void Input::PushKey(const KeyEvent& event) {
  keyQueue_.push_back(event);
}

// Queues an up event for every key code, held or not, so it also undoes a press still waiting in
// the queue.
void Input::ReleaseAllKeys() {
  for (int i = 0; i < kKeyCodeCount; ++i)
    PushKey({static_cast<KeyCode>(i), false});
}

void Input::AddPointerListener(Callback<void(const PointerEvent&)> listener) {
  listeners_.push_back(std::move(listener));
}

void Input::ApplyQueued() {
  // These two flags last one frame; held_ carries over until a release.
  pressedThisFrame_ = false;
  releasedThisFrame_ = false;
  // The last event for a key wins: a down and an up in the same frame leave it up.
  for (const KeyEvent& key : keyQueue_)
    keys_[static_cast<int>(key.key)] = key.down;
  keyQueue_.clear();
  // A listener (a button's click) may queue events; those wait for the next frame.
  std::vector<PointerEvent> events = std::move(queue_);
  queue_.clear();
  for (PointerEvent& event : events) {
    if (!Apply(event)) continue;
    for (std::size_t i = 0; i < listeners_.size(); ++i)
      listeners_[i](event);
  }
}

bool Input::Apply(PointerEvent& event) {
  // Dropped before it can move the position or reach a listener.
  if (event.type == PointerEventType::Up && !held_) return false;
  position_ = event.position;
  if (event.touches == PointerEvent::kTouchesUnknown) {
    switch (event.type) {
      case PointerEventType::Down:
        // With 2 fingers already down it stays 2; with none it becomes 1.
        event.touches = std::max(touches_, 1);
        break;
      case PointerEventType::Up:
        event.touches = 0;
        break;
      case PointerEventType::Move:
        event.touches = touches_;
        break;
    }
  }
  touches_ = std::max(event.touches, 0);
  if (event.type == PointerEventType::Down) {
    held_ = true;
    pressedThisFrame_ = true;
  } else if (event.type == PointerEventType::Up) {
    held_ = false;
    releasedThisFrame_ = true;
  }
  return true;
}

}  // namespace platform
