/*
 * Awake gives the object a RectTransform if it has none.
 */
#include "platform/ui/pointer_area.h"

#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void PointerArea::Awake() {
  RectTransform::Of(gameObject());
}

}  // namespace platform
