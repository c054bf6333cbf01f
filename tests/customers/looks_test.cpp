#include <gtest/gtest.h>

#include <cmath>

#include "customers/cloth.h"
#include "customers/emote.h"
#include "customers/random_cloth.h"
#include "customers/wear.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/skinned_mesh_renderer.h"
#include "tests/platform/math_expect.h"

namespace market::testing {
namespace {

using platform::GameObject;
using platform::Vec3;
using platform::testing::Near;

class LooksTest : public ::testing::Test {
 protected:
  void Frame() { engine.Step(1.0 / 60.0); }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
      Frame();
  }
  GameObject& Create(const char* name) { return engine.scene().Create(name); }

  platform::Engine engine;
};

TEST_F(LooksTest, RandomClothWithoutHatsNeverAddsOne) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    platform::Random::Seed(seed);
    GameObject& person = Create("Person");
    person.AddComponent<platform::MeshRenderer>();
    auto& look = person.AddComponent<RandomCloth>();
    look.meshes = {std::make_shared<platform::Mesh>(), std::make_shared<platform::Mesh>()};
    Frame();
    EXPECT_EQ(person.transform().childCount(), 0) << "seed " << seed;
    EXPECT_TRUE(person.GetComponent<platform::MeshRenderer>()->mesh);
  }
}

TEST_F(LooksTest, RandomClothLeavesTheHeadBareOnceInHatsPlusOne) {
  int bare = 0;
  constexpr int kPeople = 300;
  for (int i = 0; i < kPeople; ++i) {
    GameObject& person = Create("Person");
    auto& look = person.AddComponent<RandomCloth>();
    look.hats = {platform::Prefab("Cap", [](GameObject&) {}),
                 platform::Prefab("Beanie", [](GameObject&) {})};
    Frame();
    bare += person.transform().childCount() == 0;
  }
  EXPECT_NEAR(bare / static_cast<float>(kPeople), 1.0f / 3.0f, 0.08f);
}

TEST_F(LooksTest, WearPutsOnPiecesBoundToTheBodyAndIndexZeroKeepsTheSlot) {
  GameObject& person = Create("Person");
  auto& body = Create("Body").AddComponent<platform::SkinnedMeshRenderer>();
  body.bones = {Create("Hips"), Create("Spine")};
  body.rootBone = body.bones[0];
  auto& wear = person.AddComponent<Wear>();
  wear.skinnedMeshRenderer = body;
  const auto piece = [](const char* name) {
    return platform::PrefabOf<Cloth>(name, [name](GameObject& root) {
      root.name = name;
      root.AddComponent<platform::SkinnedMeshRenderer>();
      root.AddComponent<Cloth>();
    });
  };
  wear.cloths.pants = {piece("Jeans"), piece("Shorts")};
  wear.pants = 1;
  Frame();
  ASSERT_TRUE(wear.cloths.curPants);
  const auto& skin =
      *wear.cloths.curPants->gameObject().GetComponent<platform::SkinnedMeshRenderer>();
  EXPECT_EQ(skin.bones, body.bones);
  EXPECT_EQ(skin.rootBone, body.rootBone);

  const platform::Ref<Cloth> jeans = wear.cloths.curPants;
  wear.pants = 0;
  wear.WearCloths();
  Frame();
  EXPECT_TRUE(jeans);  // 0 leaves what is worn
  wear.pants = 2;
  wear.WearCloths();
  Frame();
  EXPECT_FALSE(jeans);
  EXPECT_EQ(wear.cloths.curPants->gameObject().name, "Shorts");
  EXPECT_TRUE(wear.cloths.curHat == nullptr);
}

class EmoteTest : public LooksTest {
 protected:
  EmoteTest() {
    GameObject& eye = Create("Camera");
    eye.AddComponent<platform::Camera>();
    // Looking along −x: the camera's right is world +z.
    eye.transform().SetRotation(platform::EulerDegrees({0, -90, 0}));
    parent.transform().SetPosition({2, 0, 3});
  }

  Emote& Bubble(float time) {
    GameObject& bubble = Create("Bubble");
    auto& emote = bubble.AddComponent<Emote>();
    emote.time = time;
    emote.thisRadius = 0.3f;
    emote.Init(parent.transform(), {0, 1.5f, 0}, 0.6f);
    return emote;
  }

  GameObject& parent = Create("Parent");
};

TEST_F(EmoteTest, EndsByItsTimeOrOnlyWhenAskedAndRemovesItselfAfterTheShrink) {
  const struct {
    float time;
    float stillThereAt;  // seconds after Init
    float goneBy;        // 0: never by itself
  } cases[] = {{0.0f, 0.1f, 0.3f}, {0.5f, 0.45f, 0.8f}, {-1.0f, 5.0f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    Frame();
    const platform::Ref<Emote> bubble = Bubble(c.time);
    Run(c.stillThereAt);
    ASSERT_TRUE(bubble);
    if (c.goneBy > 0.0f) {
      Run(c.goneBy - c.stillThereAt);
      EXPECT_FALSE(bubble);
    } else {
      EXPECT_FALSE(bubble->ending());
      bubble->EndShow();
      Run(0.3f);
      EXPECT_FALSE(bubble);
    }
  }
}

TEST_F(EmoteTest, TimeZeroStartsShrinkingAtItsFirstStep) {
  Frame();
  Emote& bubble = Bubble(0.0f);
  EXPECT_TRUE(bubble.ending());
}

TEST_F(EmoteTest, FollowsTheParentsAnchorShiftedTowardTheCamerasRight) {
  Frame();
  Emote& bubble = Bubble(-1.0f);
  parent.transform().SetRotation(platform::EulerDegrees({0, 90, 0}));  // turning moves nothing
  Run(0.5f);
  const float r = 0.3f * 1.33f + 0.6f;
  const Vec3 anchor = Vec3(2, 1.5f, 3) + r * (Vec3(0, 1, 0) + Vec3(0, 0, 1));
  // The wobble keeps within its petal length of the anchor.
  EXPECT_TRUE(Near(bubble.transform().position(), anchor, 0.1f));
  parent.transform().SetPosition({-4, 0, 0});
  Run(0.1f);
  EXPECT_TRUE(Near(bubble.transform().position(), anchor + Vec3(-6, 0, -3), 0.1f));
}

// Seen from the camera: how far right of the head the bubble floats and how far its puff is,
// in world units along the camera's right, and whether the bubble lies wholly on the screen.
struct Beside {
  float bubble;
  float puff;
  bool whole;
};

class EmoteOnScreenTest : public EmoteTest {
 protected:
  // A head `across` world units to the camera's right, 8 in front of it.
  Vec3 HeadAt(float across) {
    const platform::Transform& eye = platform::Camera::main()->transform();
    return eye.position() + 8.0f * eye.forward() + across * eye.right();
  }

  Emote& BubbleWithPuff() {
    GameObject& bubble = Create("Bubble");
    // Turned as the camera is, as the game's bubbles are.
    bubble.transform().SetRotation(platform::Camera::main()->transform().rotation());
    auto& emote = bubble.AddComponent<Emote>();
    emote.thisRadius = 0.3f;
    GameObject& puff = Create("Puff");
    puff.transform().SetParent(&bubble.transform(), false);
    puff.transform().SetLocalPosition({-0.4f, -0.4f, 0.0f});
    emote.tail = puff;
    emote.Init(parent.transform(), {0, 1.5f, 0}, 0.6f);
    return emote;
  }

  Beside Seen(const Emote& bubble) {
    const platform::Camera& camera = *platform::Camera::main();
    const Vec3 right = camera.transform().right();
    const Vec3 head = parent.transform().position();
    const Vec3 at = bubble.transform().position();
    const Vec3 puff = bubble.transform().GetChild(0).position();
    const float left = camera.WorldToScreenPoint(at - 0.3f * right).x;
    const float rightEdge = camera.WorldToScreenPoint(at + 0.3f * right).x;
    return {glm::dot(at - head, right), glm::dot(puff - head, right),
            left >= 0.0f && rightEdge <= static_cast<float>(platform::Screen::width())};
  }
};

// At the screen's right edge the bubble floats to the head's left, its puff still between it
// and the head; anywhere else it keeps to the right, also at the left edge.
TEST_F(EmoteOnScreenTest, FloatsToTheLeftOnlyWhereTheRightEdgeWouldCutIt) {
  // The camera's picture is 5.2 units wide at the head's depth; the bubble floats 1 unit aside.
  const struct {
    const char* where;
    float across;
    bool toTheRight;
  } cases[] = {{"middle", 0.0f, true}, {"right edge", 2.0f, false}, {"left edge", -2.0f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    parent.transform().SetPosition(HeadAt(c.across));
    Frame();
    const platform::Ref<Emote> bubble = BubbleWithPuff();
    Run(0.5f);
    const Beside seen = Seen(*bubble);
    EXPECT_TRUE(seen.whole);
    EXPECT_EQ(seen.bubble > 0.5f, c.toTheRight) << seen.bubble;
    EXPECT_GT(seen.puff * seen.bubble, 0.0f) << "the puff is on the bubble's far side";
    EXPECT_LT(std::abs(seen.puff), std::abs(seen.bubble));
    bubble->EndShow();
    Run(0.3f);
  }
}

// A head walking to the right edge takes its bubble over the top to its left side, not in a jump.
TEST_F(EmoteOnScreenTest, CrossesOverTheHeadWhenItChangesSides) {
  parent.transform().SetPosition(HeadAt(0.0f));
  Frame();
  Emote& bubble = BubbleWithPuff();
  Run(0.5f);
  parent.transform().SetPosition(HeadAt(2.0f));
  Frame();
  const float crossing = Seen(bubble).bubble;
  EXPECT_GT(crossing, -0.9f);
  EXPECT_LT(crossing, 0.9f);
  Run(0.5f);
  EXPECT_LT(Seen(bubble).bubble, -0.9f);
}

TEST_F(EmoteTest, BubbleOfARemovedCharacterShrinksAway) {
  Frame();
  const platform::Ref<Emote> bubble = Bubble(-1.0f);
  engine.scene().Destroy(parent);
  Run(0.5f);
  EXPECT_FALSE(bubble);
}

}  // namespace
}  // namespace market::testing
