#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/market_level.h"
#include "core/game_data.h"
#include "persistence/stored_keys.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "player/camera_controller.h"
#include "stations/spline_money.h"
#include "tutorial/jump_arrow.h"
#include "tutorial/tutorial.h"

namespace market::testing {

// The real market level started from a store holding `stored`, stepped a frame at a time, with
// what a test of the tutorial looks at: the stored stage, the arrows, the money rows, the camera.
class TutorialLevel {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit TutorialLevel(const std::map<std::string, int>& stored = {}) {
    platform::Screen::SetSize(1080, 1920);
    for (const auto& [key, value] : stored)
      platform::Prefs::SetInt(key, value);
    BuildMarketLevel(engine);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine.Step(kFrame);
  }
  void Run(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

  static int Stored() { return platform::Prefs::GetInt(keys::kTutorial, 0); }
  std::vector<Tutorial*> Tutorials() { return engine.scene().FindObjectsOfType<Tutorial>(true); }
  Tutorial& TheTutorial() { return *Tutorials().at(0); }
  std::vector<JumpArrow*> Arrows() { return engine.scene().FindObjectsOfType<JumpArrow>(true); }
  std::vector<SplineMoney*> MoneyRows() {
    return engine.scene().FindObjectsOfType<SplineMoney>(true);
  }
  // The object the camera is lent to, if any.
  platform::GameObject* Tour() {
    for (const auto& target : CameraController::Instance->followTargets)
      if (target->order == 1) return target->transform.Get();
    return nullptr;
  }

  // Every purchase of the opening made, as after the first minute of play.
  static std::map<std::string, int> Opened(std::map<std::string, int> more = {}) {
    more.insert({{"Cash Register", 1}, {"Burger Register", 1}, {"Parking Lot", 1}});
    return more;
  }

  platform::Engine engine;
};

}  // namespace market::testing
