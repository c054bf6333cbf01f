#include <gtest/gtest.h>

#include "app/lib/world_report.h"
#include "content/market_level.h"
#include "platform/engine.h"
#include "platform/screen.h"

namespace market {
namespace {

// The player's share of the screen's height on a screen of that size, a moment into the game.
float PlayerShareOfHeight(int width, int height) {
  platform::Engine engine;
  platform::Screen::SetSize(width, height);
  BuildMarketLevel(engine);
  for (int i = 0; i < 30; ++i)
    engine.Step(1.0 / 60.0);
  return PlayerShareOfScreenHeight(engine.scene());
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
