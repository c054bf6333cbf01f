/*
 * Checks how the camera brain picks a live virtual camera by priority and moves the real camera to
 * it, at once or over a blend. The fixture hangs the camera and two placements on one rig: Own
 * leaves the camera where the game puts it, Close has a fixed place. Tests change priorities or
 * enabled states, run frames and read the camera's position, mostly relative to the rig.
 */
#include "platform/camera_brain.h"

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/virtual_camera.h"
#include "tests/platform/math_expect.h"

namespace platform {
namespace {

using testing::Near;

constexpr double kFrame = 1.0 / 60.0;
const Vec3 kOwnPlace{0.0f, 10.0f, -8.0f};

// A camera on a rig, as the game's follow camera is, with two placements beside it.
class CameraBrainTest : public ::testing::Test {
 protected:
  CameraBrainTest() {
    Scene& scene = engine.scene();
    // Must be set before Placement is called, which parents its object to the rig.
    rig = &scene.Create("Rig").transform();
    GameObject& view = scene.Create("Camera");
    view.transform().SetParent(rig, false);
    view.transform().SetLocalPosition(kOwnPlace);
    view.AddComponent<Camera>();
    brain = &view.AddComponent<CameraBrain>();
    brain->blendTime = 1.0f;
    brain->blendEase = Ease::Linear;
    own = &Placement("Own", {0, 0, 0}, true);
    close = &Placement("Close", {0.0f, 4.0f, -2.0f}, false);
  }
  VirtualCamera& Placement(const char* name, Vec3 at, bool useCameraPlacement) {
    GameObject& object = engine.scene().Create(name);
    object.transform().SetParent(rig, false);
    object.transform().SetLocalPosition(at);
    auto& camera = object.AddComponent<VirtualCamera>();
    camera.useCameraPlacement = useCameraPlacement;
    return camera;
  }
  void Run(float seconds) {
    // Rounds to the nearest frame, so a float slightly below a whole number of frames does not
    // lose one: 0.1 s gives 6 steps.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
      engine.Step(kFrame);
  }
  Vec3 Where() const { return brain->transform().localPosition(); }

  Engine engine;
  Transform* rig = nullptr;
  CameraBrain* brain = nullptr;
  VirtualCamera* own = nullptr;
  VirtualCamera* close = nullptr;
};

TEST_F(CameraBrainTest, FirstLiveCameraIsCutTo) {
  // There is nothing to blend from yet, so one frame is enough despite the one-second blend time.
  close->priority = 1;
  Run(kFrame);
  EXPECT_TRUE(Near(Where(), {0.0f, 4.0f, -2.0f}));
  EXPECT_FALSE(brain->IsBlending());
}

TEST_F(CameraBrainTest, AHigherPriorityBlendsOverAndTravelsWithTheRig) {
  // At equal priority the one enabled last, Close, would be live.
  own->priority = 1;
  Run(0.1f);
  EXPECT_TRUE(Near(Where(), kOwnPlace)) << "left where the game put it";
  close->priority = 2;
  Run(0.5f);
  EXPECT_TRUE(brain->IsBlending());
  // 30 of 60 frames give the mean of (0, 10, -8) and (0, 4, -2), which is (0, 7, -5).
  EXPECT_TRUE(Near(Where(), (kOwnPlace + Vec3(0.0f, 4.0f, -2.0f)) * 0.5f, 0.1f)) << "half way";
  // Places are local to the rig, so moving it in mid-blend carries the goal along to x = 5.
  rig->SetPosition({5.0f, 0.0f, 0.0f});
  Run(0.6f);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_TRUE(Near(brain->transform().position(), {5.0f, 4.0f, -2.0f}));

  close->priority = 0;  // back to the game's own placement
  Run(1.1f);
  EXPECT_TRUE(Near(Where(), kOwnPlace));
}

TEST_F(CameraBrainTest, GameMovesTheCameraFreelyWhileItsOwnPlacementIsLive) {
  own->priority = 1;
  Run(0.1f);
  brain->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  Run(0.1f);
  EXPECT_TRUE(Near(Where(), {1.0f, 2.0f, 3.0f}));
}

// Switching between two placements that both leave the camera to the game changes nothing.
TEST_F(CameraBrainTest, SwitchBetweenTheGamesOwnPlacementsDoesNotHoldTheCamera) {
  own->priority = 1;
  Run(0.1f);
  // A blend started here would last a second and still hold the camera when its new position is
  // checked.
  Placement("Own Too", {0, 0, 0}, true).priority = 2;
  Run(kFrame);
  EXPECT_FALSE(brain->IsBlending());
  brain->transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  Run(0.1f);
  EXPECT_TRUE(Near(Where(), {1.0f, 2.0f, 3.0f}));
}

TEST_F(CameraBrainTest, WithoutLiveCamerasTheCameraIsUntouched) {
  own->SetEnabled(false);
  close->SetEnabled(false);
  Run(0.1f);
  EXPECT_EQ(CameraBrain::Live(), nullptr);
  EXPECT_TRUE(Near(Where(), kOwnPlace));
}

TEST_F(CameraBrainTest, EqualPrioritiesGoToTheOneEnabledLast) {
  close->SetEnabled(false);
  // Enabling again makes a camera the latest, and Live answers without a step.
  close->SetEnabled(true);
  EXPECT_EQ(CameraBrain::Live(), close);
  own->SetEnabled(false);
  own->SetEnabled(true);
  EXPECT_EQ(CameraBrain::Live(), own);
}

}  // namespace
}  // namespace platform
