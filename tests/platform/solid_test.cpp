#include <functional>
#include <string>

#include "platform/math.h"
#include "tests/platform/math_expect.h"
#include "tests/platform/physics_fixture.h"

namespace platform {
namespace {

class SolidTest : public testing::PhysicsWorld {
 protected:
  // A wall 4 wide (x), 3 high and 1 deep (z), standing on the ground at the origin.
  GameObject& Wall(float yawDegrees = 0.0f) {
    GameObject& wall = Box("wall", {0, 1.5f, 0}, {4, 3, 1}, false);
    wall.transform().SetLocalRotation(EulerDegrees({0, yawDegrees, 0}));
    return wall;
  }
};

struct PushCase {
  const char* name;
  float wallYawDegrees;
  Vec3 start;
  Vec3 expected;
};

class WallPushTest : public SolidTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(WallPushTest, BodyLeavesAlongTheShortestWayAndKeepsItsHeight) {
  Wall(GetParam().wallYawDegrees);
  GameObject& player = Body("player", GetParam().start);
  Frame();
  EXPECT_TRUE(testing::Near(player.transform().position(), GetParam().expected, 1e-4f));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WallPushTest,
    ::testing::Values(PushCase{"IntoTheFrontFace", 0, {0.3f, 0.5f, 0.6f}, {0.3f, 0.5f, 1.0f}},
                      PushCase{"CentreInsideNearTheBack", 0, {0, 0.5f, -0.2f}, {0, 0.5f, -1.0f}},
                      PushCase{"NearTheEndGoesSideways", 0, {1.8f, 0.5f, 0.1f}, {2.5f, 0.5f, 0.1f}},
                      // The corner of the wall pushes along the line from it to the centre.
                      PushCase{"AgainstTheCorner",
                               0,
                               {2.2f, 0.5f, 0.7f},
                               Vec3(2, 0.5f, 0.5f) + glm::normalize(Vec3(0.2f, 0, 0.2f)) * 0.5f},
                      PushCase{"TurnedWall", 90, {0.6f, 0.5f, 0.3f}, {1.0f, 0.5f, 0.3f}},
                      PushCase{"Clear", 0, {0, 0.5f, 1.2f}, {0, 0.5f, 1.2f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Moves its object a fixed step every Update, as the player's controller does.
class Walker : public Component {
 public:
  explicit Walker(Vec3 step) : step_(step) {}
  void Update() override { transform().Translate(step_); }

 private:
  Vec3 step_;
};

TEST_F(SolidTest, WalkingIntoAWallStopsAtItsFaceEveryFrame) {
  Wall();
  GameObject& player = Body("player", {0.5f, 0.5f, 3});
  player.AddComponent<Walker>(Vec3(0, 0, -0.1f));
  for (int i = 0; i < 60; ++i) {
    Frame();
    ASSERT_GE(player.transform().position().z, 1.0f - 1e-4f) << "frame " << i;
  }
  EXPECT_TRUE(testing::Near(player.transform().position(), Vec3(0.5f, 0.5f, 1.0f), 1e-4f));
  EXPECT_TRUE(TakeJournal().empty()) << "solids block, they send no trigger events";
}

// Both passes keep what they gathered from frame to frame; a collider switched between trigger
// and solid must change sides in the next frame.
TEST_F(SolidTest, AColliderSwitchedBetweenTriggerAndSolidChangesSides) {
  GameObject& gate = Box("gate", {0, 1.5f, 0}, {4, 3, 1}, true);
  BoxCollider& box = *gate.GetComponent<BoxCollider>();
  GameObject& player = Body("player", {0.5f, 0.5f, 1.2f});
  player.AddComponent<Walker>(Vec3(0, 0, -0.1f));
  Frame();
  Frame();
  Frame();
  EXPECT_NEAR(player.transform().position().z, 0.9f, 1e-4f) << "walks into the trigger";
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"gate.enter:player", "player.enter:gate"}));

  box.isTrigger = false;
  Frame();
  EXPECT_NEAR(player.transform().position().z, 1.0f, 1e-4f) << "pushed out of the solid";
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"gate.exit:player", "player.exit:gate"}));

  box.isTrigger = true;
  Frame();
  EXPECT_NEAR(player.transform().position().z, 0.9f, 1e-4f) << "walks in again";
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"gate.enter:player", "player.enter:gate"}));
}

TEST_F(SolidTest, CornerOfTwoWallsPushesOutOfBoth) {
  Box("north", {0, 1.5f, 1}, {6, 3, 2}, false);
  Box("east", {2, 1.5f, 0}, {2, 3, 6}, false);
  // 0.3 into the north wall, 0.4 into the east wall: either push alone leaves it in the other.
  GameObject& player = Body("player", {0.6f, 0.5f, -0.2f});
  Frame();
  EXPECT_TRUE(testing::Near(player.transform().position(), Vec3(0.5f, 0.5f, -0.5f), 1e-4f));
}

TEST_F(SolidTest, PushIntoAnEarlierWallIsResolvedInTheSameFrame) {
  Box("counter", {1.65f, 1.5f, -1.7f}, {2.7f, 3, 2.6f}, false);  // x 0.3..3, north face z -0.4
  Box("west", {-1.6f, 1.5f, 0}, {2.8f, 3, 6}, false);            // east face x -0.2
  // Clear of the counter at first; leaving the west wall brings it 0.05 into the counter.
  GameObject& player = Body("player", {0, 0.5f, 0.05f});
  Frame();
  EXPECT_TRUE(testing::Near(player.transform().position(), {0.3f, 0.5f, 0.1f}));
}

TEST_F(SolidTest, BoxBodyIsPushedOutLikeASphere) {
  Wall(30);
  GameObject& cart = scene.Create("cart");
  cart.AddComponent<Rigidbody>();
  cart.AddComponent<BoxCollider>().size = {1, 1, 1};
  cart.transform().SetPosition({0, 0.5f, 0.6f});
  Frame();
  // Its outline ends up touching the wall's outline, not inside it.
  const Vec3 pushed = cart.transform().position();
  EXPECT_FLOAT_EQ(pushed.y, 0.5f);
  const Vec3 local = glm::inverse(EulerDegrees({0, 30, 0})) * (pushed - Vec3(0, 0.5f, 0));
  EXPECT_NEAR(local.z,
              0.5f + 0.5f * (std::cos(glm::radians(30.0f)) + std::sin(glm::radians(30.0f))), 1e-4f);
}

struct StayCase {
  const char* name;
  std::function<void(GameObject& player, GameObject& obstacle)> setUp;
};

class NoPushTest : public SolidTest, public ::testing::WithParamInterface<StayCase> {};

TEST_P(NoPushTest, BodyStaysWhereItWasPut) {
  GameObject& obstacle = Wall();
  GameObject& player = Body("player", {0, 0.5f, 0.6f});
  GetParam().setUp(player, obstacle);
  const Vec3 start = player.transform().position();
  Frame();
  EXPECT_EQ(player.transform().position(), start);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoPushTest,
    ::testing::Values(
        StayCase{
            "KinematicBody",
            [](GameObject& p, GameObject&) { p.GetComponent<Rigidbody>()->isKinematic = true; }},
        StayCase{"TriggerObstacle",
                 [](GameObject&, GameObject& o) { o.GetComponent<Collider>()->isTrigger = true; }},
        StayCase{"DisabledObstacle",
                 [](GameObject&, GameObject& o) { o.GetComponent<Collider>()->SetEnabled(false); }},
        StayCase{"TriggerBodyCollider",
                 [](GameObject& p, GameObject&) { p.GetComponent<Collider>()->isTrigger = true; }},
        // Another body is not a wall: bodies do not shove each other.
        StayCase{"ObstacleIsABody",
                 [](GameObject&, GameObject& o) { o.AddComponent<Rigidbody>(); }},
        // Standing on a floor slab overlaps it a little from above: that is not walking into it.
        StayCase{"FloorUnderfoot",
                 [](GameObject&, GameObject& o) {
                   o.transform().SetLocalScale({5, 0.1f, 5});
                   o.transform().SetPosition({0, 0.05f - 0.15f, 0});
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A body that stands still among walls that stay as they were is not pushed again; anything that
// brings a wall into it must still push it out, however many still frames came first.
struct ComingCase {
  const char* name;
  std::function<void(GameObject& holder, GameObject& wall, GameObject& player)> change;
};

class WallComesTest : public SolidTest, public ::testing::WithParamInterface<ComingCase> {};

TEST_P(WallComesTest, RestingBodyIsPushedOut) {
  GameObject& holder = scene.Create("holder");
  GameObject& wall = Box("wall", {0, 1.5f, -3}, {4, 3, 1}, false);
  wall.transform().SetParent(&holder.transform());
  GameObject& player = Body("player", {0.5f, 0.5f, 0.6f});
  for (int i = 0; i < 3; ++i)
    Frame();
  ASSERT_EQ(player.transform().position(), Vec3(0.5f, 0.5f, 0.6f));
  GetParam().change(holder, wall, player);
  for (int i = 0; i < 3; ++i)
    Frame();
  player.GetComponent<Rigidbody>()->isKinematic = false;
  Frame();
  EXPECT_TRUE(testing::Near(player.transform().position(), Vec3(0.5f, 0.5f, 1.0f), 1e-4f));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WallComesTest,
    ::testing::Values(
        ComingCase{"WallMovedOntoIt",
                   [](GameObject&, GameObject& w, GameObject&) {
                     w.transform().SetPosition({0, 1.5f, 0});
                   }},
        ComingCase{"HolderCarriesItOver",
                   [](GameObject& h, GameObject&, GameObject&) {
                     h.transform().SetPosition({0, 0, 3});
                   }},
        ComingCase{"WallGrowsToIt",
                   [](GameObject&, GameObject& w, GameObject&) {
                     auto& box = *w.GetComponent<BoxCollider>();
                     box.size = {4, 3, 7};
                     box.center = {0, 0, 0};
                   }},
        // Not pushed while kinematic; the wall stays still for a few frames before it is again.
        ComingCase{"CameWhileItWasKinematic",
                   [](GameObject&, GameObject& w, GameObject& p) {
                     p.GetComponent<Rigidbody>()->isKinematic = true;
                     w.transform().SetPosition({0, 1.5f, 0});
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SolidTest, ATriggerOverARestingBodyTurnedSolidPushesItOut) {
  GameObject& gate = Box("gate", {0, 1.5f, 0}, {4, 3, 1}, true);
  GameObject& player = Body("player", {0.5f, 0.5f, 0.3f});
  for (int i = 0; i < 3; ++i)
    Frame();
  ASSERT_EQ(player.transform().position(), Vec3(0.5f, 0.5f, 0.3f));
  gate.GetComponent<BoxCollider>()->isTrigger = false;
  Frame();
  EXPECT_TRUE(testing::Near(player.transform().position(), Vec3(0.5f, 0.5f, 1.0f), 1e-4f));
}

struct LeapCase {
  const char* name;
  Vec3 leap;      // one frame's move from (0, 0.5, 2), in front of the wall's front face
  float expectZ;  // where the body ends along the wall's depth
};

class LongFrameTest : public SolidTest, public ::testing::WithParamInterface<LeapCase> {};

// A long frame can carry a body further than the wall is deep; it must still stop on the side it
// came from, while a placement far away is left where it was put.
TEST_P(LongFrameTest, BodyStopsOnTheSideItCameFrom) {
  Box("thin wall", {0, 1.5f, 0}, {4, 3, 0.4f}, false);
  GameObject& player = Body("player", {0, 0.5f, 2});
  Frame();
  player.transform().Translate(GetParam().leap);
  Frame();
  EXPECT_NEAR(player.transform().position().z, GetParam().expectZ, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Leaps, LongFrameTest,
    ::testing::Values(LeapCase{"ShortStepIntoTheWall", {0, 0, -1.6f}, 0.7f},
                      LeapCase{"LeapThroughTheWall", {0, 0, -3.0f}, 0.7f},
                      LeapCase{"DiagonalLeapSlidesAlongIt", {-1.0f, 0, -3.0f}, 0.7f},
                      LeapCase{"PlacementBehindTheWall", {0, 0, -6.0f}, -4.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
