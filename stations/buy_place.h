#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/callback.h"
#include "platform/event.h"
#include "platform/math.h"
#include "stations/load_place.h"

namespace platform {
class Text;
}

namespace market {

// A pad that drains the player's money into a purchase in growing steps. What has been paid is
// stored after every step, so a purchase can be paid over several visits and restarts.
class BuyPlace : public LoadPlace {
 public:
  static constexpr platform::Color kShortColor{1.0f, 0.05f, 0.03f, 1.0f};
  static constexpr platform::Color kAffordColor{1.0f, 1.0f, 1.0f, 1.0f};

  platform::Event<> buyAction;
  std::string key;
  platform::Ref<platform::Text> priceTxt;
  std::int32_t price = 1;
  std::int32_t curMoney = 0;

  // `name` is the stem of the stored key: the owner's configuration asset.
  void Init(std::int32_t price, platform::Callback<void()> action, std::string_view name);
  // Shows the remaining price, red while the shown money is short of it.
  void UpdatePrice();

 protected:
  void StartLoad() override;
  // The ring keeps what has been paid.
  void EndLoad() override;

 private:
  platform::Routine PayRoutine();
  void Complete();
};

}  // namespace market
