#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/enclosed_triangles.h"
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
// The till's counter: a desk with the till on it and a round sign on a post over its first cashier;
// no awning, so the spot behind it where the player serves stays in view.
platform::Mesh CashDesk(platform::Color color);
// How a person looks: the colours of their skin, hair and top.
struct PersonLook {
  platform::Color skin;
  platform::Color hair;
  platform::Color shirt;
};
// Where a person's head sits, for hats: its centre and radius.
inline constexpr platform::Vec3 kHeadCentre{0.0f, 1.6f, 0.0f};
inline constexpr float kHeadRadius = 0.22f;
// A low-poly person from the hips up, standing on the origin and facing +z: torso, arms with
// hands, a head with hair and eyes. The legs come with the trousers and shoes, which clothing
// changes.
platform::Mesh UpperBody(const PersonLook& look);
// The same for many looks at once, far quicker than one at a time.
std::vector<platform::Mesh> UpperBodies(std::span<const PersonLook> looks);
platform::Mesh Trousers(platform::Color color);
platform::Mesh Shoes(platform::Color color);
platform::Mesh Apron(platform::Color color);
// A whole person in one piece, for a figure that adds what it wears on top (an apron, a hat)
// and joins the parts with platform::JoinSolids.
std::vector<platform::MeshPart> PersonParts(const PersonLook& look, platform::Color trousers,
                                            platform::Color shoes);
std::vector<platform::MeshPart> ApronParts(platform::Color color);
// The player: a whole person in the market owner's blue shirt and red cap, a look no customer
// wears.
platform::Mesh PlayerFigure();
platform::Mesh Ground(platform::Vec2 size);
// Trees and bushes round the lot, clear of the market's growth, the parking rows and the road,
// with their shadows for sunlight travelling along `light` painted on the grass.
platform::Mesh Scenery(platform::Vec3 light);
// The parking lot's surface and the road the cars come in on, off to the right.
platform::Mesh Road();
// The paved square between the market's front and the parking lot, kerbed along the lot: the
// ground the player sets out from and buyers cross belongs to the market, not to the grass.
platform::Mesh Forecourt();
// The arrow that bobs over a boosted cashier.
platform::Mesh BoostArrow();
// The arrow over an upgrade place with an upgrade to pay for: pointing up in the plane that faces
// the camera, about 4 wide and 5 tall, centred on the origin (the place scales it down).
platform::Mesh UpgradeArrow();

// A bundle of banknotes held by a paper band, a "$" printed on the top one: what the till lays
// out and the player picks up. About 0.42 long, 0.24 wide and 0.2 high, lying on the origin.
platform::Mesh MoneyBundle();
// A white ring `worldSize` across with soft edges, to lie on the floor round someone's feet.
std::shared_ptr<const platform::Sprite> SoftRing(const char* name, float worldSize);

}  // namespace market::art
