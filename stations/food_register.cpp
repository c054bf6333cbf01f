/*
 * Adds a staggered pop-in to a purchase, lists the stand with the game manager whenever it comes
 * up bought, and turns a finished service into a price on the buyer's basket.
 */
#include "stations/food_register.h"

#include "core/game_manager.h"
#include "customers/buyer.h"
#include "platform/tween.h"

namespace market {

void FoodRegister::Buy() {
  Register::Buy();
  for (std::size_t i = 0; i < buyScaleOjects.size(); ++i) {
    platform::GameObject* object = buyScaleOjects[i].Get();
    if (!object) continue;
    platform::Transform& t = object->transform();
    // Read before the scale is zeroed, because it is the size the tween returns to.
    const platform::Vec3 scale = t.localScale();
    t.SetLocalScale(platform::Vec3(0.0f));
    // Starts are 0.1 s apart: indexes 0, 1 and 2 wait 0.33, 0.43 and 0.53 s. An empty entry still
    // uses up its turn.
    platform::Tween::Scale(t, scale, kScaleTime)
        .SetDelay(0.33f + 0.1f * static_cast<float>(i))
        .SetOwner(*object);
  }
}

void FoodRegister::BuyInit() {
  Register::BuyInit();
  if (GameManager::Instance) GameManager::Instance->availableFoodRegisters.emplace_back(this);
}

void FoodRegister::ServeBuyer(Buyer& buyer) {
  if (data && !data->itemPrice.empty()) buyer.basketPrice += data->itemPrice[curItemPriceLvl].value;
}

}  // namespace market
