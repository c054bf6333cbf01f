#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui/layout_controller.h"

namespace platform {

// Shrinks its object (never grows it) so that content of `size` overlay units, centred on it,
// keeps `margin` units clear of each edge of the parent's rect: a panel stays whole on a screen,
// or a safe area, smaller than the one it was laid out for.
class FitInParent : public LayoutController {
 public:
  Vec2 size{100.0f};
  float margin = 0.0f;

  void ApplyLayout() override;
};

}  // namespace platform
