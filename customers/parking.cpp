/*
 * Runs the car park: which bays are open, when cars are sent to them and which upgrades are on
 * offer. Init goes straight to BuyInit for a lot already bought, otherwise the buy place leads
 * there through Buy; BuyInit reads the stored levels, opens the bays and starts the spawner. A
 * bay's index leaves availableParkingPlaces when SpawnCar gives the bay to a car and returns when
 * RemoveCar takes that car off curCars. parkedCarCount is kept apart from both lists and follows
 * arrivals and departures for the label.
 */
#include "customers/parking.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "persistence/stored_keys.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "stations/buy_place.h"
#include "stations/upgrade_track.h"

namespace market {
namespace {

using platform::Vec3;

constexpr float kUpgradePlacePopDelay = 0.2f;
constexpr float kUpgradePlacePopTime = 0.33f;
constexpr float kStandPopTime = 0.2f;
}  // namespace

std::string FormatTwoDecimals(float value) {
  // A gain with a zero wait has no number to show.
  if (!std::isfinite(value)) return "0.00";
  // A single-precision figure is first taken to its seven significant digits, and those digits
  // are rounded to hundredths with halves away from zero: 2.675f shows "2.68" although its
  // binary value lies just below the half.
  char digits[32];
  // For 2.675f this prints "2.675000e+00", read back below as mantissa 2675000 and exponent 0;
  // atoll stops at the 'e'.
  std::snprintf(digits, sizeof digits, "%.6e", static_cast<double>(std::abs(value)));
  const std::int64_t mantissa = std::int64_t{digits[0] - '0'} * 1000000 + std::atoll(digits + 2);
  const int exponent = std::atoi(std::strchr(digits, 'e') + 1);
  // value = mantissa × 10^(exponent − 6), so hundredths = mantissa × 10^(exponent − 4).
  std::string whole;
  // Stays 0 for exponents below -3: such values are under 0.001, far from half a hundredth, and
  // the power of ten for the smallest floats would overflow 64 bits.
  std::int64_t hundredths = 0;
  if (exponent >= 6) {
    // Beyond the seventh digit there are only zeros: no fraction to round.
    whole = std::to_string(mantissa) + std::string(exponent - 6, '0');
  } else {
    if (exponent >= 4) {
      hundredths = mantissa * (exponent == 5 ? 10 : 1);
    } else if (exponent >= -3) {
      std::int64_t unit = 1;
      for (int i = exponent; i < 4; ++i)
        unit *= 10;
      // For 2.675f the unit is 10000: 2675000 / 10000 gives 267, and the remainder 5000 doubled
      // reaches the unit, so the result is 268.
      hundredths = mantissa / unit + (mantissa % unit * 2 >= unit ? 1 : 0);
    }
    whole = std::to_string(hundredths / 100);
    hundredths %= 100;
  }
  char fraction[4];
  std::snprintf(fraction, sizeof fraction, "%02d", static_cast<int>(hundredths));
  // A loss too small to show reads "0.00", never "-0.00".
  const bool negative = value < 0.0f && (whole != "0" || hundredths != 0);
  return (negative ? "-" : "") + whole + "." + fraction;
}

// Reads data unchecked, as AdvertisingTrack does, so both may be called only once data is known to
// be set.
UpgradeTrack<ParkingData::Upgrade> Parking::PlaceCountTrack() const {
  return {keys::kParkingPlaceCountLvl, data->parkingPlaceCount};
}

UpgradeTrack<ParkingData::Upgrade2> Parking::AdvertisingTrack() const {
  return {keys::kAdvertisingLvl, data->advertising};
}

void Parking::Init() {
  if (upgradeIcon) hint_.Rest(*upgradeIcon);
  if (!data) {
    platform::Log::Error("The parking lot has no data; it stays closed");
    return;
  }
  if (platform::Prefs::GetInt(keys::Bought(data->name), 0) == 1) {
    BuyInit();
    return;
  }
  if (buyPlace)
    buyPlace->Init(
        data->price, [this] { Buy(); }, data->name);
  if (upgradePlace) upgradePlace->SetActive(false);
  if (parkingStand) parkingStand->SetActive(false);
}

// Stores the purchase first, so that later runs of Init go straight to BuyInit.
void Parking::Buy() {
  platform::Prefs::SetInt(keys::Bought(data->name), 1);
  if (upgradePlace) {
    upgradePlace->SetActive(true);
    platform::Transform& t = upgradePlace->transform();
    // Set to zero by hand because the tween waits 0.2 seconds; without this the place would show
    // at its old size until then.
    t.SetLocalScale(Vec3(0.0f));
    platform::Tween::Scale(t, Vec3(1.0f), kUpgradePlacePopTime).SetDelay(kUpgradePlacePopDelay);
  }
  if (parkingStand) {
    parkingStand->SetActive(true);
    platform::Tween::Scale(parkingStand->transform(), Vec3(0.0f), kStandPopTime).From();
  }
  BuyInit();
}

// Must run its body once only: a second pass would start a second spawner beside the first and so
// send cars too often.
void Parking::BuyInit() {
  if (bought_) return;
  bought_ = true;
  if (buyPlace) gameObject().scene().Destroy(buyPlace->gameObject());
  // Both levels have to be read before PlaceCount below, which looks up the bay count by the
  // current level.
  curParkingPlaceCountLvl = PlaceCountTrack().StoredLevel();
  curAdvertisingLvl = AdvertisingTrack().StoredLevel();
  curCars.clear();
  availableParkingPlaces.clear();

  const int n = PlaceCount();
  for (int i = 0; i < static_cast<int>(parkingPlaces.size()); ++i) {
    // An empty slot still counts in PlaceCount but never enters the free list, which is why
    // CanSpawn tests both.
    if (!parkingPlaces[i]) continue;
    if (i < n) {
      ActivateBay(i);
    } else {
      parkingPlaces[i]->gameObject().SetActive(false);
    }
  }
  StartRoutine(SpawnCars());
  UpdateParkedCarCount();
}

// The free list holds indexes into parkingPlaces, while RemoveCar returns a bay by its ID, so the
// two must be the same number. The slot must not be empty.
void Parking::ActivateBay(int id) {
  ParkingPlace& bay = *parkingPlaces[id];
  bay.gameObject().SetActive(true);
  bay.Init(id);
  availableParkingPlaces.push_back(id);
}

int Parking::PlaceCount() const {
  const auto* level = data ? PlaceCountTrack().At(curParkingPlaceCountLvl) : nullptr;
  if (!level) return 0;
  // A table asking for more bays than the lot has can only use the bays there are.
  return std::clamp(level->value, 0, static_cast<int>(parkingPlaces.size()));
}

platform::Vec2 Parking::CarTimeRange() const {
  const auto* level = AdvertisingTrack().At(curAdvertisingLvl);
  return level ? level->carTimeRange : platform::Vec2(0.0f);
}

// curCars includes cars still driving in, since SpawnCar adds them at once, so the limit covers
// bays that are taken but not yet reached.
bool Parking::CanSpawn() const {
  return static_cast<int>(curCars.size()) < PlaceCount() && !availableParkingPlaces.empty() &&
         !lockSpawnCars && !cars.empty();
}

platform::Routine Parking::SpawnCars() {
  while (true) {
    if (CanSpawn()) {
      SpawnCar();
      const platform::Vec2 range = CarTimeRange();
      // A wait of zero still lasts a frame, so the spawner can never spin.
      co_await platform::WaitSeconds(platform::Random::Range(range.x, range.y));
    } else {
      co_await platform::NextFrame();
    }
  }
}

void Parking::SpawnCar() {
  if (availableParkingPlaces.empty() || cars.empty() || !GameManager::Instance) {
    platform::Log::Error("No car sent: the lot has no free bay or no car model");
    return;
  }
  // k picks a position in the free list, not a bay: with {4, 7, 9} free, k = 1 sends the car to
  // bay 7.
  const int k = platform::Random::Range(0, static_cast<int>(availableParkingPlaces.size()));
  const int t = platform::Random::Range(0, static_cast<int>(cars.size()));
  Car& car = cars[t].Instantiate(GameManager::Instance->carSpawnPos, platform::kIdentityRotation);
  car.Init(*parkingPlaces[availableParkingPlaces[k]]);
  curCars.emplace_back(&car);
  // Comes last because the car's Init above still looks up its bay through position k; from here
  // on no other car can draw that bay.
  availableParkingPlaces.erase(availableParkingPlaces.begin() + k);
}

void Parking::RemoveCar(Car& car) {
  const auto it = std::find(curCars.begin(), curCars.end(), &car);
  // A car gives its bay back once; a second call must not free the bay twice.
  if (it == curCars.end()) return;
  curCars.erase(it);
  if (car.parkingPlace) availableParkingPlaces.push_back(car.parkingPlace->ID);
}

void Parking::AddParkedCar() {
  ++parkedCarCount;
  UpdateParkedCarCount();
}

void Parking::RemoveParkedCar() {
  --parkedCarCount;
  UpdateParkedCarCount();
}

// Counts a bay as free until its car has arrived: with 15 open bays, 4 cars parked and 2 driving
// in, the label shows 11.
void Parking::UpdateParkedCarCount() {
  if (freeParkingPlacesCount) {
    freeParkingPlacesCount->SetText(std::to_string(PlaceCount() - parkedCarCount));
  }
}

void Parking::UpdatePrice() {
  if (buyPlace) buyPlace->UpdatePrice();
  // The buy place is refreshed even without data, but the upgrade hint needs the tables.
  if (!upgradeIcon || !data) return;
  const std::int32_t money = GameData::GetPlayerMoney();
  hint_.Show(*upgradeIcon, upgradeIconTween,
             PlaceCountTrack().Affordable(curParkingPlaceCountLvl, money) ||
                 AdvertisingTrack().Affordable(curAdvertisingLvl, money));
}

void Parking::Load() {
  GameManager* manager = GameManager::Instance.Get();
  if (!manager || !data) return;
  manager->ShowUpgrades(data->icon, data->thisName);
  AddParkingPlaceCountUpgrade();
  AddAdvertisingUpgrade();
}

std::optional<Parking::UpgradeRow> Parking::PlaceCountRow() const {
  if (!data) return std::nullopt;
  const auto track = PlaceCountTrack();
  const int level = curParkingPlaceCountLvl;
  const auto* next = track.Next(level);
  if (!next) return std::nullopt;
  const auto& current = *track.At(level);
  UpgradeRow row;
  row.order = 0;
  row.sprite = GameData::Default ? GameData::Default->parkingPlaceCountUpgradeSprite : nullptr;
  row.lvl = level + 1;
  row.percent = static_cast<float>(track.table.size());
  row.discription = "PARKING PLACE\n<material=\"FredokaOne Bold\"><size=80%>+" +
                    std::to_string(next->value - current.value) + " <alpha=#DA>places";
  // The price of a step is kept with the level being left: the entry of level 0 holds the cost of
  // reaching level 1.
  row.price = current.price;
  return row;
}

std::optional<Parking::UpgradeRow> Parking::AdvertisingRow() const {
  if (!data) return std::nullopt;
  const auto track = AdvertisingTrack();
  const int level = curAdvertisingLvl;
  const auto* nextLevel = track.Next(level);
  if (!nextLevel) return std::nullopt;
  const auto& current = *track.At(level);
  // Gain in cars per minute at the shortest wait, in single precision like the label's maths.
  const float next = 60.0f / nextLevel->carTimeRange.x;
  // With shortest waits of 6 seconds now and 5 at the next level, the gain is 12 - 10, shown as
  // "+2.00". A zero wait makes it infinite or not a number, which FormatTwoDecimals turns into
  // "0.00".
  const float now = 60.0f / current.carTimeRange.x;
  UpgradeRow row;
  row.order = 1;
  row.sprite = GameData::Default ? GameData::Default->parkingAdvertisingUpgradeSprite : nullptr;
  row.lvl = level + 1;
  row.percent = static_cast<float>(track.table.size());
  row.discription = "<size=82%>ADVERTISING\n<material=\"FredokaOne Bold\"><size=75%><alpha=#FF>+" +
                    FormatTwoDecimals(next - now) + " <alpha=#DA>visitor/min";
  row.price = current.price;
  return row;
}

// The row's action is UpgradeParkingPlaceCount, which calls this again to offer the following
// level, until PlaceCountRow has none left. The advertising row works the same way.
void Parking::AddParkingPlaceCountUpgrade() {
  const auto row = PlaceCountRow();
  if (!row || !GameManager::Instance) return;
  GameManager::Instance->CreateUpgrade(
      row->order, row->sprite, row->lvl, row->percent, row->discription, row->price,
      [this] { UpgradeParkingPlaceCount(); }, std::nullopt);
}

void Parking::AddAdvertisingUpgrade() {
  const auto row = AdvertisingRow();
  if (!row || !GameManager::Instance) return;
  GameManager::Instance->CreateUpgrade(
      row->order, row->sprite, row->lvl, row->percent, row->discription, row->price,
      [this] { UpgradeAdvertising(); }, std::nullopt);
}

void Parking::UpgradeParkingPlaceCount() {
  const auto track = PlaceCountTrack();
  const auto* next = track.Next(curParkingPlaceCountLvl);
  if (!next) return;
  const int to = std::min(next->value, static_cast<int>(parkingPlaces.size()));
  // Has to run before Advance, while PlaceCount still gives the old count: going from 10 to 15
  // opens bays 10 to 14. After Advance the loop would find nothing to open.
  for (int i = PlaceCount(); i < to; ++i)
    if (parkingPlaces[i]) ActivateBay(i);
  track.Advance(curParkingPlaceCountLvl);
  AddParkingPlaceCountUpgrade();
  UpdateParkedCarCount();
}

// Needs no further refresh, since the spawner asks for CarTimeRange after each car it sends. A
// wait already running keeps its old length.
void Parking::UpgradeAdvertising() {
  if (AdvertisingTrack().Advance(curAdvertisingLvl)) AddAdvertisingUpgrade();
}

}  // namespace market
