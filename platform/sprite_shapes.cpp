#include "platform/sprite_shapes.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Colour with its alpha scaled by how much of the pixel lies inside (signed distance d < 0).
Color Covered(Color color, float d) {
  color.a *= std::clamp(0.5f - d, 0.0f, 1.0f);
  return color;
}

}  // namespace

std::shared_ptr<Sprite> PaintSprite(std::string name, int width, int height,
                                    const std::function<Color(Vec2 pixel)>& paint,
                                    float pixelsPerUnit) {
  auto texture = std::make_shared<Texture>(name, width, height);
  for (int y = 0; y < texture->height(); ++y)
    for (int x = 0; x < texture->width(); ++x)
      texture->SetPixel(x, y, paint(Vec2(x + 0.5f, y + 0.5f)));
  const TextureRect whole{0, 0, texture->width(), texture->height()};
  return std::make_shared<Sprite>(std::move(name), std::move(texture), whole, Vec2(0.5f),
                                  pixelsPerUnit);
}

std::shared_ptr<Sprite> MakeCircleSprite(std::string name, int diameter, Color color) {
  const float r = diameter * 0.5f;
  return PaintSprite(std::move(name), diameter, diameter,
                     [=](Vec2 p) { return Covered(color, glm::length(p - Vec2(r)) - r); });
}

std::shared_ptr<Sprite> MakeRingSprite(std::string name, int diameter, float thickness,
                                       Color color) {
  const float r = diameter * 0.5f;
  const float mid = r - thickness * 0.5f;
  return PaintSprite(std::move(name), diameter, diameter, [=](Vec2 p) {
    return Covered(color, std::abs(glm::length(p - Vec2(r)) - mid) - thickness * 0.5f);
  });
}

std::shared_ptr<Sprite> MakeRoundedRectSprite(std::string name, int width, int height, int radius,
                                              Color color) {
  const Vec2 half(width * 0.5f, height * 0.5f);
  const float r = std::clamp(static_cast<float>(radius), 0.0f, std::min(half.x, half.y));
  auto sprite = PaintSprite(std::move(name), width, height, [=](Vec2 p) {
    const Vec2 q = glm::abs(p - half) - (half - Vec2(r));
    const float outside = glm::length(glm::max(q, Vec2(0.0f)));
    const float inside = std::min(std::max(q.x, q.y), 0.0f);
    return Covered(color, outside + inside - r);
  });
  sprite->border = Vec4(r);
  return sprite;
}

}  // namespace platform
