#include "content/tutorial_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "platform/sprite_shapes.h"

namespace market::art {
namespace {

using platform::Color;
using platform::Vec2;

float Coverage(float d) {
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// Signed distances, negative inside.
float Capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
  const Vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t)) - r;
}

float RoundedBox(Vec2 p, Vec2 centre, Vec2 half, float r) {
  const Vec2 q = glm::abs(p - centre) - (half - Vec2(r));
  return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A convex polygon, corners counter-clockwise: exact inside, close enough outside for a rim.
template <std::size_t N>
float Convex(Vec2 p, const std::array<Vec2, N>& corners) {
  float d = -1e9f;
  for (std::size_t i = 0; i < N; ++i) {
    const Vec2 a = corners[i], b = corners[(i + 1) % N];
    const Vec2 edge = glm::normalize(b - a);
    const Vec2 outward(edge.y, -edge.x);
    d = std::max(d, glm::dot(p - a, outward));
  }
  return d;
}

// Straight-alpha "over".
Color Over(Color top, Color below) {
  const float a = top.a + below.a * (1.0f - top.a);
  if (a <= 0.0f) return Color(0.0f);
  const platform::Vec3 rgb =
      (platform::Vec3(top) * top.a + platform::Vec3(below) * below.a * (1.0f - top.a)) / a;
  return Color(rgb, a);
}

// A shape filled with `fill` inside a rim `rim` pixels wide, laid over what is below.
Color Outlined(Color below, float d, Color fill, Color rimColor, float rim) {
  Color layer = Over(Color(platform::Vec3(fill), Coverage(d)),
                     Color(platform::Vec3(rimColor), Coverage(d - rim)));
  layer.a *= fill.a;
  return Over(layer, below);
}

constexpr Color kInk{0.16f, 0.17f, 0.26f, 1.0f};

}  // namespace

std::shared_ptr<const platform::Sprite> TutorialArrow() {
  constexpr int kW = 128, kH = 176;
  const std::array<Vec2, 3> head{Vec2(8, 92), Vec2(64, 10), Vec2(120, 92)};
  return platform::PaintSprite(
      "Tutorial Arrow", kW, kH,
      [=](Vec2 p) {
        const float d = std::min(Convex(p, std::array<Vec2, 3>{head[0], head[1], head[2]}),
                                 RoundedBox(p, {64.0f, 126.0f}, {24.0f, 44.0f}, 10.0f));
        // Warm at the tip, brighter toward the tail, with a light streak down the left side.
        const float t = p.y / kH;
        Color fill(1.0f, 0.62f + 0.25f * t, 0.08f + 0.12f * t, 1.0f);
        if (p.x < 56.0f && p.x > 44.0f && p.y > 60.0f) fill = glm::mix(fill, Color(1.0f), 0.35f);
        return Outlined(Color(0.0f), d + 6.0f, fill, {0.55f, 0.22f, 0.02f, 1.0f}, 6.0f);
      },
      160.0f);
}

std::shared_ptr<const platform::Sprite> PointingHand() {
  constexpr int kSize = 256;
  return platform::PaintSprite("Pointing Hand", kSize, kSize, [](Vec2 p) {
    const Color glove(1.0f, 1.0f, 1.0f, 1.0f);
    const Color shade(0.84f, 0.87f, 0.95f, 1.0f);
    const Color cuff(0.28f, 0.58f, 0.96f, 1.0f);
    constexpr float kRim = 8.0f;
    // Seen from the back: the index finger up, the other three folded into a fist beside it
    // and the thumb across their front.
    const auto palm = [](Vec2 q) { return RoundedBox(q, {146, 96}, {66, 58}, 36); };
    const auto index = [](Vec2 q) { return Capsule(q, {92, 132}, {92, 216}, 27); };
    const auto middle = [](Vec2 q) { return Capsule(q, {140, 146}, {140, 100}, 23); };
    const auto ring = [](Vec2 q) { return Capsule(q, {182, 140}, {182, 100}, 22); };
    const auto little = [](Vec2 q) { return Capsule(q, {216, 122}, {216, 92}, 18); };
    const auto thumb = [](Vec2 q) { return Capsule(q, {84, 88}, {156, 106}, 22); };
    const auto cuffBox = [](Vec2 q) { return RoundedBox(q, {150, 28}, {62, 22}, 10); };
    // A soft shadow of the whole hand, down and to the right.
    const Vec2 s = p - Vec2(8.0f, -9.0f);
    const float whole = std::min({palm(s), index(s), middle(s), ring(s), little(s), cuffBox(s)});
    Color c(0.05f, 0.06f, 0.12f, 0.3f * std::clamp(0.5f - whole / 10.0f, 0.0f, 1.0f));
    c = Outlined(c, cuffBox(p) + kRim, cuff, kInk, kRim);
    c = Outlined(c, palm(p) + kRim, shade, kInk, kRim);
    c = Outlined(c, little(p) + kRim, glove, kInk, kRim);
    c = Outlined(c, ring(p) + kRim, glove, kInk, kRim);
    c = Outlined(c, middle(p) + kRim, glove, kInk, kRim);
    c = Outlined(c, index(p) + kRim, glove, kInk, kRim);
    c = Outlined(c, thumb(p) + kRim, glove, kInk, kRim);
    // A pale nail near the fingertip.
    if (Capsule(p, {92, 212}, {92, 224}, 10) < 0.0f && c.a > 0.99f)
      c = glm::mix(c, Color(0.86f, 0.9f, 1.0f, 1.0f), 0.8f);
    return c;
  });
}

std::shared_ptr<const platform::Sprite> TrailMark() {
  constexpr int kSize = 64;
  return platform::PaintSprite("Trail Mark", kSize, kSize, [](Vec2 p) {
    const float r = glm::length(p - Vec2(kSize * 0.5f)) / (kSize * 0.5f);
    return Color(1.0f, 1.0f, 1.0f, 0.7f * std::clamp(1.0f - r, 0.0f, 1.0f));
  });
}

}  // namespace market::art
