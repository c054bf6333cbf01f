#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/sprite.h"

namespace market {

// Tuning of the parking lot. Its name is also the stem of the lot's stored keys.
struct ParkingData {
  // Usable places at a level, and the cost of going on to the next level.
  struct Upgrade {
    std::int32_t value = 0;
    std::int32_t price = 0;
  };
  // Shortest (x) and longest (y) wait in seconds between two cars at a level, and the cost of
  // going on to the next level.
  struct Upgrade2 {
    platform::Vec2 carTimeRange{0.0f};
    std::int32_t price = 0;
  };

  std::string name;
  std::string thisName;
  std::shared_ptr<const platform::Sprite> icon;
  std::int32_t price = 0;
  std::vector<Upgrade> parkingPlaceCount;
  std::vector<Upgrade2> advertising;
};

}  // namespace market
