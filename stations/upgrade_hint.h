#pragma once

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/tween.h"

namespace market {

// The marker over an upgrade place: while an upgrade can be paid for it shows, pulsing from its
// resting size up to `peakScale` and back, `pulseTime` seconds each way; otherwise it is hidden.
class UpgradeHint {
 public:
  UpgradeHint(float peakScale, float pulseTime) : peakScale_(peakScale), pulseTime_(pulseTime) {}

  // Takes the marker's resting size, which every showing starts from: hiding can stop a pulse
  // anywhere.
  void Rest(const platform::GameObject& icon);
  // Shows or hides the marker; `tween` is its owner's pulse.
  void Show(platform::GameObject& icon, platform::Tween& tween, bool wanted) const;

 private:
  float peakScale_;
  float pulseTime_;
  platform::Vec3 rest_{1.0f};
};

}  // namespace market
