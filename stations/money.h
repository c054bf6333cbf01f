#pragma once

#include <cstdint>

#include "platform/callback.h"
#include "platform/component.h"
#include "platform/routine.h"

namespace market {

// A money pickup. Once collected it flies to the money counter and is earned on arrival.
class Money : public platform::Component {
 public:
  static constexpr float kEndScale = 0.05f;

  std::int32_t value = 0;
  // Collection has started; a pickup is collected at most once.
  bool get = false;
  // Told the value once it has reached the player's balance.
  platform::Callback<void(std::int32_t value)> onEarned;

  // With trigger false only a collection routine can take it.
  void Init(std::int32_t value, bool trigger);
  void GetMoney();
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  platform::Routine Flight();
};

}  // namespace market
