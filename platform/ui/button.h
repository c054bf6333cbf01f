#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"

namespace platform {

// A tap target: a press and a release over the same button click it. The button takes the
// pointer over its whole rect (and over any raycast-target graphic below it in the hierarchy).
class Button final : public Component {
 public:
  bool interactable = true;
  Event<> onClick;

  void Awake() override;

  // Its own flag, active and enabled, and no canvas group above turning interaction off.
  bool IsInteractable() const;
  bool HitTest(Vec2 pixels) const;
  // What a completed tap does: the listeners run when the button is interactable.
  void Click();
};

}  // namespace platform
