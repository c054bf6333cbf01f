#include "platform/ui/orientation_placement.h"

#include "platform/game_object.h"
#include "platform/screen.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void OrientationPlacement::ApplyLayout() {
  const Placement& p = Screen::aspect() > 1.0f ? landscape : portrait;
  RectTransform& rt = RectTransform::Of(gameObject());
  rt.SetAnchors(p.anchor, p.anchor);
  rt.SetPivot(p.anchor);
  rt.SetAnchoredPosition(p.position);
}

}  // namespace platform
