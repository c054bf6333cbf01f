/*
 * Starts the play scene and then keeps reporting levels to analytics for as long as the routine
 * runs. Awake does the set-up in one pass and leaves SendEvents running behind it. A level here is
 * a slice of time counted in the preferences store, not something the player completes.
 */
#include "core/scriptable_initializer.h"

#include <cstdint>
#include <limits>
#include <string>

#include "core/singleton.h"
#include "persistence/stored_keys.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace market {

void ScriptableInitializer::Awake() {
  platform::Time& time = platform::Engine::Current().time();
  time.SetTargetFrameRate(time.displayRefreshRate());
  // Holders go first so that what they publish in Init, such as SoundHolder::Default, is there
  // when a singleton's Init looks for it.
  for (const auto& holder : dataHolders)
    holder->Init();
  for (const auto& entry : singletons) {
    // An empty entry gives a null pointer, which the cast passes through as null, so one test
    // covers both kinds of skipped entry.
    if (auto* singleton = dynamic_cast<ISingleton*>(entry.Get())) singleton->Init();
  }
  StartRoutine(SendEvents());
}

platform::Routine ScriptableInitializer::SendEvents() {
  co_await platform::WaitSeconds(kFirstLevelDelay);
  while (true) {
    // With nothing stored, the first slice starts and finishes as level 1, then 2 is stored and
    // the next slice starts as level 2.
    const std::string started = std::to_string(platform::Prefs::GetInt(keys::kCurLvl, 1));
    platform::Analytics::LevelStart(
        {.levelId = started, .measureFps = true, .skin = "", .gameType = ""});
    platform::Log::Info("Lvl " + started + " start");

    co_await platform::WaitRealtime(kLevelLength);

    // Read again after the wait, so the finish and the step up use the number stored now, not the
    // one from a minute ago.
    const std::int32_t level = platform::Prefs::GetInt(keys::kCurLvl, 1);
    const std::string finished = std::to_string(level);
    platform::Analytics::LevelFinish({.levelId = finished,
                                      .result = platform::LevelResult::Win,
                                      .reason = "",
                                      .enemy = "",
                                      .gameType = "",
                                      .zoneTiming = std::nullopt});
    platform::Log::Info("Lvl " + finished + " end");
    // A damaged store holding the largest level must not wrap round to a negative one.
    if (level < std::numeric_limits<std::int32_t>::max())
      platform::Prefs::SetInt(keys::kCurLvl, level + 1);
  }
}

}  // namespace market
