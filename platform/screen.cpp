#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"

namespace platform {
namespace {
int gWidth = Screen::kDefaultWidth;
int gHeight = Screen::kDefaultHeight;
ScreenInsets gInsets;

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
  return gWidth;
}
int Screen::height() {
  return gHeight;
}
float Screen::aspect() {
  return static_cast<float>(gWidth) / static_cast<float>(gHeight);
}

void Screen::SetSize(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Error("Screen size " + std::to_string(width) + "x" + std::to_string(height) +
               " ignored; keeping " + std::to_string(gWidth) + "x" + std::to_string(gHeight));
    return;
  }
  gWidth = width;
  gHeight = height;
}

ScreenInsets Screen::safeInsets() {
  ScreenInsets insets = gInsets;
  LimitPair(insets.left, insets.right, static_cast<float>(gWidth));
  LimitPair(insets.bottom, insets.top, static_cast<float>(gHeight));
  return insets;
}

void Screen::SetSafeInsets(ScreenInsets insets) {
  const float edges[] = {insets.left, insets.bottom, insets.right, insets.top};
  if (std::any_of(std::begin(edges), std::end(edges),
                  [](float v) { return !std::isfinite(v) || v < 0.0f; })) {
    Log::Error("Safe area insets that are not finite or below zero ignored");
    return;
  }
  gInsets = insets;
}

}  // namespace platform
