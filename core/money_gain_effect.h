#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/prefab.h"

namespace market {

// What the money counter shows when money arrives, beside its own jump: a "+N" that rises from
// just under the counter toward it and fades, and a short burst of coins from the counter's coin.
// Money that arrives while the "+N" is still young adds to it, so collecting a pile counts up in
// one label. Children of the counter, so they move with it wherever the layout puts it.
class MoneyGainEffect : public platform::Component {
 public:
  static constexpr float kRiseTime = 0.8f;
  static constexpr float kRise = 90.0f;  // overlay units
  // A new arrival within this long of the last one adds to the same label.
  static constexpr float kMergeTime = 0.5f;
  static constexpr float kBurstTime = 0.45f;
  static constexpr int kBurstCoins = 6;
  static constexpr float kBurstReach = 110.0f;

  // A label (its text set to "+N") and a coin picture; both placed at the origin of `from`.
  platform::Prefab gainLabel;
  platform::Prefab burstCoin;
  // Where the label starts, and where the coins fly out from.
  platform::Ref<platform::GameObject> labelStart;
  platform::Ref<platform::GameObject> coinStart;

  void Play(std::int32_t amount);

  // The label on show and what it adds up to, for tests.
  platform::GameObject* liveLabel() const { return label_.Get(); }
  std::int32_t shownAmount() const { return amount_; }

 private:
  void Rise();
  void Burst();

  platform::Ref<platform::GameObject> label_;
  std::int32_t amount_ = 0;
  float lastAt_ = -1.0f;
  int bursts_ = 0;
};

}  // namespace market
