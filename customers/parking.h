// customers/ The customers: the parking lot and its cars, the buyers with their clothes, queues and
// thought bubbles.
// May include: platform/ and the other game folders. Never content/, bot/, app/, a back end, the
// renderer or a system library.

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "customers/car.h"
#include "customers/parking_data.h"
#include "customers/parking_place.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/prefab.h"
#include "platform/routine.h"
#include "platform/tween.h"
#include "platform/ui/text.h"
#include "stations/i_load_place.h"
#include "stations/upgrade_hint.h"
#include "stations/upgrade_track.h"

namespace market {

class BuyPlace;

// The parking lot where customers arrive. Bought, it sends cars into its free bays at the
// advertised pace; its upgrades add bays and shorten the wait between cars.
class Parking : public platform::Component, public ILoadPlace {
 public:
  // The upgrade marker's pulse: its peak scale and the seconds from rest to peak.
  static constexpr float kMarkerScale = 0.15f;
  static constexpr float kMarkerPulseTime = 0.33f;

  // One upgrade row as the panel shows it.
  struct UpgradeRow {
    int order = 0;
    std::shared_ptr<const platform::Sprite> sprite;
    int lvl = 0;
    float percent = 0.0f;
    std::string discription;
    std::int32_t price = 0;
  };

  platform::Ref<platform::GameObject> parkingStand;
  platform::Ref<platform::Text> freeParkingPlacesCount;
  platform::Ref<BuyPlace> buyPlace;
  platform::Ref<platform::GameObject> upgradePlace;
  std::shared_ptr<const ParkingData> data;
  std::vector<platform::PrefabOf<Car>> cars;
  // Cars that hold a bay: from being sent in until they start driving out.
  std::vector<platform::Ref<Car>> curCars;
  // Every bay of the scene, by ID.
  std::vector<platform::Ref<ParkingPlace>> parkingPlaces;
  // Usable bays that no car holds.
  std::vector<int> availableParkingPlaces;
  int curParkingPlaceCountLvl = 0;
  int curAdvertisingLvl = 0;
  // Cars standing in their bay (arrived, not yet driving out).
  int parkedCarCount = 0;
  platform::Ref<platform::GameObject> upgradeIcon;
  platform::Tween upgradeIconTween;
  // While set, the spawner sends no cars.
  bool lockSpawnCars = false;

  // Comes up bought (stored flag) or shows the buy place.
  void Init();
  // Refreshes the buy place's label and the upgrade marker.
  void UpdatePrice();
  // Sends a car into a random free bay now; the caller makes sure one is free.
  void SpawnCar();
  // The car gives its bay back.
  void RemoveCar(Car& car);
  void AddParkedCar();
  void RemoveParkedCar();
  // The upgrade place has loaded: opens the panel with the lot's rows.
  void Load() override;

  bool bought() const { return bought_; }
  // Usable bays at the current level.
  int PlaceCount() const;
  // The next rows, or none at the last level of a table.
  std::optional<UpgradeRow> PlaceCountRow() const;
  std::optional<UpgradeRow> AdvertisingRow() const;

 protected:
  virtual void BuyInit();

 private:
  void Buy();
  void UpdateParkedCarCount();
  void AddParkingPlaceCountUpgrade();
  void UpgradeParkingPlaceCount();
  void AddAdvertisingUpgrade();
  void UpgradeAdvertising();
  platform::Routine SpawnCars();
  bool CanSpawn() const;
  platform::Vec2 CarTimeRange() const;
  void ActivateBay(int id);

  UpgradeTrack<ParkingData::Upgrade> PlaceCountTrack() const;
  UpgradeTrack<ParkingData::Upgrade2> AdvertisingTrack() const;

  bool bought_ = false;
  UpgradeHint hint_{kMarkerScale, kMarkerPulseTime};
};

// "0.00": two decimals, for the visitors-per-minute gain.
std::string FormatTwoDecimals(float value);

}  // namespace market
