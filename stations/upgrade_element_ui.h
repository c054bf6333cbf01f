#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/callback.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/prefab.h"
#include "platform/routine.h"
#include "platform/sprite.h"

namespace platform {
class Button;
class Image;
class Slider;
class Text;
}  // namespace platform

namespace market {

// One row of the upgrade panel: icon, level, description, optional slider with the current
// value, and a buy button with the price.
class UpgradeElementUI : public platform::Component {
 public:
  // A deep red, so the price stays readable on the light background of a button out of reach.
  static constexpr platform::Color kShortColor{0.75f, 0.06f, 0.05f, 1.0f};
  static constexpr platform::Color kAffordColor{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr float kSparkleTime = 0.1f;
  static constexpr float kGlowTime = 0.2f;
  static constexpr float kGlowScale = 3.0f;

  platform::Ref<platform::Image> sprite;
  platform::Ref<platform::Text> lvl;
  platform::Ref<platform::Text> discription;
  std::int32_t price = 0;
  platform::Ref<platform::Text> priceTxt;
  platform::Ref<platform::Image> buttonImage;
  platform::Ref<platform::Button> button;
  std::shared_ptr<const platform::Sprite> activeButton;
  std::shared_ptr<const platform::Sprite> inactiveButton;
  platform::Ref<platform::Slider> slider;
  platform::Ref<platform::Text> percent;
  platform::Prefab glow;
  platform::Prefab sparkle;

  // Without a current value the slider is hidden.
  void Init(std::shared_ptr<const platform::Sprite> icon, std::int32_t level, float fraction,
            const std::string& text, std::int32_t cost, platform::Callback<void()> action,
            const std::optional<std::string>& curValue);
  // Red price and the inactive background while the stored money is short; still clickable.
  void UpdatePrice();
  // The bought effect: a glow on the canvas and the "Buy" sound.
  void Upgrade();

 private:
  platform::Routine Sparkle();
};

}  // namespace market
