#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/market_level.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "player/billboard.h"
#include "player/player_controller.h"

namespace market {
namespace {

struct ScreenSize {
  int width, height;
};

// A market some minutes into play, on a screen of that size: every stand bought, the lot's booth
// showing its free places. Who comes and what they think is drawn at random: the same seed
// whatever ran before.
void BuildABusyMarket(platform::Engine& engine, ScreenSize screen) {
  platform::Random::Seed(1);
  platform::Screen::SetSize(screen.width, screen.height);
  for (const char* stand : {"Cash Register", "Burger Register", "Hot Dog Register",
                            "Pizza Register", "Ice Cream Register", "Parking Lot"})
    platform::Prefs::SetInt(stand, 1);
  platform::Prefs::SetInt("Tutorial", -1);
  platform::Prefs::SetInt("Advertising Lvl", 5);
  BuildMarketLevel(engine);
}

// How far a picture's own right axis climbs on the screen, in degrees: 0 when it lies level.
float LeanOnScreen(const platform::Camera& camera, const platform::Transform& picture) {
  const platform::Vec3 from = camera.WorldToScreenPoint(picture.position());
  const platform::Vec3 to = camera.WorldToScreenPoint(picture.position() + 0.5f * picture.right());
  return glm::degrees(std::atan2(std::abs(to.y - from.y), std::abs(to.x - from.x)));
}

// The lot's count and price, the buyers' bubbles and the markers stand level on the screen, also
// in the corners of a phone on its side, where turning them toward the camera's place would lean
// them.
TEST(WorldPicturesTest, LabelsAndBubblesLieLevelOnTheScreen) {
  for (const ScreenSize s : {ScreenSize{915, 412}, ScreenSize{412, 915}}) {
    SCOPED_TRACE(::testing::Message() << s.width << "x" << s.height);
    platform::Engine engine;
    BuildABusyMarket(engine, s);
    for (int frame = 0; frame < 20 * 60; ++frame)
      engine.Step(1.0 / 60.0);
    const platform::Camera& camera = *platform::Camera::main();
    std::set<std::string> seen;
    for (const Billboard* billboard : engine.scene().FindObjectsOfType<Billboard>()) {
      const platform::Transform& picture = billboard->transform();
      const platform::Vec3 at = camera.WorldToScreenPoint(picture.position());
      if (at.z <= 0.0f || at.x < 0.0f || at.x > s.width || at.y < 0.0f || at.y > s.height) continue;
      seen.insert(billboard->gameObject().name);
      EXPECT_LT(LeanOnScreen(camera, picture), 0.5f) << billboard->gameObject().name;
    }
    // The lot lies off an upright phone's picture, by the road.
    if (s.width > s.height) {
      EXPECT_TRUE(seen.count("Free Places")) << "the lot's count is out of the picture";
    }
    EXPECT_TRUE(seen.count("Think Cloud")) << "no buyer is thinking in the picture";
  }
}

// Where the player stands to buy the lot, an upright phone's right edge cuts the booth that
// comes with it; its count of free places still reads whole.
TEST(WorldPicturesTest, TheLotsCountStaysWholeBesideItsBuyPlace) {
  for (const ScreenSize s : {ScreenSize{412, 915}, ScreenSize{360, 800}}) {
    SCOPED_TRACE(::testing::Message() << s.width << "x" << s.height);
    platform::Engine engine;
    BuildABusyMarket(engine, s);
    // The bought lot's buy place goes away once the game starts: where it was is where to stand.
    const platform::GameObject* buyPlace = engine.scene().Find("Parking Buy Place");
    ASSERT_NE(buyPlace, nullptr);
    const platform::Vec3 spot = buyPlace->transform().position();
    for (int frame = 0; frame < 3 * 60; ++frame) {
      PlayerController::Instance->transform().SetPosition(spot);
      engine.Step(1.0 / 60.0);
    }
    const platform::Camera& camera = *platform::Camera::main();
    const platform::GameObject* count = engine.scene().Find("Free Places");
    ASSERT_NE(count, nullptr);
    const platform::Vec3 at = count->transform().position();
    const platform::Vec3 across = camera.transform().right();
    // Two digits of the count's 0.8 high font.
    constexpr float kHalfWidth = 0.45f;
    EXPECT_GE(camera.WorldToScreenPoint(at - across * kHalfWidth).x, 0.0f);
    EXPECT_LE(camera.WorldToScreenPoint(at + across * kHalfWidth).x, static_cast<float>(s.width));
  }
}

}  // namespace
}  // namespace market
