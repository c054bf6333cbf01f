/*
 * Feeds touches and keys into a market world and checks the direction vector the stick reports,
 * along with where its base and knob are drawn. Press(), Drag() and Release() each queue one
 * input, run a frame and return the vector from Controll(). Tests that need two events inside one
 * frame queue them on the input directly. Tests that change the screen or the stick's travel build
 * their own world, so the change is in place from the start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"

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
    // A drag needs both signals: the touch area's call and the pointer event. The pointer event
    // alone moves nothing, as the tap test checks.
    stick().TouchDown();
    world.input().PointerDown(pixels, touches);
    return Read();
  }
  // Passing 2 touches hides the stick and stops the player; by default the event does not say how
  // many fingers are down.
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
  // Past the rim the base takes up the excess: a pull of 250 with a travel of 100 moves it by 150
  // and leaves the knob 100 from it.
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
    // The cases share one world, so each must end with the finger up for the next press to start a
    // new drag.
    Release({540.0f + c.dragX, 960.0f});
    EXPECT_FALSE(stick().down);
    EXPECT_FALSE(base().activeSelf());
  }
}

TEST_F(StickTest, ScreenUpIsWorldForwardAndTheBaseSitsUnderThePress) {
  Press({700.0f, 500.0f});
  // Overlay positions count from the screen centre: 700 - 540 = 160 and 500 - 960 = -460.
  EXPECT_NEAR(base().transform().localPosition().x, 160.0f, 1e-3f);
  EXPECT_NEAR(base().transform().localPosition().y, -460.0f, 1e-3f);
  const Vec3 v = Drag({700.0f, 560.0f});
  EXPECT_NEAR(v.z, 0.6f, 1e-4f);
  EXPECT_NEAR(v.x, 0.0f, 1e-4f);
  EXPECT_EQ(v.y, 0.0f);
}

TEST(StickScreenTest, OverlayUnitsScaleWithTheScreenHeight) {
  MarketWorld world([](const MarketWorld::Parts& parts) {
    // Half the design height makes one pixel two units, so the 50-pixel drag below is 100 of the
    // 200 units of travel.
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
  // This drag ends exactly on the rim, so the base stays at x 540 and the return to 590 reads 50 /
  // 100.
  Drag({640.0f, 960.0f});
  EXPECT_EQ(Drag({600.0f, 960.0f}, 2), Vec3(0.0f));
  EXPECT_FALSE(base().activeSelf());
  // The drag is only suspended: were it ended here, the return to one finger would need a new
  // press.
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
  // Lifts the finger of the ignored press, so that the next press begins a drag of its own.
  Release({700.0f, 960.0f});
  Press({540.0f, 960.0f});
  EXPECT_TRUE(stick().down);
}

TEST_F(StickTest, TapWithinOneFrameReleasesTheStick) {
  stick().TouchDown();
  world.input().PointerDown({540.0f, 960.0f});
  // No frame runs between press and lift, so the stick meets both at once and must not stay down
  // with no finger on it.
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
  // Queued without a frame, so the lift and the new press arrive together.
  world.input().PointerUp({640.0f, 960.0f});
  Press({300.0f, 960.0f});
  EXPECT_TRUE(stick().down);
  // The new base is under the finger, 300 - 540 = -240. Had the lift been missed, the old base
  // would only have been dragged along to -140, 100 units from the finger.
  EXPECT_NEAR(stick().startStickPos.x, -240.0f, 1e-3f);
  EXPECT_NEAR(Drag({350.0f, 960.0f}).x, 0.5f, 1e-4f);
}

TEST_F(StickTest, FirstPressRemovesTheHint) {
  // The reference tests false once the object is destroyed, which is how the removal shows below.
  platform::Ref<platform::GameObject> hint(world.hint);
  world.Frame();
  ASSERT_TRUE(hint);
  Press({540.0f, 960.0f});
  EXPECT_FALSE(hint);
  EXPECT_TRUE(stick()._tutorial);
  // Pressing again checks that the stick still works with the hint already gone.
  Release({540.0f, 960.0f});
  Press({540.0f, 960.0f});
  EXPECT_TRUE(stick().down);
}

// A phone turned with the finger held: the finger's spot in overlay units moves, and the base
// must start again under it, not stay drawn where the finger used to be.
TEST_F(StickTest, RotationUnderAHeldFingerPutsTheBaseUnderIt) {
  Press({540.0f, 480.0f});
  Drag({600.0f, 480.0f});
  platform::Screen::SetSize(1920, 1080);
  // The first move after the size change only sets the base down again, so it gives no direction,
  // however far the finger went.
  const Vec3 v = Drag({1200.0f, 300.0f});
  EXPECT_EQ(v, Vec3(0.0f)) << "no pull yet on the new screen";
  const Vec2 finger = platform::Canvas::ScreenToOverlay({1200.0f, 300.0f});
  EXPECT_NEAR(base().transform().localPosition().x, finger.x, 1e-3f);
  EXPECT_NEAR(base().transform().localPosition().y, finger.y, 1e-3f);
  EXPECT_TRUE(base().activeSelf());
  // The drag goes on from there: 50 units to the right is half way to the rim.
  const float pixels = 50.0f * platform::Canvas::ScaleFactor();
  EXPECT_NEAR(Drag({1200.0f + pixels, 300.0f}).x, 0.5f, 1e-4f);
  platform::Screen::SetSize(1080, 1920);
}

TEST_F(StickTest, ArrowKeysAndWasdPushAtFullSpeedWithoutAFinger) {
  using platform::KeyCode;
  struct Case {
    std::string name;
    std::vector<KeyCode> held;
    Vec3 expected;
  };
  // Each axis of a unit diagonal: 0.5 + 0.5 = 1 under the root.
  const float d = std::sqrt(0.5f);
  const std::vector<Case> cases = {
      {"none", {}, Vec3(0.0f)},
      {"up arrow", {KeyCode::UpArrow}, {0, 0, 1}},
      {"S", {KeyCode::S}, {0, 0, -1}},
      {"A", {KeyCode::A}, {-1, 0, 0}},
      {"right arrow", {KeyCode::RightArrow}, {1, 0, 0}},
      {"diagonal keeps length 1", {KeyCode::W, KeyCode::D}, {d, 0, d}},
      {"opposites cancel", {KeyCode::LeftArrow, KeyCode::D}, Vec3(0.0f)},
      {"arrow and letter of one way", {KeyCode::UpArrow, KeyCode::W}, {0, 0, 1}},
  };
  base().SetActive(false);  // as the overlay starts it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (KeyCode key : c.held)
      world.input().PushKey({key, true});
    const Vec3 v = Read();
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-5f);
    EXPECT_FALSE(base().activeSelf()) << "keys draw no stick";
    // Pushed keys stay held until released; the extra frame confirms that nothing carries over
    // into the next case.
    world.input().ReleaseAllKeys();
    EXPECT_EQ(Read(), Vec3(0.0f));
  }
}

TEST_F(StickTest, KeysYieldToAFingerAndToTheLock) {
  using platform::KeyCode;
  platform::Ref<platform::GameObject> hint(world.hint);
  // W stays held to the end of the test, so only the finger and the lock decide what the stick
  // reports.
  world.input().PushKey({KeyCode::W, true});
  Read();
  EXPECT_FALSE(hint) << "the first push removes the hint, as a press does";
  Press({540.0f, 960.0f});
  EXPECT_NEAR(Drag({590.0f, 960.0f}).x, 0.5f, 1e-4f) << "the finger's drag, not the key";
  Release({590.0f, 960.0f});
  EXPECT_NEAR(Read().z, 1.0f, 1e-5f) << "the key again once the finger lifts";
  stick().LockControll();
  EXPECT_EQ(Read(), Vec3(0.0f)) << "an open panel holds the player on the keyboard too";
  stick().UnLockControll();
  EXPECT_NEAR(Read().z, 1.0f, 1e-5f);
  world.input().ReleaseAllKeys();
  Read();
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
  // A NaN direction would stay in the player's position for good, since adding to NaN gives NaN.
  EXPECT_FALSE(std::isnan(world.player->transform().position().x));
}

}  // namespace
}  // namespace market
