#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class RectTransform;

// Anything the UI draws. It fills its RectTransform (added on wake if missing); the renderer
// draws graphics in hierarchy order, later siblings and children on top.
class Graphic : public Component {
 public:
  Color color{1.0f};
  // Whether the pointer can hit this graphic (and so the button or pointer area above it).
  bool raycastTarget = true;

  void Awake() override;
  RectTransform& rectTransform();

  // The colour to draw: own colour with alpha faded by the canvas groups above.
  Color drawColor() const;
};

}  // namespace platform
