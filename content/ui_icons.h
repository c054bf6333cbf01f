#pragma once

#include <memory>

#include "platform/sprite.h"

// Pictures for the overlay, drawn in code from a few soft-edged shapes: the stands and the cash
// register, the upgrades, and the settings gear. Each upgrade and stand icon sits on a round tile
// of its own colour so the rows tell apart at a glance.
namespace market::icons {

std::shared_ptr<const platform::Sprite> Burger();
std::shared_ptr<const platform::Sprite> HotDog();
std::shared_ptr<const platform::Sprite> Pizza();
std::shared_ptr<const platform::Sprite> IceCream();
std::shared_ptr<const platform::Sprite> CashRegister();
// A stand's upgrades.
std::shared_ptr<const platform::Sprite> Cashier();
std::shared_ptr<const platform::Sprite> ServicedTime();
std::shared_ptr<const platform::Sprite> ItemPrice();
// The parking lot and its upgrades.
std::shared_ptr<const platform::Sprite> Parking();
std::shared_ptr<const platform::Sprite> ParkingPlaces();
std::shared_ptr<const platform::Sprite> Advertising();
// White on transparent, for the overlay's settings button.
std::shared_ptr<const platform::Sprite> Gear();

}  // namespace market::icons
