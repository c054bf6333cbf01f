#pragma once

#include <optional>

#include "platform/math.h"

namespace platform {

class GameObject;
class Graphic;

// Readability of overlay text, measured the way accessibility guidelines do: the contrast ratio
// of two colours is (L1 + 0.05) / (L2 + 0.05) from their relative luminances, 1 (the same) to 21
// (black on white). Body text wants at least kReadableContrast.
inline constexpr float kReadableContrast = 4.5f;

// Luminance of an sRGB colour (alpha ignored), 0 for black to 1 for white.
float RelativeLuminance(Color color);
float ContrastRatio(Color a, Color b);

// What the overlay under `root` has drawn at a screen pixel before `graphic` is drawn: the images
// before it in drawing order, blended. Empty when the scene shows through there, since the world
// behind has no one colour.
std::optional<Color> BackdropAt(GameObject& root, const Graphic& graphic, Vec2 pixel);

}  // namespace platform
