/*
 * Drives a TutorialHand with simulated pointer input and checks what its picture and trail do. The
 * fixture wires the hand by code and steps one frame; the tests then press, move and release the
 * pointer, advancing the world between events so that the hand can react. Taps, drags and the
 * marks left behind a drag are covered in turn, the last also with varied trail settings.
 */
#include "tutorial/tutorial_hand.h"

#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/core/market_world.h"

namespace market {
namespace {

using platform::Vec2;
using platform::Vec3;

// A hand resting at (500, 500) on an overlay whose world positions are screen pixels.
class TutorialHandTest : public ::testing::Test {
 protected:
  // The tests' timings and distances rest on the values set here, so a change to them has to be
  // carried into the run times below.
  TutorialHandTest() {
    platform::Scene& scene = world.engine.scene();
    platform::GameObject& root = scene.Create("Hand Overlay");
    hand = &root.AddComponent<TutorialHand>();
    platform::GameObject& picture = scene.Create("Hand", &root.transform());
    picture.transform().SetPosition({500.0f, 500.0f, 0.0f});
    hand->_handImage = picture.AddComponent<platform::Image>();
    trail = &scene.Create("Trail", &root.transform());
    hand->_trailHolder = *trail;
    hand->_trailImagePrefab = platform::PrefabOf<platform::Image>(
        "Mark", [](platform::GameObject& mark) { mark.AddComponent<platform::Image>(); });
    hand->_clickMoveTime = 0.2f;
    hand->_trailSpawnDistance = 30.0f;
    hand->_trailLifeTime = 0.3f;
    world.Frame();
  }
  Vec3 At() const { return hand->_handImage->transform().position(); }
  float Scale() const { return hand->_handImage->transform().localScale().x; }
  // Press and release get a frame each, so the hand sees them as separate events.
  void Tap(Vec2 at) {
    world.input().PointerDown(at);
    world.Frame();
    world.input().PointerUp(at);
    world.Frame();
  }

  // Owns the scene that hand and trail point into, so both pointers are good only as long as it
  // lives.
  testing::MarketWorld world;
  TutorialHand* hand = nullptr;
  platform::GameObject* trail = nullptr;
};

// The whole animation lasts 0.2 + 0.25 + 0.25 = 0.7 s. The first check, at about 0.4 s, falls late
// in the pressing in; the second, at about 0.8 s, comes after the end.
TEST_F(TutorialHandTest, TapPlaysAtTheSpotAndTheHandRestsThere) {
  Tap({200.0f, 300.0f});
  ASSERT_TRUE(hand->_clickSeq);
  // A glide of 0.2 s, then 0.25 s pressing in and 0.25 s springing back.
  world.Run(0.4f);
  EXPECT_LT(Scale(), 0.8f) << "pressing in";
  world.Run(0.4f);
  EXPECT_FALSE(hand->_clickSeq);
  EXPECT_NEAR(At().x, 200.0f, 0.01f);
  EXPECT_NEAR(At().y, 300.0f, 0.01f);
  EXPECT_NEAR(Scale(), 1.0f, 1e-3f);
  EXPECT_EQ(hand->_targetPosition, Vec2(200.0f, 300.0f));
}

// The second tap lands about 0.1 s into the 0.7 s animation. The run after it is long enough for a
// queued second tap to have moved the hand away from the first spot.
TEST_F(TutorialHandTest, SecondTapDuringTheAnimationIsIgnored) {
  Tap({200.0f, 300.0f});
  world.Run(0.1f);
  Tap({800.0f, 900.0f});
  world.Run(1.0f);
  EXPECT_NEAR(At().x, 200.0f, 0.01f);
  EXPECT_NEAR(At().y, 300.0f, 0.01f);
}

TEST_F(TutorialHandTest, DragGlidesAfterTheFingerAndPressesOnlyCloseToIt) {
  world.input().PointerDown({500.0f, 500.0f});
  world.Frame();
  world.Run(0.5f);
  EXPECT_NEAR(At().x, 500.0f, 1e-3f) << "a press shows nothing until the finger moves";
  EXPECT_NEAR(Scale(), 1.0f, 1e-3f);

  world.input().PointerMove({700.0f, 400.0f});
  world.Frame();
  EXPECT_GT(At().x, 500.0f);
  EXPECT_LT(At().x, 700.0f) << "it glides, it does not jump";
  world.Run(1.0f);
  EXPECT_NEAR(At().x, 700.0f, 0.5f);
  EXPECT_NEAR(At().z, 0.0f, 1e-6f);
  EXPECT_NEAR(Scale(), 0.6f, 0.01f) << "pressing under the finger";

  // A jump of 300 pixels opens a gap the hand cannot close in three frames, so its scale must
  // already be rising from the pressed 0.6.
  world.input().PointerMove({1000.0f, 400.0f});
  world.Frame();
  world.Frames(2);
  EXPECT_GT(Scale(), 0.6f) << "the finger ran ahead: the hand lifts";

  // After the release the hand still finishes its way to the last finger position, at full size.
  world.input().PointerUp({1000.0f, 400.0f});
  world.Run(1.0f);
  EXPECT_NEAR(Scale(), 1.0f, 0.01f);
  EXPECT_NEAR(At().x, 1000.0f, 0.5f);
}

TEST_F(TutorialHandTest, TrailMarksFadeAndGo) {
  world.input().PointerDown({500.0f, 500.0f});
  world.Frame();
  world.input().PointerMove({900.0f, 500.0f});
  world.Frames(3);
  EXPECT_GT(trail->transform().childCount(), 0);
  world.input().PointerUp({900.0f, 500.0f});
  // One second is well over the 0.3 s life time, so even the youngest mark must be gone.
  world.Run(1.0f);
  EXPECT_EQ(trail->transform().childCount(), 0) << "each mark goes after its life time";
}

struct Trail {
  const char* what;
  bool use;
  float spawnDistance;
  int marks;  // in six frames of dragging
};
void PrintTo(const Trail& c, std::ostream* os) {
  *os << c.what;
}

// Takes the parameter through WithParamInterface because the fixture already derives from gtest's
// Test, and TestWithParam would bring in a second copy of that base.
class TutorialHandTrailTest : public TutorialHandTest,
                              public ::testing::WithParamInterface<Trail> {};

TEST_P(TutorialHandTrailTest, DropsAtMostOneMarkAFrame) {
  hand->_useTrail = GetParam().use;
  hand->_trailSpawnDistance = GetParam().spawnDistance;
  world.input().PointerDown({500.0f, 500.0f});
  world.Frame();
  world.input().PointerMove({520.0f, 500.0f});
  // Counted before the frames run, so only marks dropped in those six enter the difference. They
  // must also fit within a mark's life time, or expired marks would lower the count.
  const int before = trail->transform().childCount();
  world.Frames(6);
  EXPECT_EQ(trail->transform().childCount() - before, GetParam().marks);
  if (!GetParam().use) {
    EXPECT_EQ(hand->_distance, 0.0f);
  }
}

// "off" keeps the spawn distance at 0, so only the switch can hold the marks back. "everyFrame"
// meets a distance of 0 in each of the six frames, while the 20 pixel drag of "farApart" never
// adds up to 1000.
INSTANTIATE_TEST_SUITE_P(Settings, TutorialHandTrailTest,
                         ::testing::Values(Trail{"off", false, 0.0f, 0},
                                           Trail{"everyFrame", true, 0.0f, 6},
                                           Trail{"farApart", true, 1000.0f, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace market
