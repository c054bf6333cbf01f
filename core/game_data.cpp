/*
 * Keeps the wallet's two balances, the stored and the shown one, in step. Earning goes to the
 * store first and is copied to the shown balance; spending goes the other way, checked against the
 * shown balance and then written back. UpdateMoney then passes the result to the counter and the
 * price displays, where these exist.
 */
#include "core/game_data.h"

#include <algorithm>
#include <limits>

#include "core/game_manager.h"
#include "core/ui_money.h"
#include "persistence/stored_keys.h"
#include "platform/prefs.h"

namespace market {

std::shared_ptr<GameData> GameData::Default;

void GameData::Init() {
  Default = Self<GameData>();
  curUIMoney_ = GetPlayerMoney();
}

std::int32_t GameData::GetPlayerMoney() {
  return platform::Prefs::GetInt(keys::kMoney, 0);
}

void GameData::SetPlayerMoney(std::int32_t count) {
  platform::Prefs::SetInt(keys::kMoney, count);
}

void GameData::UpdateMoney() {
  if (UIMoney::Instance) UIMoney::Instance->SetMoney(curUIMoney_);
  if (GameManager::Instance) GameManager::Instance->UpdateMoney();
}

void GameData::AddMoney(std::int32_t count) {
  // A long session (or a damaged save) must not wrap the balance round to a debt.
  using Limits = std::numeric_limits<std::int32_t>;
  // Added in 64 bits so the sum itself cannot overflow: 2147483647 plus 100 is then held at
  // 2147483647.
  const std::int64_t sum = std::int64_t{GetPlayerMoney()} + count;
  SetPlayerMoney(
      static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, Limits::min(), Limits::max())));
  curUIMoney_ = GetPlayerMoney();
  UpdateMoney();
}

bool GameData::TryPayUI(std::int32_t cost) {
  if (curUIMoney_ < cost) return false;
  curUIMoney_ -= cost;
  return true;
}

void GameData::UpdateUIMoney() {
  curUIMoney_ = GetPlayerMoney();
  UpdateMoney();
}

void GameData::Pay() {
  // Writes the whole balance, not a difference, so it replaces whatever was stored since the two
  // last matched.
  SetPlayerMoney(curUIMoney_);
}

bool GameData::Pay(std::int32_t cost) {
  if (!TryPayUI(cost)) return false;
  Pay();
  UpdateMoney();
  return true;
}

}  // namespace market
