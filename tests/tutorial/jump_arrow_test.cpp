/*
 * Checks how a JumpArrow's opacity follows the player's distance. Each case builds a market world,
 * puts an arrow with a picture and a label in it, places the player at an offset, steps two frames
 * and compares both colours with the expected alpha.
 */
#include "tutorial/jump_arrow.h"

#include <gtest/gtest.h>

#include "platform/sprite_renderer.h"
#include "platform/ui/text.h"
#include "tests/core/market_world.h"

namespace market {
namespace {

struct Distance {
  const char* what;
  platform::Vec3 player;  // relative to the arrow's foot
  float alpha;
};
// gtest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const Distance& c, std::ostream* os) {
  *os << c.what;
}

class JumpArrowTest : public ::testing::TestWithParam<Distance> {};

// Clear within 1.5 units of the player across the floor, opaque from 2.5 on, linear between;
// the height between them never counts. Picture and label share the alpha and stay white.
TEST_P(JumpArrowTest, FadesByTheDistanceAcrossTheFloor) {
  testing::MarketWorld world;
  platform::Scene& scene = world.engine.scene();
  platform::GameObject& object = scene.Create("Arrow");
  // The arrow stands 2 units up while the player's offset starts from y = 0, so even the "under"
  // case has a height gap that must not count.
  object.transform().SetPosition({3.0f, 2.0f, 4.0f});
  auto& arrow = object.AddComponent<JumpArrow>();
  arrow.arrow =
      scene.Create("Picture", &object.transform()).AddComponent<platform::SpriteRenderer>();
  arrow.txt = scene.Create("Label", &object.transform()).AddComponent<platform::Text>();
  arrow.SetText("STAND FOR SELL");
  world.player->transform().SetPosition(platform::Vec3(3.0f, 0.0f, 4.0f) + GetParam().player);
  world.Frames(2);
  const platform::Color expected(1.0f, 1.0f, 1.0f, GetParam().alpha);
  for (const platform::Color& seen : {arrow.arrow->color, arrow.txt->color}) {
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "channel " << i;
  }
  EXPECT_EQ(arrow.txt->text(), "STAND FOR SELL");
}

// With alpha = distance - 1.5 between the limits, "halfway" gives 2.0 - 1.5 = 0.5, and "diagonal"
// the same, as sqrt(1.44 + 2.56) = 2.0. The two floor cases would both come out opaque if height
// counted.
INSTANTIATE_TEST_SUITE_P(Distances, JumpArrowTest,
                         ::testing::Values(Distance{"under", {0.0f, 0.0f, 0.0f}, 0.0f},
                                           Distance{"atTheEdge", {1.5f, 0.0f, 0.0f}, 0.0f},
                                           Distance{"halfway", {0.0f, 0.0f, -2.0f}, 0.5f},
                                           Distance{"diagonal", {1.2f, 0.0f, 1.6f}, 0.5f},
                                           Distance{"shown", {2.5f, 0.0f, 0.0f}, 1.0f},
                                           Distance{"far", {0.0f, 0.0f, 9.0f}, 1.0f},
                                           Distance{"floorBelow", {0.0f, -4.0f, 2.0f}, 0.5f},
                                           Distance{"floorAbove", {0.0f, 6.0f, 0.5f}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace market
