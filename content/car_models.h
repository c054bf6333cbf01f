#pragma once

#include "platform/math.h"
#include "platform/mesh.h"

namespace market::art {

// The kinds of customer car. Every model faces its local −z, with its doors on the sides.
enum class CarKind { Hatchback, Sedan, Van, Pickup };

// Body, cabin, windows and wheels of a car, without its doors, standing on y = 0.
platform::Mesh CarBody(CarKind kind, platform::Color paint);
// One door panel, hinged at its front edge (local origin), to be placed on the car's side.
platform::Mesh CarDoor(CarKind kind, platform::Color paint);
// Half the car's width: where the doors sit.
float CarHalfWidth(CarKind kind);
// Local z of the front door's hinge.
float CarDoorHinge(CarKind kind);

}  // namespace market::art
