/*
 * Forms the preference keys of assets and settings by joining a name with a fixed text, and tells
 * whether an asset name is fit for that.
 */
#include "persistence/stored_keys.h"

#include <algorithm>

namespace market::keys {
namespace {

std::string Formed(std::string_view assetName, std::string_view suffix) {
  std::string key(assetName);
  key += suffix;
  return key;
}

}  // namespace

std::string Bought(std::string_view assetName) {
  // The bare name is the key, so an asset called "Money" would share the balance's entry;
  // UsableAssetName refuses such names.
  return std::string(assetName);
}

std::string ServicedTimeLvl(std::string_view assetName) {
  // The suffix's leading space is part of the stored text: "Milk" gives "Milk Serviced Time Lvl".
  return Formed(assetName, " Serviced Time Lvl");
}

std::string CashierCountLvl(std::string_view assetName) {
  return Formed(assetName, " Cashier Count Lvl");
}

std::string ItemPriceLvl(std::string_view assetName) {
  return Formed(assetName, " Item Price Lvl");
}

std::string BuyPlaceCurMoney(std::string_view assetName) {
  return Formed(assetName, " Buy Place Cur Money");
}

std::string MoneyAtRegister(std::string_view assetName) {
  return Formed(assetName, " Money At Register");
}

std::string Setting(std::string_view name) {
  std::string key(kSettingPrefix);
  key += name;
  return key;
}

bool UsableAssetName(std::string_view assetName) {
  if (assetName.empty() || assetName.find('/') != std::string_view::npos) return false;
  return std::find(kFixedKeys.begin(), kFixedKeys.end(), assetName) == kFixedKeys.end();
}

}  // namespace market::keys
