/*
 * Checks that a rect carrying SafeArea is drawn over the screen less its insets, and that Screen
 * itself limits or refuses insets before they get that far. The first test sets size and insets,
 * steps a frame through Corners() and compares pixels. The second reads the insets straight back
 * from Screen and needs no frame.
 */
#include "platform/ui/safe_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/screen.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform {
namespace {

using testing::UiWorld;

void ExpectNear(Vec2 got, Vec2 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
}

// Insets belong to the engine like the screen size: every case starts with none.
class SafeAreaTest : public UiWorld {
 protected:
  // The base class has already built engine and root when this initializer runs, so the object can
  // be created under the canvas here.
  RectTransform& safe = [this]() -> RectTransform& {
    GameObject& area = engine.scene().Create("Safe Area", &root);
    area.AddComponent<SafeArea>();
    return RectTransform::Of(area);
  }();

  // The safe area as drawn, in screen pixels: bottom-left and top-right corners.
  std::pair<Vec2, Vec2> Corners() {
    Frame();
    const auto corners = safe.GetWorldCorners();
    return {Vec2(corners[0]), Vec2(corners[2])};
  }
};

TEST_F(SafeAreaTest, CoversTheScreenLessTheInsets) {
  struct Case {
    std::string name;
    int width, height;
    ScreenInsets insets;
  };
  // Insets are given as left, bottom, right, top. The tall phone therefore runs from (0, 68) to
  // (824, 1830 - 94) = (824, 1736).
  const Case cases[] = {
      {"no insets", 1080, 1920, {}},
      {"notch and home bar on a tall phone", 824, 1830, {0, 68, 0, 94}},
      {"notch to the left in landscape", 1830, 824, {94, 42, 0, 0}},
      {"uneven sides", 1920, 1080, {10, 20, 30, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen::SetSize(c.width, c.height);
    Screen::SetSafeInsets(c.insets);
    const auto [min, max] = Corners();
    ExpectNear(min, {c.insets.left, c.insets.bottom});
    ExpectNear(max, {c.width - c.insets.right, c.height - c.insets.top});
  }
}

TEST_F(SafeAreaTest, InsetsBeyondHalfTheScreenAreLimitedAndBadOnesIgnored) {
  Screen::SetSize(1000, 2000);
  // Left and right add up to 1000, twice the 500 allowed on this width, so both are halved. The
  // top is cut from 3000 to half of 2000.
  Screen::SetSafeInsets({900, 0, 100, 3000});
  const ScreenInsets limited = Screen::safeInsets();
  // Opposite sides keep their proportion and leave half of the side.
  EXPECT_NEAR(limited.left, 450.0f, 1e-3f);
  EXPECT_NEAR(limited.right, 50.0f, 1e-3f);
  EXPECT_NEAR(limited.top, 1000.0f, 1e-3f);
  EXPECT_NEAR(limited.bottom, 0.0f, 1e-3f);

  // Distinct values other than zero show that a refused set keeps the old insets instead of
  // resetting them.
  Screen::SetSafeInsets({1, 2, 3, 4});
  for (const ScreenInsets bad :
       {ScreenInsets{-1, 0, 0, 0}, ScreenInsets{0, NAN, 0, 0}, ScreenInsets{0, 0, INFINITY, 0}}) {
    Log::Clear();
    Screen::SetSafeInsets(bad);
    EXPECT_EQ(Screen::safeInsets(), (ScreenInsets{1, 2, 3, 4}));
    EXPECT_EQ(Log::Lines().size(), 1u);
  }
}

}  // namespace
}  // namespace platform
