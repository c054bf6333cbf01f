#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"

namespace platform {
namespace {
Screen& Current() {
  return Engine::Current().Get<Screen>();
}

// Opposite insets share at most half of the side between them, in their own proportion.
void LimitPair(float& a, float& b, float side) {
  const float limit = side * 0.5f;
  if (a + b <= limit) return;
  const float k = limit / (a + b);
  a *= k;
  b *= k;
}
}  // namespace

int Screen::width() {
  return Current().width_;
}
int Screen::height() {
  return Current().height_;
}
float Screen::aspect() {
  const Screen& screen = Current();
  return static_cast<float>(screen.width_) / static_cast<float>(screen.height_);
}

void Screen::SetSize(int width, int height) {
  Screen& screen = Current();
  if (width < 1 || height < 1) {
    Log::Error("Screen size " + std::to_string(width) + "x" + std::to_string(height) +
               " ignored; keeping " + std::to_string(screen.width_) + "x" +
               std::to_string(screen.height_));
    return;
  }
  screen.width_ = width;
  screen.height_ = height;
}

ScreenInsets Screen::safeInsets() {
  const Screen& screen = Current();
  ScreenInsets insets = screen.insets_;
  LimitPair(insets.left, insets.right, static_cast<float>(screen.width_));
  LimitPair(insets.bottom, insets.top, static_cast<float>(screen.height_));
  return insets;
}

void Screen::SetSafeInsets(ScreenInsets insets) {
  const float edges[] = {insets.left, insets.bottom, insets.right, insets.top};
  if (std::any_of(std::begin(edges), std::end(edges),
                  [](float v) { return !std::isfinite(v) || v < 0.0f; })) {
    Log::Error("Safe area insets that are not finite or below zero ignored");
    return;
  }
  Current().insets_ = insets;
}

}  // namespace platform
