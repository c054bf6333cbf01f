#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include "platform/ui/layout_controller.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform {
namespace {

// Counts the UI passes that ran it.
class CountingLayout final : public LayoutController {
 public:
  void ApplyLayout() override { ++applied; }
  int applied = 0;
};

class UISystemTest : public testing::UiWorld {
 protected:
  // Panel > row > label: a subtree with nothing but rects, quiet after a couple of passes.
  RectTransform& panel = AddRect("panel", root, {0.0f, 0.0f}, {200.0f, 200.0f});
  RectTransform& row = AddRect("row", panel.transform(), {0.0f, 50.0f}, {180.0f, 40.0f});
  RectTransform& label = AddRect("label", row.transform(), {0.0f, 0.0f}, {100.0f, 30.0f});
};

// A subtree without layout controllers is skipped while nothing changed; a controller that comes
// into one later, enabled there or added, still runs in every pass from then on.
TEST_F(UISystemTest, AControllerThatComesIntoAQuietSubtreeRuns) {
  auto& enabledLater = label.gameObject().AddComponent<CountingLayout>();
  enabledLater.SetEnabled(false);
  RectTransform& note = AddRect("note", panel.transform(), {0.0f, -50.0f}, {180.0f, 40.0f});
  Frame();
  Frame();
  EXPECT_EQ(enabledLater.applied, 0);

  // Enabling a component leaves the hierarchy as it was.
  enabledLater.SetEnabled(true);
  Frame();
  Frame();
  EXPECT_EQ(enabledLater.applied, 2);

  auto& addedLater = note.gameObject().AddComponent<CountingLayout>();
  Frame();
  Frame();
  EXPECT_EQ(addedLater.applied, 2);
  EXPECT_EQ(enabledLater.applied, 4);
}

// The pass keeps anchored positions in a quiet subtree when the rects above it change.
TEST_F(UISystemTest, AQuietSubtreeFollowsItsParentsResize) {
  label.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
  label.SetAnchoredPosition({-50.0f, -15.0f});
  Frame();
  Frame();
  const Vec3 before = label.transform().localPosition();
  // The row's right edge moves out by 60 and its top up by 10.
  row.SetSizeDelta({300.0f, 60.0f});
  Frame();
  const Vec3 after = label.transform().localPosition();
  EXPECT_FLOAT_EQ(after.x - before.x, 60.0f);
  EXPECT_FLOAT_EQ(after.y - before.y, 10.0f);
}

// A rect moved into a quiet subtree is kept anchored to its new parent from the next pass on.
TEST_F(UISystemTest, ARectMovedIntoAQuietSubtreeFollowsItsNewParent) {
  RectTransform& badge = AddRect("badge", root, {0.0f, 0.0f}, {20.0f, 20.0f});
  badge.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
  Frame();
  Frame();
  badge.transform().SetParent(&label.transform(), false);
  Frame();
  const Vec3 before = badge.transform().localPosition();
  label.SetSizeDelta({140.0f, 50.0f});
  Frame();
  const Vec3 after = badge.transform().localPosition();
  EXPECT_FLOAT_EQ(after.x - before.x, 20.0f);
  EXPECT_FLOAT_EQ(after.y - before.y, 10.0f);
}

using CanvasOrderTest = testing::UiWorld;

// Root canvases draw by sorting order, and those sharing one in the order of their roots, as the
// roots stand now.
TEST_F(CanvasOrderTest, BySortingOrderThenRootPlace) {
  const auto addCanvas = [&](const char* name, int order) {
    Canvas& c = engine.scene().Create(name).AddComponent<Canvas>();
    c.sortingOrder = order;
    return &c;
  };
  Canvas* const front = addCanvas("front", 1);
  Canvas* const second = addCanvas("second", 0);
  Canvas* const third = addCanvas("third", 0);
  EXPECT_EQ(UISystem::Current().canvases(), (std::vector<Canvas*>{&canvas, second, third, front}));
  third->transform().SetAsFirstSibling();
  EXPECT_EQ(UISystem::Current().canvases(), (std::vector<Canvas*>{third, &canvas, second, front}));
}

}  // namespace
}  // namespace platform
