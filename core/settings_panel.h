#pragma once

#include <vector>

#include "core/game_settings.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/object.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace market {

// The settings the gear on the overlay opens: one switch for each setting, showing whether it is
// on. The panel covers the screen with a dim backdrop while it is open, so taps there close it
// rather than move the player.
class SettingsPanel : public platform::Component {
 public:
  static constexpr platform::Color kOnColor{0.10f, 0.50f, 0.18f, 1.0f};
  static constexpr platform::Color kOffColor{0.42f, 0.44f, 0.50f, 1.0f};

  static platform::Ref<SettingsPanel> Instance;

  struct Switch {
    Setting setting;
    platform::Ref<platform::Image> back;
    platform::Ref<platform::Text> state;
  };

  // The backdrop with the panel on it; hidden while closed.
  platform::Ref<platform::GameObject> panel;
  // The card with the switches, inside the backdrop.
  platform::Ref<platform::GameObject> card;
  std::vector<Switch> switches;

  void Awake() override;
  void OnDestroy() override;

  bool isOpen() const;
  void Open();
  void Close();
  // Turns the setting the other way, stores it and shows it.
  void Flip(Setting setting);

 private:
  void Show(const Switch& s) const;
};

}  // namespace market
