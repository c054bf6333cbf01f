#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/customers_content.h"
#include "customers/buyer.h"
#include "customers/car.h"
#include "customers/parking.h"
#include "platform/navigation.h"
#include "platform/prefs.h"
#include "tests/stations/station_world.h"

namespace market::testing {

// The stands' world with the customers' side of the level: the parking lot with its bays and
// cars, the buyer template and the bubbles. Stored keys given to the constructor are in the
// store before the start-up reads it, as if an earlier game had written them.
class CustomerWorld {
 public:
  using Build = std::function<void(CustomerWorld&)>;

  explicit CustomerWorld(std::vector<std::pair<std::string, int>> stored = {}, Build build = {})
      : stations([this, stored = std::move(stored), build = std::move(build)](StationWorld& w) {
          stationWorld = &w;
          for (const auto& [key, value] : stored)
            platform::Prefs::SetInt(key, value);
          w.data->carSpeed = 8.0f;
          parking = &BuildCustomers(*w.scene, *w.manager, w.layout, *w.data);
          if (build) build(*this);
        }) {}

  template <class Stand>
  Stand& MakeStand(std::shared_ptr<RegisterData> asset, platform::Vec3 at) {
    return stationWorld->MakeStand<Stand>(std::move(asset), at);
  }

  void Frame() { stations.Frame(); }
  void Run(float seconds) { stations.Run(seconds); }
  // Runs frames until `done` holds or `seconds` have passed; true when it held.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / StationWorld::kFrame); ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  platform::Scene& scene() { return *stationWorld->scene; }
  GameManager& manager() { return *stationWorld->manager; }
  template <class T>
  std::vector<T*> All() {
    return scene().FindObjectsOfType<T>();
  }

  StationWorld* stationWorld = nullptr;
  Parking* parking = nullptr;
  StationWorld stations;  // last: its construction runs the hook above
};

}  // namespace market::testing
