#pragma once

#include "platform/component.h"
#include "platform/object.h"

namespace platform {
class Button;
}

namespace market {

// The title shown at launch steps aside on its own: on the player's first touch anywhere (which
// still reaches the game below, so that touch already walks) or once its time is up, it presses
// its play button. The title takes no touches itself.
class LaunchTitle : public platform::Component {
 public:
  // Editor data.
  platform::Ref<platform::Button> playButton;
  // Seconds of real time before the title steps aside by itself: short while the first-play
  // tutorial is still to come (it begins half a second in and nothing may cover it), longer for
  // a returning player.
  float firstPlayTime = 0.25f;
  float returningTime = 2.5f;

  void Start() override;
  void Update() override;

 private:
  void StepAside();

  float shownFor_ = 0.0f;
  float stayFor_ = 0.0f;
  bool done_ = false;
};

}  // namespace market
