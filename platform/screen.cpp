/*
 * Checks and stores the drawing size and safe-area insets on the current engine's screen; insets
 * are kept as reported and limited at each read, so they always fit the size of that moment and
 * regain their full values if the screen grows.
 */
#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"

namespace platform {
namespace {
// Opposite insets share at most half of the side between them, in their own proportion.
void LimitPair(float& a, float& b, float side) {
  const float limit = side * 0.5f;
  if (a + b <= limit) return;
  // With a side of 1000 and insets of 600 and 200, the limit is 500 and k is 0.625, giving 375 and
  // 125.
  const float k = limit / (a + b);
  a *= k;
  b *= k;
}
}  // namespace

void Screen::SetSize(int width, int height) {
  Screen* screen = Current();
  if (!screen) {
    Log::Error("Screen size " + std::to_string(width) + "x" + std::to_string(height) +
               " ignored: no engine is running");
    return;
  }
  if (width < 1 || height < 1) {
    Log::Error("Screen size " + std::to_string(width) + "x" + std::to_string(height) +
               " ignored; keeping " + std::to_string(screen->width_) + "x" +
               std::to_string(screen->height_));
    return;
  }
  screen->width_ = width;
  screen->height_ = height;
}

ScreenInsets Screen::safeInsets() {
  const Screen* screen = Current();
  if (!screen) return {};
  ScreenInsets insets = screen->insets_;
  LimitPair(insets.left, insets.right, static_cast<float>(screen->width_));
  LimitPair(insets.bottom, insets.top, static_cast<float>(screen->height_));
  return insets;
}

void Screen::SetSafeInsets(ScreenInsets insets) {
  Screen* screen = Current();
  if (!screen) {
    Log::Error("Safe area insets ignored: no engine is running");
    return;
  }
  const float edges[] = {insets.left, insets.bottom, insets.right, insets.top};
  // NaN is not below zero by comparison, so it needs the isfinite test. One bad edge rejects all
  // four.
  if (std::any_of(std::begin(edges), std::end(edges),
                  [](float v) { return !std::isfinite(v) || v < 0.0f; })) {
    Log::Error("Safe area insets that are not finite or below zero ignored");
    return;
  }
  screen->insets_ = insets;
}

}  // namespace platform
