#include "stations/buy_place.h"

#include <algorithm>
#include <string>

#include "core/game_data.h"
#include "core/game_settings.h"
#include "core/sound_holder.h"
#include "persistence/stored_keys.h"
#include "platform/callback.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui/text.h"
#include "stations/sprite_radial_fill.h"

namespace market {

void BuyPlace::Init(std::int32_t cost, platform::Callback<void()> action, std::string_view name) {
  if (cost < 1) {
    platform::Log::Error("Buy place " + std::string(name) + ": price " + std::to_string(cost) +
                         " is not positive, using 1");
    cost = 1;
  }
  price = cost;
  if (action) buyAction.AddListener(std::move(action));
  key = keys::BuyPlaceCurMoney(name);
  const std::int32_t stored = platform::Prefs::GetInt(key, 0);
  curMoney = std::clamp(stored, 0, price);
  if (curMoney != stored)
    platform::Log::Error("Buy place " + key + ": stored " + std::to_string(stored) +
                         " outside 0.." + std::to_string(price) + ", using " +
                         std::to_string(curMoney));
  UpdatePrice();
  if (fillSprite) {
    fillSprite->Init();
    fillSprite->Fill(static_cast<float>(curMoney) / static_cast<float>(price));
  }
}

void BuyPlace::UpdatePrice() {
  if (!priceTxt) return;
  const std::int32_t remaining = price - curMoney;
  priceTxt->SetText(std::to_string(remaining));
  const bool shortOfMoney = GameData::Default && GameData::Default->GetUIMoney() < remaining;
  priceTxt->color = shortOfMoney ? kShortColor : kAffordColor;
}

void BuyPlace::StartLoad() {
  loadRoutine = StartRoutine(PayRoutine());
}

void BuyPlace::EndLoad() {
  StopLoadRoutine();
}

platform::Routine BuyPlace::PayRoutine() {
  float subMoney = 1.0f;
  while (true) {
    // A pad found fully paid (a purchase cut short by a crash) completes without taking more.
    if (curMoney >= price) {
      Complete();
      co_return;
    }
    const std::int32_t amount =
        std::min(static_cast<std::int32_t>(subMoney), GameData::GetPlayerMoney());
    // The wallet refuses what its shown balance cannot cover (money already promised
    // elsewhere): the pad waits for the next visit rather than count money it never got.
    if (amount <= 0 || !GameData::Default->Pay(amount)) co_return;
    curMoney += amount;
    UpdatePrice();
    LoadUpdate(static_cast<float>(curMoney) / static_cast<float>(price));
    platform::Prefs::SetInt(key, curMoney);
    if (curMoney == price) {
      Complete();
      co_return;
    }
    subMoney = std::min(subMoney + platform::Engine::Current().time().deltaTime(),
                        static_cast<float>(price - curMoney));
    co_await platform::NextFrame{};
  }
}

void BuyPlace::Complete() {
  buyAction.Invoke();
  if (SoundHolder::Default) SoundHolder::Default->PlayFromSoundPack("Buy", false);
  // Felt in the hand as well as heard.
  GameSettings::Vibrate(GameSettings::kBuyBuzzMs);
}

}  // namespace market
