// persistence/ What outlives a session: the catalogue of stored keys and the save file.
// May include: platform/ and core/. Never content/, bot/, app/, a back end, the renderer or a
// system library.

#pragma once

#include <array>
#include <string>
#include <string_view>

// Every key the game keeps in the preferences store, in one place, so that the owners agree on
// the exact texts. The texts are what players' stores already hold: changing one loses progress.
//
// Fixed keys are constants. Per-object keys are formed from the name of the object's
// configuration asset (a stand's RegisterData, the parking lot's ParkingData) by one function per
// suffix. Settings of the game (sound, vibration...) are formed by Setting(), whose prefix holds a
// character that no asset name may hold (UsableAssetName), so a setting can never collide with
// progress.
namespace market::keys {

// The stored balance.
inline constexpr const char* kMoney = "Money";
// Number of the current analytics level.
inline constexpr const char* kCurLvl = "CurLvl";
// Levels completed in the level list.
inline constexpr const char* kCurrentLevelCount = "CurrentLevelCount";
// Index of the level shown last.
inline constexpr const char* kLastLevelIndex = "LastLevelIndex";
// Stage of the first-play tutorial: 0 not started, 1..4 passed, -1 finished.
inline constexpr const char* kTutorial = "Tutorial";
// The parking lot's upgrade levels (one lot per market, so not formed from its asset).
inline constexpr const char* kParkingPlaceCountLvl = "Parking Place Count Lvl";
inline constexpr const char* kAdvertisingLvl = "Advertising Lvl";

inline constexpr auto kFixedKeys =
    std::to_array<std::string_view>({kMoney, kCurLvl, kCurrentLevelCount, kLastLevelIndex,
                                     kTutorial, kParkingPlaceCountLvl, kAdvertisingLvl});

// 1 once the stand, cash register or parking lot of that asset is bought.
std::string Bought(std::string_view assetName);
// A stand's upgrade levels.
std::string ServicedTimeLvl(std::string_view assetName);
std::string CashierCountLvl(std::string_view assetName);
std::string ItemPriceLvl(std::string_view assetName);
// Money already paid into the buy place that sells that asset.
std::string BuyPlaceCurMoney(std::string_view assetName);
// Money buyers paid at that cash register which the player has not collected yet.
std::string MoneyAtRegister(std::string_view assetName);

// A setting of the game, e.g. Setting("Sound").
inline constexpr const char* kSettingPrefix = "Settings/";
std::string Setting(std::string_view name);

// Whether an asset name can stem keys: not empty, no fixed key, and no '/' (the settings'
// separator), so its keys collide with no fixed key and no setting.
bool UsableAssetName(std::string_view assetName);

}  // namespace market::keys
