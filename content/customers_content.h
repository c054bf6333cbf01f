#pragma once

#include <memory>
#include <vector>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "customers/car.h"
#include "customers/parking_data.h"
#include "customers/think_cloud.h"
#include "platform/prefab.h"
#include "platform/scene.h"
#include "stations/sprite_radial_fill.h"

namespace market {

class Buyer;
class Parking;

// The parking lot's prices and tables. Its name is the stem of the lot's stored keys.
std::shared_ptr<ParkingData> MarketParkingData();

// Customer cars: several models and paints, each with its doors.
std::vector<platform::PrefabOf<Car>> CarTemplates();
// A customer on foot, with a random body colour, perhaps a hat, and its clothes.
platform::PrefabOf<Buyer> BuyerTemplate();
platform::PrefabOf<ThinkCloud> ThinkCloudTemplate();
platform::PrefabOf<SpriteRadialFill> LoadCircleTemplate();

// Bay i of the lot laid out by BuildCustomers: where its car stands.
platform::Vec3 BayPosition(int id);
// Bays laid out: enough for the last place-count level.
int BayCount();

// The customers' side of the market: the parking lot south of the building (buy place, booth
// with the free-places label, upgrade place and marker, the bays in their rows), the car spawn
// point and the rows on the game manager, the buyer template and the bubble templates.
Parking& BuildCustomers(platform::Scene& scene, GameManager& manager, GameManager::Layout& layout,
                        GameData& data);

}  // namespace market
