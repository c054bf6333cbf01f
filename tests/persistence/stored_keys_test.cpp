/*
 * Guards the texts under which progress is stored. Fixed keys and keys formed from an asset's name
 * are compared with literal strings, and names that must not serve as a stem are checked to be
 * refused. The last test builds the real level, gathers the asset names of its stands and lots,
 * and puts every key formed from them into one set to find clashes.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/market_level.h"
#include "customers/parking.h"
#include "persistence/stored_keys.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "stations/register.h"

namespace market {
namespace {

// Players' stores hold these exact texts; a key that changes loses their progress.
TEST(StoredKeysTest, KeysKeepTheTextsStoresAlreadyHold) {
  struct Case {
    // An owned string, since some keys are put together by a function and returned by value.
    std::string key;
    const char* stored;
  };
  const Case cases[] = {
      {keys::kMoney, "Money"},
      {keys::kCurLvl, "CurLvl"},
      {keys::kCurrentLevelCount, "CurrentLevelCount"},
      {keys::kLastLevelIndex, "LastLevelIndex"},
      {keys::kTutorial, "Tutorial"},
      {keys::kParkingPlaceCountLvl, "Parking Place Count Lvl"},
      {keys::kAdvertisingLvl, "Advertising Lvl"},
      {keys::Bought("Fries"), "Fries"},
      {keys::ServicedTimeLvl("Fries"), "Fries Serviced Time Lvl"},
      {keys::CashierCountLvl("Fries"), "Fries Cashier Count Lvl"},
      {keys::ItemPriceLvl("Fries"), "Fries Item Price Lvl"},
      {keys::BuyPlaceCurMoney("Parking Lot"), "Parking Lot Buy Place Cur Money"},
      {keys::MoneyAtRegister("Cash Register"), "Cash Register Money At Register"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.key, c.stored);
}

TEST(StoredKeysTest, AssetNamesThatWouldCollideAreRefused) {
  struct Case {
    const char* name;
    bool usable;
  };
  // A bought asset is stored under its bare name, so one called "Money" would share the key of the
  // player's money.
  const Case cases[] = {
      {"Burger Register", true}, {"", false},    {"Money", false}, {"Tutorial", false},
      {"Settings/Sound", false}, {"A/B", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keys::UsableAssetName(c.name), c.usable) << '"' << c.name << '"';
  EXPECT_FALSE(keys::UsableAssetName(keys::Setting("Sound"))) << "no asset can own a setting's key";
}

// The level's assets stem every per-object key: each must be usable, and no two of them may end
// up sharing a key (an asset named "X Item Price Lvl" would overwrite X's level).
TEST(StoredKeysTest, TheMarketsAssetsFormDistinctKeys) {
  platform::Engine engine;
  BuildMarketLevel(engine);

  std::vector<std::string> assets;
  // Objects without a data asset have no name to form keys from and are skipped.
  for (Register* stand : engine.scene().FindObjectsOfType<Register>(true))
    if (stand->data) assets.push_back(stand->data->name);
  for (Parking* lot : engine.scene().FindObjectsOfType<Parking>(true))
    if (lot->data) assets.push_back(lot->data->name);
  // Keeps the loop below from passing on an empty or nearly empty list.
  ASSERT_GE(assets.size(), 3u);

  // Starting with the fixed keys makes a clash between an asset's key and one of those fail too.
  std::set<std::string> seen(keys::kFixedKeys.begin(), keys::kFixedKeys.end());
  for (const std::string& asset : assets) {
    EXPECT_TRUE(keys::UsableAssetName(asset)) << asset;
    // All six forms are tried for stands and lots alike. Two objects sharing an asset name would
    // also fail, as the second insert finds the key already there.
    for (const std::string& key :
         {keys::Bought(asset), keys::ServicedTimeLvl(asset), keys::CashierCountLvl(asset),
          keys::ItemPriceLvl(asset), keys::BuyPlaceCurMoney(asset), keys::MoneyAtRegister(asset)})
      EXPECT_TRUE(seen.insert(key).second) << key << " is formed twice";
  }
}

}  // namespace
}  // namespace market
