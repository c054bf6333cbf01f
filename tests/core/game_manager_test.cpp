/*
 * Checks what the game manager does at start-up, when the market is widened and while the camera
 * moves. Each test hands it a Layout, mostly through the MarketWorld hook, so that the values are
 * in place before start-up reads them. ExpandMarket turns a wing's weight into a ratio, which
 * drives blend shapes, blocking volumes and the number of stands shown. The tests then read the
 * scene objects back, stepping frames where a delay or a tween is involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/material.h"
#include "platform/skinned_mesh_renderer.h"
#include "platform/ui/layout_element.h"
#include "stations/register.h"
#include "tests/core/market_world.h"

namespace market {
namespace {

using platform::Vec3;
using testing::MarketWorld;

// A stand that notes what the game manager asks of it.
class ProbeRegister : public Register {
 public:
  void Init() override { ++inits; }
  void UpdatePrice() override { ++refreshes; }
  int inits = 0;
  int refreshes = 0;
};

// The case is decided by width over height. 900 by 2000 is 0.45 and 400 by 1600 is 0.25, yet both
// give 805, so the minimum stops shrinking at 0.45; wider shapes get more.
TEST(UpgradeListTest, MinimumWidthFollowsTheScreenShape) {
  struct Case {
    int width, height;
    float expected;
  };
  const Case cases[] = {{1080, 1920, 944.0f},    // a tall phone
                        {1920, 1080, 1324.06f},  // landscape
                        {900, 2000, 805.0f},     // exactly 0.45
                        {400, 1600, 805.0f}};    // narrower still
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    platform::LayoutElement* element = nullptr;
    MarketWorld world([&](const MarketWorld::Parts& parts) {
      // Set in the hook because the world's constructor first sets 1080 by 1920, and start-up must
      // already see the size of this case.
      platform::Screen::SetSize(c.width, c.height);
      auto& list = parts.manager.gameObject().scene().Create("Upgrade List");
      element = &list.AddComponent<platform::LayoutElement>();
      parts.manager.upgradeList = list;
    });
    EXPECT_NEAR(element->minWidth, c.expected, 0.05f);
  }
}

TEST(GameManagerStartTest, BringsUpStandsAndRefreshesPricesHalfASecondLater) {
  std::vector<ProbeRegister*> stands;
  MarketWorld world([&](const MarketWorld::Parts& parts) {
    GameManager::Layout layout;
    for (int i = 0; i < 2; ++i) {
      stands.push_back(
          &parts.manager.gameObject().scene().Create("Stand").AddComponent<ProbeRegister>());
      layout.registers.push_back(stands.back());
    }
    parts.manager.SetLayout(std::move(layout));
  });
  for (ProbeRegister* stand : stands)
    EXPECT_EQ(stand->inits, 1);
  // The two runs bracket the delay: nothing at 0.45 s, exactly one refresh by 0.55 s. Init, by
  // contrast, has run once before any frame.
  world.Run(0.45f);
  EXPECT_EQ(stands[0]->refreshes, 0);
  world.Run(0.1f);
  EXPECT_EQ(stands[0]->refreshes, 1);
  EXPECT_EQ(stands[1]->refreshes, 1);

  world.data->AddMoney(3);
  EXPECT_EQ(stands[1]->refreshes, 2) << "every wallet change refreshes the prices";
}

// A building with its six blocking volumes and inactive decorative stands on both sides.
class ExpandMarketTest : public ::testing::Test {
 protected:
  std::vector<platform::GameObject*> right, left, colliders;
  platform::GameObject* room = nullptr;
  platform::SkinnedMeshRenderer* building = nullptr;
  platform::SkinnedMeshRenderer* walls = nullptr;
  // Declared after the parts its builder fills in.
  MarketWorld world{[this](const MarketWorld::Parts& parts) { Build(parts.manager); }};
  GameManager& manager() { return *world.manager; }

  // Fills in a layout with known numbers for both wings. The first three volumes belong to the
  // right wing, the last three and the room to the left one, so a mix-up of sides shows in the
  // sizes.
  void Build(GameManager& gm) {
    platform::Scene& scene = gm.gameObject().scene();
    GameManager::Layout layout;
    // Makes a one-vertex mesh with two blend shapes. The order of adding sets the indices the
    // tests read later: 0 is Right and 1 is Left.
    auto shaped = [&](const char* name) {
      auto& renderer = scene.Create(name).AddComponent<platform::SkinnedMeshRenderer>();
      renderer.sharedMesh = std::make_shared<platform::Mesh>();
      renderer.sharedMesh->positions = {Vec3(0.0f)};
      renderer.sharedMesh->AddBlendShape("Right", {Vec3(1, 0, 0)});
      renderer.sharedMesh->AddBlendShape("Left", {Vec3(-1, 0, 0)});
      return &renderer;
    };
    building = shaped("Market");
    walls = shaped("Walls");
    gm.marketSMeshRenderer = building;
    layout.marketTransparentWallSMeshRenderer = walls;
    for (int i = 0; i < 6; ++i) {
      colliders.push_back(&scene.Create("Wall Volume"));
      layout.marketColliders.push_back(*colliders.back());
    }
    room = &scene.Create("Extension Room");
    // X and y are not zero, so that a test can tell that widening moves the room along z alone.
    room->transform().SetLocalPosition({4.0f, 1.0f, 0.0f});
    using Follows = GameManager::WingPiece::Follows;
    // A piece has its start value at the wing's narrow weight and its end value at the wide one,
    // applied to the z of its scale or of its position.
    auto piece = [&](platform::GameObject& object, Follows follows, float start, float end) {
      return GameManager::WingPiece{
          .object = object, .follows = follows, .start = start, .end = end};
    };
    // The narrow weight is below zero, so weight 0 is already part of the way: (0 + 30) / 130 is
    // about 0.23.
    layout.wings[GameManager::kRight] = {
        .narrowWeight = -30.0f,
        .wideWeight = 100.0f,
        .pieces = {piece(*colliders[0], Follows::Scale, 0.48f, 2.5f),
                   piece(*colliders[1], Follows::Scale, 0.48f, 2.8f),
                   piece(*colliders[2], Follows::Position, 11.525f, 26.725f)}};
    layout.wings[GameManager::kLeft] = {
        .narrowWeight = 0.0f,
        .wideWeight = 180.0f,
        .pieces = {piece(*colliders[3], Follows::Scale, 1.0f, 2.2f),
                   piece(*colliders[4], Follows::Scale, 1.0f, 2.3f),
                   piece(*colliders[5], Follows::Position, -3.35f, -16.25f),
                   piece(*room, Follows::Position, -5.65f, -18.58f)}};
    // Stands start hidden, with a height of 3 that differs from their width of 2, which lets the
    // pop test see which of the two is used on the y axis.
    auto stands = [&](int count, std::vector<platform::GameObject*>& out,
                      std::vector<platform::Ref<platform::GameObject>>& field) {
      for (int i = 0; i < count; ++i) {
        auto& stand = scene.Create("Stand");
        stand.transform().SetLocalScale({2.0f, 3.0f, 2.0f});
        stand.SetActive(false);
        out.push_back(&stand);
        field.push_back(stand);
      }
    };
    stands(5, right, layout.rightStands);
    stands(4, left, layout.leftStands);
    gm.SetLayout(std::move(layout));
  }

  static int Active(const std::vector<platform::GameObject*>& stands) {
    int n = 0;
    for (auto* s : stands)
      n += s->activeSelf() ? 1 : 0;
    return n;
  }
};

// The number shown is the ratio times the number of stands, rounded and then held to the stands
// there are. For the right wing at 50 that is 80 / 130 x 5 = 3.08, so 3; for the left at 400 it is
// 400 / 180 x 4 = 8.9, held to 4.
TEST_F(ExpandMarketTest, RevealsStandsByTheUnclampedRatioRoundingHalvesToEven) {
  struct Case {
    int side;
    float value;
    int rightShown, leftShown;
  };
  const Case cases[] = {
      {GameManager::kRight, 0.0f, 1, 0},    // 0.23 of 5 stands although the weight is 0
      {GameManager::kRight, 50.0f, 3, 0},   // 3.08
      {GameManager::kRight, 61.0f, 4, 0},   // 0.7 of 5 is 3.5: to the even 4, not 3
      {GameManager::kRight, 100.0f, 5, 0},  // all
      {GameManager::kLeft, 90.0f, 0, 2},    // 2 of 4
      {GameManager::kLeft, 180.0f, 0, 4},
      {GameManager::kLeft, 400.0f, 0, 4},  // past the building's range: every stand, no more
      {GameManager::kLeft, 1e12f, 0, 4},   // even far past it
      {7, 100.0f, 0, 0},                   // no such side: only the weight is set
  };
  // Everything is hidden again before each case, since the expected counts are for a single call:
  // the left cases expect no right stand, though the right ones have just shown all five.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.side) + " " + std::to_string(c.value));
    for (auto* s : right)
      s->SetActive(false);
    for (auto* s : left)
      s->SetActive(false);
    manager().ExpandMarket(c.side, c.value);
    EXPECT_EQ(Active(right), c.rightShown);
    EXPECT_EQ(Active(left), c.leftShown);
  }
}

TEST_F(ExpandMarketTest, HalvesRoundToTheEvenNeighbour) {
  std::vector<platform::GameObject*> five = left;
  five.push_back(&world.engine.scene().Create("Fifth"));
  five.back()->SetActive(false);
  // Works on a copy of the layout and hands it back whole. A fifth stand is needed because the
  // left wing's four give 2 at weight 90, while five give the half, 2.5.
  GameManager::Layout layout = manager().layout();
  layout.leftStands.push_back(*five.back());
  manager().SetLayout(layout);
  struct Case {
    float value;
    int shown;
  };
  const Case cases[] = {{18.0f, 0},    // 0.1 of 5 stands: 0.5 rounds to 0
                        {90.0f, 2},    // 2.5 rounds to 2, not 3
                        {126.0f, 4}};  // 3.5 rounds to 4
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    for (auto* s : five)
      s->SetActive(false);
    manager().ExpandMarket(GameManager::kLeft, c.value);
    EXPECT_EQ(Active(five), c.shown);
  }
}

TEST_F(ExpandMarketTest, SizesVolumesAndRoomFromTheClampedRatio) {
  manager().ExpandMarket(GameManager::kRight, 100.0f);
  EXPECT_FLOAT_EQ(building->GetBlendShapeWeight(0), 100.0f);
  EXPECT_FLOAT_EQ(walls->GetBlendShapeWeight(0), 100.0f);
  EXPECT_NEAR(colliders[0]->transform().localScale().z, 2.5f, 1e-4f);
  EXPECT_NEAR(colliders[1]->transform().localScale().z, 2.8f, 1e-4f);
  EXPECT_NEAR(colliders[2]->transform().localPosition().z, 26.725f, 1e-4f);

  // 90 of 180 is half way, so each piece lies midway between its ends: 1 + 0.5 x 1.2 = 1.6 for the
  // first scale, and -3.35 - 0.5 x 12.9 = -9.8 for the moved volume.
  manager().ExpandMarket(GameManager::kLeft, 90.0f);
  EXPECT_FLOAT_EQ(building->GetBlendShapeWeight(1), 90.0f);
  EXPECT_NEAR(colliders[3]->transform().localScale().z, 1.6f, 1e-4f);
  EXPECT_NEAR(colliders[4]->transform().localScale().z, 1.65f, 1e-4f);
  EXPECT_NEAR(colliders[5]->transform().localPosition().z, -3.35f - 6.45f, 1e-4f);
  const Vec3 at = room->transform().localPosition();
  EXPECT_EQ(at.x, 4.0f);
  EXPECT_EQ(at.y, 1.0f);
  EXPECT_NEAR(at.z, -5.65f - 6.465f, 1e-4f);
}

TEST_F(ExpandMarketTest, RevealedStandPopsToItsWidthOnEveryAxis) {
  // Weight 0 gives 0.23 x 5 = 1.15, so one stand is revealed. It is active at once but has scale
  // zero until its pop begins.
  manager().ExpandMarket(GameManager::kRight, 0.0f);
  platform::Transform& stand = right[0]->transform();
  EXPECT_EQ(stand.localScale(), Vec3(0.0f));
  world.Run(0.39f);
  EXPECT_EQ(stand.localScale(), Vec3(0.0f)) << "the pop waits 0.4 s";
  world.Run(0.4f);
  EXPECT_NEAR(stand.localScale().x, 2.0f, 1e-4f);
  EXPECT_NEAR(stand.localScale().y, 2.0f, 1e-4f) << "the scene's height is not restored";

  // The same call again asks for one stand, which is already shown, so its pop must not start
  // over.
  manager().ExpandMarket(GameManager::kRight, 0.0f);
  world.Run(1.0f);
  EXPECT_NEAR(stand.localScale().y, 2.0f, 1e-4f) << "a shown stand is left alone";
  EXPECT_EQ(Active(right), 1);
}

TEST(WallFadeTest, FollowsTheCameraDepthAcrossTheRange) {
  struct Case {
    float z, expected;
  };
  // The range runs from -4 to 0: -2 lies half way and gives 0.5, and depths outside it hold the
  // value of the nearer end.
  const Case cases[] = {{-20.0f, 1.0f}, {-4.0f, 1.0f}, {-2.0f, 0.5f}, {0.0f, 0.0f}, {9.0f, 0.0f}};
  auto material = std::make_shared<platform::Material>("Wall", platform::ShaderKind::Transparent);
  MarketWorld world([&](const MarketWorld::Parts& parts) {
    GameManager::Layout layout;
    layout.transparentMaterials = {material};
    layout.transparentLerp = {-4.0f, 0.0f};
    parts.manager.SetLayout(std::move(layout));
  });
  world.camera->lockUpdate = true;  // the rig stays where the test puts it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    world.camera->transform().SetPosition({3.0f, 10.0f, c.z});
    world.Frame();
    EXPECT_NEAR(material->GetFloat("_Transparent"), c.expected, 1e-5f);
  }
}

// With both ends at 2 the range has no width, and dividing by it at depth 2 would be 0 / 0. The
// end itself still counts as before the step and gives 1.
TEST(WallFadeTest, EmptyRangeIsAStepNotANumberError) {
  const platform::Vec2 range{2.0f, 2.0f};
  EXPECT_EQ(GameManager::WallTransparency(1.0f, range), 1.0f);
  EXPECT_EQ(GameManager::WallTransparency(2.0f, range), 1.0f);
  EXPECT_EQ(GameManager::WallTransparency(3.0f, range), 0.0f);
}

}  // namespace
}  // namespace market
