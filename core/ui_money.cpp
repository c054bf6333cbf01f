#include "core/ui_money.h"

#include <algorithm>
#include <string>

#include "core/game_data.h"
#include "core/money_gain_effect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tween.h"

namespace market {

platform::Ref<UIMoney> UIMoney::Instance;

void UIMoney::Init() {
  Instance = this;
  SetMoney(GameData::GetPlayerMoney());
}

void UIMoney::SetMoney(std::int32_t money) {
  if (txt) {
    const std::string digits = std::to_string(money);
    // The label's size as built, taken at the first balance shown.
    if (fullFontSize_ <= 0.0f) fullFontSize_ = txt->fontSize;
    txt->fontSize = fullFontSize_ * static_cast<float>(kFullSizeDigits) /
                    static_cast<float>(std::max(digits.size(), kFullSizeDigits));
    txt->SetText(digits);
  }
  if (txt && oldMoney < money) {
    // Completing the running effect first puts the label back at rest, so the new jump and flash
    // start from the rest position and colour rather than from mid-flight.
    moneyScale.Kill(true);
    moneyColor.Kill(true);
    platform::GameObject& label = txt->gameObject();
    moneyScale = platform::Tween::LocalMoveAxis(label.transform(), platform::Axis::Y, kJumpHeight,
                                                kEffectTime)
                     .From()
                     .SetOwner(label);
    moneyColor = platform::UITween::Color(*txt, kGrowColor, kEffectTime).From().SetOwner(label);
    if (auto* gain = gameObject().GetComponent<MoneyGainEffect>(); gain && shown_)
      gain->Play(money - oldMoney);
  }
  oldMoney = money;
  shown_ = true;
}

}  // namespace market
