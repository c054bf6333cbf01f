#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "content/market_level.h"
#include "core/ui_money.h"
#include "customers/emote.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "player/stick_controller.h"
#include "tests/support/label_letters.h"
#include "tutorial/jump_arrow.h"

namespace market {
namespace {

// Screen edges, in pixels from the bottom left, of a world label's letters as the renderer lays
// them out with the game's font.
struct Span {
  float left = std::numeric_limits<float>::max();
  float right = std::numeric_limits<float>::lowest();
  float bottom = std::numeric_limits<float>::max();
  float top = std::numeric_limits<float>::lowest();
};

// Plays until the opening look round hands the stick back (or 30 s pass).
void PlayUntilTheStickIsHandedBack(platform::Engine& engine) {
  bool locked = false;
  for (int frame = 0; frame < 30 * 60; ++frame) {
    engine.Step(1.0 / 60.0);
    const bool lockedNow = StickController::Instance->touchLock;
    if (locked && !lockedNow) return;
    locked = lockedNow;
  }
}

Span OnScreen(platform::Text& label) {
  const platform::Camera& camera = *platform::Camera::main();
  Span span;
  for (const platform::Vec3 corner : testing::LetterCorners(label)) {
    const platform::Vec3 screen = camera.WorldToScreenPoint(corner);
    span.left = std::min(span.left, screen.x);
    span.right = std::max(span.right, screen.x);
    span.bottom = std::min(span.bottom, screen.y);
    span.top = std::max(span.top, screen.y);
  }
  return span;
}

// Screen edges of the arrow's picture, a sprite facing the camera.
Span OnScreen(const platform::SpriteRenderer& picture) {
  const platform::Camera& camera = *platform::Camera::main();
  const platform::Transform& place = picture.transform();
  const platform::Vec2 half = 0.5f * picture.size() * platform::Vec2(place.lossyScale());
  Span span;
  for (const float x : {-half.x, half.x})
    for (const float y : {-half.y, half.y}) {
      const platform::Vec3 screen =
          camera.WorldToScreenPoint(place.position() + x * place.right() + y * place.up());
      span.left = std::min(span.left, screen.x);
      span.right = std::max(span.right, screen.x);
      span.bottom = std::min(span.bottom, screen.y);
      span.top = std::max(span.top, screen.y);
    }
  return span;
}

// Whether the letters cover the middle of the arrow's picture.
bool OverPicture(const Span& letters, const platform::SpriteRenderer& picture) {
  const platform::Vec3 middle =
      platform::Camera::main()->WorldToScreenPoint(picture.transform().position());
  return letters.left < middle.x && middle.x < letters.right && letters.bottom < middle.y &&
         middle.y < letters.top;
}

// The point on the floor under `place`, where the arrow's spot lies.
platform::Vec3 Floor(platform::Vec3 place) {
  return {place.x, 0.0f, place.z};
}

// Whether the letters cover a world point's place on the screen.
bool Covers(const Span& letters, platform::Vec3 world) {
  const platform::Vec3 at = platform::Camera::main()->WorldToScreenPoint(world);
  return at.z > 0.0f && letters.left < at.x && at.x < letters.right && letters.bottom < at.y &&
         at.y < letters.top;
}

// Where the way points from a picture on the screen: along its tip, and toward the spot.
struct Pointing {
  platform::Vec2 tip;
  platform::Vec2 toSpot;
};

Pointing PointingOf(const JumpArrow& arrow) {
  const platform::Camera& camera = *platform::Camera::main();
  const platform::Transform& picture = arrow.arrow->transform();
  const platform::Vec3 at = camera.WorldToScreenPoint(picture.position());
  const platform::Vec3 tip = camera.WorldToScreenPoint(picture.position() - picture.up());
  const platform::Vec3 spot = camera.WorldToScreenPoint(arrow.transform().position());
  const platform::Vec2 toSpot = platform::Vec2(spot) - platform::Vec2(at);
  return {glm::normalize(platform::Vec2(tip) - platform::Vec2(at)),
          glm::normalize(spot.z > 0.0f ? toSpot : -toSpot)};
}

// The arrows a new player reads near the sides of a narrow phone, once the camera's look round
// hands the stick over: over the till's buy place at the start, over the lot's buy place off to
// the right after the first two purchases, and over the burger stand's upgrade place, seen from
// the till's serving mat where the first stage ends. Their labels stay whole. Seen from the start
// after a restart, that arrow is out of the picture: it waits at the edge, turned toward its spot,
// its label beside it. The one over the till's serving spot stands at the top edge and needs its
// label under it, and under the money counter, which would hide it. So does the one over the
// second stand at the top right, where the counter leaves no room over the arrow either. On a
// phone on its side the arrows stand near the screen's corners, where a label turned toward the
// camera's place would lean into the top edge and across its own arrow; there the world is drawn
// small against the overlay, and the label must still read about as large as the overlay's hint.
// The arrows' pictures stay whole too.
TEST(TutorialArrowLabelTest, ArrowLabelsStayWholeOnPhones) {
  struct Moment {
    const char* name;
    std::map<std::string, int> stored;
    std::optional<platform::Vec3> player;
    // The spot is out of an upright phone's picture: the arrow points at it from the edge.
    bool fromEdge = false;
  };
  const std::map<std::string, int> firstUpgrade = {{"Cash Register", 1},
                                                   {"Burger Register", 1},
                                                   {"Parking Lot", 1},
                                                   {"Tutorial", 1},
                                                   {"Money", 100}};
  const Moment moments[] = {
      {"start", {}, std::nullopt},
      {"the lot", {{"Cash Register", 1}, {"Burger Register", 1}}, std::nullopt, true},
      {"first upgrade", firstUpgrade, platform::Vec3(-2.3f, 0.0f, 9.35f)},
      {"first upgrade after a restart", firstUpgrade, std::nullopt, true},
      {"serving after a restart",
       {{"Cash Register", 1}, {"Burger Register", 1}, {"Parking Lot", 1}, {"Tutorial", 0}},
       std::nullopt},
      {"second stand after a restart",
       {{"Cash Register", 1},
        {"Burger Register", 1},
        {"Parking Lot", 1},
        {"Tutorial", 4},
        {"Money", 300}},
       std::nullopt},
  };
  struct Screen {
    int width, height;
  };
  for (const Moment& m : moments)
    for (const Screen s : {Screen{360, 800}, Screen{412, 915}, Screen{915, 412}}) {
      SCOPED_TRACE(::testing::Message() << m.name << " at " << s.width << "x" << s.height);
      platform::Engine engine;
      platform::Screen::SetSize(s.width, s.height);
      for (const auto& [key, value] : m.stored)
        platform::Prefs::SetInt(key, value);
      BuildMarketLevel(engine);
      if (m.player) PlayerController::Instance->transform().SetPosition(*m.player);
      // Serving waits for the first buyer to reach the till before it shows the way.
      PlayUntilTheStickIsHandedBack(engine);
      ASSERT_FALSE(StickController::Instance->touchLock) << "the look round never ended";
      const JumpArrow* arrow = engine.scene().FindObjectOfType<JumpArrow>();
      ASSERT_TRUE(arrow && arrow->txt);
      // The camera settles behind the player, then the arrow bobs: every moment of a bob counts.
      for (int frame = 0; frame < 60; ++frame)
        engine.Step(1.0 / 60.0);
      // The overlay's smallest words, the stick's hint, in pixels.
      const platform::GameObject* hint = StickController::Instance->tutorial.Get();
      ASSERT_TRUE(hint);
      const float hintPixels =
          hint->GetComponent<platform::Text>()->fontSize * platform::Canvas::ScaleFactor();
      const Span still = OnScreen(*arrow->txt);
      EXPECT_GE(still.top - still.bottom, 0.8f * hintPixels)
          << "the label reads small beside the overlay";
      Span span;
      Span picture;
      bool onPicture = false;
      bool onSpot = false;
      bool underBubble = false;
      for (int frame = 0; frame < 60; ++frame) {
        engine.Step(1.0 / 60.0);
        // World pictures draw far to near, so a bubble nearer the camera would cover the label.
        const platform::Vec3 eye = platform::Camera::main()->transform().position();
        const float labelDistance = glm::distance(arrow->txt->transform().position(), eye);
        for (const Emote* bubble : engine.scene().FindObjectsOfType<Emote>())
          underBubble =
              underBubble || glm::distance(bubble->transform().position(), eye) < labelDistance;
        const Span now = OnScreen(*arrow->txt);
        onPicture = onPicture || OverPicture(now, *arrow->arrow);
        onSpot = onSpot || Covers(now, Floor(arrow->transform().position()));
        span.left = std::min(span.left, now.left);
        span.right = std::max(span.right, now.right);
        span.bottom = std::min(span.bottom, now.bottom);
        span.top = std::max(span.top, now.top);
        const Span pictureNow = OnScreen(*arrow->arrow);
        picture.left = std::min(picture.left, pictureNow.left);
        picture.right = std::max(picture.right, pictureNow.right);
        picture.top = std::max(picture.top, pictureNow.top);
      }
      const platform::Vec3 spot =
          platform::Camera::main()->WorldToScreenPoint(arrow->transform().position());
      const bool spotInView = spot.z > 0.0f && spot.x >= 0.0f && spot.x <= s.width &&
                              spot.y >= 0.0f && spot.y <= s.height;
      // A phone on its side sees the whole front of the market: its arrows are all in view.
      const bool fromEdge = m.fromEdge && s.height > s.width;
      EXPECT_EQ(spotInView, !fromEdge) << "the moment shows another picture than it means to";
      if (fromEdge) {
        const Pointing way = PointingOf(*arrow);
        EXPECT_GT(glm::dot(way.tip, way.toSpot), 0.95f) << "not pointing at its spot";
        const platform::Vec3 picture =
            platform::Camera::main()->WorldToScreenPoint(arrow->arrow->transform().position());
        EXPECT_TRUE(picture.x > 0.0f && picture.x < s.width && picture.y > 0.0f &&
                    picture.y < s.height)
            << "the arrow is not on the screen";
      }
      // The arrow keeps its label's rect on the screen, so the letters must lie within it.
      EXPECT_LE(testing::LaidOut(*arrow->txt, arrow->txt->rectTransform().rect().size()).size.x,
                arrow->txt->rectTransform().rect().width);
      EXPECT_GE(span.left, 0.0f) << "cut at the left edge";
      EXPECT_LE(span.right, static_cast<float>(s.width)) << "cut at the right edge";
      EXPECT_LE(span.top, static_cast<float>(s.height)) << "cut at the top edge";
      EXPECT_GE(span.bottom, 0.0f) << "cut at the bottom edge";
      EXPECT_FALSE(onPicture) << "over the arrow";
      EXPECT_FALSE(onSpot) << "over the spot the arrow points at";
      EXPECT_FALSE(underBubble) << "a buyer's bubble draws over it";
      const auto counter =
          platform::RectTransform::Of(UIMoney::Instance->gameObject()).GetWorldCorners();
      EXPECT_FALSE(span.right > counter[0].x && span.left < counter[2].x && span.top > counter[0].y)
          << "under the money counter";
      EXPECT_LE(picture.top, static_cast<float>(s.height)) << "the arrow is cut at the top edge";
      EXPECT_FALSE(picture.right > counter[0].x && picture.left < counter[2].x &&
                   picture.top > counter[0].y)
          << "the arrow is under the money counter";
    }
}

// Waiting at the edge for the lot off to the right of a narrow phone, the arrow bobs along the way
// to its spot, as it bobs down onto a spot in view, and stays on the screen doing so.
TEST(TutorialArrowLabelTest, TheEdgeMarkerBobsTowardItsSpot) {
  platform::Engine engine;
  platform::Screen::SetSize(360, 800);
  platform::Prefs::SetInt("Cash Register", 1);
  platform::Prefs::SetInt("Burger Register", 1);
  BuildMarketLevel(engine);
  PlayUntilTheStickIsHandedBack(engine);
  // The camera settles behind the player.
  for (int frame = 0; frame < 60; ++frame)
    engine.Step(1.0 / 60.0);
  const JumpArrow* arrow = engine.scene().FindObjectOfType<JumpArrow>();
  ASSERT_TRUE(arrow && arrow->arrow);
  const platform::Camera& camera = *platform::Camera::main();
  // Along the way to the spot and across it, in pixels from the first frame's place.
  float along[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
  float across = 0.0f;
  std::optional<platform::Vec2> first;
  // A bob goes up and down in 0.9 s.
  for (int frame = 0; frame < 60; ++frame) {
    engine.Step(1.0 / 60.0);
    const platform::Vec3 at = camera.WorldToScreenPoint(arrow->arrow->transform().position());
    ASSERT_TRUE(at.z > 0.0f && at.x > 0.0f && at.x < 360.0f && at.y > 0.0f && at.y < 800.0f)
        << "the arrow is not on the screen";
    const Pointing way = PointingOf(*arrow);
    if (!first) first = platform::Vec2(at);
    const platform::Vec2 moved = platform::Vec2(at) - *first;
    along[0] = std::min(along[0], glm::dot(moved, way.toSpot));
    along[1] = std::max(along[1], glm::dot(moved, way.toSpot));
    across = std::max(across, std::abs(glm::dot(moved, {-way.toSpot.y, way.toSpot.x})));
  }
  EXPECT_GT(along[1] - along[0], 5.0f) << "it stands still";
  EXPECT_LT(across, 1.0f) << "it wanders off the way";
}

// However odd the place of the spot, off to a side, behind the camera or level with it, the arrow
// stays a whole picture on the screen with its label, or keeps over the spot: never lost at an
// unusable place.
TEST(TutorialArrowLabelTest, ASpotAnywhereOffTheScreenIsPointedAtFromTheEdge) {
  struct Place {
    const char* name;
    // From the camera, in its right, up and forward axes.
    platform::Vec3 fromCamera;
  };
  const Place places[] = {
      {"far to the left", {-40.0f, 0.0f, 15.0f}},
      {"below", {0.0f, -30.0f, 10.0f}},
      {"behind", {3.0f, 0.0f, -6.0f}},
      {"level with the camera", {6.0f, 0.0f, 0.0f}},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    platform::Engine engine;
    platform::Screen::SetSize(360, 800);
    platform::Prefs::SetInt("Cash Register", 1);
    platform::Prefs::SetInt("Burger Register", 1);
    BuildMarketLevel(engine);
    for (int frame = 0; frame < 10 * 60 && !engine.scene().FindObjectOfType<JumpArrow>(); ++frame)
      engine.Step(1.0 / 60.0);
    JumpArrow* arrow = engine.scene().FindObjectOfType<JumpArrow>();
    ASSERT_TRUE(arrow && arrow->txt);
    const platform::Transform& eye = platform::Camera::main()->transform();
    arrow->transform().SetPosition(eye.position() + eye.right() * place.fromCamera.x +
                                   eye.up() * place.fromCamera.y +
                                   eye.forward() * place.fromCamera.z);
    engine.Step(1.0 / 60.0);
    // The camera follows the player, not the arrow: the spot stays where it was put.
    const platform::Vec3 picture =
        platform::Camera::main()->WorldToScreenPoint(arrow->arrow->transform().position());
    const Span label = OnScreen(*arrow->txt);
    ASSERT_TRUE(std::isfinite(picture.x) && std::isfinite(picture.y) && std::isfinite(label.left))
        << "placed nowhere";
    if (place.fromCamera.z == 0.0f) continue;
    EXPECT_TRUE(picture.z > 0.0f && picture.x > 0.0f && picture.x < 360.0f && picture.y > 0.0f &&
                picture.y < 800.0f)
        << "the arrow is not on the screen";
    EXPECT_GE(label.left, 0.0f);
    EXPECT_LE(label.right, 360.0f);
    EXPECT_GE(label.bottom, 0.0f);
    EXPECT_LE(label.top, 800.0f);
    const Pointing way = PointingOf(*arrow);
    EXPECT_GT(glm::dot(way.tip, way.toSpot), 0.95f) << "not pointing at its spot";
  }
}

}  // namespace
}  // namespace market
