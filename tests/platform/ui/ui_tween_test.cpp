/*
 * Checks tweens of a label's colour, a group's alpha and a slider's value as frames go by. The
 * fixture puts the three components on one object, so that a tween's tie to the object can be told
 * from its tie to the component. Each test starts tweens, lets Seconds() step frames and reads the
 * components back.
 */
#include "platform/ui/ui_tween.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform {
namespace {

class UITweenTest : public testing::UiWorld {
 protected:
  UITweenTest() {
    GameObject& go = AddRect("row", root, {0, 0}, {400, 100}).gameObject();
    label = &go.AddComponent<Text>();
    label->color = {1, 1, 1, 1};
    group = &go.AddComponent<CanvasGroup>();
    slider = &go.AddComponent<Slider>();
    slider->SetMaxValue(100);
    slider->SetValue(20);
  }
  void Seconds(float s) {
    // Adding a half rounds to the nearest frame, so 0.25 s is 15 frames even if the float product
    // falls just short.
    for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i)
      Frame();
  }
  Text* label = nullptr;
  CanvasGroup* group = nullptr;
  Slider* slider = nullptr;
};

TEST_F(UITweenTest, EachKindReachesItsTargetThroughTheComponent) {
  struct Case {
    std::string name;
    std::function<Tween()> start;
    std::function<float()> read;
    float halfway, end;  // with the default out-quad easing
  };
  // Out-quad has covered 1 - 0.5 * 0.5 = 0.75 of the way at half time, so a fade from 1 stands at
  // 0.25. The slider, going from 20 to 180, would be at 140, which its maximum cuts to 100.
  const std::vector<Case> cases = {
      {"label colour",
       [&] {
         // The target keeps alpha at 1, because the next case fades the same label and expects to
         // start from there.
         return UITween::Color(*label, {0, 0, 0, 1}, 0.5f);
       },
       [&] { return label->color.g; }, 0.25f, 0.0f},
      {"label alpha", [&] { return UITween::Fade(*label, 0.0f, 0.5f); },
       [&] { return label->color.a; }, 0.25f, 0.0f},
      {"group alpha", [&] { return UITween::Fade(*group, 0.0f, 0.5f); },
       [&] { return group->alpha; }, 0.25f, 0.0f},
      {"slider value, clamped by the slider", [&] { return UITween::Value(*slider, 180, 0.5f); },
       [&] { return slider->value(); }, 100.0f, 100.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.start();
    Seconds(0.25f);
    // The tolerance grows with the range: 0.02 for colours and alphas, 2 for the slider.
    EXPECT_NEAR(c.read(), c.halfway, 0.02f * std::max(1.0f, c.end));
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(c.read(), c.end);
  }
}

TEST_F(UITweenTest, ColourFlashPlaysBackToTheRestColour) {
  const Color green{0.166f, 1.0f, 0.07f, 1.0f};
  UITween::Color(*label, green, 0.2f).From();
  EXPECT_EQ(label->color, green) << "a from-tween shows its start at once";
  Seconds(0.25f);
  EXPECT_EQ(label->color, Color(1, 1, 1, 1));
}

TEST_F(UITweenTest, TweenOfARemovedComponentStopsQuietly) {
  UITween::Fade(*label, 0.0f, 1.0f);
  Tween value = UITween::Value(*slider, 90, 1.0f);
  Frame();
  engine.scene().DestroyImmediate(*label);  // the object lives on
  Seconds(0.5f);
  // The count is 2 because the label's tween is still listed after its component has gone, and the
  // slider's is about halfway through its second.
  EXPECT_EQ(Tweens::Current().KillAll(slider->gameObject()), 2)
      << "bound to the object, like transform tweens";
  EXPECT_FALSE(value.IsActive());
  const float stopped = slider->value();
  // Long enough for the value tween to have reached its end, had it not been killed.
  Seconds(0.6f);
  EXPECT_EQ(slider->value(), stopped);
}

}  // namespace
}  // namespace platform
