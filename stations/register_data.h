#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sprite.h"

namespace market {

// A stand's tuning. Its `name` is the stem of all the stand's stored keys, so every stand needs
// an asset of its own.
struct RegisterData {
  // Seconds of service at a level; `price` buys the next level.
  struct Upgrade {
    float value = 0.0f;
    std::int32_t price = 0;
  };
  // Cashiers at a level.
  struct Upgrade2 {
    std::int32_t value = 0;
    std::int32_t price = 0;
  };
  // Money one service adds to a basket at a level.
  struct Upgrade3 {
    std::int32_t value = 0;
    std::int32_t price = 0;
  };

  std::string name;
  std::string foodName;
  std::shared_ptr<const platform::Sprite> icon{};
  bool bought = false;
  std::int32_t price = 0;
  std::vector<Upgrade> servicedTime;
  std::vector<Upgrade2> cashierCount;
  // Empty for a stand that sells nothing (the cash register).
  std::vector<Upgrade3> itemPrice;
};

}  // namespace market
