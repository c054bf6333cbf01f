#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class RectTransform;

// Root of a screen overlay. The UI is designed for a 1080 x 1920 portrait screen and scaled to
// match the real screen's height: one overlay unit is Screen::height() / 1920 pixels. The root is
// placed at the screen centre with that scale, so every overlay object's world position is in
// screen pixels (origin bottom left) and its local positions are in overlay units.
class Canvas : public Component {
 public:
  static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

  // Canvases with a higher order draw (and take the pointer) on top; ties go by scene order.
  int sortingOrder = 0;

  // Pixels per overlay unit on the current screen.
  static float ScaleFactor();
  // A screen point in pixels as overlay units from the screen centre, and back.
  static Vec2 ScreenToOverlay(Vec2 pixels);
  static Vec2 OverlayToScreen(Vec2 units);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  RectTransform& rectTransform();
  // A canvas below another canvas is just part of it; only a root canvas fits the screen.
  bool isRootCanvas() const;
  // Places and sizes the root over the screen; the UI pass calls it every frame.
  void FitToScreen();
};

}  // namespace platform
