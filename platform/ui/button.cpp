/*
 * Decides whether a tap counts: Click runs the listeners only if the button is interactable at
 * that moment, and HitTest is false without a RectTransform.
 */
#include "platform/ui/button.h"

#include "platform/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Button::Awake() {
  RectTransform::Of(gameObject());
}

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

bool Button::HitTest(Vec2 pixels) const {
  const auto* rt = gameObject().GetComponent<RectTransform>();
  return rt && rt->ContainsScreenPoint(pixels);
}

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace platform
