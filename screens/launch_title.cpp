/*
 * Holds the launch title for a time chosen in Start, then clicks the play button once, sooner if
 * the player presses.
 */
#include "screens/launch_title.h"

#include "persistence/stored_keys.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/ui/button.h"

namespace market {

void LaunchTitle::Start() {
  const bool tutorialDone = platform::Prefs::GetInt(keys::kTutorial, 0) == -1;
  stayFor_ = tutorialDone ? returningTime : firstPlayTime;
}

void LaunchTitle::Update() {
  if (done_) return;
  // Unscaled time keeps the title counting even when game time is slowed or paused.
  shownFor_ += platform::Engine::Current().time().unscaledDeltaTime();
  if (platform::Input::Current().GetMouseButtonDown(0) || shownFor_ >= stayFor_) StepAside();
}

void LaunchTitle::StepAside() {
  done_ = true;
  if (playButton) playButton->Click();
}

}  // namespace market
