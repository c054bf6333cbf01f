#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "customers/buyer.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/object.h"

namespace market::bot {

// The pacing of a run, watched from outside the game after every frame: each purchase and
// upgrade with its time and price, the tutorial's stages, money held and earned, buyers served,
// cars on the lot and the idle stretches in which nothing is affordable and no money comes in.
// Designers read it through the plots a repo script draws from its JSON.
class PacingReport {
 public:
  // Money earned, sales and services are summed over windows this long.
  static constexpr double kWindow = 10.0;
  // Stretches shorter than this are waiting, not idling, and are left out.
  static constexpr double kShortestIdle = 10.0;

  PacingReport(platform::Engine& engine, std::uint64_t seed);

  // Notes what the frame that just ran changed.
  void Sample();

  nlohmann::json Json() const;
  // The figures the market is balanced by, as one line for people.
  std::string Headline() const;

  struct Event {
    double t = 0.0;
    std::string owner;
    // "Purchase" or the upgrade's name ("Item Price").
    std::string what;
    int level = 0;
    int price = 0;
  };
  const std::vector<Event>& events() const { return events_; }
  // Seconds of the longest idle stretch that began before `until`.
  double LongestIdle(double until) const;

 private:
  // A purchase or an upgrade track and the key its progress is stored under.
  struct Track {
    std::string owner;
    std::string what;
    std::string key;
    // The price of going from each level to the next; one entry for a purchase.
    std::vector<int> prices;
    // For a purchase: the pad it is paid on, and the key of what has been paid so far.
    platform::Ref<platform::GameObject> pad;
    std::string paidKey;
    // For an upgrade: the purchase that opens it (its owner's), or none when bought from the start.
    int openedBy = -1;
    // The parking lot's, not a stand's.
    bool lot = false;
    int level = 0;
  };
  struct Window {
    double end = 0.0;
    int money = 0;
    int earned = 0;
    int sales = 0;
    int served = 0;
    int bays = 0;
    int cars = 0;
  };
  struct Idle {
    double start = 0.0;
    double seconds = 0.0;
  };

  void FindTracks();
  // The price of the cheapest purchase or upgrade on offer now, if any.
  std::optional<int> Cheapest() const;
  void WatchBuyers();
  void CloseWindow();
  // Ends the idle stretch running, if any, at `now`.
  void EndIdle(double now);
  nlohmann::json Figures() const;

  platform::Engine& engine_;
  std::uint64_t seed_;
  bool tracksFound_ = false;
  std::vector<Track> tracks_;
  std::vector<Event> events_;
  std::vector<std::pair<double, int>> tutorial_;
  std::vector<Window> windows_;
  std::vector<Idle> idle_;
  Window current_;
  int earned_ = 0;
  int money_ = 0;
  int paid_ = 0;
  std::optional<double> firstMoney_;
  // Since when nothing has been affordable and no money has come in.
  std::optional<double> idleSince_;
  double lastBuyerLook_ = -1.0;
  // Buyers seen on their way to the till, which are served once they head for their car.
  std::vector<platform::Ref<Buyer>> toTill_;
  double now_ = 0.0;
};

}  // namespace market::bot
