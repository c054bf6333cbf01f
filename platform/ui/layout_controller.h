#pragma once

#include "platform/component.h"

namespace platform {

// A UI component that places or sizes rects (its children's, or parts of itself) from its own
// state. The UI pass calls it once per frame, parents before children, so the result is the same
// whatever order things were changed in during the frame.
class LayoutController : public Component {
 public:
  LayoutController() { layoutController_ = this; }
  virtual void ApplyLayout() = 0;
};

}  // namespace platform
