#include "platform/ui/orientation_placement.h"

#include "platform/game_object.h"
#include "platform/screen.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void OrientationPlacement::ApplyLayout() {
  const Placement& p = Screen::aspect() > 1.0f ? landscape : portrait;
  RectTransform& rt = RectTransform::Of(gameObject());
  if (applied_ && SameBits(applied_->placement, p) && rt.StillPlaced(applied_->placed)) return;
  rt.SetAnchors(p.anchor, p.anchor);
  // The pivot stays in the middle, so the children keep their local places (a running tween of
  // a child would otherwise end where the child was before the move).
  rt.SetPivot(Vec2(0.5f));
  rt.SetAnchoredPosition(p.position + (Vec2(0.5f) - p.anchor) * rt.sizeDelta());
  applied_ = Applied{p, rt.placed()};
}

}  // namespace platform
