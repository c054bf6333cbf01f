#include <gtest/gtest.h>

#include "tests/core/market_world.h"

namespace market {
namespace {

using platform::Vec2;
using platform::Vec3;
using testing::MarketWorld;

// On a 1080 × 1920 screen one pixel is one overlay unit; the screen centre is (540, 960).
class StickTest : public ::testing::Test {
 protected:
  MarketWorld world;
  StickController& stick() { return *world.stick; }
  platform::GameObject& base() { return *stick().stickObj; }
  platform::GameObject& knob() { return *stick().stick; }

  // The overlay's press event reaches the stick before the frame that reads it.
  Vec3 Press(Vec2 pixels, int touches = 1) {
    stick().TouchDown();
    world.input().PointerDown(pixels, touches);
    return Read();
  }
  Vec3 Drag(Vec2 pixels, int touches = platform::PointerEvent::kTouchesUnknown) {
    world.input().PointerMove(pixels, touches);
    return Read();
  }
  Vec3 Release(Vec2 pixels) {
    world.input().PointerUp(pixels);
    return Read();
  }
  // The vector the player read in the frame.
  Vec3 Read() {
    world.Frame();
    return last_ = stick().Controll();
  }

 private:
  Vec3 last_{0.0f};
};

TEST_F(StickTest, DeflectionGrowsToTheRimThenTheBaseFollows) {
  struct Case {
    float dragX;
    float length;
    float baseX;  // overlay units; the press was at the centre
    float knobX;
  };
  const Case cases[] = {{0.0f, 0.0f, 0.0f, 0.0f},
                        {50.0f, 0.5f, 0.0f, 50.0f},
                        {100.0f, 1.0f, 0.0f, 100.0f},
                        {250.0f, 1.0f, 150.0f, 100.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dragX);
    Press({540.0f, 960.0f});
    const Vec3 v = Drag({540.0f + c.dragX, 960.0f});
    EXPECT_NEAR(glm::length(v), c.length, 1e-4f);
    EXPECT_NEAR(v.x, c.length, 1e-4f) << "screen right is world +x";
    EXPECT_NEAR(base().transform().localPosition().x, c.baseX, 1e-3f);
    EXPECT_NEAR(stick().startStickPos.x, c.baseX, 1e-3f);
    EXPECT_NEAR(knob().transform().localPosition().x, c.knobX, 1e-3f);
    EXPECT_TRUE(base().activeSelf());
    Release({540.0f + c.dragX, 960.0f});
    EXPECT_FALSE(stick().down);
    EXPECT_FALSE(base().activeSelf());
  }
}

TEST_F(StickTest, ScreenUpIsWorldForwardAndTheBaseSitsUnderThePress) {
  Press({700.0f, 500.0f});
  EXPECT_NEAR(base().transform().localPosition().x, 160.0f, 1e-3f);
  EXPECT_NEAR(base().transform().localPosition().y, -460.0f, 1e-3f);
  const Vec3 v = Drag({700.0f, 560.0f});
  EXPECT_NEAR(v.z, 0.6f, 1e-4f);
  EXPECT_NEAR(v.x, 0.0f, 1e-4f);
  EXPECT_EQ(v.y, 0.0f);
}

TEST(StickScreenTest, OverlayUnitsScaleWithTheScreenHeight) {
  MarketWorld world([](const MarketWorld::Parts& parts) {
    platform::Screen::SetSize(540, 960);
    parts.stick.stickBorder = 200.0f;
  });
  world.stick->TouchDown();
  world.input().PointerDown({270.0f, 480.0f});
  world.Frame();
  world.input().PointerMove({320.0f, 480.0f});
  world.Frame();
  EXPECT_NEAR(world.stick->Controll().x, 0.5f, 1e-4f) << "50 pixels are 100 units";
}

TEST_F(StickTest, SecondFingerHidesAndStopsThenTheDragResumes) {
  Press({540.0f, 960.0f});
  Drag({640.0f, 960.0f});
  EXPECT_EQ(Drag({600.0f, 960.0f}, 2), Vec3(0.0f));
  EXPECT_FALSE(base().activeSelf());
  EXPECT_TRUE(stick().down);
  const Vec3 v = Drag({590.0f, 960.0f}, 1);
  EXPECT_NEAR(v.x, 0.5f, 1e-4f) << "the same base as before the second finger";
  EXPECT_TRUE(base().activeSelf());
}

TEST_F(StickTest, LockedStickIgnoresPresses) {
  Press({540.0f, 960.0f});
  Drag({600.0f, 960.0f});
  stick().LockControll();
  EXPECT_FALSE(stick().down);
  EXPECT_FALSE(base().activeSelf());
  Release({600.0f, 960.0f});
  EXPECT_EQ(Press({600.0f, 960.0f}), Vec3(0.0f)) << "a press while the panel is open";
  EXPECT_FALSE(stick().down);
  EXPECT_EQ(Drag({700.0f, 960.0f}), Vec3(0.0f));

  stick().UnLockControll();
  Release({700.0f, 960.0f});
  Press({540.0f, 960.0f});
  EXPECT_TRUE(stick().down);
}

TEST_F(StickTest, TapWithinOneFrameReleasesTheStick) {
  stick().TouchDown();
  world.input().PointerDown({540.0f, 960.0f});
  world.input().PointerUp({540.0f, 960.0f});
  EXPECT_EQ(Read(), Vec3(0.0f));
  EXPECT_FALSE(stick().down);
  EXPECT_FALSE(base().activeSelf());

  // A later press that the touch area never heard (another control took it) moves nothing.
  world.input().PointerDown({540.0f, 960.0f});
  Read();
  EXPECT_EQ(Drag({640.0f, 960.0f}), Vec3(0.0f));
  world.input().PointerUp({640.0f, 960.0f});
  Read();
}

TEST_F(StickTest, LiftAndPressWithinOneFrameStartsANewDrag) {
  Press({540.0f, 960.0f});
  Drag({640.0f, 960.0f});
  world.input().PointerUp({640.0f, 960.0f});
  Press({300.0f, 960.0f});
  EXPECT_TRUE(stick().down);
  EXPECT_NEAR(stick().startStickPos.x, -240.0f, 1e-3f);
  EXPECT_NEAR(Drag({350.0f, 960.0f}).x, 0.5f, 1e-4f);
}

TEST_F(StickTest, FirstPressRemovesTheHint) {
  platform::Ref<platform::GameObject> hint(world.hint);
  world.Frame();
  ASSERT_TRUE(hint);
  Press({540.0f, 960.0f});
  EXPECT_FALSE(hint);
  EXPECT_TRUE(stick()._tutorial);
  Release({540.0f, 960.0f});
  Press({540.0f, 960.0f});
  EXPECT_TRUE(stick().down);
}

// With no travel the base sits under the finger, so there is no direction; 0 ÷ 0 must not turn
// that into a position that is not a number.
TEST(StickBorderTest, StickWithoutTravelStaysStillInsteadOfNaN) {
  MarketWorld world([](const MarketWorld::Parts& parts) { parts.stick.stickBorder = 0.0f; });
  world.stick->TouchDown();
  world.input().PointerDown({540.0f, 960.0f});
  world.Frame();
  world.input().PointerMove({560.0f, 960.0f});
  world.Frame();
  EXPECT_EQ(world.stick->Controll(), Vec3(0.0f));
  EXPECT_FALSE(std::isnan(world.player->transform().position().x));
}

}  // namespace
}  // namespace market
