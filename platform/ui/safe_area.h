#pragma once

#include "platform/component.h"
#include "platform/ui/layout_controller.h"

namespace platform {

class RectTransform;

// Keeps its rect over the screen's safe area (Screen::safeInsets), so what is placed inside it
// stays clear of notches, rounded corners and the home bar. Put it directly under a root canvas,
// whose rect is the whole screen.
class SafeArea : public LayoutController {
 public:
  void Awake() override;
  void ApplyLayout() override;

 private:
  RectTransform& rectTransform();
};

}  // namespace platform
