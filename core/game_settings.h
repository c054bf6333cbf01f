#pragma once

#include <string>

namespace market {

// The player's own choices, each on until turned off.
enum class Setting { Music, Sounds, Vibration };

// Reads and stores the settings in the preferences store, under the catalogue's setting keys (which
// no progress key can equal), and passes a change on to whatever it silences.
class GameSettings {
 public:
  // A buzz for a purchase or an upgrade: felt, not a shake.
  static constexpr int kBuyBuzzMs = 40;

  static std::string Key(Setting setting);
  static bool IsOn(Setting setting);
  // Stores the choice; music and sounds that are playing follow at once.
  static void Set(Setting setting, bool on);
  // Buzzes the phone, unless vibration is off.
  static void Vibrate(int milliseconds);
};

}  // namespace market
