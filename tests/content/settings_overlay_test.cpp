/*
 * Drives the settings panel of the built market level through simulated pointer taps and checks
 * the panel, the stored preference and the player together. The fixture builds the level and lets
 * it run, then finds each button through the overlay's report and presses its middle. Input and
 * preferences are reached through statics, so the engine must step for a tap to take effect.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/lib/overlay_report.h"
#include "content/market_level.h"
#include "core/game_settings.h"
#include "core/settings_panel.h"
#include "persistence/stored_keys.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "player/stick_controller.h"

namespace market {
namespace {

using platform::Vec2;

// The real overlay, tapped as a thumb would.
class SettingsOverlayTest : public ::testing::Test {
 protected:
  SettingsOverlayTest() {
    // Screen size and stored tutorial value are set before the level is built, so it starts up
    // with both in place.
    platform::Screen::SetSize(1080, 1920);
    platform::Prefs::SetInt(keys::kTutorial, -1);
    BuildMarketLevel(engine);
    Frames(40);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine.Step(1.0 / 60.0);
  }
  void TapAt(Vec2 pixel) {
    // Frames run between press and release, so the two fall in separate engine steps.
    platform::Input::Current().PointerDown(pixel);
    Frames(2);
    platform::Input::Current().PointerUp(pixel);
    Frames(2);
  }
  // Taps the middle of the named button, as the overlay reports it.
  void Tap(const std::string& button) {
    // The report is fetched anew for every tap, so the position matches what is on screen now.
    const nlohmann::json report = OverlayReport();
    for (const auto& b : report["buttons"]) {
      if (b["name"] != button) continue;
      const auto& r = b["rect"];
      TapAt({r["x"].get<float>() + r["w"].get<float>() / 2,
             r["y"].get<float>() + r["h"].get<float>() / 2});
      return;
    }
    ADD_FAILURE() << "no button " << button;
  }

  platform::Engine engine;
};

TEST_F(SettingsOverlayTest, GearOpensSwitchesThatStoreTheirSettingAndTheDimClosesThem) {
  SettingsPanel& settings = *SettingsPanel::Instance;
  Tap("Settings Button");
  ASSERT_TRUE(settings.isOpen());

  Tap("VIBRATION Switch");
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(platform::Prefs::GetInt(GameSettings::Key(Setting::Vibration), -1), 0);
  EXPECT_EQ(settings.switches.back().state->text(), "OFF");
  Tap("VIBRATION Switch");
  EXPECT_TRUE(GameSettings::IsOn(Setting::Vibration));
  EXPECT_EQ(settings.switches.back().state->text(), "ON");

  // A tap on the dim round the card closes it and does not walk the player.
  const platform::Vec3 before = PlayerController::Instance->transform().position();
  // x = 540 is the middle of the 1080-wide screen.
  TapAt({540.0f, 150.0f});
  EXPECT_FALSE(settings.isOpen());
  EXPECT_FALSE(StickController::Instance->down);
  EXPECT_EQ(PlayerController::Instance->transform().position(), before);
}

}  // namespace
}  // namespace market
