#pragma once

#include <memory>

#include "platform/math.h"
#include "platform/mesh.h"
#include "platform/sprite.h"

namespace market::art {

// The market building's shell in its own space: local +z runs to the right wing, local +x to the
// front. Blend shape 0 stretches the right wing, shape 1 the left one (weight 100 = the full
// offset; the left wing is driven up to 180).
platform::Mesh MarketShell();
// The front wall layer that fades when the camera comes close, with the same two shapes.
platform::Mesh MarketFrontWalls();
// The small room behind the left wing.
platform::Mesh ExtensionRoom();
// A decorative market stand: counter, posts and a striped awning in `color`.
platform::Mesh DecorStand(platform::Color color);
// The till's counter: a desk with the till on it and a round sign on a post at its side; no
// awning, so the spot behind it where the player serves stays in view.
platform::Mesh CashDesk(platform::Color color);
// The player character: a low-poly figure standing on the origin, facing +z.
platform::Mesh PlayerFigure();
platform::Mesh Ground(platform::Vec2 size);
// Trees and bushes round the lot, clear of the market's growth, the parking rows and the road,
// with their shadows for sunlight travelling along `light` painted on the grass.
platform::Mesh Scenery(platform::Vec3 light);
// The parking lot's surface and the road the cars come in on, off to the right.
platform::Mesh Road();
// The arrow that bobs over a boosted cashier.
platform::Mesh BoostArrow();

}  // namespace market::art
