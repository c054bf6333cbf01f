#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/game_session.h"
#include "app/lib/options.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "persistence/stored_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "player/camera_controller.h"
#include "player/stick_controller.h"
#include "stations/upgrade_panel.h"
#include "tests/support/temp_folder.h"
#include "tests/tutorial/thumb_player.h"

namespace market {
namespace {

struct Moment {
  std::string what;
  double time;
};

// A newcomer with nothing but a thumb, on a fresh data folder, plays until the tutorial is done.
// The moments it reaches (stages and the opening purchases) are printed for the pacing notes.
TEST(TutorialPlaythroughTest, AThumbAloneTakesAFreshMarketThroughEveryStage) {
  platform::testing::TempFolder folder;
  Options options;
  options.headless = true;
  options.dataDir = folder.path();
  options.seed = 11;
  GameSession session(options);
  testing::ThumbPlayer thumb(session.engine());

  using platform::Prefs;
  const std::vector<std::string> purchases = {"Cash Register", "Burger Register", "Parking Lot"};
  std::vector<Moment> moments;
  std::vector<int> stages{Prefs::GetInt(keys::kTutorial, 0)};
  std::size_t bought = 0;
  constexpr double kLimit = 20.0 * 60.0;  // game seconds
  platform::Time& time = session.engine().time();
  // Frames in a row where the camera is on tour but the stick is free, or the stick is held
  // with neither a tour nor a panel to explain it; the two may part for a frame at the ends.
  int mismatch = 0, worstMismatch = 0, tours = 0;
  bool touring = false;
  while (stages.back() != -1 && time.time() < kLimit) {
    thumb.Frame();
    const bool tour = std::any_of(CameraController::Instance->followTargets.begin(),
                                  CameraController::Instance->followTargets.end(),
                                  [](const auto& target) { return target->order == 1; });
    tours += tour && !touring;
    touring = tour;
    const platform::GameObject* panel = GameManager::Instance->upgradePanel->upgradeUI.Get();
    const bool panelOpen = panel && panel->activeInHierarchy();
    mismatch = tour != StickController::Instance->touchLock && !panelOpen ? mismatch + 1 : 0;
    worstMismatch = std::max(worstMismatch, mismatch);
    const int stage = Prefs::GetInt(keys::kTutorial, 0);
    if (stage != stages.back()) {
      stages.push_back(stage);
      moments.push_back({"stored " + std::to_string(stage), time.time()});
    }
    if (bought < purchases.size() && Prefs::GetInt(keys::Bought(purchases[bought]), 0) == 1)
      moments.push_back({purchases[bought++] + " bought", time.time()});
  }
  EXPECT_EQ(stages, (std::vector<int>{0, 1, 2, 3, 4, -1}));
  EXPECT_EQ(session.engine().scene().Find("Tutorial"), nullptr);
  EXPECT_EQ(tours, 10) << "three purchases, the first car, the register, three upgrade pads, "
                          "the new bays and the second stand";
  EXPECT_LE(worstMismatch, 2) << "the stick is held for exactly the camera tours";
  EXPECT_FALSE(StickController::Instance->touchLock);

  std::ostringstream report;
  report << std::fixed << std::setprecision(1);
  double last = 0.0;
  for (const Moment& m : moments) {
    report << "  " << std::setw(7) << m.time << " s (+" << m.time - last << ") " << m.what << "\n";
    last = m.time;
  }
  report << "  money at the end: " << GameData::GetPlayerMoney() << "\n";
  std::cout << "Tutorial played by the thumb:\n" << report.str();
}

}  // namespace
}  // namespace market
