#pragma once

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/object.h"

namespace platform {

class Button;
class GameObject;
class Input;
class PointerArea;
class UISystem;
struct PointerEvent;

// Sends the primary pointer to the screen overlays. The pointer hits the topmost object under it
// that takes the pointer (a button, a pointer area, or a graphic marked as a raycast target), in
// draw order: canvases by sorting order, then hierarchy order with later siblings and children on
// top. A canvas group that does not block raycasts lets the pointer through its whole subtree.
// The hit goes to the nearest button or pointer area at or above the object that was hit; a hit
// without one (a panel's background) just stops the pointer. A button clicks when the release
// lands on the same button that took the press and it is still interactable then.
class EventSystem : public EngineSystem {
 public:
  explicit EventSystem(Engine& engine);

  static EventSystem& Current();

  // The object the pointer would hit at a screen point, or nullptr.
  GameObject* Raycast(Vec2 pixels) const;
  // Whether the pointer, where it is now, is over UI that takes it: game code that reads the
  // pointer itself (the movement stick) ignores presses that start there.
  bool IsPointerOverUI() const;

 private:
  void OnPointer(const PointerEvent& event);

  Input& input_;
  UISystem& ui_;
  Ref<Button> pressedButton_;
  Ref<PointerArea> pressedArea_;
};

}  // namespace platform
