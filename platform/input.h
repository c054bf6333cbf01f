#pragma once

#include <array>
#include <vector>

#include "platform/callback.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace platform {

enum class PointerEventType { Down, Move, Up };

// One change of the primary pointer (the mouse or the first finger), in screen pixels with the
// origin at the bottom left. `touches` is the number of fingers on the screen after the event;
// kTouchesUnknown lets the input pick the usual value (down: 1, up: 0, move: unchanged).
struct PointerEvent {
  static constexpr int kTouchesUnknown = -1;
  PointerEventType type = PointerEventType::Move;
  Vec2 position{0.0f};
  int touches = kTouchesUnknown;
};

// The keys the game may listen for; back ends report these and drop the rest.
enum class KeyCode { LeftArrow, RightArrow, UpArrow, DownArrow, W, A, S, D };
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::D) + 1;

// A key going down or up.
struct KeyEvent {
  KeyCode key = KeyCode::W;
  bool down = false;
};

// Pointer and key state as the game reads it during a frame. Back ends queue events at any time;
// the queue is applied at the start of the next frame, in order, so a press and a release that land
// in the same frame are both seen: the button reads pressed and released this frame, not held.
// Back ends push before Engine::Step; an event pushed later in the frame waits for the next one.
class Input : public EngineSystem {
 public:
  explicit Input(Engine& engine);

  // The input of the current engine.
  static Input& Current();

  // Back-end side.
  void Push(const PointerEvent& event);
  void PointerDown(Vec2 pixels, int touches = PointerEvent::kTouchesUnknown);
  void PointerMove(Vec2 pixels, int touches = PointerEvent::kTouchesUnknown);
  void PointerUp(Vec2 pixels, int touches = PointerEvent::kTouchesUnknown);
  // Keys are queued like the pointer. Losing the keyboard (the window or tab loses focus) must
  // release every key, or the one held at that moment would stay down for good.
  void PushKey(const KeyEvent& event);
  void ReleaseAllKeys();

  // Game side; only button 0, the primary pointer, exists.
  bool GetMouseButton(int button) const { return button == 0 && held_; }
  bool GetMouseButtonDown(int button) const { return button == 0 && pressedThisFrame_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && releasedThisFrame_; }
  Vec2 mousePosition() const { return position_; }
  int touchCount() const { return touches_; }
  bool GetKey(KeyCode key) const { return keys_[static_cast<int>(key)]; }

  // Called for every event as it is applied, after the state above has taken it in; the UI's
  // pointer dispatch hangs here so buttons see presses and releases in their real order.
  void AddPointerListener(Callback<void(const PointerEvent&)> listener);

 private:
  void ApplyQueued();
  // False for an event that changes nothing (a release while not held).
  bool Apply(PointerEvent& event);

  std::vector<PointerEvent> queue_;
  std::vector<KeyEvent> keyQueue_;
  std::array<bool, kKeyCodeCount> keys_{};
  std::vector<Callback<void(const PointerEvent&)>> listeners_;
  Vec2 position_{0.0f};
  int touches_ = 0;
  bool held_ = false;
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
};

}  // namespace platform
