/*
 * Stretches the rect over its parent and pulls each side in by the screen inset divided by the
 * canvas scale, skipping the work while the inputs and the placement still hold.
 */
#include "platform/ui/safe_area.h"

#include "platform/game_object.h"
#include "platform/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void SafeArea::Awake() {
  ApplyLayout();
}

RectTransform& SafeArea::rectTransform() {
  return RectTransform::Of(gameObject());
}

void SafeArea::ApplyLayout() {
  const ScreenInsets insets = Screen::safeInsets();
  const float units = 1.0f / Canvas::ScaleFactor();
  RectTransform& rt = rectTransform();
  if (fitted_ && SameBits(fitted_->insets, insets) && SameBits(fitted_->units, units) &&
      rt.StillPlaced(fitted_->placed))
    return;
  rt.SetAnchors(Vec2(0.0f), Vec2(1.0f));
  rt.SetPivot(Vec2(0.5f));
  // With 40 left, 0 right and units 0.5, the width shrinks by 20 and the centre moves 10, so just
  // the left side comes in.
  rt.SetSizeDelta(-Vec2(insets.left + insets.right, insets.bottom + insets.top) * units);
  rt.SetAnchoredPosition(Vec2(insets.left - insets.right, insets.bottom - insets.top) *
                         (0.5f * units));
  fitted_ = Fitted{insets, units, rt.placed()};
}

}  // namespace platform
