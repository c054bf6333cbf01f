#include "platform/sprite_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/callback.h"

namespace platform {
namespace {

// How much of a pixel lies inside a shape whose signed distance there is d (negative inside).
float Coverage(float d) {
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

Vec2 Centre(int x, int y) {
  return {x + 0.5f, y + 0.5f};
}

// Fills row y of a shape of one colour whose distance(pixel centre) is a true distance: it changes
// by at most a pixel from one pixel to the next. So a pixel whose distance is well beyond the
// anti-aliased edge is wholly in or out, and so are the next ones along the row, that many pixels
// away: only the pixels near the edge need their distance.
template <typename Distance>
void PaintByDistance(std::span<std::uint8_t> row, int y, Color color, const Distance& distance) {
  // Rounding in the distance is far below this.
  constexpr float kSlack = 0.01f;
  const std::array<std::uint8_t, 4> rgba = ColorBytes(color);
  const int width = static_cast<int>(row.size() / 4);
  for (int x = 0; x < width;) {
    const float d = distance(Centre(x, y));
    const std::uint8_t alpha = ChannelByte(color.a * Coverage(d));
    const float beyondEdge = std::abs(d) - 0.5f - kSlack;
    const int same = beyondEdge > 1.0f ? std::min(static_cast<int>(beyondEdge), width - 1 - x) : 0;
    for (const int end = x + same; x <= end; ++x) {
      std::uint8_t* p = &row[static_cast<std::size_t>(x) * 4];
      p[0] = rgba[0], p[1] = rgba[1], p[2] = rgba[2], p[3] = alpha;
    }
  }
}

// A sprite over a new texture of one colour, shaped by distance(pixel centre), a true distance.
template <typename Distance>
std::shared_ptr<Sprite> ShapeSprite(std::string name, int width, int height, Color color,
                                    Distance distance) {
  auto texture = Texture::Painted(name, width, height, [=](int y, std::span<std::uint8_t> row) {
    PaintByDistance(row, y, color, distance);
  });
  return std::make_shared<Sprite>(std::move(name), std::move(texture));
}

}  // namespace

std::shared_ptr<Sprite> PaintSprite(std::string name, int width, int height,
                                    Callback<Color(Vec2 pixel)> paint, float pixelsPerUnit) {
  auto texture = Texture::Painted(
      name, width, height, [paint = std::move(paint)](int y, std::span<std::uint8_t> row) {
        PaintRow(row, y, [&](int x, int) { return paint(Centre(x, y)); });
      });
  const TextureRect whole{0, 0, texture->width(), texture->height()};
  return std::make_shared<Sprite>(std::move(name), std::move(texture), whole, Vec2(0.5f),
                                  pixelsPerUnit);
}

std::shared_ptr<Sprite> MakeCircleSprite(std::string name, int diameter, Color color) {
  const float r = diameter * 0.5f;
  return ShapeSprite(std::move(name), diameter, diameter, color,
                     [=](Vec2 p) { return glm::length(p - Vec2(r)) - r; });
}

std::shared_ptr<Sprite> MakeRingSprite(std::string name, int diameter, float thickness,
                                       Color color) {
  const float r = diameter * 0.5f;
  const float mid = r - thickness * 0.5f;
  return ShapeSprite(std::move(name), diameter, diameter, color, [=](Vec2 p) {
    return std::abs(glm::length(p - Vec2(r)) - mid) - thickness * 0.5f;
  });
}

std::shared_ptr<Sprite> MakeRoundedRectSprite(std::string name, int width, int height, int radius,
                                              Color color) {
  const Vec2 half(width * 0.5f, height * 0.5f);
  const float r = std::clamp(static_cast<float>(radius), 0.0f, std::min(half.x, half.y));
  auto sprite = ShapeSprite(std::move(name), width, height, color, [=](Vec2 p) {
    const Vec2 q = glm::abs(p - half) - (half - Vec2(r));
    const float outside = glm::length(glm::max(q, Vec2(0.0f)));
    const float inside = std::min(std::max(q.x, q.y), 0.0f);
    return outside + inside - r;
  });
  sprite->border = Vec4(r);
  return sprite;
}

}  // namespace platform
