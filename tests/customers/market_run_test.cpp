/*
 * Plays the complete market for simulated minutes and checks that customers flow through it
 * without getting stuck. The fixture writes the stored progress, builds the level on it and lets
 * the tests step the engine at 60 frames a second. One test samples the scene after each frame
 * into life records, from which it works out how many buyers and cars have gone and how long they
 * stayed. The other compares buyer positions with rectangles taken from the counters' colliders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/market_level.h"
#include "core/game_manager.h"
#include "customers/buyer.h"
#include "customers/car.h"
#include "customers/parking.h"
#include "persistence/stored_keys.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "stations/cash_register.h"

namespace market {
namespace {

// The real level with everything bought in an earlier game: the lot at its fourth place-count
// level and the till with two cashiers, so customers keep coming without the player.
class MarketRunTest : public ::testing::Test {
 protected:
  MarketRunTest() {
    platform::Screen::SetSize(1080, 1920);
    platform::Random::Seed(21);
    for (const char* stand : {"Parking Lot", "Burger Register", "Hot Dog Register",
                              "Pizza Register", "Ice Cream Register", "Cash Register"})
      platform::Prefs::SetInt(stand, 1);
    platform::Prefs::SetInt("Cash Register Cashier Count Lvl", 2);
    // Levels count from 0, so 3 is the fourth. The values are stored before the level is built so
    // that its start-up finds them.
    platform::Prefs::SetInt(keys::kParkingPlaceCountLvl, 3);
    platform::Prefs::SetInt(keys::kAdvertisingLvl, 3);
    platform::Prefs::SetInt("Tutorial", -1);
    BuildMarketLevel(engine);
  }

  // Runs `seconds`, keeping how long each buyer and car has been around.
  void Run(float seconds) {
    // 45 seconds make 2700 frames. Sampling follows each step, since an object that came and went
    // between two samples would leave no record.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      engine.Step(1.0 / 60.0);
      Track(engine.scene().FindObjectsOfType<Buyer>(), buyers);
      Track(engine.scene().FindObjectsOfType<Car>(), cars);
    }
  }

  template <class T>
  struct Life {
    // A Ref instead of a plain pointer, because the entry outlives its object and Gone() must see
    // that the object was destroyed.
    platform::Ref<T> who;
    double born;
    double lastSeen;
  };
  template <class T>
  void Track(const std::vector<T*>& present, std::vector<Life<T>>& lives) {
    const double now = engine.time().time();
    for (T* t : present) {
      auto it = std::find_if(lives.begin(), lives.end(), [t](auto& l) { return l.who == t; });
      if (it == lives.end()) {
        // Both times start equal, so an object seen in a single frame has a life of 0.
        lives.push_back({platform::Ref<T>(t), now, now});
      } else {
        it->lastSeen = now;
      }
    }
  }
  template <class T>
  static int Gone(const std::vector<Life<T>>& lives) {
    return static_cast<int>(
        std::count_if(lives.begin(), lives.end(), [](auto& l) { return !l.who; }));
  }
  // Objects still in the scene count up to their latest sample, so a stuck buyer shows up as well.
  // An empty list gives 0.
  template <class T>
  static double LongestLife(const std::vector<Life<T>>& lives) {
    double longest = 0.0;
    for (const auto& l : lives)
      longest = std::max(longest, l.lastSeen - l.born);
    return longest;
  }

  CashRegister& Till() { return *engine.scene().FindObjectOfType<CashRegister>(); }

  // Declared before the life records, so the engine exists when the constructor body runs and is
  // destroyed after the Refs below.
  platform::Engine engine;
  std::vector<Life<Buyer>> buyers;
  std::vector<Life<Car>> cars;
};

TEST_F(MarketRunTest, CustomersComeBuyPayAndLeaveWithoutPilingUp) {
  Run(45.0f);
  const std::size_t pickupsBefore = Till().moneys.size();
  Run(60.0f);
  Parking& lot = *GameManager::Instance->parking;
  EXPECT_GE(Gone(cars), 10) << "cars drove in and away again";
  EXPECT_GE(Gone(buyers), 10);
  EXPECT_GT(Till().moneys.size(), pickupsBefore) << "money keeps piling up at the till";
  // Never more buyers than bays, and nobody stays for ever.
  EXPECT_LE(engine.scene().FindObjectsOfType<Buyer>().size(),
            static_cast<std::size_t>(lot.PlaceCount()));
  // By now 105 seconds have run, so a buyer that came in the first 15 and stayed would break this
  // limit.
  EXPECT_LT(LongestLife(buyers), 90.0);

  // Close the road: everybody still there finishes and drives off.
  lot.lockSpawnCars = true;
  Run(75.0f);
  EXPECT_TRUE(engine.scene().FindObjectsOfType<Buyer>().empty());
  EXPECT_TRUE(engine.scene().FindObjectsOfType<Car>().empty());
  EXPECT_TRUE(GameManager::Instance->parkingTicket.empty());
  EXPECT_EQ(lot.parkedCarCount, 0);
  EXPECT_EQ(lot.freeParkingPlacesCount->text(), std::to_string(lot.PlaceCount()));
  EXPECT_EQ(static_cast<int>(lot.availableParkingPlaces.size()), lot.PlaceCount());
}

// Buyers walk round the stands' counters, not through them.
TEST_F(MarketRunTest, BuyersNeverWalkThroughACounter) {
  struct Footprint {
    std::string stand;
    // Seen from above: the y of these two holds the world's z.
    platform::Vec2 min, max;
  };
  std::vector<Footprint> counters;
  engine.scene().ForEachObject([&](platform::GameObject& g) {
    if (g.name != "Counter") return;
    auto* box = g.GetComponent<platform::BoxCollider>();
    if (!box) return;
    // Only the centre goes through the transform; the half size is used as it is, so the rectangle
    // fits counters that are neither turned nor scaled.
    const platform::Vec3 c = g.transform().TransformPoint(box->center);
    const platform::Vec3 half = box->size * 0.5f;
    counters.push_back({g.transform().parent()->gameObject().name,
                        {c.x - half.x, c.z - half.z},
                        {c.x + half.x, c.z + half.z}});
  });
  // Without this, an empty list would let the check for zero hits pass without testing anything.
  ASSERT_EQ(counters.size(), 5u);
  int inside = 0;
  std::string where;
  for (int i = 0; i < 60 * 120; ++i) {
    engine.Step(1.0 / 60.0);
    for (Buyer* b : engine.scene().FindObjectsOfType<Buyer>()) {
      const platform::Vec3 p = b->transform().position();
      for (const Footprint& f : counters)
        if (p.x > f.min.x && p.x < f.max.x && p.z > f.min.y && p.z < f.max.y) {
          // Counts one per buyer and frame. The comparisons are strict, so standing exactly on the
          // edge is not inside.
          ++inside;
          where = f.stand;
        }
    }
  }
  EXPECT_EQ(inside, 0) << "buyer frames inside a counter, last at " << where;
}

}  // namespace
}  // namespace market
