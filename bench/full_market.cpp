/*
 * Builds a market from saved progress and a scripted finger, then runs it without a window. The
 * constructor first commits the saved entries to the game's data folder, then parses the generated
 * walk into input events and gives both to the runtime. A failed commit is only printed to stderr,
 * and the runtime is still made.
 */
#include "bench/full_market.h"

#include <iostream>
#include <sstream>
#include <string>

#include "backend/core/sqlite_prefs.h"
#include "persistence/stored_keys.h"

namespace market::bench {
namespace {

// Stored as a finished game stores them.
platform::PrefsChanges FinishedGame() {
  platform::PrefsChanges changes;
  for (const char* stand : {"Parking Lot", "Burger Register", "Hot Dog Register", "Pizza Register",
                            "Ice Cream Register", "Cash Register"})
    changes.entries[keys::Bought(stand)] = 1;
  changes.entries[keys::CashierCountLvl("Cash Register")] = 2;
  changes.entries[keys::kParkingPlaceCountLvl] = 3;
  changes.entries[keys::kAdvertisingLvl] = 3;
  changes.entries[keys::kTutorial] = -1;
  changes.entries[keys::kMoney] = 2000;
  return changes;
}

}  // namespace

// At 1080x1920 a press lands at (540, 691.2) and reach is 288, so the first move goes to (540,
// 979.2). Diagonal turns add the reach on both axes and so drag about 1.41 times as far.
std::string FullMarketWalk(int width, int height) {
  const float dirs[][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
  const float reach = 0.15f * static_cast<float>(height);
  const float x = 0.5f * static_cast<float>(width), y = 0.36f * static_cast<float>(height);
  std::ostringstream script;
  int turn = 0;
  // Presses fall at 1, 8, 15 and so on up to 3599 s, 515 in all.
  for (double t = 1.0; t < 3600.0; t += 7.0, ++turn) {
    const auto& d = dirs[turn % 8];
    script << R"({"t":)" << t << R"(,"type":"down","x":)" << x << R"(,"y":)" << y << "}\n";
    script << R"({"t":)" << t + 0.2 << R"(,"type":"move","x":)" << x + d[0] * reach << R"(,"y":)"
           << y + d[1] * reach << "}\n";
    // The finger lifts 2.5, 3.5 or 4.5 s after the press, before the next one at 7 s. Three hold
    // times against eight directions repeat only after 24 turns.
    script << R"({"t":)" << t + 2.5 + turn % 3 << R"(,"type":"up","x":)" << x + d[0] * reach
           << R"(,"y":)" << y + d[1] * reach << "}\n";
  }
  return script.str();
}

std::string StoreFinishedGame(const std::filesystem::path& dataDir) {
  std::error_code made;
  // A folder that already exists is no error here.
  std::filesystem::create_directories(dataDir, made);
  if (made) return "cannot create " + dataDir.string() + ": " + made.message();
  platform::SqlitePrefsBackend store(dataDir / platform::SqlitePrefsBackend::kFileName);
  (void)store.LoadAll();
  const platform::Status stored = store.Commit(FinishedGame());
  return stored ? std::string() : stored.error();
}

FullMarket::FullMarket(int screenWidth, int screenHeight) : game_("market_full_market_bench") {
  if (const std::string error = StoreFinishedGame(game_.data()); !error.empty())
    std::cerr << "full market: the finished game was not stored: " << error << "\n";
  std::istringstream walk(FullMarketWalk(screenWidth, screenHeight));
  // Made after the commit above, so the finished game is in the folder before the runtime starts.
  runtime_ = std::make_unique<HeadlessRuntime>(game_.HeadlessOptions(screenWidth, screenHeight),
                                               ParseInputScript(walk, "walk").events);
}

}  // namespace market::bench
