#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui/layout_controller.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// Moves a rect between two placements by the screen's shape: one for portrait screens, one for
// landscape ones, where the same spot would cover another part of the picture.
class OrientationPlacement : public LayoutController {
 public:
  // The anchor is also the point of the rect that sits at `position` from it.
  struct Placement {
    Vec2 anchor{0.5f};
    Vec2 position{0.0f};
  };
  Placement portrait;
  Placement landscape;

  void ApplyLayout() override;

 private:
  // The placement last applied and what it left; most frames change neither.
  struct Applied {
    Placement placement;
    RectTransform::Placed placed;
  };
  std::optional<Applied> applied_;
};

}  // namespace platform
