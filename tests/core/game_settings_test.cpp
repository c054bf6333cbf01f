#include "core/game_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio_source.h"
#include "platform/haptics.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "tests/core/market_world.h"

namespace market {
namespace {

using testing::MarketWorld;

constexpr auto Clip = MarketWorld::Clip;

class GameSettingsTest : public ::testing::Test {
 protected:
  GameSettingsTest() {
    // The tests need one pack to loop as music and one to play once as a sound.
    world.sounds->soundPacks = {{"Background Music", {{Clip(2.0f)}}}, {"Buy", {{Clip(0.3f)}}}};
  }
  int Players() { return world.AudioPlayers(); }
  MarketWorld world;
};

TEST_F(GameSettingsTest, EachSettingIsOnUntilTurnedOffAndKeptUnderItsOwnKey) {
  for (Setting s : {Setting::Music, Setting::Sounds, Setting::Vibration}) {
    const std::string key = GameSettings::Key(s);
    SCOPED_TRACE(key);
    EXPECT_EQ(key.rfind("Settings/", 0), 0u) << "progress keys never hold a '/'";
    EXPECT_TRUE(GameSettings::IsOn(s));
    GameSettings::Set(s, false);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(platform::Prefs::GetInt(key, -1), 0);
    EXPECT_FALSE(GameSettings::IsOn(s));
    GameSettings::Set(s, true);
    EXPECT_TRUE(GameSettings::IsOn(s));
  }
  EXPECT_NE(GameSettings::Key(Setting::Music), GameSettings::Key(Setting::Sounds));
}

TEST_F(GameSettingsTest, MusicOffStopsItAndNoneStartsUntilItIsOnAgain) {
  ASSERT_TRUE(world.sounds->PlayFromSoundPack("Background Music", true));
  EXPECT_EQ(Players(), 1);
  GameSettings::Set(Setting::Music, false);
  EXPECT_EQ(Players(), 0);
  EXPECT_FALSE(world.sounds->PlayFromSoundPack("Background Music", true));
  EXPECT_EQ(Players(), 0);
  EXPECT_TRUE(world.sounds->PlayFromSoundPack("Buy", false)) << "sounds are a setting of their own";

  GameSettings::Set(Setting::Music, true);
  world.Frame();
  // Counts looping sources rather than all players, because the "Buy" sound started above may
  // still be playing.
  int looping = 0;
  world.engine.scene().ForEachObject([&](platform::GameObject& g) {
    if (auto* source = g.GetComponent<platform::AudioSource>())
      looping += source->loop && source->isPlaying();
  });
  EXPECT_EQ(looping, 1) << "one tune again, not one for each time it was asked for";
}

// Silence must not change what happens in the market: the draws behind a sound are made anyway.
TEST_F(GameSettingsTest, SilentSoundsLeaveTheRandomSequenceAsItWas) {
  // Starts from the same seed both times and returns the next draw after three sounds. If silence
  // skipped a draw, the sequence would stand at another place and the two results would differ.
  auto drawsAfterSounds = [&](bool on) {
    GameSettings::Set(Setting::Sounds, on);
    platform::Random::Seed(7);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(static_cast<bool>(world.sounds->PlayFromSoundPack("Buy", false)), on);
    return platform::Random::Range(0, 1000000);
  };
  EXPECT_EQ(drawsAfterSounds(true), drawsAfterSounds(false));
}

TEST_F(GameSettingsTest, VibrationOffBuzzesNothing) {
  platform::Haptics& haptics = platform::Haptics::Current();
  std::vector<int> motor;
  haptics.SetMotor([&](int ms) { motor.push_back(ms); });
  GameSettings::Vibrate(GameSettings::kBuyBuzzMs);
  GameSettings::Set(Setting::Vibration, false);
  GameSettings::Vibrate(GameSettings::kBuyBuzzMs);
  // Two requests but one entry: the one made while vibration was off never reached the motor.
  EXPECT_EQ(motor, std::vector<int>{GameSettings::kBuyBuzzMs});
  // A wild request is cut to a short buzz.
  GameSettings::Set(Setting::Vibration, true);
  GameSettings::Vibrate(100000);
  EXPECT_EQ(motor.back(), platform::Haptics::kLongestMs);
}

}  // namespace
}  // namespace market
