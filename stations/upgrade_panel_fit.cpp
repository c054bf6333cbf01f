/*
 * Computes the panel's height from its rows or note, and applies it on each layout pass.
 */
#include "stations/upgrade_panel_fit.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace market {

float UpgradePanelFit::FittedHeight() const {
  float contents = rows ? rows->PreferredSize(1) : 0.0f;
  // The larger of the two, not their sum: no rows, a 120 note and a frame of 300 give 420, if
  // maxHeight allows.
  if (note && note->activeSelf()) contents = std::max(contents, noteHeight);
  return std::min(maxHeight, frame + contents);
}

void UpgradePanelFit::ApplyLayout() {
  auto& panel = platform::RectTransform::Of(gameObject());
  const float height = FittedHeight();
  if (panel.sizeDelta().y != height) panel.SetSizeDelta({panel.sizeDelta().x, height});
}

}  // namespace market
