/*
 * Keeps the fill amount within 0..1; NaN is rejected first because std::clamp would let it
 * through.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace platform {

void Image::SetFillAmount(float amount) {
  if (std::isnan(amount)) {
    Log::Error("Image fill amount is not a number; kept " + std::to_string(fillAmount_));
    return;
  }
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace platform
