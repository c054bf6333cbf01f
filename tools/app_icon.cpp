#include "tools/app_icon.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/math.h"
#include "platform/texture.h"

namespace market {
namespace {

using platform::Color;
using platform::Vec2;

// The picture is drawn on web/icon.svg's 512 × 512 canvas, y down, with its shapes and colours.
constexpr float kCanvas = 512.0f;

Color Hex(std::uint32_t rgb) {
  return Color((rgb >> 16 & 0xFF) / 255.0f, (rgb >> 8 & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
               1.0f);
}

// Signed distances, negative inside.
float RoundedRect(Vec2 p, Vec2 min, Vec2 max, float radius) {
  const Vec2 half = (max - min) * 0.5f;
  const Vec2 q = glm::abs(p - (min + max) * 0.5f) - half + radius;
  return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Disc(Vec2 p, Vec2 centre, float radius) {
  return glm::distance(p, centre) - radius;
}

float Polygon(Vec2 p, std::initializer_list<Vec2> corners) {
  const Vec2* v = corners.begin();
  const std::size_t n = corners.size();
  float nearest = glm::dot(p - v[0], p - v[0]);
  bool inside = false;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 edge = v[j] - v[i], w = p - v[i];
    const Vec2 b = w - edge * std::clamp(glm::dot(w, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
    nearest = std::min(nearest, glm::dot(b, b));
    // Crossing count of a ray towards +x.
    if ((v[i].y > p.y) != (v[j].y > p.y) &&
        p.x < v[i].x + (p.y - v[i].y) * (v[j].x - v[i].x) / (v[j].y - v[i].y))
      inside = !inside;
  }
  return (inside ? -1.0f : 1.0f) * std::sqrt(nearest);
}

// The colour of the pixel centred on p, a pixel being `pixel` canvas units wide.
Color IconPixel(Vec2 p, float pixel) {
  Color color = Hex(0x6cb5f5);  // the sky
  // Paint goes on by the share of the pixel the shape covers, for smooth edges at any size.
  const auto fill = [&](float distance, std::uint32_t paint) {
    color = glm::mix(color, Hex(paint), std::clamp(0.5f - distance / pixel, 0.0f, 1.0f));
  };
  fill(RoundedRect(p, {0.0f, 360.0f}, {kCanvas, kCanvas}, 0.0f), 0x9fd67a);  // grass
  fill(RoundedRect(p, {96.0f, 210.0f}, {416.0f, 380.0f}, 18.0f), 0xfff4e0);  // the stand
  fill(Polygon(p, {{76, 214}, {128, 128}, {384, 128}, {436, 214}}), 0xff7a59);
  for (float stripe : {Polygon(p, {{128, 128}, {181, 128}, {160, 214}, {76, 214}}),
                       Polygon(p, {{234, 128}, {278, 128}, {288, 214}, {224, 214}}),
                       Polygon(p, {{331, 128}, {384, 128}, {436, 214}, {352, 214}})})
    fill(stripe, 0xffffff);
  fill(RoundedRect(p, {150.0f, 250.0f}, {240.0f, 320.0f}, 12.0f), 0xffb347);  // crates
  fill(RoundedRect(p, {272.0f, 250.0f}, {362.0f, 320.0f}, 12.0f), 0x7ccf6b);
  // The coin: gold inside a darker rim 8 wide, centred on its edge at radius 34.
  fill(Disc(p, {256.0f, 420.0f}, 38.0f), 0xe0a800);
  fill(Disc(p, {256.0f, 420.0f}, 30.0f), 0xffd23f);
  return color;
}

}  // namespace

std::vector<std::uint8_t> PaintAppIcon(int size) {
  size = std::max(size, 1);
  const float pixel = kCanvas / size;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const auto bytes = platform::ColorBytes(IconPixel(Vec2(x + 0.5f, y + 0.5f) * pixel, pixel));
      std::copy(bytes.begin(), bytes.end(), &rgba[(static_cast<std::size_t>(y) * size + x) * 4]);
    }
  return rgba;
}

}  // namespace market
