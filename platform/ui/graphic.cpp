/*
 * Gives a graphic its RectTransform and computes its draw colour afresh on each call, leaving the
 * stored color unfaded.
 */
#include "platform/ui/graphic.h"

#include "platform/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void Graphic::Awake() {
  RectTransform::Of(gameObject());
}

RectTransform& Graphic::rectTransform() {
  return RectTransform::Of(gameObject());
}

Color Graphic::drawColor() const {
  Color c = color;
  c.a *= CanvasGroup::AlphaOf(gameObject());
  return c;
}

}  // namespace platform
