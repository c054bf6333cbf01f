#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/screen.h"
#include "platform/ui/layout_controller.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// Keeps its rect over the screen's safe area (Screen::safeInsets), so what is placed inside it
// stays clear of notches, rounded corners and the home bar. Put it directly under a root canvas,
// whose rect is the whole screen.
class SafeArea : public LayoutController {
 public:
  void Awake() override;
  void ApplyLayout() override;

 private:
  RectTransform& rectTransform();

  // The inputs of the last fit and what it left; most frames change neither.
  struct Fitted {
    ScreenInsets insets;
    float units;
    RectTransform::Placed placed;
  };
  std::optional<Fitted> fitted_;
};

}  // namespace platform
