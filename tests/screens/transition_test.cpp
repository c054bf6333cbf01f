/*
 * Checks two ways of hiding a change from the player. LevelTransitionEffect sits in front of a
 * tilted camera, shrinks the hole in its cover, runs the given action once covered and widens the
 * hole again; the tests step frames by hand to look at the phases. CloudsTransition is called
 * directly and runs a static pending action, which it removes so that it runs once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/sprite_mask.h"
#include "platform/sprite_renderer.h"
#include "platform/sprite_shapes.h"
#include "platform/transform.h"
#include "screens/clouds_transition.h"
#include "screens/level_transition_effect.h"
#include "tests/platform/math_expect.h"

namespace market {
namespace {

using platform::Vec3;

constexpr double kFrame = 1.0 / 60.0;

// A tilted camera, as the market's looks down on it, and the cover made for it.
class TransitionTest : public ::testing::Test {
 protected:
  TransitionTest() {
    // The screen size is static and a test below turns it, so the fixture sets it anew.
    platform::Screen::SetSize(1080, 1920);
    platform::Scene& scene = engine.scene();
    // The effect gets its cover and hole before this scope closes. The camera is not handed over:
    // the first test expects the effect to attach itself to it.
    platform::Scene::Construction build(scene);
    platform::GameObject& view = scene.Create("Main Camera");
    view.transform().SetPosition({0.0f, 19.0f, -14.5f});
    view.transform().SetRotation(platform::EulerDegrees({52.0f, 0.0f, 0.0f}));
    camera = &view.AddComponent<platform::Camera>();
    camera->fieldOfView = 42.0f;
    camera->nearClipPlane = 0.5f;
    platform::GameObject& object = scene.Create("Transition");
    effect = &object.AddComponent<LevelTransitionEffect>();
    auto& back = scene.Create("Cover").AddComponent<platform::SpriteRenderer>();
    back.sprite = platform::MakeRoundedRectSprite("Cover", 100, 100, 0);
    // The cover is drawn where the mask is not, so a hole at scale 1 leaves the view open and at
    // scale 0 the cover hides it.
    back.maskInteraction = platform::SpriteMaskInteraction::VisibleOutsideMask;
    back.gameObject().transform().SetParent(&object.transform(), false);
    auto& hole = scene.Create("Hole").AddComponent<platform::SpriteMask>();
    hole.gameObject().transform().SetParent(&object.transform(), false);
    effect->_back = back;
    effect->_hole = hole;
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
      engine.Step(kFrame);
  }
  float Hole() const { return effect->_hole->transform().localScale().x; }

  platform::Engine engine;
  platform::Camera* camera = nullptr;
  LevelTransitionEffect* effect = nullptr;
};

TEST_F(TransitionTest, CoverSitsJustBeyondTheNearPlaneAndFillsTheView) {
  Run(kFrame);
  const platform::Transform& t = effect->transform();
  EXPECT_EQ(t.parent(), &camera->transform());
  // 0.51 is the near plane at 0.5 plus 0.01. Nearer than 0.5 the camera would clip the cover; much
  // further out, things in the scene could stand in front of it.
  EXPECT_TRUE(platform::testing::Near(t.localPosition(), Vec3(0.0f, 0.0f, 0.51f)));
  // Straight ahead of the tilted camera, not along the world's forward.
  EXPECT_TRUE(platform::testing::Near(
      t.position(), camera->transform().position() + camera->transform().forward() * 0.51f));
  const platform::Vec2 view = camera->ViewSizeAtDistance(0.51f);
  const float side = effect->_back->size().x * t.localScale().x;
  EXPECT_GE(side, view.x);
  EXPECT_GE(side, view.y);

  // The width is now the longer side of the view, so the cover has to be fitted again on a later
  // frame and not just at the start.
  platform::Screen::SetSize(1920, 1080);  // the phone turned
  Run(kFrame);
  EXPECT_GE(effect->_back->size().x * t.localScale().x, camera->ViewSizeAtDistance(0.51f).x);
}

TEST_F(TransitionTest, ClosesRunsTheActionWhileCoveredThenOpens) {
  Run(kFrame);
  EXPECT_FALSE(effect->_back->enabled()) << "nothing to draw while open";
  // -1 lies outside the hole's range, so the later 0 proves both that the action ran and that the
  // screen was covered.
  float holeWhenRun = -1.0f;
  int runs = 0;
  effect->DoTransition([&] {
    ++runs;
    holeWhenRun = Hole();
  });
  // The call itself switches the cover on, before a frame is stepped.
  EXPECT_TRUE(effect->_back->enabled());
  // 15 frames end halfway through closing, 31 just past full cover and 61 just past the opening,
  // which is a second after the call.
  Run(0.25f);
  EXPECT_EQ(runs, 0);
  EXPECT_LT(Hole(), 1.0f);
  Run(0.27f);
  EXPECT_EQ(runs, 1);
  EXPECT_FLOAT_EQ(holeWhenRun, 0.0f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(Hole(), 1.0f);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(effect->_back->enabled());
}

TEST_F(TransitionTest, WithoutAnActionTheHoleStillClosesAndOpens) {
  Run(kFrame);
  effect->DoTransition(nullptr);
  Run(0.52f);
  EXPECT_LT(Hole(), 0.01f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(Hole(), 1.0f);
}

// Two at once each run their own action; the cover stays until the last one has opened.
TEST_F(TransitionTest, OverlappingTransitionsEachRunTheirAction) {
  Run(kFrame);
  int first = 0;
  int second = 0;
  effect->DoTransition([&] { ++first; });
  Run(0.2f);
  // This comes 12 frames in, while the first transition is still closing; replacing that one would
  // leave its counter at 0.
  effect->DoTransition([&] { ++second; });
  Run(1.5f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(effect->IsRunning());
  EXPECT_FALSE(effect->_back->enabled());
}

TEST(CloudsTransitionTest, RunsThePendingActionOnce) {
  platform::Engine engine;
  auto& clouds = engine.scene().Create("Clouds").AddComponent<CloudsTransition>();
  // The pending action is static and could be left from earlier use, so the empty case is set up
  // explicitly.
  CloudsTransition::CloudsCloseScreenAction = nullptr;
  clouds.CloudsCloseScreen();  // nothing pending: nothing happens

  int runs = 0;
  CloudsTransition::CloudsCloseScreenAction = [&] { ++runs; };
  clouds.CloudsCloseScreen();
  clouds.CloudsCloseScreen();
  EXPECT_EQ(runs, 1);

  // An action that leaves the next one is not wiped out by its own call.
  CloudsTransition::CloudsCloseScreenAction = [&] {
    CloudsTransition::CloudsCloseScreenAction = [&] { runs += 10; };
  };
  // The first call stores the next action and the second runs it: 1 + 10 = 11. The pending action
  // must be taken out before it is called, since clearing it afterwards would delete the new one.
  clouds.CloudsCloseScreen();
  clouds.CloudsCloseScreen();
  EXPECT_EQ(runs, 11);
  // The closures refer to the local runs, so none may stay in the static once the test ends.
  EXPECT_FALSE(CloudsTransition::CloudsCloseScreenAction);
}

}  // namespace
}  // namespace market
