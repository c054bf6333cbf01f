#pragma once

#include <cstdint>
#include <memory>

#include "core/data_holder.h"
#include "platform/curve.h"
#include "platform/math.h"
#include "platform/prefab.h"
#include "platform/sprite.h"

namespace market {

class Money;
class SpriteRadialFill;
class ThinkCloud;

// The shared tuning record, and the player's wallet. The wallet keeps the stored balance ("Money"
// in the preferences store, the real money) and the shown balance that the counter displays and
// purchases are paid from; the deferred path takes from the shown balance first and commits later.
class GameData : public DataHolder {
 public:
  static std::shared_ptr<GameData> Default;

  // Designer values, read by many systems.
  std::shared_ptr<const platform::Sprite> servicedTimeUpgradeSprite;
  std::shared_ptr<const platform::Sprite> cashierCountUpgradeSprite;
  std::shared_ptr<const platform::Sprite> itemPriceUpgradeSprite;
  std::shared_ptr<const platform::Sprite> parkingPlaceCountUpgradeSprite;
  std::shared_ptr<const platform::Sprite> parkingAdvertisingUpgradeSprite;
  platform::Prefab boostArrow;
  platform::Vec3 camOffset{0.0f, 0.0f, 0.0f};
  float playerSpeed = 0.0f;
  float playerRotationSpeed = 0.0f;
  float boostAreaRange = 0.0f;
  platform::PrefabOf<SpriteRadialFill> loadCircle;
  platform::PrefabOf<ThinkCloud> thinkCloud;
  float carSpeed = 0.0f;
  float cashRegisterCollectMoneyDelay = 0.0f;
  platform::AnimationCurve cashRegisterMoneySpawnCurve;
  platform::PrefabOf<Money> money;
  float moneyTakeAnimTime = 0.0f;
  platform::AnimationCurve moneyTakeAnimCurve;

  void Init() override;

  static std::int32_t GetPlayerMoney();
  // Stores the balance as it is; refreshes nothing.
  static void SetPlayerMoney(std::int32_t count);

  std::int32_t GetUIMoney() const { return curUIMoney_; }
  // Shows the shown balance on the counter and refreshes every price display.
  void UpdateMoney();
  // Earns money: the stored balance grows and the shown balance follows it (dropping anything
  // taken by TryPayUI and not committed).
  void AddMoney(std::int32_t count);
  // Takes from the shown balance only; the store and the counter are untouched until Pay()
  // commits or UpdateUIMoney() drops it.
  bool TryPayUI(std::int32_t cost);
  void UpdateUIMoney();
  // Commits the shown balance to the store.
  void Pay();
  // Spends money: takes, commits and refreshes in one call. Refused (false, nothing changes)
  // when the shown balance is short.
  [[nodiscard]] bool Pay(std::int32_t cost);

 private:
  std::int32_t curUIMoney_ = 0;
};

}  // namespace market
