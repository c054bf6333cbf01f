#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "content/market_level.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/mesh_renderer.h"
#include "platform/screen.h"
#include "player/player_controller.h"

namespace market {
namespace {

// The share of the screen's height the player's figure covers, from every vertex of its model
// projected through the game's camera: what a screenshot of that screen would show.
float PlayerShareOfHeight(int width, int height) {
  platform::Engine engine;
  platform::Screen::SetSize(width, height);
  BuildMarketLevel(engine);
  for (int i = 0; i < 30; ++i)
    engine.Step(1.0 / 60.0);
  const platform::Camera* camera = platform::Camera::main();
  const auto* model =
      PlayerController::Instance->gameObject().GetComponentInChildren<platform::MeshRenderer>();
  if (!camera || !model || !model->mesh) return 0.0f;
  const platform::Mat4& world = model->transform().localToWorldMatrix();
  float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
  for (const platform::Vec3& vertex : model->mesh->positions) {
    const float y = camera->WorldToScreenPoint(platform::Vec3(world * platform::Vec4(vertex, 1))).y;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  return (high - low) / static_cast<float>(height);
}

TEST(MarketFramingTest, PlayerStandsOutOnEveryScreenShape) {
  struct Screen {
    int width, height;
  };
  // Tall phones (9:20 to 9:22), a tablet and a desktop window.
  for (const Screen s : {Screen{412, 915}, Screen{360, 800}, Screen{360, 880}, Screen{820, 1180},
                         Screen{1920, 1080}}) {
    SCOPED_TRACE(::testing::Message() << s.width << "x" << s.height);
    const float share = PlayerShareOfHeight(s.width, s.height);
    EXPECT_GE(share, 0.07f);
    EXPECT_LE(share, 0.14f) << "so close the market round the player is cut off";
  }
}

}  // namespace
}  // namespace market
