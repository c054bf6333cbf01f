#include "core/game_settings.h"

#include "core/sound_holder.h"
#include "platform/haptics.h"
#include "platform/prefs.h"

namespace market {
namespace {

// Progress keys are fixed words or asset names with a suffix; none holds a '/'.
constexpr const char* kSettingPrefix = "Settings/";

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
  return std::string(kSettingPrefix) + NameOf(setting);
}

bool GameSettings::IsOn(Setting setting) {
  return platform::Prefs::GetInt(Key(setting), 1) != 0;
}

void GameSettings::Set(Setting setting, bool on) {
  platform::Prefs::SetInt(Key(setting), on ? 1 : 0);
  if (setting == Setting::Music && SoundHolder::Default) SoundHolder::Default->FollowMusicSetting();
}

void GameSettings::Vibrate(int milliseconds) {
  if (IsOn(Setting::Vibration)) platform::Haptics::Current().Vibrate(milliseconds);
}

}  // namespace market
