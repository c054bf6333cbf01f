#pragma once

#include "platform/component.h"

namespace platform {

class GameObject;

// Fades and gates a whole UI subtree: alpha multiplies down the hierarchy; with blocksRaycasts
// off the pointer passes through everything below; with interactable off its buttons ignore taps.
class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  bool interactable = true;

  // Product of the (clamped) alphas of the enabled groups on the object and its parents.
  static float AlphaOf(const GameObject& object);
  // False when an enabled group on the object or a parent is not interactable.
  static bool InteractableAt(const GameObject& object);
};

}  // namespace platform
