#pragma once

#include "platform/component.h"

namespace platform {

// Sizes a layout group should give this child when it controls its children's size. Negative
// means "not set": the child's own layout group, if any, decides, else 0.
class LayoutElement : public Component {
 public:
  float minWidth = -1.0f;
  float minHeight = -1.0f;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
};

}  // namespace platform
