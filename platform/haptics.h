#pragma once

#include "platform/callback.h"
#include "platform/engine.h"

namespace platform {

// Short buzzes of the device in the player's hand. A back end that can buzz (the browser's
// vibration call on a phone) installs its motor; without one a buzz is only counted, so the
// game asks the same way everywhere and tests can see that it asked.
class Haptics : public EngineSystem {
 public:
  // The longest buzz passed on: a fault that asks for more must not leave a phone shaking.
  static constexpr int kLongestMs = 400;
  using Motor = Callback<void(int milliseconds)>;

  explicit Haptics(Engine&) {}
  static Haptics& Current();

  void SetMotor(Motor motor) { motor_ = std::move(motor); }
  // A buzz of `milliseconds`, clamped to 1..kLongestMs.
  void Vibrate(int milliseconds);
  int buzzes() const { return buzzes_; }
  int lastMilliseconds() const { return last_; }

 private:
  Motor motor_;
  int buzzes_ = 0;
  int last_ = 0;
};

}  // namespace platform
