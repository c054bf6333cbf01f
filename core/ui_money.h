#pragma once

#include <cstddef>
#include <cstdint>

#include "core/singleton.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace platform {
class Text;
}

namespace market {

// The money counter on the screen. It jumps and flashes green whenever the balance grows, and its
// gain effect, when it has one, shows by how much.
class UIMoney : public platform::Component, public ISingleton {
 public:
  // Where the jump starts (local height) and the flash colour, both easing back to rest.
  static constexpr float kJumpHeight = 50.0f;
  static constexpr float kEffectTime = 0.2f;
  static constexpr platform::Color kGrowColor{0.166f, 1.0f, 0.07f, 1.0f};
  // A balance of up to this many digits shows at the label's own size; a longer one shrinks to
  // the same width, so a rich player's digits stay clear of the coin beside them.
  static constexpr std::size_t kFullSizeDigits = 6;

  static platform::Ref<UIMoney> Instance;

  platform::Ref<platform::Text> txt;
  std::int32_t oldMoney = 0;
  platform::Tween moneyScale;
  platform::Tween moneyColor;

  void Init() override;
  void SetMoney(std::int32_t money);

 private:
  // The balance shown at start is not money arriving.
  bool shown_ = false;
  // The label's own size, for balances of up to kFullSizeDigits (0 until the first is shown).
  float fullFontSize_ = 0.0f;
};

}  // namespace market
