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

// A round-ended stroke or a rounded box, with the box it fills: further out than `reach` from
// that box, its distance is more than `reach` (plus a pixel, for rounding), so painting need
// not work it out there.
struct Part {
  static constexpr float kFar = 1e9f;
  // Far more than the rounding in a distance.
  static constexpr float kSlack = 0.01f;

  static constexpr Part Stroke(Vec2 a, Vec2 b, float r) {
    return {a,
            b,
            r,
            false,
            {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r},
            {std::max(a.x, b.x) + r, std::max(a.y, b.y) + r}};
  }
  static constexpr Part Box(Vec2 centre, Vec2 half, float r) {
    return {centre,
            half,
            r,
            true,
            {centre.x - half.x, centre.y - half.y},
            {centre.x + half.x, centre.y + half.y}};
  }

  [[gnu::always_inline]] float Distance(Vec2 p) const {
    return box ? RoundedBox(p, a, b, r) : Capsule(p, a, b, r);
  }
  // Asked up to 14 times a pixel: inlined even where the build is made for size.
  [[gnu::always_inline]] bool Near(Vec2 p, float reach) const {
    const float margin = reach + 1.0f;
    return p.x > low.x - margin && p.y > low.y - margin && p.x < high.x + margin &&
           p.y < high.y + margin;
  }

  // A stroke from a to b, or a box round a with half-size b; r is the stroke's radius or the
  // box's corner radius.
  Vec2 a, b;
  float r;
  bool box;
  // The box the part lies in, worked out once: every pixel asks several parts whether it is near.
  Vec2 low, high;
};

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
  // Wholly inside, an opaque fill hides the rim and what is below.
  if (Coverage(d) >= 1.0f && fill.a >= 1.0f) return Color(platform::Vec3(fill), 1.0f);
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
    // The soft shadow fades out 5 px from the hand.
    constexpr float kShadowReach = 5.0f;
    // Seen from the back: the index finger up, the other three folded into a fist beside it
    // and the thumb across their front.
    static constexpr Part palm = Part::Box({146, 96}, {66, 58}, 36);
    static constexpr Part index = Part::Stroke({92, 132}, {92, 216}, 27);
    static constexpr Part middle = Part::Stroke({140, 146}, {140, 100}, 23);
    static constexpr Part ring = Part::Stroke({182, 140}, {182, 100}, 22);
    static constexpr Part little = Part::Stroke({216, 122}, {216, 92}, 18);
    static constexpr Part thumb = Part::Stroke({84, 88}, {156, 106}, 22);
    static constexpr Part cuffBox = Part::Box({150, 28}, {62, 22}, 10);
    static constexpr Part nail = Part::Stroke({92, 212}, {92, 224}, 10);
    static constexpr std::array kShadowed{palm, index, middle, ring, little, cuffBox};
    // Away from a part its layer is clear and leaves the pixel as it is.
    const auto distance = [p](const Part& part) {
      return part.Near(p, 0.0f) ? part.Distance(p) : Part::kFar;
    };
    const float dCuff = distance(cuffBox), dPalm = distance(palm), dLittle = distance(little),
                dRing = distance(ring), dMiddle = distance(middle), dIndex = distance(index),
                dThumb = distance(thumb);
    // Well inside a part, its layer is its fill whatever lies below: no shadow shows there.
    const float deepest = std::min({dCuff, dPalm, dLittle, dRing, dMiddle, dIndex, dThumb});
    Color c(0.0f);
    if (deepest >= -kRim - 0.5f - Part::kSlack) {
      // A soft shadow of the whole hand, down and to the right.
      const Vec2 s = p - Vec2(8.0f, -9.0f);
      float whole = Part::kFar;
      for (const Part& part : kShadowed)
        if (part.Near(s, kShadowReach)) whole = std::min(whole, part.Distance(s));
      const float shadow = 0.3f * std::clamp(0.5f - whole / 10.0f, 0.0f, 1.0f);
      if (shadow > 0.0f) c = Color(0.05f, 0.06f, 0.12f, shadow);
    }
    const auto layer = [&](float d, Color fill) {
      if (d < Part::kFar) c = Outlined(c, d + kRim, fill, kInk, kRim);
    };
    layer(dCuff, cuff);
    layer(dPalm, shade);
    layer(dLittle, glove);
    layer(dRing, glove);
    layer(dMiddle, glove);
    layer(dIndex, glove);
    layer(dThumb, glove);
    // A pale nail near the fingertip.
    if (nail.Near(p, 0.0f) && nail.Distance(p) < 0.0f && c.a > 0.99f)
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
