#pragma once

#include <cstdint>
#include <optional>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class RectTransform;

// Root of a screen overlay. The UI is designed for a 1080 x 1920 portrait screen (turned, 1920 x
// 1080, for a landscape one) and scaled so that the whole reference fits on the real screen: it
// matches the height, except on screens narrower than the reference's shape (today's tall
// phones), where it matches the width so the units the panels are laid out across stay on
// screen. Turning the reference with the screen keeps a phone on its side from shrinking the
// overlay to a fifth of its height. The root is placed at the screen centre with that scale, so
// every overlay object's world position is in screen pixels (origin bottom left) and its local
// positions are in overlay units; the root is never smaller than the reference.
class Canvas : public Component {
 public:
  static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};
  // The reference for the current screen's orientation.
  static Vec2 Reference();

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

 private:
  // What the last fit left, with the screen it was for. While all of it holds, fitting again
  // would set every value to the one it has: most frames change none of it.
  struct Fit {
    int width;
    int height;
    std::uint64_t layoutGeneration;
    std::uint64_t hierarchyGeneration;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  bool StillFits() const;
  std::optional<Fit> fit_;
};

}  // namespace platform
