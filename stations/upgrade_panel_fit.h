#pragma once

#include "platform/object.h"
#include "platform/ui/layout_controller.h"

namespace platform {
class GameObject;
class LayoutGroup;
}  // namespace platform

namespace market {

// Gives the upgrade panel the height of what it holds: its header and bottom margin around the
// shown rows, or around the fully-upgraded note while that is shown instead. Refitted every
// layout pass, before the rows are laid out, so rows bought to their end or hidden by the
// tutorial take their room with them. Never taller than the panel was laid out for, so it stays
// inside the room its host made on the screen.
class UpgradePanelFit : public platform::LayoutController {
 public:
  platform::Ref<platform::LayoutGroup> rows;
  platform::Ref<platform::GameObject> note;
  float noteHeight = 0.0f;
  // The panel's height besides its contents.
  float frame = 0.0f;
  float maxHeight = 0.0f;

  float FittedHeight() const;
  void ApplyLayout() override;
};

}  // namespace market
