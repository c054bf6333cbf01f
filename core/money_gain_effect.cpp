/*
 * Shows a gain as a rising label and a ring of coins, all made from prefabs and moved by tweens.
 * Play settles the amount first, either adding to the label on show or starting afresh, and then
 * Rise and Burst build the objects. Each object is destroyed when its own movement completes, so
 * nothing here needs a per-frame update.
 */
#include "core/money_gain_effect.h"

#include <cmath>
#include <numbers>
#include <string>

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tween.h"

namespace market {

using platform::Tween;
using platform::Vec3;

void MoneyGainEffect::Play(std::int32_t amount) {
  if (amount <= 0) return;
  const float now = platform::Engine::Current().time().time();
  // The window slides, since every arrival renews lastAt_: gains of 5, 7 and 3 coming 0.4 s apart
  // read +5, +12 and +15. Once the label is gone, the count starts again from the new amount.
  const bool merge = label_ && now - lastAt_ <= kMergeTime;
  amount_ = merge ? amount_ + amount : amount;
  lastAt_ = now;
  Rise();
  Burst();
}

void MoneyGainEffect::Rise() {
  if (!gainLabel || !labelStart) return;
  // The old label goes even when the gain does not merge, as one can outlive the merge window by
  // 0.3 s. A merged sum therefore gets a new label with a full rise.
  if (label_) label_->scene().DestroyImmediate(*label_);
  platform::GameObject& label = gainLabel.Instantiate(&labelStart->transform());
  label_ = label;
  auto* text = label.GetComponent<platform::Text>();
  if (text) text->SetText("+" + std::to_string(amount_));
  platform::Transform& t = label.transform();
  platform::Ref<platform::GameObject> handle(label);
  Tween::LocalMoveAxis(t, platform::Axis::Y, t.localPosition().y + kRise, kRiseTime)
      .SetEase(platform::Ease::OutCubic)
      .SetOwner(label)
      .OnComplete([handle] {
        if (handle) handle->scene().Destroy(*handle);
      });
  // Holds for a moment, then fades over the rest of the rise.
  if (text)
    platform::UITween::Fade(*text, 0.0f, kRiseTime * 0.5f)
        .SetDelay(kRiseTime * 0.5f)
        .SetOwner(label);
}

void MoneyGainEffect::Burst() {
  if (!burstCoin || !coinStart) return;
  // The same spread each time, turned a little from burst to burst: lively, and it leaves the
  // game's random sequence alone.
  const float turn = 0.5f * static_cast<float>(bursts_++);
  for (int i = 0; i < kBurstCoins; ++i) {
    // Six coins stand 60 degrees apart, and each burst turns the ring by 0.5 radians, about 29
    // degrees, so the second burst flies roughly between the paths of the first.
    const float angle = turn + 2.0f * std::numbers::pi_v<float> * i / kBurstCoins;
    platform::GameObject& coin = burstCoin.Instantiate(&coinStart->transform());
    platform::Transform& t = coin.transform();
    const Vec3 out(std::cos(angle) * kBurstReach, std::sin(angle) * kBurstReach, 0.0f);
    platform::Ref<platform::GameObject> handle(coin);
    Tween::LocalMove(t, t.localPosition() + out, kBurstTime)
        .SetEase(platform::Ease::OutQuad)
        .SetOwner(coin)
        .OnComplete([handle] {
          if (handle) handle->scene().Destroy(*handle);
        });
    // Shrinking and fading last as long as the flight, so the coin has faded out by the time the
    // move's completion destroys it.
    Tween::Scale(t, Vec3(0.2f), kBurstTime).SetEase(platform::Ease::InQuad).SetOwner(coin);
    if (auto* picture = coin.GetComponent<platform::Graphic>())
      platform::UITween::Fade(*picture, 0.0f, kBurstTime)
          .SetEase(platform::Ease::InQuad)
          .SetOwner(coin);
  }
}

}  // namespace market
