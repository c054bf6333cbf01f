/*
 * Keeps a root canvas matched to the screen and converts between pixels and overlay units.
 * Reference picks the orientation, ScaleFactor derives the scale from it, and the conversions and
 * FitToScreen share that scale. FitToScreen records what it left in fit_, and StillFits compares
 * that record with the present to skip repeated work. Enabling and disabling register and
 * unregister the canvas with the UI system.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace platform {

Vec2 Canvas::Reference() {
  const bool landscape = Screen::width() > Screen::height();
  return landscape ? Vec2(kReferenceResolution.y, kReferenceResolution.x) : kReferenceResolution;
}

float Canvas::ScaleFactor() {
  const Vec2 reference = Reference();
  // The smaller ratio wins so both reference sides fit: 1080 x 2400 gives min(1, 1.25) = 1,
  // leaving a root of 1080 x 2400 units.
  return std::min(static_cast<float>(Screen::width()) / reference.x,
                  static_cast<float>(Screen::height()) / reference.y);
}

Vec2 Canvas::ScreenToOverlay(Vec2 pixels) {
  const Vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
  return (pixels - centre) / ScaleFactor();
}

Vec2 Canvas::OverlayToScreen(Vec2 units) {
  const Vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
  return centre + units * ScaleFactor();
}

void Canvas::Awake() {
  FitToScreen();
}

void Canvas::OnEnable() {
  UISystem::Current().Register(*this);
}

void Canvas::OnDisable() {
  UISystem::Current().Unregister(*this);
}

RectTransform& Canvas::rectTransform() {
  return RectTransform::Of(gameObject());
}

bool Canvas::isRootCanvas() const {
  const Transform* parent = transform().parent();
  // The search starts at the parent, so this canvas does not find itself.
  return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

bool Canvas::StillFits() const {
  const Transform& t = transform();
  return fit_ && fit_->width == Screen::width() && fit_->height == Screen::height() &&
         fit_->layoutGeneration == RectTransform::layoutGeneration() &&
         fit_->hierarchyGeneration == gameObject().scene().hierarchyGeneration() &&
         SameBits(fit_->position, t.localPosition()) &&
         SameBits(fit_->rotation, t.localRotation()) && SameBits(fit_->scale, t.localScale());
}

void Canvas::FitToScreen() {
  if (StillFits()) return;
  // Cleared first, so a canvas that is no longer root keeps no old record.
  fit_.reset();
  if (!isRootCanvas()) return;
  const float scale = ScaleFactor();
  const Vec2 pixels(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  RectTransform& rt = rectTransform();
  rt.SetAnchors(Vec2(0.0f), Vec2(0.0f));
  rt.SetPivot(Vec2(0.5f));
  rt.SetSizeDelta(pixels / scale);
  Transform& t = transform();
  t.SetLocalPosition(Vec3(pixels * 0.5f, 0.0f));
  t.SetLocalRotation(kIdentityRotation);
  t.SetLocalScale(Vec3(scale, scale, 1.0f));
  rt.Sync();
  // Read after Sync, so the changes made by this fit do not make the next check fail.
  fit_ = Fit{Screen::width(),
             Screen::height(),
             RectTransform::layoutGeneration(),
             gameObject().scene().hierarchyGeneration(),
             t.localPosition(),
             t.localRotation(),
             t.localScale()};
}

}  // namespace platform
