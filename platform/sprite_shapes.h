#pragma once

#include <memory>
#include <string>

#include "platform/callback.h"
#include "platform/math.h"
#include "platform/sprite.h"

namespace platform {

// Pictures drawn in code for the interface and the world (rings, dots, panels). Shapes are white
// by default so a renderer's or image's colour tints them; edges are anti-aliased over a pixel.

// Every sprite here paints its texture when first drawn or read (see Texture::Painted), so `paint`
// is kept until then and must not refer to anything that goes before.

// A sprite over a new texture whose pixels come from paint(pixel centre), origin bottom left.
std::shared_ptr<Sprite> PaintSprite(std::string name, int width, int height,
                                    Callback<Color(Vec2 pixel)> paint,
                                    float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit);
std::shared_ptr<Sprite> MakeCircleSprite(std::string name, int diameter, Color color = Color(1.0f));
// A ring `thickness` pixels wide inside the diameter.
std::shared_ptr<Sprite> MakeRingSprite(std::string name, int diameter, float thickness,
                                       Color color = Color(1.0f));
// A panel with rounded corners; its nine-slice border is the corner radius, so it stretches to
// any size without bending the corners.
std::shared_ptr<Sprite> MakeRoundedRectSprite(std::string name, int width, int height, int radius,
                                              Color color = Color(1.0f));

}  // namespace platform
