/*
 * Checks the vertical field of view chosen for a screen's aspect ratio: the base angle holds until
 * the horizontal view would drop below the minimum, and then it widens.
 */
#include "player/screen_fit_view.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <glm/trigonometric.hpp>

namespace market {
namespace {

float HorizontalFov(float verticalFov, float aspect) {
  return glm::degrees(2.0f * std::atan(std::tan(glm::radians(verticalFov) * 0.5f) * aspect));
}

struct FitCase {
  const char* screen;
  float aspect;
  // For portrait, 2 · atan(tan(20°) / 0.5625) is about 65.8. A square screen already sees 42
  // across, so it keeps the base angle, as do a zero or NaN aspect, which give no usable width.
  float expected;  // the vertical field of view, for 42 degrees and at least 40 across
};

class ScreenFitViewTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenFitViewTest, OpensUpOnlyWhereTheScreenIsNarrow) {
  const FitCase& c = GetParam();
  EXPECT_NEAR(ScreenFitView::VerticalFovFor(c.aspect, 42.0f, 40.0f), c.expected, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFitViewTest,
    ::testing::Values(FitCase{"landscape", 16.0f / 9.0f, 42.0f}, FitCase{"square", 1.0f, 42.0f},
                      FitCase{"portrait", 9.0f / 16.0f, 65.82f},
                      FitCase{"tall phone", 9.0f / 20.0f, 77.93f},
                      FitCase{"no width yet", 0.0f, 42.0f},
                      FitCase{"not a number", std::numeric_limits<float>::quiet_NaN(), 42.0f}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so the spaces
      // must go.
      std::string name = info.param.screen;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(ScreenFitView, PortraitSeesExactlyTheWidthAsked) {
  const float aspect = 1080.0f / 1920.0f;
  EXPECT_NEAR(HorizontalFov(ScreenFitView::VerticalFovFor(aspect, 42.0f, 40.0f), aspect), 40.0f,
              0.01f);
}

}  // namespace
}  // namespace market
