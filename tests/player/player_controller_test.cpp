/*
 * Runs a player in a whole market world and checks what a stick pull does to its state, animator
 * parameters, position and facing, and to the camera that follows it. Hold() and Let() only queue
 * pointer input; the player reacts in the next world.Frame(), so each check comes after a frame.
 * The play-area limit is tested both through the running player and by calling KeepInsideArea()
 * directly. The start-up test builds its own world, because it changes the parts before they
 * start.
 */
#include <gtest/gtest.h>

#include "tests/core/market_world.h"

namespace market {
namespace {

using platform::Vec2;
using platform::Vec3;
using testing::MarketWorld;

// The player on a stick with a 100-unit travel; a finger pulled dx units right of the press
// deflects it by dx / 100.
class PlayerTest : public ::testing::Test {
 protected:
  MarketWorld world;
  PlayerController& player() { return *world.player; }
  platform::Transform& body() { return world.player->transform(); }

  // The first call also presses at the centre and runs one frame, so the stick has its base before
  // the finger moves. Later calls only move the finger, and the caller runs the frame that reads
  // it.
  void Hold(float deflectionX, float deflectionZ = 0.0f) {
    if (!held_) {
      world.stick->TouchDown();
      world.input().PointerDown(kCentre);
      world.Frame();
      held_ = true;
    }
    // Measured from the press point, not from the last position, so deflections do not add up:
    // 0.49 then 0.5 puts the finger at x 589, then 590.
    world.input().PointerMove(kCentre + Vec2(deflectionX, deflectionZ) * 100.0f);
  }
  void Let() {
    world.input().PointerUp(kCentre);
    held_ = false;
  }

  static constexpr Vec2 kCentre{540.0f, 960.0f};
  bool held_ = false;
};

TEST_F(PlayerTest, StateFollowsTheDeflection) {
  struct Case {
    float deflection;
    PlayerController::State state;
  };
  // The first two cases bracket the threshold, which belongs to Run. The last one comes after a
  // full pull, so it also checks the way back from Run to Walk.
  const Case cases[] = {{0.49f, PlayerController::State::Walk},
                        {0.5f, PlayerController::State::Run},
                        {1.0f, PlayerController::State::Run},
                        {0.2f, PlayerController::State::Walk}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deflection);
    Hold(c.deflection);
    world.Frame();
    EXPECT_EQ(player().state, c.state);
    EXPECT_EQ(world.animator->GetInteger("Move State"), static_cast<int>(c.state));
    EXPECT_NEAR(world.animator->GetFloat("Move Speed"), c.deflection, 1e-4f);
  }
  Let();
  world.Frame();
  EXPECT_EQ(player().state, PlayerController::State::Idle);
  EXPECT_EQ(world.animator->GetInteger("Move State"), 0);
  EXPECT_EQ(world.animator->GetFloat("Move Speed"), 0.0f);
}

TEST_F(PlayerTest, StateIsSentOnChangeSpeedEveryFrame) {
  Hold(0.8f);
  world.Frame();
  // Someone else touches the parameters; an unchanged state must not overwrite them.
  world.animator->SetInteger("Move State", 42);
  world.animator->SetFloat("Move Speed", 42.0f);
  // The finger has not moved, so the state is still Run: its parameter keeps the foreign 42 while
  // the speed is written again.
  world.Frame();
  EXPECT_EQ(world.animator->GetInteger("Move State"), 42);
  EXPECT_NEAR(world.animator->GetFloat("Move Speed"), 0.8f, 1e-4f);
}

TEST_F(PlayerTest, MovesAtTheDesignSpeedAndKeepsFacingWhenReleased) {
  const Vec3 start = body().position();
  Hold(0.0f, 1.0f);
  // The press frame inside Hold() has no deflection and adds no distance, so exactly 30 frames of
  // full pull are measured; a gradual start would fall short.
  world.Frames(30);
  const Vec3 moved = body().position() - start;
  EXPECT_NEAR(moved.z, world.data->playerSpeed * 30 * MarketWorld::kFrame, 1e-3f);
  EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
  const platform::Quat facing = body().rotation();
  EXPECT_NEAR(body().forward().z, 1.0f, 1e-3f);

  Let();
  world.Frames(5);
  EXPECT_NEAR(glm::dot(body().rotation(), facing), 1.0f, 1e-6f);
  EXPECT_EQ(player().state, PlayerController::State::Idle);
}

TEST_F(PlayerTest, TurnsPartWayEachFrameAndFullyOnALongOne) {
  Hold(1.0f);  // face +x, from +z
  world.Frame();
  EXPECT_LT(body().forward().x, 0.99f) << "one short frame turns only part of the way";
  // Unclamped, a fraction of 3.33 would carry the turn past +x.
  world.Frame(1.0f / 3.0f);  // 10 × 1/3 is past 1: the fraction is clamped
  EXPECT_NEAR(body().forward().x, 1.0f, 1e-4f);
}

TEST_F(PlayerTest, PlayAreaPushesBackAlongTheLineToTheCentre) {
  struct Case {
    Vec2 at, expected;
  };
  const Case cases[] = {
      {{12.0f, 0.0f}, {10.0f, 0.0f}},
      {{8.0f, 8.0f}, {8.0f, 8.0f}},          // 8-norm 8.72: inside though 11.3 from the centre
      {{10.0f, 10.0f}, {9.3601f, 9.3601f}},  // 8-norm 10.91: 0.91 back along the diagonal
      {{0.0f, -15.0f}, {0.0f, -10.0f}},
      {{0.0f, 0.0f}, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.at.x << ", " << c.at.y);
    // The second component of a case is world z; the height of 0.5 must come through untouched.
    body().SetPosition({c.at.x, 0.5f, c.at.y});
    // One frame per case matters. (10, 10) loses 0.905 along the diagonal, 0.640 on each axis, and
    // lands on 9.360, whose 8-norm is still 10.21, so another frame would pull it further in.
    world.Frame();
    EXPECT_NEAR(body().position().x, c.expected.x, 2e-3f);
    EXPECT_NEAR(body().position().z, c.expected.y, 2e-3f);
    EXPECT_EQ(body().position().y, 0.5f);
  }
}

TEST(PlayAreaTest, FarAwayPositionsComeBackWithoutOverflow) {
  // 1e6 to the eighth power is 1e48, beyond the largest float of about 3.4e38, so summing plain
  // powers would give infinity.
  const Vec3 back = PlayerController::KeepInsideArea({1e6f, 0.0f, 0.0f}, {0.0f, 0.0f}, 10.0f);
  EXPECT_NEAR(back.x, 10.0f, 1e-2f);
  // The offset from the centre is (20, 0), cut to 10, which gives x = 3 + 10.
  const Vec3 offCentre = PlayerController::KeepInsideArea({23.0f, 0.0f, 5.0f}, {3.0f, 5.0f}, 10.0f);
  EXPECT_NEAR(offCentre.x, 13.0f, 1e-3f);
  EXPECT_NEAR(offCentre.z, 5.0f, 1e-3f);
}

// The rounded corner reaches 2^(1/8) = 1.0905 times further than the sides: a point on the
// diagonal just past it comes back though both offsets are well under the half-side.
TEST(PlayAreaTest, JustPastTheCornerComesBack) {
  // 8 × 1.0905 = 8.724 is 0.024 over the limit, which takes 0.017 off each axis.
  const Vec3 corner = PlayerController::KeepInsideArea({8.0f, 0.0f, 8.0f}, {0.0f, 0.0f}, 8.7f);
  EXPECT_NEAR(corner.x, 7.9830f, 1e-3f);
  EXPECT_NEAR(corner.z, 7.9830f, 1e-3f);
  const Vec3 inside = PlayerController::KeepInsideArea({7.9f, 0.0f, 7.9f}, {0.0f, 0.0f}, 8.7f);
  EXPECT_EQ(inside, Vec3(7.9f, 0.0f, 7.9f));
}

TEST_F(PlayerTest, CameraFollowsInTheSameFrame) {
  // Without the look-ahead the camera's place is exactly player plus offset; a camera updated
  // before the player would trail by one step.
  world.camera->aheadStrength = 0.0f;
  Hold(0.3f, 0.7f);
  for (int i = 0; i < 10; ++i) {
    world.Frame();
    const Vec3 expected = body().position() + world.data->camOffset;
    EXPECT_NEAR(glm::distance(world.camera->transform().position(), expected), 0.0f, 1e-4f);
  }
}

TEST(PlayerStartTest, TakesTheCameraWithTheDesignOffset) {
  MarketWorld world([](const MarketWorld::Parts& parts) {
    parts.player.transform().SetPosition({2.0f, 0.0f, -3.0f});
    parts.camera.aheadSpeed = 3.0f;
    parts.camera.aheadStrength = 0.3f;
  });
  ASSERT_EQ(world.camera->followTargets.size(), 1u);
  const FollowTarget& entry = *world.camera->followTargets.front();
  EXPECT_EQ(entry.order, 10);
  EXPECT_EQ(entry.speed, 0.0f);
  EXPECT_TRUE(entry.ahead);
  EXPECT_EQ(entry.offset, world.data->camOffset);
  EXPECT_EQ(CameraController::MainOffset, world.data->camOffset);
  EXPECT_EQ(world.rigidbody->sleepThreshold, 0.0f);
  const Vec3 rig = world.camera->transform().position();
  // The player's (2, 0, -3) plus an offset of (0, 10, -8).
  EXPECT_NEAR(glm::distance(rig, Vec3(2.0f, 10.0f, -11.0f)), 0.0f, 1e-4f);
  const Vec3 toPlayer = glm::normalize(Vec3(2.0f, 0.0f, -3.0f) - rig);
  EXPECT_NEAR(glm::dot(world.camera->transform().forward(), toPlayer), 1.0f, 1e-5f);

  // The look-ahead is switched on in this world, so this also checks that it adds nothing without
  // movement.
  world.Frames(30);
  EXPECT_NEAR(glm::distance(world.camera->transform().position(), rig), 0.0f, 1e-4f)
      << "a player standing still keeps the camera still";
}

}  // namespace
}  // namespace market
