/*
 * Samples stored progress and the live scene while the game runs, and works out how the play is
 * paced: when things were bought, what money came in and how long nothing was affordable. Sample
 * drives it all and has to be called over and over; the first call that finds the game manager
 * lists what can be bought and takes the starting values, and later calls compare against the last
 * ones seen. Events, tutorial stages, idle stretches and windows are appended in time order, and
 * Figures, Json and Headline only read them.
 */
#include "bot/pacing_report.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "customers/parking.h"
#include "persistence/stored_keys.h"
#include "platform/prefs.h"
#include "stations/buy_place.h"
#include "stations/register.h"

namespace market::bot {
namespace {

using nlohmann::json;
using platform::Prefs;

// WatchBuyers searches the scene by type, so Sample runs it at most four times a second.
constexpr double kBuyerLookEvery = 0.25;
// The figures look at the first half hour of play, the span a first session lasts.
constexpr double kFirstSession = 1800.0;

template <class Table>
std::vector<int> Prices(const Table& table) {
  // Entry i holds the price of going from level i to i + 1, so a table priced 10, 20, 0 gives {10,
  // 20}. The track is complete when its level equals the size of this list. Testing i + 1 also
  // keeps an empty table from wrapping below zero.
  std::vector<int> prices;
  // The last level has nothing to buy after it.
  for (std::size_t i = 0; i + 1 < table.size(); ++i)
    prices.push_back(table[i].price);
  return prices;
}

json Optional(const std::optional<double>& value) {
  return value ? json(*value) : json(nullptr);
}

// Money earned in the window [from, to) of play.
int EarnedBetween(const std::vector<json>& windows, double from, double to) {
  // A window belongs to the span its end falls in: for 120 to 180, one ending at 120 is left out
  // and one ending at 180 is counted. Spans not yet played sum to 0.
  int sum = 0;
  for (const json& w : windows)
    if (w["end"].get<double>() > from && w["end"].get<double>() <= to)
      sum += w["earned"].get<int>();
  return sum;
}

}  // namespace

PacingReport::PacingReport(platform::Engine& engine, std::uint64_t seed)
    : engine_(engine), seed_(seed) {
  // Windows are laid end to end from time zero, not from the first sample.
  current_.end = kWindow;
}

void PacingReport::FindTracks() {
  const GameManager* manager = GameManager::Instance.Get();
  // Without a manager tracksFound_ stays false, so the next Sample tries again. Once it is set the
  // list is not built a second time.
  if (!manager) return;
  tracksFound_ = true;
  const auto purchase = [&](const std::string& owner, int price,
                            const platform::Ref<platform::GameObject>& pad, bool lot) {
    tracks_.push_back({owner,
                       "Purchase",
                       keys::Bought(owner),
                       {price},
                       pad,
                       keys::BuyPlaceCurMoney(owner),
                       -1,
                       lot});
    // The index, not a pointer, is handed to the upgrades as openedBy, because tracks_ may move
    // its elements as it grows.
    return static_cast<int>(tracks_.size()) - 1;
  };
  const auto upgrade = [&](const std::string& owner, const char* what, std::string key,
                           std::vector<int> prices, int openedBy, bool lot) {
    // A table with a single level has nothing to sell and gets no track.
    if (prices.empty()) return;
    tracks_.push_back({owner, what, std::move(key), std::move(prices), {}, {}, openedBy, lot});
  };
  const auto padOf = [](const platform::Ref<BuyPlace>& place) {
    return place ? platform::Ref<platform::GameObject>(place->gameObject())
                 : platform::Ref<platform::GameObject>();
  };
  for (const auto& stand : manager->layout().registers) {
    if (!stand || !stand->data) continue;
    const RegisterData& data = *stand->data;
    // A stand owned from the start has no purchase track; -1 marks its upgrades as on offer at
    // once.
    const int opened =
        data.bought ? -1 : purchase(data.name, data.price, padOf(stand->buyPlace), false);
    upgrade(data.name, "Item Price", keys::ItemPriceLvl(data.name), Prices(data.itemPrice), opened,
            false);
    upgrade(data.name, "Cashier Count", keys::CashierCountLvl(data.name), Prices(data.cashierCount),
            opened, false);
    upgrade(data.name, "Serviced Time", keys::ServicedTimeLvl(data.name), Prices(data.servicedTime),
            opened, false);
  }
  if (const Parking* lot = manager->parking.Get(); lot && lot->data) {
    const ParkingData& data = *lot->data;
    const int opened = purchase(data.name, data.price, padOf(lot->buyPlace), true);
    upgrade(data.name, "Parking Places", keys::kParkingPlaceCountLvl,
            Prices(data.parkingPlaceCount), opened, true);
    upgrade(data.name, "Advertising", keys::kAdvertisingLvl, Prices(data.advertising), opened,
            true);
  }
  // Levels, money and paid amounts already stored are the starting point. Without them, the first
  // sample of a continued game would report old purchases as events and old money as earned.
  for (Track& track : tracks_)
    track.level = Prefs::GetInt(track.key, 0);
  money_ = Prefs::GetInt(keys::kMoney, 0);
  for (const Track& track : tracks_)
    if (!track.paidKey.empty()) paid_ += Prefs::GetInt(track.paidKey, 0);
}

std::optional<int> PacingReport::Cheapest() const {
  std::optional<int> cheapest;
  const auto offer = [&](int price) {
    if (!cheapest || price < *cheapest) cheapest = price;
  };
  for (const Track& track : tracks_) {
    const bool done = track.level >= static_cast<int>(track.prices.size());
    if (done) continue;
    // Only purchases have a paidKey. Their offer is what is still owed: a pad priced 100 with 30
    // already paid counts as 70.
    if (!track.paidKey.empty()) {
      // A purchase is on offer while its pad shows.
      if (track.pad && track.pad->activeInHierarchy())
        offer(track.prices[0] - Prefs::GetInt(track.paidKey, 0));
    } else if (track.openedBy < 0 || tracks_[track.openedBy].level > 0) {
      // An upgrade counts only once the purchase that opens it has been made. The level is also
      // the index of the next price, which the check for finished tracks keeps in range.
      offer(track.prices[track.level]);
    }
  }
  return cheapest;
}

void PacingReport::WatchBuyers() {
  // A buyer counts as served when it was seen heading for the register at an earlier look and now
  // heads for its car. Dropping it from the list at that moment keeps it from being counted twice.
  // A buyer that no longer exists is dropped uncounted, and one with another target stays listed.
  std::erase_if(toTill_, [&](const platform::Ref<Buyer>& buyer) {
    if (!buyer) return true;
    if (buyer->target() != Buyer::Target::Car) return false;
    ++current_.served;
    current_.sales += buyer->basketPrice;
    return true;
  });
  for (Buyer* buyer : engine_.scene().FindObjectsOfType<Buyer>())
    if (buyer->target() == Buyer::Target::CashRegister &&
        std::find(toTill_.begin(), toTill_.end(), buyer) == toTill_.end())
      toTill_.emplace_back(buyer);
}

void PacingReport::CloseWindow() {
  current_.money = money_;
  if (const GameManager* manager = GameManager::Instance.Get())
    if (const Parking* lot = manager->parking.Get(); lot && lot->bought()) {
      // Until the lot is bought, bays and cars keep the defaults of a new window.
      current_.bays = lot->PlaceCount();
      current_.cars = static_cast<int>(lot->curCars.size());
    }
  windows_.push_back(current_);
  current_ = Window{};
  // The next end follows from the last end, not from the current time, so late samples do not make
  // the windows drift.
  current_.end = windows_.back().end + kWindow;
}

void PacingReport::EndIdle(double now) {
  // Stretches shorter than kShortestIdle are forgotten, but the running one is reset either way.
  if (idleSince_ && now - *idleSince_ >= kShortestIdle)
    idle_.push_back({*idleSince_, now - *idleSince_});
  idleSince_.reset();
}

void PacingReport::Sample() {
  if (!tracksFound_) FindTracks();
  if (!tracksFound_) return;
  now_ = engine_.time().unscaledTime();
  const int money = Prefs::GetInt(keys::kMoney, 0);
  int paid = 0;
  int upgradesPaid = 0;
  for (Track& track : tracks_) {
    if (!track.paidKey.empty()) paid += Prefs::GetInt(track.paidKey, 0);
    const int level = Prefs::GetInt(track.key, 0);
    // A track that rose several levels since the last sample gets one event per level, each with
    // its own price and the same time. The bound on prices covers a stored level beyond the table.
    for (int l = track.level; l < level && l < static_cast<int>(track.prices.size()); ++l) {
      events_.push_back({now_, track.owner, track.what, l + 1, track.prices[l]});
      // Purchases are paid on their pads, which the paid amounts already count.
      if (track.paidKey.empty()) upgradesPaid += track.prices[l];
    }
    track.level = level;
  }
  // Money only leaves the wallet on pads and in the upgrade panel, so what came in is the change
  // plus what went out.
  const int earned = (money - money_) + (paid - paid_) + upgradesPaid;
  money_ = money;
  paid_ = paid;
  if (earned > 0) {
    current_.earned += earned;
    earned_ += earned;
    if (!firstMoney_) firstMoney_ = now_;
  }

  const int stage = Prefs::GetInt(keys::kTutorial, 0);
  if (tutorial_.empty() || tutorial_.back().second != stage) tutorial_.emplace_back(now_, stage);

  // Idle: nothing on offer is affordable and no money has come in since the stretch began.
  const std::optional<int> cheapest = Cheapest();
  // With nothing left on offer cheapest is empty, and a sample without income then counts as idle.
  if (earned > 0 || (cheapest && money >= *cheapest)) {
    EndIdle(now_);
  } else if (!idleSince_) {
    idleSince_ = now_;
  }

  if (now_ - lastBuyerLook_ >= kBuyerLookEvery) {
    lastBuyerLook_ = now_;
    WatchBuyers();
  }
  // This comes last so that the sample's earnings and sales land in the window that is closing.
  // After a long step several windows close in a row, the later ones with nothing earned.
  while (now_ >= current_.end)
    CloseWindow();
}

double PacingReport::LongestIdle(double until) const {
  // A stretch still running at the end counts as far as it got.
  double longest = idleSince_ && *idleSince_ < until ? now_ - *idleSince_ : 0.0;
  // The start alone decides whether a stretch counts, and then its whole length does: with a limit
  // of 1800, one from 1750 to 1900 counts as 150.
  for (const Idle& stretch : idle_)
    if (stretch.start < until) longest = std::max(longest, stretch.seconds);
  return longest;
}

json PacingReport::Figures() const {
  std::optional<double> firstPurchase, tutorialDone, allStands, wholeMarket;
  // Upgrades are events too, so this is the first thing bought of either kind.
  if (!events_.empty()) firstPurchase = events_.front().t;
  for (const auto& [t, stage] : tutorial_)
    if (stage == -1 && !tutorialDone) tutorialDone = t;
  const auto doneAt = [&](bool standsOnly) -> std::optional<double> {
    double last = 0.0;
    for (const Track& track : tracks_) {
      const bool counts = !standsOnly || (track.what == "Purchase" && !track.lot);
      if (!counts) continue;
      // One unfinished track leaves the whole answer empty. Otherwise the answer is the time of
      // the latest event among the tracks that count.
      if (track.level < static_cast<int>(track.prices.size())) return std::nullopt;
      for (const Event& e : events_)
        if (e.owner == track.owner && e.what == track.what) last = std::max(last, e.t);
    }
    return last;
  };
  allStands = doneAt(true);
  wholeMarket = doneAt(false);

  // Gaps between consecutive purchases or upgrades in the first session, and the wait after the
  // last one until the session's end.
  const double session = std::min(now_, kFirstSession);
  double longestGap = 0.0;
  for (std::size_t i = 1; i < events_.size() && events_[i].t <= session; ++i)
    longestGap = std::max(longestGap, events_[i].t - events_[i - 1].t);
  double lastBefore = -1.0;
  for (const Event& e : events_)
    if (e.t <= session) lastBefore = e.t;
  // Events at 10, 50 and 200 in a session of 300 give gaps of 40 and 150 and a final wait of 100,
  // so 150 is reported. The wait before the first event is not included, and without events the
  // gap stays 0.
  if (lastBefore >= 0.0) longestGap = std::max(longestGap, session - lastBefore);

  std::vector<json> windows;
  for (const Window& w : windows_)
    windows.push_back({{"end", w.end}, {"earned", w.earned}});
  const auto minute = [&](int n) { return EarnedBetween(windows, 60.0 * (n - 1), 60.0 * n); };
  const int third = minute(3);
  const int twentieth = minute(20);
  return {
      {"firstPurchase", Optional(firstPurchase)},
      {"firstMoney", Optional(firstMoney_)},
      {"tutorialDone", Optional(tutorialDone)},
      {"longestGap", longestGap},
      {"incomeMinute3", third},
      {"incomeMinute20", twentieth},
      {"incomeGrowth", third > 0 ? json(static_cast<double>(twentieth) / third) : json(nullptr)},
      {"allStandsBought", Optional(allStands)},
      {"wholeMarket", Optional(wholeMarket)},
      {"longestIdle", LongestIdle(kFirstSession)},
      {"earned", earned_},
      {"purchases", events_.size()},
  };
}

json PacingReport::Json() const {
  json events = json::array();
  for (const Event& e : events_)
    events.push_back(
        {{"t", e.t}, {"owner", e.owner}, {"what", e.what}, {"level", e.level}, {"price", e.price}});
  json tutorial = json::array();
  for (const auto& [t, stage] : tutorial_)
    tutorial.push_back({{"t", t}, {"stage", stage}});
  json windows = json::array();
  for (const Window& w : windows_)
    windows.push_back({{"end", w.end},
                       {"money", w.money},
                       {"earned", w.earned},
                       {"sales", w.sales},
                       {"served", w.served},
                       {"bays", w.bays},
                       {"cars", w.cars}});
  json idle = json::array();
  for (const Idle& stretch : idle_)
    idle.push_back({{"start", stretch.start}, {"seconds", stretch.seconds}});
  return {{"seed", seed_},    {"seconds", now_},      {"window", kWindow},  {"figures", Figures()},
          {"events", events}, {"tutorial", tutorial}, {"windows", windows}, {"idle", idle}};
}

std::string PacingReport::Headline() const {
  const json f = Figures();
  std::ostringstream line;
  line << std::fixed << std::setprecision(1);
  const auto seconds = [&](const char* key) {
    // A null figure is something not reached so far in this run.
    if (f[key].is_null()) return std::string("never");
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << f[key].get<double>() << " s";
    return s.str();
  };
  line << "pacing: first purchase " << seconds("firstPurchase") << ", first money "
       << seconds("firstMoney") << ", tutorial done " << seconds("tutorialDone") << ", longest gap "
       << seconds("longestGap") << ", income minute 3 " << f["incomeMinute3"].get<int>()
       << " -> minute 20 " << f["incomeMinute20"].get<int>();
  if (!f["incomeGrowth"].is_null()) line << " (x" << f["incomeGrowth"].get<double>() << ")";
  line << ", all stands " << seconds("allStandsBought") << ", whole market "
       << seconds("wholeMarket") << ", longest idle " << seconds("longestIdle") << ", "
       << f["purchases"].get<std::size_t>() << " purchases";
  return line.str();
}

}  // namespace market::bot
