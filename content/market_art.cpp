#include "content/market_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/level_building.h"
#include "content/market_building.h"
#include "platform/enclosed_triangles.h"
#include "platform/mesh_primitives.h"
#include "platform/texture.h"

namespace market::art {

using building::kDepth;
using building::kLeftEnd;
using building::kRightEnd;
using building::kWallHeight;
using level::At;
using platform::Color;
using platform::Mat4;
using platform::Mesh;
using platform::Vec3;

namespace {

// The shell's own measures.
// The front is a low wall with a sign over the door: a tall one would hide the stands from a
// camera that looks in from the street.
constexpr float kFrontHeight = 1.1f;
// The floor's top is the level everything in the market stands on; the slab reaches down to
// just above the ground so their faces never share a plane.
constexpr float kFloorTop = 0.0f;
constexpr float kFloorThickness = 0.03f;
// Vertices right of this belong to the right wing; the door and its sign stay left of it.
constexpr float kSplit = 9.0f;
constexpr float kRightReach = 11.69f;  // right wing offset at weight 100
constexpr float kLeftReach = -7.17f;   // left wing offset at weight 100 (−12.9 at 180)

const Color kWallColor{0.96f, 0.87f, 0.70f, 1.0f};
const Color kTrimColor{0.80f, 0.38f, 0.25f, 1.0f};
const Color kFloorColor{0.93f, 0.88f, 0.80f, 1.0f};
const Color kSkirtColor{0.72f, 0.50f, 0.38f, 1.0f};

// Box spanning z from z0 to z1, x from x0 to x1 and y from 0 to height.
Mesh Slab(float x0, float x1, float z0, float z1, float height, Color color) {
  return platform::MakeBox({x1 - x0, height, z1 - z0}, color);
}
void AddSlab(Mesh& into, float x0, float x1, float z0, float z1, float y0, float height,
             Color color) {
  into.Append(Slab(x0, x1, z0, z1, height, color),
              At({(x0 + x1) * 0.5f, y0 + height * 0.5f, (z0 + z1) * 0.5f}));
}

// Moves each wing's vertices outward: the wings stretch, the middle stays.
void AddWingShapes(Mesh& mesh) {
  std::vector<Vec3> right(mesh.positions.size(), Vec3(0.0f));
  std::vector<Vec3> left(mesh.positions.size(), Vec3(0.0f));
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const float z = mesh.positions[i].z;
    if (z > kSplit + 0.5f) right[i].z = kRightReach;
    if (z < 0.5f) left[i].z = kLeftReach;
  }
  mesh.AddBlendShape("Widen Right", std::move(right));
  mesh.AddBlendShape("Widen Left", std::move(left));
}

}  // namespace

Mesh MarketShell() {
  Mesh shell;
  shell.name = "Market Shell";
  const float back = -kDepth * 0.5f;
  const float front = kDepth * 0.5f;
  AddSlab(shell, back, front, kLeftEnd, kRightEnd, kFloorTop - kFloorThickness, kFloorThickness,
          kFloorColor);
  AddSlab(shell, back - 0.3f, back, kLeftEnd, kRightEnd, 0.0f, kWallHeight, kWallColor);
  // A darker skirting strip grounds the walls on the pale floor.
  AddSlab(shell, back - 0.34f, back + 0.04f, kLeftEnd, kRightEnd, 0.0f, 0.25f, kSkirtColor);
  AddSlab(shell, back - 0.3f, back, kLeftEnd, kRightEnd, kWallHeight, 0.35f, kTrimColor);
  AddSlab(shell, back, front, kLeftEnd - 0.3f, kLeftEnd, 0.0f, kWallHeight, kWallColor);
  AddSlab(shell, back, front, kRightEnd, kRightEnd + 0.3f, 0.0f, kWallHeight, kWallColor);
  AddWingShapes(shell);
  return shell;
}

Mesh MarketFrontWalls() {
  Mesh walls;
  walls.name = "Market Front";
  const float front = kDepth * 0.5f;
  // Low wall parts either side of the door, capped with trim, and a sign on posts over the door.
  constexpr float kDoorLeft = 6.57f, kDoorRight = 8.38f;
  for (auto [z0, z1] :
       {std::pair{kLeftEnd - 0.3f, kDoorLeft}, std::pair{kDoorRight, kRightEnd + 0.3f}}) {
    AddSlab(walls, front, front + 0.3f, z0, z1, 0.0f, kFrontHeight, kWallColor);
    AddSlab(walls, front - 0.04f, front + 0.34f, z0, z1, kFrontHeight, 0.12f, kTrimColor);
  }
  for (float z : {kDoorLeft - 0.2f, kDoorRight + 0.2f})
    AddSlab(walls, front + 0.05f, front + 0.25f, z - 0.1f, z + 0.1f, 0.0f, kWallHeight, kTrimColor);
  AddSlab(walls, front, front + 0.3f, kDoorLeft - 0.6f, kDoorRight + 0.6f, kWallHeight - 0.1f, 0.7f,
          kTrimColor);
  AddWingShapes(walls);
  return walls;
}

Mesh ExtensionRoom() {
  Mesh room;
  room.name = "Extension Room";
  AddSlab(room, -3.0f, 3.0f, -2.0f, 2.0f, 0.0f, 2.6f, Color(0.90f, 0.80f, 0.62f, 1.0f));
  AddSlab(room, -3.2f, 3.2f, -2.2f, 2.2f, 2.6f, 0.3f, kTrimColor);
  return room;
}

namespace {

// What every decor stand has, whatever its awning's colour: the counter and its two posts, built
// once for the dozen stands of the market.
const Mesh& DecorStandBody() {
  static const Mesh body = [] {
    Mesh stand;
    stand.name = "Decor Stand";
    stand.Append(
        platform::MakeRoundedBox({1.6f, 0.9f, 0.8f}, 0.08f, 2, Color(0.62f, 0.42f, 0.26f, 1)),
        At({0.0f, 0.45f, 0.0f}));
    for (float x : {-0.75f, 0.75f})
      stand.Append(platform::MakeCylinder(0.05f, 2.0f, 6, Color(0.45f, 0.30f, 0.18f, 1)),
                   At({x, 1.0f, -0.35f}));
    return stand;
  }();
  return body;
}

}  // namespace

Mesh DecorStand(Color color) {
  Mesh stand = DecorStandBody();
  // The awning shades the front of the counter only: reaching back over the cashiers, it hid
  // their heads from the camera above.
  for (int i = 0; i < 4; ++i) {
    const Color stripe = i % 2 == 0 ? color : Color(1.0f);
    stand.Append(platform::MakeBox({0.42f, 0.08f, 0.7f}, stripe),
                 At({-0.63f + 0.42f * i, 2.0f, -0.2f}));
  }
  return stand;
}

Mesh CashDesk(Color color) {
  Mesh desk;
  desk.name = "Cash Desk";
  const Color wood{0.62f, 0.42f, 0.26f, 1};
  desk.Append(platform::MakeRoundedBox({1.6f, 0.9f, 0.8f}, 0.08f, 2, wood),
              At({0.0f, 0.45f, 0.0f}));
  // A band in the till's colour along the customers' side and a lighter top.
  desk.Append(platform::MakeBox({1.62f, 0.16f, 0.02f}, color), At({0.0f, 0.62f, -0.41f}));
  desk.Append(
      platform::MakeRoundedBox({1.7f, 0.06f, 0.9f}, 0.03f, 2, Color(0.93f, 0.88f, 0.78f, 1)),
      At({0.0f, 0.93f, 0.0f}));
  // The till itself: a dark body and its screen tilted toward whoever serves.
  const Color body{0.25f, 0.27f, 0.32f, 1};
  desk.Append(platform::MakeRoundedBox({0.5f, 0.18f, 0.4f}, 0.03f, 2, body),
              At({0.2f, 1.05f, 0.05f}));
  desk.Append(platform::MakeBox({0.4f, 0.26f, 0.04f}, body),
              glm::rotate(At({0.2f, 1.3f, 0.2f}), glm::radians(-20.0f), Vec3(1, 0, 0)));
  desk.Append(platform::MakeBox({0.34f, 0.2f, 0.01f}, Color(0.45f, 0.85f, 0.95f, 1)),
              glm::rotate(At({0.2f, 1.3f, 0.175f}), glm::radians(-20.0f), Vec3(1, 0, 0)));
  // A round sign on a post behind the first cashier's spot, the disc over its head where it reads
  // as a sign rather than something the cashier holds; beside the serving spot, which stays in
  // view.
  desk.Append(platform::MakeCylinder(0.04f, 2.0f, 6, Color(0.45f, 0.30f, 0.18f, 1)),
              At({-0.9f, 1.0f, 1.35f}));
  // A disc facing the hall, tipped back toward the camera above as the food stands' signs are, a
  // white face on a rim in the till's colour.
  const Mat4 facing = glm::rotate(At({-0.9f, 2.15f, 1.35f}), glm::radians(125.0f), Vec3(1, 0, 0));
  desk.Append(platform::MakeCylinder(0.32f, 0.05f, 16, color), facing);
  desk.Append(platform::MakeCylinder(0.24f, 0.07f, 16, Color(1.0f)), facing);
  return desk;
}

namespace {

// Which of a look's colours a part of the upper body wears.
enum class Tint { Shirt, Skin, Hair, Eye, Nose };

Color Tinted(Tint tint, const PersonLook& look) {
  switch (tint) {
    case Tint::Shirt:
      return look.shirt;
    case Tint::Skin:
      return look.skin;
    case Tint::Hair:
      return look.hair;
    case Tint::Eye:
      return {0.12f, 0.10f, 0.12f, 1.0f};
    case Tint::Nose:
      return look.skin * Color(0.95f, 0.85f, 0.8f, 1.0f);
  }
  return Color(1.0f);
}

struct BodyPart {
  platform::MeshPart part;
  Tint tint;
};

// In building order.
std::vector<BodyPart> UpperBodyParts() {
  const Color white(1.0f);
  std::vector<BodyPart> parts;
  parts.push_back(
      {{platform::MakeRoundedBox({0.5f, 0.62f, 0.32f}, 0.13f, 2, white), At({0.0f, 1.1f, 0.0f})},
       Tint::Shirt});
  // Sleeves to the elbows, then bare forearms and hands hanging at the sides.
  for (float side : {-1.0f, 1.0f}) {
    const Mat4 shoulder =
        glm::rotate(At({side * 0.31f, 1.28f, 0.0f}), glm::radians(side * 8.0f), Vec3(0, 0, 1));
    parts.push_back(
        {{platform::MakeCapsule(0.085f, 0.34f, 8, 3, white), shoulder * At({0.0f, -0.12f, 0.0f})},
         Tint::Shirt});
    parts.push_back(
        {{platform::MakeCapsule(0.07f, 0.3f, 8, 3, white), shoulder * At({0.0f, -0.36f, 0.0f})},
         Tint::Skin});
    parts.push_back(
        {{platform::MakeSphere(0.075f, 8, 4, white), shoulder * At({0.0f, -0.5f, 0.0f})},
         Tint::Skin});
  }
  parts.push_back(
      {{platform::MakeCylinder(0.08f, 0.12f, 8, white), At({0.0f, 1.44f, 0.0f})}, Tint::Skin});
  parts.push_back({{platform::MakeSphere(kHeadRadius, 14, 8, white), At(kHeadCentre)}, Tint::Skin});
  // Hair over the top and the back of the head leaves the face free.
  parts.push_back({{platform::MakeSphere(kHeadRadius + 0.02f, 14, 8, white),
                    At(kHeadCentre + Vec3(0.0f, 0.05f, -0.05f))},
                   Tint::Hair});
  for (float side : {-1.0f, 1.0f})
    parts.push_back({{platform::MakeSphere(0.032f, 6, 4, white),
                      At(kHeadCentre + Vec3(side * 0.08f, 0.0f, kHeadRadius - 0.02f))},
                     Tint::Eye});
  parts.push_back({{platform::MakeSphere(0.035f, 6, 4, white),
                    At(kHeadCentre + Vec3(0.0f, -0.06f, kHeadRadius))},
                   Tint::Nose});
  return parts;
}

// Legs and shoes are a few pixels wide on a phone: one bevel rounds them as well as two, with a
// third of the triangles, and every character on screen is drawn twice (lit and its shadow).
constexpr int kLimbRounding = 1;

std::vector<platform::MeshPart> TrouserParts(Color color) {
  std::vector<platform::MeshPart> parts;
  for (float side : {-1.0f, 1.0f})
    parts.push_back({platform::MakeRoundedBox({0.19f, 0.72f, 0.22f}, 0.06f, kLimbRounding, color),
                     At({side * 0.12f, 0.44f, 0.0f})});
  parts.push_back({platform::MakeRoundedBox({0.48f, 0.2f, 0.28f}, 0.06f, kLimbRounding, color),
                   At({0.0f, 0.82f, 0.0f})});
  return parts;
}

std::vector<platform::MeshPart> ShoeParts(Color color) {
  std::vector<platform::MeshPart> parts;
  for (float side : {-1.0f, 1.0f})
    parts.push_back({platform::MakeRoundedBox({0.17f, 0.11f, 0.32f}, 0.04f, kLimbRounding, color),
                     At({side * 0.12f, 0.055f, 0.04f})});
  return parts;
}

void Add(std::vector<platform::MeshPart>& parts, std::vector<platform::MeshPart> more) {
  parts.insert(parts.end(), std::make_move_iterator(more.begin()),
               std::make_move_iterator(more.end()));
}

}  // namespace

std::vector<Mesh> UpperBodies(std::span<const PersonLook> looks) {
  // The shape is the same for every look: it is built once, and each copy takes its colours.
  Mesh shape;
  shape.name = "Upper Body";
  struct Painted {
    std::size_t first;  // vertex
    Tint tint;
  };
  std::vector<Painted> painted;
  std::vector<BodyPart> parts = UpperBodyParts();
  std::vector<platform::MeshPart> solids;
  for (BodyPart& part : parts)
    solids.push_back(std::move(part.part));
  const std::vector<Mesh> shown = platform::WithoutEnclosed(solids);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    painted.push_back({shape.positions.size(), parts[i].tint});
    shape.Append(shown[i], solids[i].at);
  }
  std::vector<Mesh> bodies;
  bodies.reserve(looks.size());
  for (const PersonLook& look : looks) {
    Mesh& body = bodies.emplace_back(shape);
    for (std::size_t i = 0; i < painted.size(); ++i) {
      const std::size_t end = i + 1 < painted.size() ? painted[i + 1].first : body.colors.size();
      std::fill(body.colors.begin() + static_cast<std::ptrdiff_t>(painted[i].first),
                body.colors.begin() + static_cast<std::ptrdiff_t>(end),
                Tinted(painted[i].tint, look));
    }
  }
  return bodies;
}

Mesh UpperBody(const PersonLook& look) {
  return std::move(UpperBodies({&look, 1}).front());
}

std::vector<platform::MeshPart> PersonParts(const PersonLook& look, Color trousers, Color shoes) {
  std::vector<platform::MeshPart> parts;
  for (BodyPart& body : UpperBodyParts()) {
    body.part.mesh.SetColor(Tinted(body.tint, look));
    parts.push_back(std::move(body.part));
  }
  Add(parts, TrouserParts(trousers));
  Add(parts, ShoeParts(shoes));
  return parts;
}

Mesh Trousers(Color color) {
  return platform::JoinSolids(TrouserParts(color));
}

Mesh Shoes(Color color) {
  return platform::JoinSolids(ShoeParts(color));
}

std::vector<platform::MeshPart> ApronParts(Color color) {
  return {{platform::MakeBox({0.44f, 0.6f, 0.04f}, color), At({0.0f, 0.98f, 0.17f})},
          // The neck strap.
          {platform::MakeBox({0.3f, 0.05f, 0.05f}, color), At({0.0f, 1.36f, 0.12f})}};
}

Mesh Apron(Color color) {
  return platform::JoinSolids(ApronParts(color));
}

Mesh PlayerFigure() {
  const Color red{0.95f, 0.28f, 0.22f, 1.0f};
  std::vector<platform::MeshPart> parts =
      PersonParts({.skin = {0.98f, 0.80f, 0.64f, 1.0f},
                   .hair = {0.35f, 0.22f, 0.12f, 1.0f},
                   .shirt = {0.20f, 0.55f, 0.95f, 1.0f}},
                  {0.20f, 0.22f, 0.35f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f});
  // A cap with its peak to the front, so the facing reads from above.
  parts.push_back({platform::MakeSphere(kHeadRadius + 0.03f, 14, 6, red),
                   At(kHeadCentre + Vec3(0.0f, 0.07f, 0.0f))});
  parts.push_back({platform::MakeRoundedBox({0.34f, 0.04f, 0.24f}, 0.02f, 1, red),
                   At(kHeadCentre + Vec3(0.0f, 0.12f, 0.26f))});
  Mesh figure = platform::JoinSolids(parts);
  figure.name = "Player Figure";
  return figure;
}

Mesh Ground(platform::Vec2 size) {
  Mesh ground;
  // A little below the market's floor and the pads, so nothing on it shares its plane.
  ground.Append(platform::MakePlane(size, 8, Color(0.56f, 0.80f, 0.45f, 1.0f)),
                At({0.0f, -0.04f, 0.0f}));
  ground.name = "Ground";
  return ground;
}

namespace {

Mesh Tree(float height, Color leaves) {
  Mesh tree;
  const Color bark{0.55f, 0.38f, 0.26f, 1.0f};
  tree.Append(platform::MakeCylinder(0.16f, height * 0.4f, 5, bark), At({0, height * 0.2f, 0}));
  // Two stacked cones, the upper one smaller and lighter, read as a stylised pine.
  tree.Append(platform::MakeCone(height * 0.32f, height * 0.55f, 6, leaves),
              At({0, height * 0.55f, 0}));
  const Color tip{leaves.r * 1.12f, leaves.g * 1.1f, leaves.b * 1.05f, 1.0f};
  tree.Append(platform::MakeCone(height * 0.24f, height * 0.45f, 6, tip),
              At({0, height * 0.82f, 0}));
  return tree;
}

// The flat disc every ground shadow is stretched from.
Mesh ShadowDisc() {
  return platform::MakeCylinder(1.0f, 0.004f, 8, Color(0.46f, 0.65f, 0.41f, 1.0f));
}

// A darker patch of grass where the sun would put the shadow of something `height` tall, built
// into the scenery so the many trees cost nothing in the shadow pass.
Mesh GroundShadow(const Mesh& disc, float height, float width, Vec3 light) {
  const platform::Vec2 along = platform::Vec2(light.x, light.z) / std::max(-light.y, 0.35f);
  const float length = glm::length(along) * height;
  const platform::Vec2 centre = along * height * 0.45f;
  const float turn = std::atan2(along.x, along.y);
  Mat4 place = At({centre.x, -0.035f, centre.y});
  place = glm::rotate(place, turn, Vec3(0, 1, 0));
  place = glm::scale(place, Vec3(width, 1.0f, std::max(length * 0.55f, width)));
  Mesh shadow;
  shadow.Append(disc, place);
  return shadow;
}

Mesh Bush(float size, Color leaves) {
  Mesh bush;
  bush.Append(platform::MakeSphere(size, 7, 4, leaves), At({0, size * 0.55f, 0}));
  bush.Append(platform::MakeSphere(size * 0.7f, 7, 4, leaves),
              At({size * 0.8f, size * 0.4f, 0.2f}));
  return bush;
}

// Where the scenery may not go: the market at its widest, the parking rows and the road.
bool KeptClear(float x, float z) {
  const bool market = x > -27.0f && x < 23.0f && z > -3.0f && z < 13.0f;
  const bool parking = x < 15.0f && z > -25.0f && z <= -3.0f;
  const bool road = x >= 14.0f && z > -20.0f && z < 0.0f;
  return market || parking || road;
}

}  // namespace

Mesh Scenery(Vec3 light) {
  Mesh scenery;
  scenery.name = "Scenery";
  const Color greens[] = {
      {0.30f, 0.62f, 0.36f, 1.0f}, {0.36f, 0.70f, 0.34f, 1.0f}, {0.26f, 0.56f, 0.40f, 1.0f}};
  // A jittered grid: even cover without rows, the same every run.
  std::uint32_t seed = 12345u;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  const Mesh disc = ShadowDisc();
  // Sparse enough to stay cheap on a phone's GPU: each tree is a few dozen triangles.
  for (float gz = -34.0f; gz <= 36.0f; gz += 6.0f) {
    for (float gx = -44.0f; gx <= 44.0f; gx += 6.0f) {
      const float x = gx + (next() - 0.5f) * 4.5f;
      const float z = gz + (next() - 0.5f) * 4.5f;
      const float pick = next();
      const Color leaves = greens[static_cast<int>(next() * 2.99f)];
      if (KeptClear(x, z) || pick < 0.35f) continue;
      if (pick < 0.55f) {
        const float size = 0.5f + next() * 0.3f;
        scenery.Append(Bush(size, leaves), At({x, 0.0f, z}));
        scenery.Append(GroundShadow(disc, size * 1.1f, size * 1.2f, light), At({x, 0.0f, z}));
      } else {
        const float height = 2.6f + next() * 1.6f;
        scenery.Append(Tree(height, leaves), At({x, 0.0f, z}));
        scenery.Append(GroundShadow(disc, height, height * 0.3f, light), At({x, 0.0f, z}));
      }
    }
  }
  return scenery;
}

Mesh Road() {
  Mesh road;
  road.name = "Road";
  const Color asphalt{0.58f, 0.60f, 0.65f, 1.0f};
  const Color kerb{0.86f, 0.86f, 0.84f, 1.0f};
  // Its top stays below the parking lines and pads, clear of the ground plane under it. The lot
  // and the road meet edge to edge: overlapping, their tops would fight.
  road.Append(platform::MakeBox({90.0f, 0.02f, 19.8f}, asphalt), At({-31.0f, -0.03f, -13.1f}));
  road.Append(platform::MakeBox({68.0f, 0.02f, 3.6f}, asphalt), At({48.0f, -0.03f, -5.0f}));
  for (float side : {-1.0f, 1.0f})
    road.Append(platform::MakeBox({68.0f, 0.06f, 0.25f}, kerb),
                At({48.0f, -0.01f, -5.0f + side * 1.925f}));
  for (float x = 15.0f; x < 82.0f; x += 4.0f)
    road.Append(platform::MakeBox({1.8f, 0.02f, 0.18f}, Color(0.97f, 0.95f, 0.85f, 1.0f)),
                At({x, -0.015f, -5.0f}));
  return road;
}

Mesh Forecourt() {
  Mesh court;
  court.name = "Forecourt";
  // From the lot's edge to under the hall's floor, as wide as the market grows.
  constexpr float kNear = -3.2f, kFar = 2.3f, kLeft = -24.0f, kRight = 20.0f;
  constexpr float kTile = 1.25f;
  // Level with the road, whose edge it meets, and clear above the grass.
  constexpr float kTop = -0.021f;
  const Color light{0.90f, 0.85f, 0.77f, 1.0f}, dark{0.84f, 0.78f, 0.70f, 1.0f};
  int row = 0;
  for (float z = kNear + 0.3f; z < kFar; z += kTile, ++row) {
    const float depth = std::min(kTile, kFar - z);
    int column = 0;
    for (float x = kLeft; x < kRight; x += kTile, ++column)
      court.Append(platform::MakePlane({kTile, depth}, 1, (row + column) % 2 ? light : dark),
                   At({x + kTile * 0.5f, kTop, z + depth * 0.5f}));
  }
  // The kerb along the lot, a little raised.
  court.Append(platform::MakeBox({kRight - kLeft, 0.06f, 0.3f}, Color(0.74f, 0.73f, 0.72f, 1.0f)),
               At({(kLeft + kRight) * 0.5f, kTop + 0.0f, kNear + 0.15f}));
  return court;
}

Mesh BoostArrow() {
  Mesh arrow;
  arrow.name = "Boost Arrow";
  // Two chevrons pointing up, standing in the plane that faces the camera: "faster" at a glance,
  // where a solid arrow pointing down read as a pin stuck in the wall behind.
  const Color green{0.35f, 0.95f, 0.35f, 1.0f}, rim{1.0f, 1.0f, 1.0f, 1.0f};
  constexpr float kSize = 1.4f;  // read from across the hall
  for (float y : {0.0f, 0.3f * kSize})
    for (float side : {-1.0f, 1.0f}) {
      const Mat4 stroke = glm::rotate(At({side * 0.12f * kSize, y, 0.0f}),
                                      -side * glm::radians(40.0f), Vec3(0, 0, 1));
      arrow.Append(platform::MakeBox(Vec3(0.36f, 0.14f, 0.1f) * kSize, rim), stroke);
      arrow.Append(platform::MakeBox(Vec3(0.32f, 0.09f, 0.12f) * kSize, green), stroke);
    }
  return arrow;
}

Mesh UpgradeArrow() {
  Mesh arrow;
  arrow.name = "Upgrade Arrow";
  // A solid head on a shaft, green in a white rim: seen from the steep camera a cone read as a
  // green blob, while a flat arrow facing the camera says "up" on any pad.
  const Color green{0.2f, 0.85f, 0.3f, 1.0f}, rim{1.0f, 1.0f, 1.0f, 1.0f};
  constexpr float kHead = 2.0f;  // the head's corners from its centre
  // The shaft reaches into the head; the whole stands from about -2.9 to 2.9.
  constexpr float kHeadY = 0.85f, kShaftY = -1.35f;
  constexpr Vec3 kShaft{1.3f, 3.0f, 0.0f};
  constexpr float kRim = 0.35f;
  // A three-sided cylinder turned onto the view axis is a triangle with a corner up.
  const Mat4 head = glm::rotate(At({0.0f, kHeadY, 0.0f}), glm::radians(-90.0f), Vec3(1, 0, 0));
  // The rim is thinner, so the green stands in front of it from either side.
  const auto layer = [&](float grow, float depth, Color color) {
    arrow.Append(platform::MakeCylinder(kHead + 2.0f * grow, depth, 3, color), head);
    arrow.Append(platform::MakeBox(kShaft + Vec3(2.0f * grow, 2.0f * grow, depth), color),
                 At({0.0f, kShaftY, 0.0f}));
  };
  layer(kRim, 0.8f, rim);
  layer(0.0f, 1.0f, green);
  return arrow;
}

namespace {

// A "$" of strokes, as a sign painter would letter it small: an S of three bars and two
// uprights, crossed by one vertical line; `height` tall, lying flat in the x-z plane.
Mesh DollarMark(float height, Color ink) {
  Mesh mark;
  const float w = height * 0.55f, t = height * 0.14f, half = height * 0.5f;
  for (float z : {-half + t * 0.5f, 0.0f, half - t * 0.5f})
    mark.Append(platform::MakeBox({w, 0.004f, t}, ink), At({0.0f, 0.0f, z}));
  // Upper stroke on the left, lower on the right, seen from the camera at the bill's -z side.
  mark.Append(platform::MakeBox({t, 0.004f, half}, ink), At({(w - t) * 0.5f, 0.0f, half * 0.5f}));
  mark.Append(platform::MakeBox({t, 0.004f, half}, ink), At({-(w - t) * 0.5f, 0.0f, -half * 0.5f}));
  mark.Append(platform::MakeBox({t * 0.6f, 0.004f, height * 1.25f}, ink));
  return mark;
}

}  // namespace

Mesh MoneyBundle() {
  Mesh bundle;
  bundle.name = "Money Bundle";
  const Color paper{0.45f, 0.78f, 0.42f, 1.0f};
  const Color edge{0.32f, 0.62f, 0.32f, 1.0f};
  // Six notes a little out of line, so the wad reads as many bills, not one block; stacked at
  // the till's scale, one wad's top meets the next layer's bottom.
  constexpr int kNotes = 6;
  constexpr float kNote = 0.2f / kNotes;
  const float shifts[kNotes] = {0.0f, 0.012f, -0.01f, 0.006f, -0.004f, 0.008f};
  for (int i = 0; i < kNotes; ++i)
    bundle.Append(platform::MakeBox({0.42f, kNote, 0.24f}, i % 2 ? paper : edge),
                  At({shifts[i], kNote * (i + 0.5f), shifts[kNotes - 1 - i]}));
  const float top = kNote * kNotes;
  // The top note's lighter frame and face, then its mark.
  bundle.Append(platform::MakeBox({0.36f, 0.004f, 0.18f}, {0.62f, 0.88f, 0.58f, 1.0f}),
                At({shifts[kNotes - 1], top + 0.002f, shifts[0]}));
  bundle.Append(DollarMark(0.12f, {0.18f, 0.45f, 0.2f, 1.0f}),
                At({shifts[kNotes - 1], top + 0.005f, shifts[0]}));
  // The paper band round the middle.
  bundle.Append(platform::MakeBox({0.07f, top + 0.012f, 0.25f}, {0.96f, 0.93f, 0.82f, 1.0f}),
                At({0.12f, (top + 0.012f) * 0.5f, 0.0f}));
  return bundle;
}

std::shared_ptr<const platform::Sprite> SoftRing(const char* name, float worldSize) {
  constexpr int kSize = 128;
  auto texture =
      platform::Texture::Painted(name, kSize, kSize, [](int y, std::span<std::uint8_t> row) {
        platform::PaintShapeRow(row, y, Color(1.0f), [](int x, int y) {
          // Brightest at 80% of the radius, fading inward over a wide band and outward quickly.
          const float r = glm::length(platform::Vec2(x + 0.5f, y + 0.5f) - 64.0f) / 64.0f;
          const float d = r - 0.8f;
          return std::exp(-d * d / (d < 0.0f ? 0.02f : 0.004f));
        });
      });
  return std::make_shared<platform::Sprite>(name, texture,
                                            platform::TextureRect{0, 0, kSize, kSize},
                                            platform::Vec2(0.5f), kSize / worldSize);
}

}  // namespace market::art
