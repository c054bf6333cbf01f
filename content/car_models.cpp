#include "content/car_models.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/level_building.h"
#include "platform/enclosed_triangles.h"
#include "platform/mesh_primitives.h"

namespace market::art {
namespace {

using level::At;
using platform::Color;
using platform::Mat4;
using platform::Mesh;
using platform::Vec3;

const Color kGlass{0.55f, 0.75f, 0.9f, 1.0f};
const Color kTyre{0.12f, 0.12f, 0.14f, 1.0f};
const Color kHub{0.75f, 0.75f, 0.78f, 1.0f};
const Color kLamp{1.0f, 0.95f, 0.7f, 1.0f};
const Color kTail{0.9f, 0.15f, 0.1f, 1.0f};

// Proportions of a model: length runs along z, the nose at −z.
struct Shape {
  float length, width, bodyHeight, rideHeight;
  float cabinLength, cabinHeight, cabinShift;  // shift > 0 moves the cabin toward the tail
  float wheelRadius;
};

Shape ShapeOf(CarKind kind) {
  switch (kind) {
    case CarKind::Hatchback:
      return {3.4f, 1.7f, 0.55f, 0.3f, 1.9f, 0.6f, 0.35f, 0.32f};
    case CarKind::Sedan:
      return {4.2f, 1.8f, 0.5f, 0.3f, 2.1f, 0.55f, 0.1f, 0.34f};
    case CarKind::Van:
      return {4.4f, 1.9f, 0.8f, 0.35f, 3.3f, 0.85f, 0.45f, 0.36f};
    case CarKind::Pickup:
      return {4.6f, 1.9f, 0.6f, 0.4f, 1.5f, 0.65f, -0.6f, 0.4f};
  }
  return {};
}

void AddWheel(std::vector<platform::MeshPart>& parts, Vec3 at, float radius) {
  // Cylinders stand along y; a quarter turn about z lays the axle across the car.
  const Mat4 axle = glm::rotate(At(at), glm::half_pi<float>(), Vec3(0, 0, 1));
  parts.push_back({platform::MakeCylinder(radius, 0.28f, 14, kTyre), axle});
  parts.push_back({platform::MakeCylinder(radius * 0.5f, 0.3f, 10, kHub), axle});
}

}  // namespace

float CarHalfWidth(CarKind kind) {
  return ShapeOf(kind).width * 0.5f;
}

float CarDoorHinge(CarKind kind) {
  const Shape s = ShapeOf(kind);
  return s.cabinShift - s.cabinLength * 0.5f + 0.1f;
}

Mesh CarBody(CarKind kind, Color paint) {
  const Shape s = ShapeOf(kind);
  std::vector<platform::MeshPart> parts;
  const float bodyY = s.rideHeight + s.bodyHeight * 0.5f;
  parts.push_back({platform::MakeRoundedBox({s.width, s.bodyHeight, s.length}, 0.12f, 2, paint),
                   At({0, bodyY, 0})});
  const float cabinY = s.rideHeight + s.bodyHeight + s.cabinHeight * 0.5f;
  parts.push_back(
      {platform::MakeRoundedBox({s.width * 0.9f, s.cabinHeight, s.cabinLength}, 0.1f, 2, paint),
       At({0, cabinY, s.cabinShift})});
  // Windows: a band of glass just proud of the cabin on every side.
  parts.push_back(
      {platform::MakeBox({s.width * 0.92f, s.cabinHeight * 0.55f, s.cabinLength * 0.8f}, kGlass),
       At({0, cabinY + 0.05f, s.cabinShift})});
  parts.push_back(
      {platform::MakeBox({s.width * 0.8f, s.cabinHeight * 0.55f, s.cabinLength * 0.92f}, kGlass),
       At({0, cabinY + 0.05f, s.cabinShift})});
  if (kind == CarKind::Pickup) {
    // The open bed behind the cabin: a dark floor between two low rails.
    const float bedZ = s.cabinShift + s.cabinLength * 0.5f + 1.0f;
    parts.push_back({platform::MakeBox({s.width * 0.85f, 0.05f, 1.8f}, kTyre),
                     At({0, s.rideHeight + s.bodyHeight + 0.03f, bedZ})});
  }
  const float lampY = s.rideHeight + s.bodyHeight * 0.6f;
  for (float side : {-1.0f, 1.0f}) {
    parts.push_back({platform::MakeBox({0.35f, 0.15f, 0.06f}, kLamp),
                     At({side * s.width * 0.3f, lampY, -s.length * 0.5f - 0.02f})});
    parts.push_back({platform::MakeBox({0.35f, 0.15f, 0.06f}, kTail),
                     At({side * s.width * 0.3f, lampY, s.length * 0.5f + 0.02f})});
    for (float end : {-1.0f, 1.0f})
      AddWheel(parts, {side * (s.width * 0.5f - 0.1f), s.wheelRadius, end * s.length * 0.32f},
               s.wheelRadius);
  }
  // The cabin sits in the body, the glass in the cabin and the wheels in the wheel arches: what
  // lies inside another part is left out.
  return platform::JoinSolids(parts);
}

Mesh CarDoor(CarKind kind, Color paint) {
  const Shape s = ShapeOf(kind);
  const float length = std::min(1.1f, s.cabinLength * 0.55f);
  const float height = s.bodyHeight + s.cabinHeight * 0.45f;
  Mesh door;
  // The panel reaches backward (+z) from its hinge and up from the sill.
  door.Append(platform::MakeBox({0.06f, height, length}, paint),
              At({0, s.rideHeight + height * 0.5f, length * 0.5f}));
  door.Append(platform::MakeBox({0.07f, 0.06f, 0.22f}, kHub),
              At({0, s.rideHeight + s.bodyHeight * 0.8f, length - 0.2f}));
  return door;
}

}  // namespace market::art
