/*
 * Drives a Slider through its setters and checks the value it keeps, the changes it reports and
 * the rects it moves. The fixture builds a 400 x 40 bar with a fill, a handle and a listener that
 * collects reported values in changes. Values and reports are read right after a call, while the
 * handle and a changed direction need a frame first.
 */
#include "platform/ui/slider.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/log.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform {
namespace {

class SliderTest : public testing::UiWorld {
 protected:
  SliderTest() {
    RectTransform& bar = AddRect("bar", root, {0, 0}, {400, 40});
    slider = &bar.gameObject().AddComponent<Slider>();
    RectTransform& area = AddRect("fill area", bar.transform(), {0, 0}, {400, 40});
    // The fill has no size of its own, so the width and height read later come from the anchors
    // the slider gives it within the fill area.
    fill = &AddRect("fill", area.transform(), {0, 0}, {0, 0});
    handle = &AddRect("handle", bar.transform(), {0, 0}, {20, 20});
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
  }
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, ValueStaysWithinTheLimits) {
  struct Case {
    std::string name;
    float min, max;
    bool whole;
    float set;    // value given
    float value;  // value kept
    float normalized;
  };
  // The normalized value is (value - min) / (max - min), also with reversed limits: (0.25 - 1) /
  // (0 - 1) = 0.75. Equal limits give 0, where the division would have no result.
  const std::vector<Case> cases = {
      {"inside", 0, 1, false, 0.25f, 0.25f, 0.25f},
      {"above the maximum", 0, 1, false, 1.5f, 1.0f, 1.0f},
      {"below the minimum", 0, 1, false, -2.0f, 0.0f, 0.0f},
      {"health bar range", 0, 250, false, 100.0f, 100.0f, 0.4f},
      {"limits reversed", 1, 0, false, 0.25f, 0.25f, 0.75f},
      {"reversed and out of range", 10, 0, false, 20.0f, 10.0f, 0.0f},
      {"equal limits", 3, 3, false, 5.0f, 3.0f, 0.0f},
      {"whole numbers round", 0, 10, true, 2.6f, 3.0f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One slider serves all the cases, so the rounding and both limits are set anew before the
    // value; leftovers from the case before would change the result.
    slider->SetWholeNumbers(c.whole);
    slider->SetMinValue(c.min);
    slider->SetMaxValue(c.max);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.value);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized);
  }
}

TEST_F(SliderTest, NormalizedValueIsClampedToo) {
  slider->SetMaxValue(200);
  slider->SetNormalizedValue(1.5f);
  EXPECT_FLOAT_EQ(slider->value(), 200.0f);
  slider->SetNormalizedValue(-1.0f);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(SliderTest, LoweringTheMaximumPullsTheValueInAndReportsIt) {
  slider->SetMaxValue(100);
  slider->SetValue(80);
  slider->SetValue(80);  // unchanged: no report
  // 80 lies above the new maximum, so it is clamped to 50 and reported without a call to SetValue.
  // Raising the maximum to 100 earlier moved no value and so left no entry.
  slider->SetMaxValue(50);
  EXPECT_EQ(changes, (std::vector<float>{80, 50}));
}

TEST_F(SliderTest, NotANumberIsRefused) {
  slider->SetValue(0.5f);
  // Cleared so that the count below covers the two refused calls alone, one line for each.
  Log::Clear();
  slider->SetValue(std::nanf(""));
  slider->SetMaxValue(INFINITY);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_FLOAT_EQ(slider->maxValue(), 1.0f);
  EXPECT_EQ(Log::Lines().size(), 2u);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
  slider->SetValue(0.25f);
  // The fill is up to date without a frame: a quarter of 400 is 100.
  EXPECT_FLOAT_EQ(fill->rect().width, 100.0f);
  Frame();
  // The bar is centred at x = 540, so its left edge is at 340 and a quarter of the way along is
  // 440.
  EXPECT_NEAR(handle->transform().position().x, 540.0f - 200.0f + 100.0f, 1e-3f);

  // The new direction shows after the next frame: the fill takes the full width, and a quarter of
  // the height of 40 is 10.
  slider->direction = SliderDirection::BottomToTop;
  Frame();
  EXPECT_FLOAT_EQ(fill->rect().width, 400.0f);
  EXPECT_FLOAT_EQ(fill->rect().height, 10.0f);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A fill given a size of its own beyond its anchors (a template's default rect) would still show
// a block at zero; an empty bar must show nothing, and the fill comes back with a value.
TEST_F(SliderTest, EmptyBarShowsNoFillWhateverItsSize) {
  fill->SetSizeDelta({100.0f, 100.0f});
  slider->SetValue(0.0f);
  Frame();
  EXPECT_FALSE(fill->gameObject().activeSelf());
  slider->SetValue(0.5f);
  Frame();
  EXPECT_TRUE(fill->gameObject().activeSelf());
}

}  // namespace
}  // namespace platform
