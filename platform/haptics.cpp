/*
 * Clamps and counts each buzz request, then passes it to the motor if one is set.
 */
#include "platform/haptics.h"

#include <algorithm>

namespace platform {

Haptics& Haptics::Current() {
  return Engine::Current().Get<Haptics>();
}

void Haptics::Vibrate(int milliseconds) {
  last_ = std::clamp(milliseconds, 1, kLongestMs);
  ++buzzes_;
  if (motor_) motor_(last_);
}

}  // namespace platform
