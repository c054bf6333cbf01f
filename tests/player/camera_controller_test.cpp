/*
 * Checks which target the camera follows and how a Billboard turns towards or along the view.
 * followTargets is sorted by order and the lowest one leads; an entry with a duration is a loan,
 * and when its timer fires a return begins, during which lockUpdate holds off normal following.
 * The billboard tests set lockUpdate themselves so that the controller leaves the camera where it
 * is, and they build a new MarketWorld for each case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/camera.h"
#include "player/billboard.h"
#include "tests/core/market_world.h"

namespace market {
namespace {

using platform::Vec3;
using testing::MarketWorld;

// The player stands at the origin with the camera on it (order 10); the tests lend the camera to
// markers around the market.
class CameraFollowTest : public ::testing::Test {
 protected:
  MarketWorld world;
  CameraController& camera() { return *world.camera; }
  Vec3 rig() { return camera().transform().position(); }

  platform::Ref<platform::GameObject> Marker(Vec3 at) {
    auto& marker = world.engine.scene().Create("Marker");
    marker.transform().SetPosition(at);
    return marker;
  }
  // Reads the list front to back without sorting, so a comparison also checks the order the
  // controller keeps.
  std::vector<int> Orders() {
    std::vector<int> out;
    for (const auto& entry : camera().followTargets)
      out.push_back(entry->order);
    return out;
  }
};

TEST_F(CameraFollowTest, TargetsStayInOrderAndTheSameOrderReplaces) {
  auto a = Marker({5, 0, 0});
  auto b = Marker({-5, 0, 0});
  // Speed 0 makes the rig jump to its target within a frame, duration 0 leaves the entry in the
  // list, and a zero offset stands for MainOffset.
  camera().SetFollowTarget(a, 5, 0.0f, 0.0f, Vec3(0.0f), false);
  camera().SetFollowTarget(b, 3, 0.0f, 0.0f, Vec3(0.0f), false);
  EXPECT_EQ(Orders(), (std::vector<int>{3, 5, 10}));
  world.Frame();
  EXPECT_NEAR(glm::distance(rig(), Vec3(-5, 0, 0) + CameraController::MainOffset), 0.0f, 1e-4f);

  auto c = Marker({0, 0, 7});
  camera().SetFollowTarget(c, 5, 0.0f, 0.0f, {0.0f, 0.001f, 0.0f}, false);
  EXPECT_EQ(Orders(), (std::vector<int>{3, 5, 10}));
  EXPECT_EQ(camera().followTargets[1]->transform, c);
  EXPECT_EQ(camera().followTargets[1]->offset, Vec3(0.0f, 0.001f, 0.0f)) << "only zero means main";
  // Entries are matched by order and not by target, so c now stands in the list twice, at 5 and at
  // 20.
  camera().SetFollowTarget(c, 20, 0.0f, 0.0f, Vec3(0.0f), false);
  EXPECT_EQ(Orders(), (std::vector<int>{3, 5, 10, 20}));
}

TEST_F(CameraFollowTest, LoanGlidesOutThenReturnsAndResumesFollowing) {
  const Vec3 home = rig();
  const Vec3 spot = Vec3(6, 0, 6) + CameraController::MainOffset;
  // Order 1 goes ahead of the player's 10. The loan glides at speed 2 and lasts 3 s.
  camera().SetFollowTarget(Marker({6, 0, 6}), 1, 2.0f, 3.0f, Vec3(0.0f), false);
  world.Run(0.5f);
  const float early = glm::distance(rig(), spot);
  EXPECT_GT(early, 0.1f) << "a loan with speed glides rather than jumps";
  // This brings the clock to 2.8 s, still within the loan; the 0.25 s that follow pass its end.
  world.Run(2.3f);
  EXPECT_LT(glm::distance(rig(), spot), early);

  world.Run(0.25f);  // the loan has run out
  EXPECT_EQ(Orders(), (std::vector<int>{10}));
  EXPECT_TRUE(camera().lockUpdate);
  const Vec3 during = rig();
  // Called by hand with the player's entry in front again: only lockUpdate keeps the rig from
  // moving to it.
  camera().FollowUpdate();
  EXPECT_EQ(rig(), during) << "following waits for the return";

  // The limit of 600 frames turns a return that never ends into a failed assertion below instead
  // of an endless loop.
  for (int i = 0; i < 600 && camera().lockUpdate; ++i) {
    world.Frame();
    if (camera().lockUpdate) {
      // Together with the check after the loop, this pins the point where the return ends: the
      // lock holds beyond 0.1 from home and is lifted within it.
      EXPECT_GT(glm::distance(rig(), home), 0.1f);
    }
  }
  ASSERT_FALSE(camera().lockUpdate);
  EXPECT_LE(glm::distance(rig(), home), 0.1f);
  world.Frame();
  EXPECT_NEAR(glm::distance(rig(), home), 0.0f, 1e-4f) << "the player's entry holds it exactly";
}

TEST_F(CameraFollowTest, ReplacedLoanStillStartsAReturnWhenItsTimerFires) {
  auto a = Marker({6, 0, 0});
  camera().SetFollowTarget(a, 1, 4.0f, 1.0f, Vec3(0.0f), false);
  world.Run(0.5f);
  // The new entry takes the place of the old one, but the first loan's timer keeps running. It
  // fires at 1 s, while the new loan would last until 5.5 s.
  camera().SetFollowTarget(a, 1, 4.0f, 5.0f, Vec3(0.0f), false);
  // The clock stands at 0.95 s, just before the first timer; the next 0.1 s takes it past.
  world.Run(0.45f);
  EXPECT_FALSE(camera().lockUpdate);
  world.Run(0.1f);  // past the first loan's 1 s
  EXPECT_TRUE(camera().lockUpdate) << "the old timer starts a return";
  EXPECT_EQ(Orders(), (std::vector<int>{1, 10})) << "and its removal finds nothing";
}

TEST_F(CameraFollowTest, LongFramesNeverThrowTheReturnPastItsGoal) {
  // Speed 0 puts the rig 30 units away at once, and the loan ends after 0.1 s, so a long return
  // lies ahead.
  camera().SetFollowTarget(Marker({30, 0, 0}), 1, 0.0f, 0.1f, Vec3(0.0f), false);
  world.Run(0.11f);
  ASSERT_TRUE(camera().lockUpdate);
  // The player stands at the origin, so the goal is the offset itself.
  const Vec3 home = CameraController::MainOffset;
  float last = glm::distance(rig(), home);
  for (int i = 0; i < 20 && camera().lockUpdate; ++i) {
    // At a third of a second per frame, a step of speed times time could be longer than the way
    // left. The distance must therefore not grow from one frame to the next.
    world.Frame(1.0f / 3.0f);
    const float now = glm::distance(rig(), home);
    EXPECT_LE(now, last);
    last = now;
  }
  EXPECT_FALSE(camera().lockUpdate);
}

TEST_F(CameraFollowTest, LookAheadLeadsAMovingTargetAndSettlesWhenItStops) {
  camera().aheadSpeed = 3.0f;
  camera().aheadStrength = 0.5f;
  platform::Transform& body = world.player->transform();
  for (int i = 0; i < 60; ++i) {
    body.SetPosition(body.position() + Vec3(0.05f, 0.0f, 0.0f));
    world.Frame();
  }
  // Where the rig would be without any lead; the distance beyond it is the look-ahead.
  const Vec3 plain = body.position() + CameraController::MainOffset;
  EXPECT_GT(rig().x, plain.x + 0.2f) << "the camera leads in the direction of travel";
  world.Run(5.0f);
  EXPECT_NEAR(glm::distance(rig(), body.position() + CameraController::MainOffset), 0.0f, 1e-2f);

  // With no game time in the frame, a speed worked out as distance over time would be 0 / 0, and a
  // NaN would then spoil the rig's position.
  world.engine.time().SetTimeScale(0.0f);
  world.Frame();
  EXPECT_FALSE(std::isnan(rig().x)) << "a frame without game time";
}

TEST_F(CameraFollowTest, LeadTurnsOnTheGroundWhenTheTargetTurnsBack) {
  camera().aheadSpeed = 3.0f;
  camera().aheadStrength = 0.5f;
  platform::Transform& body = world.player->transform();
  // The first round builds up a lead along +x. The second walks the same way back, so the lead has
  // to turn round to the opposite direction.
  for (float step : {0.05f, -0.05f}) {
    SCOPED_TRACE(step);
    for (int i = 0; i < 60; ++i) {
      body.SetPosition(body.position() + Vec3(step, 0.0f, 0.0f));
      world.Frame();
      // The lead points exactly against the new motion: it must not swing over the top.
      ASSERT_NEAR(rig().y, body.position().y + CameraController::MainOffset.y, 1e-4f);
    }
  }
  EXPECT_LT(rig().x, body.position().x + CameraController::MainOffset.x - 0.2f);
}

TEST_F(CameraFollowTest, FieldOfViewIsSetRelativeToTheStart) {
  const float start = camera().startFOV;
  // Each call counts from startFOV and not from the current angle, so 10 and then 5 gives start +
  // 5, not start + 15.
  camera().SetFOV(10.0f);
  camera().SetFOV(5.0f);
  EXPECT_FLOAT_EQ(platform::Camera::main()->fieldOfView, start + 5.0f);
}

TEST(BillboardTest, FacesTheCameraOrStaysUpright) {
  struct Case {
    glm::ivec3 space;
    float forwardY;
  };
  for (const Case& c : {Case{{1, 1, 1}, 1.0f}, Case{{1, 0, 1}, 0.0f}}) {
    MarketWorld world;
    world.camera->lockUpdate = true;
    // Almost straight above the sign, so facing the camera gives a forward y close to 1. The 0.01
    // in z matters for the space without y: it leaves a direction along the ground to face, where
    // a camera exactly overhead would leave none.
    world.camera->transform().SetPosition({0.0f, 20.0f, 0.01f});
    auto& sign = world.engine.scene().Create("Sign");
    sign.AddComponent<Billboard>().space = c.space;
    world.Frame();
    EXPECT_NEAR(sign.transform().forward().y, c.forwardY, 1e-3f);
  }
}

// A picture near the side of the screen, turned as the camera is turned: level on the screen, and
// a roll turns it counterclockwise as the camera sees it.
TEST(BillboardTest, AlongTheViewItLiesLevelOnTheScreenAndRolls) {
  struct Case {
    float roll;
    // The picture's up, in the camera's right and up.
    platform::Vec2 up;
  };
  for (const Case& c : {Case{0.0f, {0.0f, 1.0f}}, Case{90.0f, {-1.0f, 0.0f}}}) {
    SCOPED_TRACE(c.roll);
    MarketWorld world;
    world.camera->lockUpdate = true;
    world.Frame();
    const platform::Transform& eye = platform::Camera::main()->transform();
    auto& sign = world.engine.scene().Create("Sign");
    // Well off the middle of the view, facing along the view differs from facing the camera's
    // place: the latter would give a dot product of 10 / sqrt(164), about 0.78, instead of 1.
    sign.transform().SetPosition(eye.position() + eye.forward() * 10.0f + eye.right() * 8.0f);
    auto& billboard = sign.AddComponent<Billboard>();
    // Negative factors turn forward away from the camera, so that it points the way the camera
    // looks.
    billboard.space = {-1, -1, -1};
    billboard.alongView = true;
    billboard.roll = c.roll;
    world.Frame();
    EXPECT_NEAR(glm::dot(sign.transform().forward(), eye.forward()), 1.0f, 1e-4f);
    // Up is measured along the camera's own axes. A roll of 90 degrees brings it to (-1, 0), the
    // camera's left, which is a quarter turn counterclockwise.
    EXPECT_NEAR(glm::dot(sign.transform().up(), eye.right()), c.up.x, 1e-4f);
    EXPECT_NEAR(glm::dot(sign.transform().up(), eye.up()), c.up.y, 1e-4f);
  }
}

// A picture that faced the view keeps facing it whatever turns next: the camera, the stand it
// hangs on, the picture itself, or its roll.
TEST(BillboardTest, AlongTheViewItTurnsAgainWhenAnythingItDependsOnTurns) {
  struct Case {
    const char* what;
    std::function<void(platform::Transform& eye, platform::Transform& stand, Billboard& picture)>
        turn;
    // The picture's up afterwards, in the camera's right and up.
    platform::Vec2 up;
  };
  const Case cases[] = {
      {"camera",
       [](platform::Transform& eye, platform::Transform&, Billboard&) {
         // Multiplying from the left turns the camera about the world's vertical axis, whatever
         // its tilt.
         eye.SetRotation(platform::EulerDegrees({0.0f, 25.0f, 0.0f}) * eye.rotation());
       },
       {0.0f, 1.0f}},
      {"stand",
       [](platform::Transform&, platform::Transform& stand, Billboard&) {
         // The sign is a child of the stand and is carried round with it, although its own local
         // rotation stays as it was.
         stand.SetRotation(platform::EulerDegrees({0.0f, 90.0f, 0.0f}));
       },
       {0.0f, 1.0f}},
      {"picture",
       [](platform::Transform&, platform::Transform&, Billboard& picture) {
         // A rotation set from outside does not last: roll is still 0, so the picture's up must
         // come back level.
         picture.transform().SetLocalRotation(platform::EulerDegrees({0.0f, 0.0f, 45.0f}));
       },
       {0.0f, 1.0f}},
      {"roll",
       [](platform::Transform&, platform::Transform&, Billboard& picture) { picture.roll = 90.0f; },
       {-1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MarketWorld world;
    world.camera->lockUpdate = true;
    world.Frame();
    platform::Transform& eye = platform::Camera::main()->transform();
    auto& stand = world.engine.scene().Create("Stand");
    stand.transform().SetPosition(eye.position() + eye.forward() * 10.0f);
    auto& sign = world.engine.scene().Create("Sign", &stand.transform());
    auto& billboard = sign.AddComponent<Billboard>();
    billboard.space = {-1, -1, -1};
    billboard.alongView = true;
    // Two frames with nothing moving let the picture settle, so that the turn below comes as a
    // change after a quiet frame.
    world.Frame();
    world.Frame();
    c.turn(eye, stand.transform(), billboard);
    world.Frame();
    EXPECT_NEAR(glm::dot(sign.transform().forward(), eye.forward()), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(sign.transform().up(), eye.right()), c.up.x, 1e-4f);
    EXPECT_NEAR(glm::dot(sign.transform().up(), eye.up()), c.up.y, 1e-4f);
  }
}

// Facing the camera's place, a picture turns again as the camera moves, though it keeps its angle.
TEST(BillboardTest, FacingTheCameraItFollowsTheCamerasMoves) {
  MarketWorld world;
  world.camera->lockUpdate = true;
  world.Frame();
  platform::Transform& eye = platform::Camera::main()->transform();
  auto& sign = world.engine.scene().Create("Sign");
  sign.transform().SetPosition(eye.position() + eye.forward() * 10.0f);
  sign.AddComponent<Billboard>().space = {-1, -1, -1};
  world.Frame();
  world.Frame();
  // Sideways by 6 at a distance of 10, with the camera's rotation unchanged. A picture that kept
  // its old direction would give 10 / sqrt(136), about 0.86, in the check below.
  eye.SetPosition(eye.position() + eye.right() * 6.0f);
  world.Frame();
  // Points from the camera to the sign, as the negative space has the picture's forward lead away
  // from the camera.
  const platform::Vec3 away = glm::normalize(sign.transform().position() - eye.position());
  EXPECT_NEAR(glm::dot(sign.transform().forward(), away), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace market
