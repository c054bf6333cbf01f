/*
 * Checks two components that adapt a rect to its surroundings: one scales content down to its
 * parent, the other switches anchor and position with the screen's orientation. Both do their work
 * during a frame, so each change of parent or screen size is followed by a frame before anything
 * is measured.
 */
#include "platform/ui/fit_in_parent.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/orientation_placement.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform {
namespace {

using testing::UiWorld;

TEST_F(UiWorld, FitInParentShrinksContentToTheRoomButNeverGrowsIt) {
  struct Case {
    std::string name;
    Vec2 room;
    float scale;
  };
  // The margin of 24 is taken off both sides, hence 48. The scale is the smaller of the two axes'
  // ratios, held between 0 and 1: 552 / 1000 = 0.552 when narrow, 452 / 800 = 0.565 when low, and
  // 40 - 48 = -8 gives 0.
  const Case cases[] = {
      {"plenty of room", {2000, 2000}, 1.0f},
      {"narrow", {600, 2000}, (600 - 48) / 1000.0f},
      {"low", {2000, 500}, (500 - 48) / 800.0f},
      {"no room at all", {40, 40}, 0.0f},
  };
  RectTransform& parent = AddRect("room", root, Vec2(0.0f), Vec2(100.0f));
  RectTransform& host = AddRect("host", parent.transform(), Vec2(0.0f), Vec2(0.0f));
  auto& fit = host.gameObject().AddComponent<FitInParent>();
  fit.size = {1000, 800};
  fit.margin = 24;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    parent.SetSizeDelta(c.room);
    Frame();
    EXPECT_NEAR(host.transform().localScale().x, c.scale, 1e-4f);
    EXPECT_NEAR(host.transform().localScale().y, c.scale, 1e-4f);
  }
}

// The rect's anchor point sits at the given offset from the same point of the parent, in either
// orientation, and its children stay put relative to it.
TEST_F(UiWorld, OrientationPlacementPutsTheRectWhereTheScreenShapeAsks) {
  RectTransform& badge = AddRect("badge", root, Vec2(0.0f), {400, 100});
  auto& placement = badge.gameObject().AddComponent<OrientationPlacement>();
  placement.portrait = {.anchor = {0.5f, 1.0f}, .position = {0, -30}};
  placement.landscape = {.anchor = {0.0f, 1.0f}, .position = {30, -30}};
  RectTransform& child = AddRect("child", badge.transform(), {10, 0}, {20, 20});
  Frame();
  // Top centre, 30 units down, on the 1080 x 1920 screen.
  auto corners = badge.GetWorldCorners();
  // Corner 1 is the top left and corner 2 the top right; their midpoint is compared with the
  // middle of the screen.
  EXPECT_NEAR(corners[1].y, 1920 - 30, 1e-3f);
  EXPECT_NEAR((corners[1].x + corners[2].x) * 0.5f, 540, 1e-3f);
  const Vec3 childBefore = child.transform().localPosition();

  Screen::SetSize(1920, 1080);
  Frame();
  corners = badge.GetWorldCorners();
  const float k = platform::Canvas::ScaleFactor();
  EXPECT_NEAR(corners[1].x, 30 * k, 1e-3f) << "top-left corner";
  EXPECT_NEAR(corners[1].y, 1080 - 30 * k, 1e-3f);
  EXPECT_EQ(child.transform().localPosition(), childBefore);
  // The size is set through a static call, so the portrait shape is put back by hand.
  Screen::SetSize(1080, 1920);
}

}  // namespace
}  // namespace platform
