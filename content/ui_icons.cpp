/*
 * Draws the overlay's icons as 128 by 128 sprites, worked out pixel by pixel from signed
 * distances. Each icon function lists coloured layers: the shape helpers turn centres, sizes and
 * corners into a distance and a bounding box, Tile and On put a round backdrop underneath, and
 * Paint blends the list from first to last, so a later layer covers an earlier one. Coordinates
 * are pixels, laid out with y growing upward: the ice cream's cone has its tip at y 14 and its
 * scoops above it.
 */
#include "content/ui_icons.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/callback.h"
#include "platform/sprite_shapes.h"

namespace market::icons {
namespace {

using platform::Color;
using platform::Vec2;

constexpr int kSize = 128;
const Vec2 kMiddle(kSize * 0.5f);
// The anti-aliased edge reaches half a pixel outside a shape; a whole one leaves room for rounding.
constexpr float kEdge = 1.0f;
// Stands for no limit: it lies far beyond the canvas, so a shape that gives no box is worked out
// at every pixel, and the corner search in Polygon starts from values the first corner replaces.
constexpr float kFar = 1e9f;

// A shape by its signed distance in pixels: negative inside, so the edge is anti-aliased over a
// pixel wherever it falls. `low` and `high` box every point its edge reaches: a layer leaves the
// pixels outside untouched, and painting skips them.
struct Shape {
  // Has to change by about one per pixel near the edge: Paint turns it straight into coverage, so
  // a scaled distance would blur or harden the outline.
  platform::Callback<float(Vec2)> distance;
  Vec2 low{-kFar};
  Vec2 high{kFar};

  bool Reaches(Vec2 p) const {
    return p.x >= low.x && p.y >= low.y && p.x <= high.x && p.y <= high.y;
  }
};

// The box of everything within `radius` of the points between `low` and `high`, and the edge.
Shape Within(platform::Callback<float(Vec2)> distance, Vec2 low, Vec2 high, float radius) {
  const Vec2 margin(radius + kEdge);
  return {std::move(distance), low - margin, high + margin};
}

struct Layer {
  Shape shape;
  Color color;
};

// The centre serves as both ends of the box, so the radius alone sets its size: centre 64 with
// radius 62 and the edge of 1 is boxed from 1 to 127.
Shape Circle(Vec2 centre, float radius) {
  return Within([=](Vec2 p) { return glm::length(p - centre) - radius; }, centre, centre, radius);
}

// `half` is half the width and height: centre {64, 48} with half {40, 20} spans x 24 to 104 and y
// 28 to 68. The rounding is taken off the size and added back as a radius, so it never enlarges
// the box; keep it within the smaller half.
Shape Box(Vec2 centre, Vec2 half, float round = 0.0f) {
  return Within(
      [=](Vec2 p) {
        const Vec2 q = glm::abs(p - centre) - (half - Vec2(round));
        // The first term counts outside and the second, the negative depth, inside; the other is
        // zero. With a half of {10, 10} and no rounding, a point 3 right of and 4 above a corner
        // gives 5, and the centre gives -10.
        return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
      },
      centre - half, centre + half, 0.0f);
}

// A stroke from a to b with round ends.
Shape Capsule(Vec2 a, Vec2 b, float radius) {
  return Within(
      [=](Vec2 p) {
        const Vec2 ab = b - a;
        // Where the nearest point of the stroke lies, 0 at a and 1 at b; the clamp is what rounds
        // the ends. From (0, 0) to (10, 0), the point (13, 4) gives 1.3, held at 1, so it is 5
        // from the line before the radius comes off. The ends must differ, or this divides zero by
        // zero.
        const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::length(p - (a + ab * t)) - radius;
      },
      glm::min(a, b), glm::max(a, b), radius);
}

// The radius runs along the middle of the band: radius 34 with thickness 7 fills from 30.5 to
// 37.5.
Shape Ring(Vec2 centre, float radius, float thickness) {
  return Within(
      [=](Vec2 p) { return std::abs(glm::length(p - centre) - radius) - thickness * 0.5f; }, centre,
      centre, radius + thickness * 0.5f);
}

// The inside of a convex polygon given counter-clockwise. Grown, a sharp corner moves out
// further than the edges do, along its mitre: the box holds the grown corners.
Shape Polygon(std::vector<Vec2> corners) {
  std::vector<Vec2> outward;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
    // The edge turned a quarter clockwise, which points outward only for counter-clockwise
    // corners. Two equal neighbours would leave an edge of no length, which cannot be normalised.
    outward.push_back(glm::normalize(Vec2(b.y - a.y, a.x - b.x)));
  }
  Vec2 low(kFar), high(-kFar);
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vec2 before = outward[(i + corners.size() - 1) % corners.size()], after = outward[i];
    // At a right angle the dot product is 0 and the corner moves by one edge along both normals.
    // At the tip of the pizza slice it is about -0.56, so the tip moves about 2.1 pixels, from y
    // 20 to 17.9.
    const Vec2 grown = corners[i] + (before + after) * (kEdge / (1.0f + glm::dot(before, after)));
    low = glm::min(low, grown);
    high = glm::max(high, grown);
  }
  return {[corners = std::move(corners), outward = std::move(outward)](Vec2 p) {
            float d = -1e9f;
            for (std::size_t i = 0; i < corners.size(); ++i)
              d = std::max(d, glm::dot(p - corners[i], outward[i]));
            // The farthest edge line decides, since a point is inside only when it is behind them
            // all. This holds for convex outlines alone.
            return d;
          },
          low, high};
}

// Where both shapes are.
Shape Both(Shape a, Shape b) {
  // The larger distance is negative only where both are. If the boxes do not meet, `low` passes
  // `high` and Reaches refuses every pixel.
  return {[=](Vec2 p) { return std::max(a.distance(p), b.distance(p)); }, glm::max(a.low, b.low),
          glm::min(a.high, b.high)};
}

// The first shape less the second.
Shape Cut(Shape a, Shape b) {
  // Negating a distance swaps inside and outside. Cutting only takes away, so the first shape's
  // box still holds the result.
  return {[=](Vec2 p) { return std::max(a.distance(p), -b.distance(p)); }, a.low, a.high};
}

std::shared_ptr<const platform::Sprite> Paint(std::string name, std::vector<Layer> layers) {
  return platform::PaintSprite(std::move(name), kSize, kSize, [layers = std::move(layers)](Vec2 p) {
    // Premultiplied while layering, so soft edges over soft edges stay clean.
    platform::Vec4 out(0.0f);
    for (const Layer& layer : layers) {
      if (!layer.shape.Reaches(p)) continue;
      // Distance becomes coverage: 0 on the outline gives 0.5, half a pixel inside gives 1 and
      // half a pixel outside gives 0.
      const float a = std::clamp(0.5f - layer.shape.distance(p), 0.0f, 1.0f) * layer.color.a;
      // The new layer takes its share and leaves the rest to what lies below: white at half
      // coverage over an opaque tile gives the average of the two colours, still with alpha 1.
      out = platform::Vec4(platform::Vec3(layer.color) * a, a) + out * (1.0f - a);
    }
    // Undoes the premultiplying for the sprite. A pixel no layer touched has alpha 0 and must not
    // be divided by it.
    return out.a > 0.0f ? Color(platform::Vec3(out) / out.a, out.a) : Color(0.0f);
  });
}

// The round tile under an icon, with a lighter rim.
std::vector<Layer> Tile(Color color) {
  // Goes 45 percent of the way to white, so a channel of 0.82 becomes 0.901. The face, 6 pixels
  // smaller in radius, leaves the rim showing as a band.
  const Color rim(glm::mix(platform::Vec3(color), platform::Vec3(1.0f), 0.45f), 1.0f);
  return {{Circle(kMiddle, 62.0f), rim}, {Circle(kMiddle, 56.0f), color}};
}

std::vector<Layer> On(std::vector<Layer> tile, const std::vector<Layer>& glyph) {
  // The glyph goes after the tile, or the tile would cover it.
  tile.insert(tile.end(), glyph.begin(), glyph.end());
  return tile;
}

const Color kWhite(1.0f);
const Color kInk(0.16f, 0.17f, 0.24f, 1.0f);
const Color kBun(0.93f, 0.66f, 0.30f, 1.0f);
const Color kCrust(0.84f, 0.55f, 0.24f, 1.0f);

}  // namespace

// The top bun is a circle cut flat at y 60, which leaves a dome up to y 100.
std::shared_ptr<const platform::Sprite> Burger() {
  return Paint("Burger Icon", On(Tile({0.98f, 0.87f, 0.62f, 1}),
                                 {{Both(Circle({64, 60}, 40), Box({64, 90}, {44, 30})), kBun},
                                  {Circle({50, 86}, 2.5f), kWhite},
                                  {Circle({68, 92}, 2.5f), kWhite},
                                  {Circle({80, 82}, 2.5f), kWhite},
                                  {Box({64, 62}, {42, 6}, 5), {0.35f, 0.78f, 0.30f, 1}},
                                  {Box({64, 52}, {40, 8}, 7), {0.48f, 0.24f, 0.12f, 1}},
                                  {Box({64, 36}, {38, 8}, 7), kBun}}));
}

// The mustard strokes share end points, so their round ends close the zigzag. The front of the bun
// comes last, to overlap the lower edge of the sausage.
std::shared_ptr<const platform::Sprite> HotDog() {
  return Paint("Hot Dog Icon", On(Tile({0.99f, 0.80f, 0.76f, 1}),
                                  {{Capsule({30, 54}, {98, 54}, 18), kBun},
                                   {Capsule({24, 64}, {104, 64}, 11), {0.80f, 0.26f, 0.18f, 1}},
                                   {Capsule({36, 72}, {48, 64}, 3), {1.0f, 0.85f, 0.15f, 1}},
                                   {Capsule({48, 64}, {60, 72}, 3), {1.0f, 0.85f, 0.15f, 1}},
                                   {Capsule({60, 72}, {72, 64}, 3), {1.0f, 0.85f, 0.15f, 1}},
                                   {Capsule({72, 64}, {84, 72}, 3), {1.0f, 0.85f, 0.15f, 1}},
                                   {Capsule({30, 44}, {98, 44}, 12), kCrust}}));
}

std::shared_ptr<const platform::Sprite> Pizza() {
  const Shape slice = Polygon({{64, 20}, {102, 92}, {26, 92}});
  return Paint("Pizza Icon", On(Tile({0.99f, 0.90f, 0.66f, 1}),
                                {{slice, {1.0f, 0.80f, 0.30f, 1}},
                                 {Capsule({26, 94}, {102, 94}, 8), kCrust},
                                 {Circle({64, 70}, 8), {0.82f, 0.20f, 0.16f, 1}},
                                 {Circle({50, 82}, 6), {0.82f, 0.20f, 0.16f, 1}},
                                 {Circle({78, 82}, 6), {0.82f, 0.20f, 0.16f, 1}},
                                 {Circle({64, 44}, 5), {0.82f, 0.20f, 0.16f, 1}}}));
}

// The lower scoop reaches down to y 54 and hides the cone's flat top at y 66, so it has to follow
// the cone and its lines.
std::shared_ptr<const platform::Sprite> IceCream() {
  return Paint("Ice Cream Icon", On(Tile({0.82f, 0.90f, 0.99f, 1}),
                                    {{Polygon({{64, 14}, {88, 66}, {40, 66}}), kBun},
                                     {Capsule({52, 56}, {70, 36}, 1.5f), kCrust},
                                     {Capsule({60, 62}, {78, 44}, 1.5f), kCrust},
                                     {Circle({64, 78}, 24), {1.0f, 0.62f, 0.76f, 1}},
                                     {Circle({64, 98}, 15), {1.0f, 0.95f, 0.88f, 1}},
                                     {Circle({66, 112}, 5), {0.86f, 0.16f, 0.24f, 1}}}));
}

std::shared_ptr<const platform::Sprite> CashRegister() {
  return Paint("Cash Register Icon",
               On(Tile({0.78f, 0.93f, 0.80f, 1}),
                  {{Box({64, 48}, {40, 20}, 6), {0.20f, 0.55f, 0.30f, 1}},
                   {Polygon({{32, 66}, {96, 66}, {86, 92}, {42, 92}}), {0.26f, 0.66f, 0.36f, 1}},
                   {Box({64, 82}, {16, 6}, 2), {0.80f, 1.0f, 0.84f, 1}},
                   {Box({64, 44}, {22, 4}, 2), {0.12f, 0.36f, 0.20f, 1}},
                   {Box({64, 100}, {14, 6}, 2), kWhite}}));
}

// Shoulders and hair are circles clipped by boxes: the hair keeps only what lies above y 92, and
// is painted after the head so that it covers the top.
std::shared_ptr<const platform::Sprite> Cashier() {
  const Color shirt(0.95f, 0.55f, 0.20f, 1.0f);
  return Paint(
      "Cashier Icon",
      On(Tile({1.0f, 0.88f, 0.72f, 1}),
         {{Both(Circle({64, 30}, 38), Box({64, 38}, {40, 24})), shirt},
          {Box({64, 36}, {14, 26}, 4), kWhite},
          {Circle({64, 82}, 22), {0.96f, 0.78f, 0.62f, 1}},
          {Both(Circle({64, 88}, 23), Box({64, 104}, {24, 12})), {0.36f, 0.22f, 0.14f, 1}}}));
}

// The hub comes last, to cover the point where the two hands meet.
std::shared_ptr<const platform::Sprite> ServicedTime() {
  const Vec2 c(64, 62);
  return Paint("Serviced Time Icon", On(Tile({0.74f, 0.86f, 0.99f, 1}),
                                        {{Box({64, 104}, {10, 6}, 2), kInk},
                                         {Circle(c, 36), kWhite},
                                         {Ring(c, 34, 7), kInk},
                                         {Capsule(c, {64, 86}, 4), kInk},
                                         {Capsule(c, {82, 56}, 4), {0.90f, 0.25f, 0.20f, 1}},
                                         {Circle(c, 5), kInk}}));
}

// The hole is painted rather than cut, in the tile's own colour, so the two colours must change
// together.
std::shared_ptr<const platform::Sprite> ItemPrice() {
  const Color green(0.16f, 0.56f, 0.24f, 1.0f);
  // A price tag with its hole, and a dollar sign stroked on it.
  return Paint("Item Price Icon",
               On(Tile({0.80f, 0.95f, 0.78f, 1}),
                  {{Polygon({{40, 28}, {92, 28}, {92, 84}, {66, 106}, {40, 84}}), green},
                   {Circle({66, 88}, 6), {0.80f, 0.95f, 0.78f, 1}},
                   {Cut(Ring({66, 62}, 10, 6), Box({56, 56}, {10, 6})), kWhite},
                   {Cut(Ring({66, 46}, 10, 6), Box({76, 52}, {10, 6})), kWhite},
                   {Capsule({66, 28}, {66, 78}, 3), kWhite}}));
}

std::shared_ptr<const platform::Sprite> Parking() {
  // The ring's band lies 10 to 22 pixels from y 78, so the bars at y 88 to 100 and 56 to 68 meet
  // it flush. The cut takes the ring's left side, up to x 56, out of the letter.
  const Color blue(0.18f, 0.42f, 0.86f, 1.0f);
  // The letter P of a parking sign: a stem and a bowl.
  const Shape bowl = Cut(Ring({66, 78}, 16, 12), Box({44, 78}, {12, 24}));
  return Paint("Parking Icon",
               On(Tile({0.78f, 0.86f, 0.99f, 1}), {{Box(kMiddle, {38, 38}, 12), blue},
                                                   {Box({52, 64}, {6, 28}), kWhite},
                                                   {Box({60, 94}, {10, 6}), kWhite},
                                                   {Box({60, 62}, {10, 6}), kWhite},
                                                   {bowl, kWhite}}));
}

// Cars stand midway between the lines at x 30, 64 and 98, with 2 pixels free on either side.
std::shared_ptr<const platform::Sprite> ParkingPlaces() {
  const Color car(0.90f, 0.30f, 0.25f, 1.0f);
  return Paint("Parking Places Icon", On(Tile({0.86f, 0.88f, 0.94f, 1}),
                                         {{Box({30, 64}, {3, 34}), kWhite},
                                          {Box({98, 64}, {3, 34}), kWhite},
                                          {Box({64, 64}, {3, 34}), kWhite},
                                          {Box({47, 64}, {12, 22}, 6), car},
                                          {Box({47, 70}, {9, 6}, 2), {0.80f, 0.92f, 1.0f, 1}},
                                          {Box({81, 64}, {12, 22}, 6), {0.25f, 0.55f, 0.90f, 1}},
                                          {Box({81, 70}, {9, 6}, 2), {0.80f, 0.92f, 1.0f, 1}}}));
}

// The boxes cut away the left of both rings, leaving arcs that open out from the horn's mouth.
std::shared_ptr<const platform::Sprite> Advertising() {
  const Color horn(0.90f, 0.26f, 0.45f, 1.0f);
  return Paint("Advertising Icon",
               On(Tile({0.99f, 0.80f, 0.86f, 1}),
                  {{Box({38, 64}, {8, 12}, 3), kInk},
                   {Polygon({{44, 54}, {80, 34}, {80, 94}, {44, 74}}), horn},
                   {Box({82, 64}, {5, 32}, 3), kInk},
                   {Capsule({48, 50}, {56, 34}, 5), kInk},
                   {Cut(Ring({84, 64}, 18, 5), Box({70, 64}, {16, 40})), kInk},
                   {Cut(Ring({84, 64}, 30, 5), Box({66, 64}, {22, 50})), kInk}}));
}

std::shared_ptr<const platform::Sprite> Gear() {
  constexpr int kTeeth = 8;
  const auto teeth = [](Vec2 p) {
    const Vec2 d = p - kMiddle;
    const float angle = std::atan2(d.y, d.x);
    // Eight teeth stand 45 degrees apart: a pixel at 100 degrees is nearest to tooth 2, at 90, and
    // is measured at 10 degrees.
    const float sector = 2.0f * std::numbers::pi_v<float> / kTeeth;
    // Turned into the nearest tooth's frame, each tooth is the same upright box.
    const float a = angle - sector * std::round(angle / sector);
    const float r = glm::length(d);
    const Vec2 q(r * std::cos(a), r * std::sin(a));
    // The tooth spans 34 to 58 pixels from the middle and is 20 wide. Its root starts inside the
    // 44 pixel disc, so no gap shows between them.
    const Vec2 e = glm::abs(q - Vec2(46.0f, 0.0f)) - Vec2(12.0f, 10.0f);
    return glm::length(glm::max(e, Vec2(0.0f))) + std::min(std::max(e.x, e.y), 0.0f);
  };
  const Shape body{[teeth](Vec2 p) {
    const float rim = glm::length(p - kMiddle) - 44.0f;
    // Inside the rim, or well past the tips (58.9 px out), a pixel is wholly in or out whatever
    // the teeth do: they are worked out only in the band between.
    if (rim < -1.0f || rim > 17.0f) return rim;
    // The smaller distance joins two shapes: a pixel is in the gear when it is in the disc or in a
    // tooth.
    return std::min(teeth(p), rim);
  }};
  return Paint("Gear", {{Cut(body, Circle(kMiddle, 18.0f)), kWhite}});
}

}  // namespace market::icons
