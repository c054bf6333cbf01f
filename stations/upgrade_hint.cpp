#include "stations/upgrade_hint.h"

namespace market {

void UpgradeHint::Rest(const platform::GameObject& icon) {
  rest_ = icon.transform().localScale();
}

void UpgradeHint::Show(platform::GameObject& icon, platform::Tween& tween, bool wanted) const {
  if (wanted == icon.activeSelf()) return;
  icon.SetActive(wanted);
  if (wanted) {
    icon.transform().SetLocalScale(rest_);
    // Not owned by the marker: an owned pulse would die with a hidden parent and not come back
    // when the place shows again, as the marker itself never went away.
    tween = platform::Tween::Scale(icon.transform(), platform::Vec3(peakScale_), pulseTime_)
                .SetLoops(-1, platform::LoopType::Yoyo);
  } else {
    tween.Complete();
  }
}

}  // namespace market
