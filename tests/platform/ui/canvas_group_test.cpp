/*
 * Checks that an image is drawn with its own alpha multiplied by the alpha of each enabled group
 * above it.
 */
#include "platform/ui/canvas_group.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/ui/image.h"

namespace platform {
namespace {

TEST(CanvasGroupTest, AlphaMultipliesDownTheHierarchy) {
  Engine engine;
  GameObject& panel = engine.scene().Create("panel");
  GameObject& row = engine.scene().Create("row", &panel.transform());
  GameObject& icon = engine.scene().Create("icon", &row.transform());
  panel.AddComponent<CanvasGroup>().alpha = 0.5f;
  auto& rowGroup = row.AddComponent<CanvasGroup>();
  rowGroup.alpha = 0.5f;
  auto& image = icon.AddComponent<Image>();
  image.color = {1.0f, 1.0f, 1.0f, 0.8f};
  // 0.8 of the image * 0.5 of the row * 0.5 of the panel = 0.2; a disabled group drops out of the
  // product, leaving 0.4.
  EXPECT_FLOAT_EQ(image.drawColor().a, 0.2f);
  rowGroup.SetEnabled(false);
  EXPECT_FLOAT_EQ(image.drawColor().a, 0.4f);
  rowGroup.SetEnabled(true);
  rowGroup.alpha = 3.0f;  // out of range: counts as opaque
  EXPECT_FLOAT_EQ(image.drawColor().a, 0.4f);
}

}  // namespace
}  // namespace platform
