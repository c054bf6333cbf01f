/*
 * Keeps each setting as a 0 or 1 in the preferences store, where a missing entry reads as on.
 */
#include "core/game_settings.h"

#include "core/sound_holder.h"
#include "persistence/stored_keys.h"
#include "platform/haptics.h"
#include "platform/prefs.h"

namespace market {
namespace {

// The name goes into the stored key, so changing one would leave the player's saved choice behind
// under the old key.
const char* NameOf(Setting setting) {
  switch (setting) {
    case Setting::Music:
      return "Music";
    case Setting::Sounds:
      return "Sounds";
    case Setting::Vibration:
      return "Vibration";
  }
  return "Unknown";
}

}  // namespace

std::string GameSettings::Key(Setting setting) {
  return keys::Setting(NameOf(setting));
}

bool GameSettings::IsOn(Setting setting) {
  return platform::Prefs::GetInt(Key(setting), 1) != 0;
}

void GameSettings::Set(Setting setting, bool on) {
  platform::Prefs::SetInt(Key(setting), on ? 1 : 0);
  // The store is written first because FollowMusicSetting reads the choice back through IsOn.
  if (setting == Setting::Music && SoundHolder::Default) SoundHolder::Default->FollowMusicSetting();
}

void GameSettings::Vibrate(int milliseconds) {
  if (IsOn(Setting::Vibration)) platform::Haptics::Current().Vibrate(milliseconds);
}

}  // namespace market
