#pragma once

#include "platform/math.h"

namespace platform {

// Where content sits inside a rect: a label's text, a layout group's children.
enum class Alignment {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
};

// The alignment as fractions measured from the top-left corner: x to the right, y downward.
inline Vec2 FractionFromTopLeft(Alignment a) {
  const int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace platform
